// The console on the terminal the program runs in.
#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>

#include "platform/dialogs/console.h"
#include "platform/door/signal_pipe.h"
#include "platform/door/status_line.h"
#include "platform/door/terminal_probe.h"
#include "platform/terminal/raw_mode.h"

namespace {

class TerminalPort final : public ConsolePort {
 public:
  TerminalPort(int in, int out, int signalFd) : raw_(in), in_(in), out_(out), signalFd_(signalFd) {}

  Input Read(std::string& bytes, int timeoutMs) override {
    for (;;) {
      pollfd fds[2] = {{in_, POLLIN, 0}, {signalFd_, POLLIN, 0}};
      int n = ::poll(fds, signalFd_ >= 0 ? 2 : 1, timeoutMs);
      if (n < 0 && errno == EINTR) continue;  // the signal's byte is in the pipe
      if (n < 0) return Input::Closed;
      if (signalFd_ >= 0 && (fds[1].revents & POLLIN)) return Input::Interrupted;
      if (n == 0) return Input::Timeout;
      char buffer[256];
      ssize_t got = ::read(in_, buffer, sizeof buffer);
      if (got < 0 && (errno == EINTR || errno == EAGAIN)) continue;
      // End of input, or EIO once the terminal has gone.
      if (got <= 0) return Input::Closed;
      bytes.append(buffer, static_cast<size_t>(got));
      return Input::Bytes;
    }
  }

  bool Interrupted() override {
    if (signalFd_ < 0) return false;
    pollfd p{signalFd_, POLLIN, 0};
    return ::poll(&p, 1, 0) > 0;
  }

  void Write(std::string_view bytes) override {
    while (!bytes.empty()) {
      ssize_t n = ::write(out_, bytes.data(), bytes.size());
      if (n < 0 && errno == EINTR) continue;
      // A terminal that has gone takes nothing more; the next read says so.
      if (n <= 0) return;
      bytes.remove_prefix(static_cast<size_t>(n));
    }
  }

 private:
  RawMode raw_;
  int in_;
  int out_;
  int signalFd_;
};

}  // namespace

bool ConsoleAvailable() { return isatty(STDIN_FILENO) && isatty(STDOUT_FILENO); }

std::string ConsoleSizeRefusal(const std::string& who) {
  winsize size{};
  if (::ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) != 0) return "";
  return FitLocalTerminal(size.ws_col, size.ws_row, who).Refusal;
}

std::unique_ptr<Console> OpenConsole(Clock& clock) {
  // The kit's own signal pipe: SIGINT, SIGTERM and SIGHUP end the command.
  // Only a visit holds SIGINT blocked, so at the console Ctrl-C stays the
  // sysop's way out.
  int signalFd = DoorSignalFd();
  auto port = std::make_unique<TerminalPort>(STDIN_FILENO, STDOUT_FILENO, signalFd);
  // As at a visit's console: with no locale at all, the terminal itself is
  // asked (in the raw mode the port has just set) whether it draws UTF-8.
  bool utf8 = LocalConsoleUtf8(STDIN_FILENO, STDOUT_FILENO, clock);
  return std::make_unique<Console>(std::move(port), clock, utf8);
}
