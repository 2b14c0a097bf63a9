// Choosing and opening the transport of a visit: the local terminal,
// standard input and output, an inherited socket, or a serial line.
#include "platform/door/door_open.h"

#include <fcntl.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cctype>
#include <climits>
#include <cstdlib>

#include "platform/door/door_kit.h"
#include "platform/door/serial_line.h"
#include "platform/door/signal_pipe.h"
#include "platform/door/terminal_probe.h"
#include "platform/terminal/raw_mode.h"

namespace {

bool AllDigits(const std::string& s) {
  if (s.empty()) return false;
  for (char c : s) {
    if (!std::isdigit(static_cast<unsigned char>(c))) return false;
  }
  return true;
}

// The kit together with the raw mode of the terminal it runs on, so the
// terminal is given back when the kit goes.
class OwnedDoor final : public DoorIO {
 public:
  OwnedDoor(std::unique_ptr<RawMode> raw, int ownedFd, std::unique_ptr<DoorIO> kit)
      : raw_(std::move(raw)), ownedFd_(ownedFd), kit_(std::move(kit)) {}
  ~OwnedDoor() override {
    kit_.reset();
    if (ownedFd_ >= 0) ::close(ownedFd_);
  }
  void Write(std::string_view text) override { kit_->Write(text); }
  void NewLine() override { kit_->NewLine(); }
  void SetForeground(int colour) override { kit_->SetForeground(colour); }
  void SetBackground(int colour) override { kit_->SetBackground(colour); }
  void MoveCursor(int column, int row) override { kit_->MoveCursor(column, row); }
  void MoveCursorBy(int columns, int rows) override { kit_->MoveCursorBy(columns, rows); }
  void ClearScreen() override { kit_->ClearScreen(); }
  void ClearToEndOfLine() override { kit_->ClearToEndOfLine(); }
  void Flush() override { kit_->Flush(); }
  int Foreground() const override { return kit_->Foreground(); }
  int Background() const override { return kit_->Background(); }
  int CursorColumn() const override { return kit_->CursorColumn(); }
  int CursorRow() const override { return kit_->CursorRow(); }
  bool KeyWaiting() override { return kit_->KeyWaiting(); }
  char ReadKey() override { return kit_->ReadKey(); }
  bool CallerGone() override { return kit_->CallerGone(); }
  void RefreshStatusLine() override { kit_->RefreshStatusLine(); }
  DoorSession& Session() override { return kit_->Session(); }
  int MinutesLeft() override { return kit_->MinutesLeft(); }
  void ShowClosingScreen() override { kit_->ShowClosingScreen(); }

 private:
  std::unique_ptr<RawMode> raw_;
  int ownedFd_;
  std::unique_ptr<DoorIO> kit_;
};

// The terminal's columns and rows; left as they are when it cannot say.
void TerminalSize(int fd, int& columns, int& rows) {
  winsize size{};
  if (::ioctl(fd, TIOCGWINSZ, &size) != 0 || size.ws_col == 0 || size.ws_row == 0) return;
  columns = size.ws_col;
  rows = size.ws_row;
}

}  // namespace

std::unique_ptr<DoorIO> OpenDoor(const DoorOptions& options, const DoorSession& session,
                                 Clock& clock) {
  DoorStreams st;
  st.PausePercent = options.PausePercent;
  // The benchmarks' switch for their side-by-side figures, not an option.
  st.Coalesce = std::getenv("TGC_BENCH_NO_COALESCING") == nullptr;
  st.CallerUtf8 = options.Utf8;
  st.SignalFd = DoorSignalFd();
  std::unique_ptr<RawMode> raw;
  int ownedFd = -1;
  bool terminalHere = isatty(STDIN_FILENO) && isatty(STDOUT_FILENO);

  auto useLocalTerminal = [&] {
    raw = std::make_unique<RawMode>(STDIN_FILENO);
    st.LocalIn = STDIN_FILENO;
    st.LocalOut = STDOUT_FILENO;
    st.LocalUtf8 = LocalConsoleUtf8(STDIN_FILENO, STDOUT_FILENO, clock);
    TerminalSize(STDOUT_FILENO, st.LocalColumns, st.LocalRows);
  };

  if (options.Local || (options.Handle.empty() && session.Port == 0)) {
    useLocalTerminal();
  } else if (options.Handle.empty()) {
    // A caller on standard input and output, often a BBS's pseudo-terminal.
    raw = std::make_unique<RawMode>(STDIN_FILENO);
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
      fd = ownedFd = OpenSerialLine(options.Handle, session.PortRate);
    }
    st.CallerIn = st.CallerOut = fd;
    if (terminalHere) useLocalTerminal();
  }
  auto kit = OpenDoorStreams(st, session, clock);
  return std::make_unique<OwnedDoor>(std::move(raw), ownedFd, std::move(kit));
}

std::unique_ptr<DoorIO> OpenLocalConsole(Clock& clock) {
  DoorStreams st;
  st.Visit = false;
  st.SignalFd = DoorSignalFd();
  auto raw = std::make_unique<RawMode>(STDIN_FILENO);
  st.LocalIn = STDIN_FILENO;
  st.LocalOut = STDOUT_FILENO;
  st.LocalPlain = !isatty(STDOUT_FILENO);
  st.LocalUtf8 = LocalConsoleUtf8(STDIN_FILENO, STDOUT_FILENO, clock);
  DoorSession session;
  session.Local = true;
  auto kit = OpenDoorStreams(st, session, clock);
  return std::make_unique<OwnedDoor>(std::move(raw), -1, std::move(kit));
}
