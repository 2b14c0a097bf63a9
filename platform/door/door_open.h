#pragma once
// Opening a program's door: the transport the options and the session
// choose, on the descriptors of this process; and the factory a program's
// entry is given, so a test can hand it a fake instead.
#include <functional>
#include <memory>

#include "platform/door/door.h"
#include "platform/door/door_options.h"
#include "platform/system/clock.h"

// Whether the options and the session make a visit local, as OpenDoor
// decides it: /L, or no /H and the session's Port 0.
bool OpensLocalVisit(const DoorOptions& options, const DoorSession& session);

// Opens the transport the options and the session choose and returns the
// kit: /L, then /H (descriptor, with /T telnet, or serial device), then the
// session's Port 0 for a local visit; any other port is a caller on standard
// input and output. The kit's copy of the session has Local set as the
// transport decides, and its limits take at most 180 minutes at entry. The
// kit holds the terminal raw and the serial line open until it closes.
// Throws DoorError.
std::unique_ptr<Door> OpenDoor(const DoorOptions& options, const DoorSession& session,
                               Clock& clock);

// The local console alone, for the sysop commands and the usage screen: no
// limits, no status line, no sysop keys.
std::unique_ptr<Door> OpenLocalConsole(Clock& clock);

// How a program opens its doors. The program holds what it was given until
// its exit chain has run; a test's factory may keep its fake beyond that.
struct DoorFactory {
  // A visit's door, for the session, which is fixed from then on.
  std::function<std::shared_ptr<Door>(const DoorOptions&, const DoorSession&, Clock&)> OpenVisit;
  // The local console of the usage screen and REPORT.
  std::function<std::shared_ptr<Door>(Clock&)> OpenConsole;
};

// The real kit: OpenDoor and OpenLocalConsole.
DoorFactory KitDoors();
