#pragma once
// The texts of the kit's status line on row 25 of the local screen.
#include <string>

#include "platform/door/door_io.h"

enum class StatusMode { Normal, Help, Caller, Program };

// Exactly 80 characters.
std::string StatusLineText(const DoorSession& s, StatusMode mode, int minutesLeft);
