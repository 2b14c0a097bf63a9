#pragma once
// The door kit on Linux: the caller's line and the local console as one
// Door. Its pieces each hold one concern: the output (screen_sender.h), the
// key pump (key_pump.h), the limits (door_limits.h), the status line
// (status_line.h), the sysop keys (sysop_keys.h) and the chat
// (door_chat.h); the kit joins them in its key reader.
#include <memory>

#include "platform/door/door.h"
#include "platform/door/door_waiter.h"
#include "platform/system/clock.h"

struct DoorStreams {
  int CallerIn = -1;       // -1: no remote caller
  int CallerOut = -1;
  bool Telnet = false;     // telnet on the caller's descriptor
  bool CallerUtf8 = false;
  int LocalIn = -1;        // -1: no local keyboard
  int LocalOut = -1;       // -1: no local screen
  bool LocalUtf8 = false;
  // Ask the local terminal, once it is raw, whether it draws UTF-8 (the
  // locale's word where one is set) instead of taking LocalUtf8.
  bool AskLocalUtf8 = false;
  // The local terminal's size; 0 when it cannot say (taken as 80 by 25).
  int LocalColumns = 0;
  int LocalRows = 0;
  // The local output is no terminal (a file, a pipe): text and line ends
  // only, LF alone for a line end.
  bool LocalPlain = false;
  int SignalFd = -1;       // readable when SIGHUP or SIGTERM came
  bool Visit = true;       // limits, status line and sysop keys
  int PausePercent = 100;
  // Output gathered into whole screens. Off (one write per piece, Nagle
  // left on) only for the benchmarks' side-by-side figures.
  bool Coalesce = true;
  // What the kit takes over for as long as it is open: the terminal it
  // holds in raw mode (-1: none), and the caller's descriptor, closed when
  // the kit closes (a serial line opened for it).
  int RawTerminal = -1;
  bool OwnsCaller = false;
};

// The kit on the streams. waiter may be null for poll(). The kit's copy of
// the session has Local set when there is no caller descriptor; its limits
// take at most 180 minutes at entry. Throws DoorError for a local visit on
// a terminal too small for it.
std::unique_ptr<Door> OpenDoorStreams(const DoorStreams& streams, const DoorSession& session,
                                      Clock& clock, DoorWaiter* waiter = nullptr);
