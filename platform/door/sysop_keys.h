#pragma once
// The sysop's function keys at the local keyboard of a visit.
#include <string>

#include "platform/door/door_limits.h"
#include "platform/door/status_line.h"

class DoorOutput;

// What the keys ask of the key reader, at its next turn.
struct SysopRequests {
  bool Chat = false;      // F5
  bool ThrowOut = false;  // F10
};

// Acts on function key fn: F1, F2 and F3 show the help line, the caller's
// and the program's details on the status line (the same key again: the
// normal line), F5 asks for a chat, F7 and F8 give and take five minutes
// (the key reader ends the visit when too little is left), F10 asks to
// throw the caller out. False for any other key, which does nothing.
bool ApplySysopKey(int fn, StatusMode& mode, DoorLimits& limits, SysopRequests& asked);

// The caller's lines when the sysop throws the caller out.
void ShowThrownOut(DoorOutput& out, const std::string& programName);
