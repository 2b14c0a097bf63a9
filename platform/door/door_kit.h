#pragma once
// The door kit on Linux: command-line options, the transports to the caller,
// ANSI output, the key reader with its limits, the status line and the
// sysop keys. Program entry parses the options, fills the session from the
// INFO file, then opens the kit.
#include <memory>
#include <string>
#include <vector>

#include "platform/door/door_io.h"
#include "platform/system/clock.h"

struct DoorOptions {
  int Node = -1;                 // /N
  bool InGameModule = false;     // /G given
  std::string HostDirectory;     // /G value
  bool Local = false;            // /L
  int MinutesLeft = -1;          // /Z
  int SecurityLevel = -1;        // /S
  std::string ConfigFile;        // /C
  std::string Handle;            // /H: a descriptor number or a device path
  bool Telnet = false;           // /T
  int DebugLevel = 0;            // /B
  bool Maintenance = false;      // /M
  bool ShowHelp = false;         // /?
  int PausePercent = 100;        // /P
  bool Utf8 = false;             // send UTF-8 to the caller instead of CP437
  std::vector<std::string> Unknown;  // words that are not options
};

// Reads "/" or "-" and a letter in either case, the value written directly
// after it.
DoorOptions ParseDoorOptions(const std::vector<std::string>& args);
// The option list shown for /?.
std::string DoorOptionsHelp();

// Opens the transport the options and the session choose (DESIGN section 6)
// and returns the kit. The session's Port 0 or /L makes the visit local.
std::unique_ptr<DoorIO> OpenDoor(const DoorOptions& options, const DoorSession& session,
                                 Clock& clock);

// The local console alone, for the sysop commands and the usage screen.
std::unique_ptr<DoorIO> OpenLocalConsole(Clock& clock);
