#pragma once
// The door kit on Linux: command-line options, the transports to the caller,
// ANSI output, the key reader with its limits, the status line and the
// sysop keys. Program entry parses the options, fills the session from the
// INFO file, then opens the kit.
#include <poll.h>

#include <memory>
#include <stdexcept>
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
  bool Utf8 = false;             // /U: send UTF-8 to the caller instead of CP437
  std::vector<std::string> Unknown;  // words that are not options
  // The first option given wrongly (a node that is not a number, a pause
  // percentage below 0 or not a number, /G without /N), as a line naming
  // it; empty when there is none.
  std::string Mistake;
};

// Reads "/" or "-" and a letter in either case, the value written directly
// after it.
DoorOptions ParseDoorOptions(const std::vector<std::string>& args);
// The option list shown for /? (CR LF lines).
std::string DoorOptionsHelp();

// A transport that cannot be opened: the text names it.
struct DoorError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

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

// --- The pieces OpenDoor puts together, open for tests and tools. ---

// How the kit waits for input. The real one is poll(); a test's may
// advance a fake clock by the timeout instead of sleeping.
class DoorWaiter {
 public:
  virtual ~DoorWaiter() = default;
  // As poll(): the number of ready descriptors, 0 on timeout.
  virtual int Wait(pollfd* fds, int count, int timeoutMs) = 0;
};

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

// Asks the terminal on in and out (in raw mode) whether it draws UTF-8: a
// two-byte character, then a cursor position report. False when it answers
// that the character took two columns, or does not answer in timeoutMs.
// waiter may be null for poll().
bool TerminalAnswersUtf8(int in, int out, Clock& clock, DoorWaiter* waiter, int timeoutMs);
// The local console's encoding: the locale's word where a locale is set,
// otherwise the terminal's own answer.
bool LocalConsoleUtf8(int in, int out, Clock& clock);

// Opens a serial line for a caller: 8 data bits, no parity, 1 stop bit at
// the given rate (the current rate when it is 0 or not a standard one),
// modem control on so that carrier loss reads as a hang-up.
int OpenSerialLine(const std::string& device, int32_t rate);

// Installs the handlers of SIGHUP, SIGTERM and SIGINT and ignores SIGPIPE;
// returns the descriptor that becomes readable when one of them comes.
// SIGHUP and SIGTERM end a visit like a hang-up. A visit holds SIGINT
// blocked from its start, so a caller's Ctrl-C is a key; SIGINT counts
// only outside a visit (the usage screen, REPORT).
int DoorSignalFd();
