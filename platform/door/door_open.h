#pragma once
// Opening a visit's door: the transport the options and the session choose,
// on the descriptors of this process.
#include <memory>

#include "platform/door/door_io.h"
#include "platform/door/door_options.h"
#include "platform/system/clock.h"

// Opens the transport the options and the session choose and returns the
// kit: /L, then /H (descriptor, with /T telnet, or serial device), then the
// session's Port 0 for a local visit; any other port is a caller on standard
// input and output. The kit's copy of the session has Local set and the
// minutes at entry capped at 180. Throws DoorError.
std::unique_ptr<DoorIO> OpenDoor(const DoorOptions& options, const DoorSession& session,
                                 Clock& clock);

// The local console alone, for the sysop commands and the usage screen: no
// limits, no status line, no sysop keys.
std::unique_ptr<DoorIO> OpenLocalConsole(Clock& clock);
