#pragma once
// The door kit on Linux: ANSI output to the caller and the local console,
// the key reader with its limits, the status line and the sysop keys, on
// descriptors already open.
#include <memory>

#include "platform/door/door_io.h"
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
};

// The kit on descriptors the caller has opened (and keeps open).
// waiter may be null for poll().
std::unique_ptr<DoorIO> OpenDoorStreams(const DoorStreams& streams, const DoorSession& session,
                                        Clock& clock, DoorWaiter* waiter = nullptr);
