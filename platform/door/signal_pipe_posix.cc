// The end signals as bytes in a pipe, so every wait of the program sees
// them in the same poll() as its keys.
#include "platform/door/signal_pipe.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <initializer_list>

namespace {

int gSignalPipe[2] = {-1, -1};

void OnEndSignal(int sig) {
  int saved = errno;
  char b = static_cast<char>(sig);
  [[maybe_unused]] ssize_t n = ::write(gSignalPipe[1], &b, 1);
  errno = saved;
}

}  // namespace

int DoorSignalFd() {
  if (gSignalPipe[0] >= 0) return gSignalPipe[0];
  // A write to a dropped line fails with EPIPE instead of killing us, even
  // when no signal pipe can be had.
  signal(SIGPIPE, SIG_IGN);
  if (::pipe2(gSignalPipe, O_CLOEXEC | O_NONBLOCK) != 0) return -1;
  struct sigaction sa {};
  sa.sa_handler = OnEndSignal;
  sigemptyset(&sa.sa_mask);
  for (int sig : {SIGHUP, SIGTERM, SIGINT}) sigaction(sig, &sa, nullptr);
  return gSignalPipe[0];
}
