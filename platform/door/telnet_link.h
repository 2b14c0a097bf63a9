#pragma once
// The caller's line when the BBS hands over a telnet socket.
#include <memory>

#include "platform/door/door_link.h"

// Telnet on a socket (telnet_codec.h): 0xFF doubled out, negotiations and
// subnegotiations stripped in, CR NUL and CR LF read as one CR.
std::unique_ptr<DoorLink> MakeTelnetLink(int fd, int wakeFd = -1);
