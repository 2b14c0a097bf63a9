// Choosing and opening the transport of a visit: the local terminal,
// standard input and output, an inherited socket, or a serial line.
#include <fcntl.h>
#include <climits>
#include <signal.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <cctype>
#include <cstdlib>
#include <cerrno>
#include <cstring>

#include "platform/door/door_kit.h"
#include "platform/terminal/raw_mode.h"

namespace {

// Turns the options and the session into a DoorStreams, the set of descriptors OpenDoorStreams
// runs on, and wraps the resulting kit in an OwnedDoor that also holds the raw mode and any serial
// line opened here. Ending signals reach the kit through gSignalPipe, which is shared by the whole
// process: the handler writes to one end and the kit polls the other. Raw mode has to be on before
// the local terminal is asked about its encoding.
int gSignalPipe[2] = {-1, -1};

// Only write() is called here, as it is allowed inside a signal handler. errno is put back because
// the interrupted code may be about to test it, as WriteAll does.
void OnEndSignal(int sig) {
  int saved = errno;
  char b = static_cast<char>(sig);
  [[maybe_unused]] ssize_t n = ::write(gSignalPipe[1], &b, 1);
  errno = saved;
}

// Tells a descriptor number from a device path: "5" passes, while "/dev/ttyS0", "-1" and an empty
// string do not.
bool AllDigits(const std::string& s) {
  if (s.empty()) return false;
  for (char c : s) {
    if (!std::isdigit(static_cast<unsigned char>(c))) return false;
  }
  return true;
}

// 0 means the rate is not in the table. It equals B0, which would hang up the line if it were set,
// so callers must test for it first.
speed_t SpeedOf(int32_t rate) {
  switch (rate) {
    case 300: return B300;
    case 1200: return B1200;
    case 2400: return B2400;
    case 4800: return B4800;
    case 9600: return B9600;
    case 19200: return B19200;
    case 38400: return B38400;
    case 57600: return B57600;
    case 115200: return B115200;
    case 230400: return B230400;
    default: return 0;
  }
}

// The kit together with the raw mode of the terminal it runs on, so the
// terminal is given back when the kit goes.
class OwnedDoor final : public DoorIO {
 public:
  OwnedDoor(std::unique_ptr<RawMode> raw, int ownedFd, std::unique_ptr<DoorIO> kit)
      : raw_(std::move(raw)), ownedFd_(ownedFd), kit_(std::move(kit)) {}
  ~OwnedDoor() override {
    // The kit uses the descriptor, so it goes before the close. raw_ is destroyed after this body,
    // giving the terminal back last.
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
  // The serial line opened for this visit, or -1. A descriptor inherited through /H is not put
  // here and so stays open.
  int ownedFd_;
  std::unique_ptr<DoorIO> kit_;
};

// The terminal's columns and rows; left as they are when it cannot say.
void TerminalSize(int fd, int& columns, int& rows) {
  winsize size{};
  // Some terminals answer with 0 by 0, which counts as no answer.
  if (::ioctl(fd, TIOCGWINSZ, &size) != 0 || size.ws_col == 0 || size.ws_row == 0) return;
  columns = size.ws_col;
  rows = size.ws_row;
}

}  // namespace

int DoorSignalFd() {
  // Later calls share the first pipe, so the handlers are installed once.
  if (gSignalPipe[0] >= 0) return gSignalPipe[0];
  // A write to a dropped line fails with EPIPE instead of killing us, even
  // when no signal pipe can be had.
  signal(SIGPIPE, SIG_IGN);
  // Non-blocking, so the handler cannot hang on a full pipe; a byte lost then does no harm, since
  // the pipe is already readable.
  if (::pipe2(gSignalPipe, O_CLOEXEC | O_NONBLOCK) != 0) return -1;
  struct sigaction sa {};
  sa.sa_handler = OnEndSignal;
  sigemptyset(&sa.sa_mask);
  for (int sig : {SIGHUP, SIGTERM, SIGINT}) sigaction(sig, &sa, nullptr);
  return gSignalPipe[0];
}

int OpenSerialLine(const std::string& device, int32_t rate) {
  // Non-blocking open: do not wait for carrier before the line is set up.
  int fd = ::open(device.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) throw DoorError("cannot open the serial line " + device + ": " + std::strerror(errno));
  termios t{};
  if (tcgetattr(fd, &t) != 0) {
    int e = errno;
    ::close(fd);
    throw DoorError(device + " is not a serial line: " + std::strerror(e));
  }
  cfmakeraw(&t);
  // With CLOCAL off, the driver watches carrier and reports its loss as a hang-up.
  t.c_cflag &= ~(CSIZE | PARENB | CSTOPB | CLOCAL);
  // HUPCL drops the modem lines on the last close, which disconnects the caller.
  t.c_cflag |= CS8 | CREAD | HUPCL;
  // A read waits for at least one byte, so a result of 0 is not a mere timeout and RawLink can
  // take it as the end of the line.
  t.c_cc[VMIN] = 1;
  t.c_cc[VTIME] = 0;
  // For a rate of 0 or, say, 14400, SpeedOf gives 0 and the speed read by tcgetattr stays.
  if (speed_t speed = SpeedOf(rate)) {
    cfsetispeed(&t, speed);
    cfsetospeed(&t, speed);
  }
  if (tcsetattr(fd, TCSANOW, &t) != 0) {
    int e = errno;
    ::close(fd);
    throw DoorError("cannot set up the serial line " + device + ": " + std::strerror(e));
  }
  // Non-blocking mode was needed only for the open; the other flags are kept.
  fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  return fd;
}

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

  // /L wins even when /H is given, and Port 0 counts only without /H.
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
      // A number too large for int becomes -1, which fcntl rejects. Cast directly, 4294967296
      // would turn into 0, standard input.
      fd = n > INT_MAX ? -1 : static_cast<int>(n);
      if (fcntl(fd, F_GETFD) < 0) {
        throw DoorError("/H" + options.Handle + ": no such open descriptor");
      }
      st.Telnet = options.Telnet;
    } else {
      fd = ownedFd = OpenSerialLine(options.Handle, session.PortRate);
    }
    st.CallerIn = st.CallerOut = fd;
    // The sysop gets a local screen and keyboard beside the caller only when both standard input
    // and output are terminals.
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
  // LocalColumns and LocalRows stay 0 here, so the console is taken as 80 by 25.
  st.LocalPlain = !isatty(STDOUT_FILENO);
  st.LocalUtf8 = LocalConsoleUtf8(STDIN_FILENO, STDOUT_FILENO, clock);
  DoorSession session;
  session.Local = true;
  auto kit = OpenDoorStreams(st, session, clock);
  return std::make_unique<OwnedDoor>(std::move(raw), -1, std::move(kit));
}
