#pragma once
// The door kit's command line: "/" or "-" and a letter in either case, the
// value written directly after it.
#include <string>
#include <vector>

// The most /P takes: every pause ten times as long. More is a mistake, not
// a pause without end.
inline constexpr int MaxPausePercent = 1000;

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
  bool Utf8 = false;             // /U: send UTF-8 to the caller instead of CP437
  std::vector<std::string> Unknown;  // words that are not options
  // The first option given wrongly (a node that is not a number, a pause
  // percentage below 0, above MaxPausePercent or not a number, /G without
  // /N), as a line naming it; empty when there is none.
  std::string Mistake;
};

// Reads "/" or "-" and a letter in either case, the value written directly
// after it.
DoorOptions ParseDoorOptions(const std::vector<std::string>& args);
// The option list shown for /? (CR LF lines).
std::string DoorOptionsHelp();
