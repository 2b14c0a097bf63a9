// Choosing and opening the transport of a visit: the local terminal,
// standard input and output, an inherited socket, or a serial line.
#include "platform/door/door_open.h"

#include <fcntl.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>

#include "platform/door/door_kit.h"
#include "platform/door/serial_line.h"
#include "platform/door/signal_pipe.h"
#include "platform/door/terminal_probe.h"
#include "platform/system/ascii.h"

namespace {

// The terminal's columns and rows; left as they are when it cannot say.
void TerminalSize(int fd, int& columns, int& rows) {
  winsize size{};
  // Some terminals answer with 0 by 0, which counts as no answer.
  if (::ioctl(fd, TIOCGWINSZ, &size) != 0 || size.ws_col == 0 || size.ws_row == 0) return;
  columns = size.ws_col;
  rows = size.ws_row;
}

}  // namespace

bool OpensLocalVisit(const DoorOptions& options, const DoorSession& session) {
  return options.Local || (options.Handle.empty() && session.Port == 0);
}

std::unique_ptr<Door> OpenDoor(const DoorOptions& options, const DoorSession& session,
                               Clock& clock) {
  DoorStreams st;
  st.PausePercent = options.PausePercent;
  // The benchmarks' switch for their side-by-side figures, not an option.
  st.Coalesce = std::getenv("TGC_BENCH_NO_COALESCING") == nullptr;
  st.CallerUtf8 = options.Utf8;
  st.SignalFd = DoorSignalFd();
  bool terminalHere = isatty(STDIN_FILENO) && isatty(STDOUT_FILENO);

  auto useLocalTerminal = [&] {
    st.RawTerminal = STDIN_FILENO;
    st.LocalIn = STDIN_FILENO;
    st.LocalOut = STDOUT_FILENO;
    st.AskLocalUtf8 = true;
    TerminalSize(STDOUT_FILENO, st.LocalColumns, st.LocalRows);
  };

  if (OpensLocalVisit(options, session)) {
    useLocalTerminal();
  } else if (options.Handle.empty()) {
    // A caller on standard input and output, often a BBS's pseudo-terminal.
    st.RawTerminal = STDIN_FILENO;
    st.CallerIn = STDIN_FILENO;
    st.CallerOut = STDOUT_FILENO;
  } else {
    int fd;
    if (AllDigits(options.Handle)) {
      long n = std::strtol(options.Handle.c_str(), nullptr, 10);
      fd = n > INT_MAX ? -1 : static_cast<int>(n);
      if (fcntl(fd, F_GETFD) < 0) {
        throw DoorError("/H" + options.Handle + ": no such open descriptor");
      }
      st.Telnet = options.Telnet;
    } else {
      fd = OpenSerialLine(options.Handle, session.PortRate);
      st.OwnsCaller = true;
    }
    st.CallerIn = st.CallerOut = fd;
    if (terminalHere) useLocalTerminal();
  }
  return OpenDoorStreams(st, session, clock);
}

std::unique_ptr<Door> OpenLocalConsole(Clock& clock) {
  DoorStreams st;
  st.Visit = false;
  st.SignalFd = DoorSignalFd();
  st.RawTerminal = STDIN_FILENO;
  st.LocalIn = STDIN_FILENO;
  st.LocalOut = STDOUT_FILENO;
  st.LocalPlain = !isatty(STDOUT_FILENO);
  st.AskLocalUtf8 = true;
  DoorSession session;
  session.Local = true;
  return OpenDoorStreams(st, session, clock);
}

DoorFactory KitDoors() {
  return {[](const DoorOptions& options, const DoorSession& session, Clock& clock) {
            return std::shared_ptr<Door>(OpenDoor(options, session, clock));
          },
          [](Clock& clock) { return std::shared_ptr<Door>(OpenLocalConsole(clock)); }};
}
