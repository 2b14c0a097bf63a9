// The door kit's command line: "/" or "-", a letter in either case, and the
// value written directly after it.
#include "platform/door/door_options.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <string>

#include "platform/system/ascii.h"


namespace {

// Lenient like the DOS kits: leading digits count, junk reads as 0; a
// number too large for an int stops at its limit.
int NumberOf(const std::string& value) {
  long n = std::strtol(value.c_str(), nullptr, 10);
  return static_cast<int>(std::clamp<long>(n, INT_MIN, INT_MAX));
}

// The lenient value still stands; the first mistake is kept to be told.
void NoteMistake(DoorOptions& o, const std::string& line) {
  if (o.Mistake.empty()) o.Mistake = line;
}

}  // namespace

DoorOptions ParseDoorOptions(const std::vector<std::string>& args) {
  DoorOptions o;
  bool nodeGiven = false;
  for (const std::string& arg : args) {
    if (arg.size() < 2 || (arg[0] != '/' && arg[0] != '-')) {
      o.Unknown.push_back(arg);
      continue;
    }
    // What a Linux user types first: the same list as /?.
    if (arg == "--help") {
      o.ShowHelp = true;
      continue;
    }
    std::string value = arg.substr(2);
    switch (AsciiUpper(arg[1])) {
      case 'N':
        o.Node = NumberOf(value);
        nodeGiven = true;
        if (!AllDigits(value)) NoteMistake(o, arg + ": the node must be a number, like /N1");
        break;
      case 'G': o.InGameModule = true; o.HostDirectory = value; break;
      case 'L': o.Local = true; break;
      case 'Z': o.MinutesLeft = NumberOf(value); break;
      case 'S': o.SecurityLevel = NumberOf(value); break;
      case 'C': o.ConfigFile = value; break;
      case 'H': o.Handle = value; break;
      case 'T': o.Telnet = true; break;
      case 'B': o.DebugLevel = NumberOf(value); break;
      case 'M': o.Maintenance = true; break;
      case '?': o.ShowHelp = true; break;
      case 'P':
        o.PausePercent = value.empty() ? 100 : std::clamp(NumberOf(value), 0, MaxPausePercent);
        if (!AllDigits(value))
          NoteMistake(o, arg + ": the pause percentage must be a number of 0 or more, like /P50");
        else if (NumberOf(value) > MaxPausePercent)
          NoteMistake(o, arg + ": the pause percentage must be " + std::to_string(MaxPausePercent) +
                             " or less, like /P50");
        break;
      case 'U': o.Utf8 = true; break;
      default: o.Unknown.push_back(arg); break;
    }
  }
  // The INFO file is named by the node: a /G visit cannot start without it.
  if (o.InGameModule && !nodeGiven)
    NoteMistake(o, "/G" + o.HostDirectory + " without /N: the node is missing, like /N1");
  return o;
}

std::string DoorOptionsHelp() {
  return
      "Door options (\"/\" or \"-\", a letter in either case, the value right after it):\r\n"
      "  /N<node>      node number\r\n"
      "  /G<dir>       TARN directory; runs as TARN's in-game module (reads INFO.<node>)\r\n"
      "  /L            local visit on this terminal\r\n"
      "  /Z<minutes>   minutes left\r\n"
      "  /S<level>     security level\r\n"
      "  /C<file>      configuration file\r\n"
      "  /H<fd>        the caller is on this inherited socket descriptor\r\n"
      "  /H<device>    the caller is on this serial line (8N1 at the port rate)\r\n"
      "  /T            speak telnet on the /H socket\r\n"
      "  /B<level>     debug level\r\n"
      "  /M            maintenance mode\r\n"
      "  /P<percent>   scale every fixed pause (0 to 1000, default 100, /P0 no pauses)\r\n"
      "  /U            send UTF-8 to the caller instead of code page 437\r\n"
      "  /?            this list\r\n"
      "Without /L or /H a caller on another port than 0 is on standard input and output.\r\n";
}
