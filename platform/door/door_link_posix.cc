#include "platform/door/door_link.h"

#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>


namespace {

// A line from which no byte leaves for this long is gone.
constexpr int kStallMs = 30'000;
// At most this much per write to a pipe or terminal, which then fits the
// room poll() promised and does not block.
constexpr size_t kChunk = 4096;

// Bytes the line still holds (a socket's or terminal's output queue, a
// pipe's content); -1 when it cannot say.
long Queued(int fd) {
  int n = 0;
  if (::ioctl(fd, TIOCOUTQ, &n) == 0 || ::ioctl(fd, FIONREAD, &n) == 0) return n;
  return -1;
}

// Waits until fd takes bytes again, however slowly it drains. False when it
// will not: an error on the line, 30 seconds in which not one byte left it,
// or the end signal waiting on wakeFd.
bool WaitWritable(int fd, int wakeFd) {
  pollfd p[2] = {{fd, POLLOUT, 0}, {wakeFd, POLLIN, 0}};
  long queued = Queued(fd);
  for (;;) {
    int n = ::poll(p, wakeFd >= 0 ? 2 : 1, kStallMs);
    if (n < 0 && errno == EINTR) continue;  // the signal's byte is in wakeFd by now
    if (n < 0 || (wakeFd >= 0 && p[1].revents)) return false;
    if (n == 0) {
      long now = Queued(fd);
      if (now < 0 || now >= queued) return false;
      queued = now;  // a slow line, still draining
      continue;
    }
    return (p[0].revents & POLLOUT) != 0;
  }
}

}  // namespace

WriteCall WriteCallFor(int fd) {
  struct stat st {};
  return ::fstat(fd, &st) == 0 && S_ISSOCK(st.st_mode) ? WriteCall::Send : WriteCall::Write;
}

void SendWritesAtOnce(int fd) {
  int protocol = 0;
  socklen_t len = sizeof protocol;
  if (::getsockopt(fd, SOL_SOCKET, SO_PROTOCOL, &protocol, &len) != 0 || protocol != IPPROTO_TCP)
    return;
  int on = 1;
  ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
}

bool WriteAll(int fd, WriteCall how, std::string_view bytes, int wakeFd) {
  // A socket is written without blocking, whatever its flags; a pipe or
  // terminal only when poll() says it has room.
  while (!bytes.empty()) {
    ssize_t n;
    if (how == WriteCall::Send) {
      n = ::send(fd, bytes.data(), bytes.size(), MSG_DONTWAIT | MSG_NOSIGNAL);
    } else {
      pollfd p{fd, POLLOUT, 0};
      if (::poll(&p, 1, 0) == 1 && (p.revents & POLLOUT)) {
        n = ::write(fd, bytes.data(), std::min(bytes.size(), kChunk));
      } else {
        n = -1;
        errno = EAGAIN;
      }
    }
    if (n > 0) {
      bytes.remove_prefix(static_cast<size_t>(n));
    } else if (n < 0 && (errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK)) {
      // A full line (a slow or stuck caller) or a signal inside the write.
      if (!WaitWritable(fd, wakeFd)) return false;
    } else {
      return false;
    }
  }
  return true;
}

namespace {

class RawLink final : public DoorLink {
 public:
  RawLink(int inFd, int outFd, int wakeFd)
      : in_(inFd), out_(outFd), wake_(wakeFd),
        how_(outFd >= 0 ? WriteCallFor(outFd) : WriteCall::Write) {}
  int InputFd() const override { return in_; }

  bool Receive(std::string& keys) override {
    if (in_ < 0) return true;
    char buf[512];
    ssize_t n = ::read(in_, buf, sizeof buf);
    if (n > 0) {
      keys.append(buf, static_cast<size_t>(n));
      return true;
    }
    if (n < 0 && (errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK)) return true;
    return false;  // end of input, or EIO when the line dropped
  }

  bool Send(std::string_view bytes) override {
    return out_ < 0 || WriteAll(out_, how_, bytes, wake_);
  }

 private:
  int in_;
  int out_;
  int wake_;
  WriteCall how_;
};

}  // namespace

std::unique_ptr<DoorLink> MakeRawLink(int inFd, int outFd, int wakeFd) {
  return std::make_unique<RawLink>(inFd, outFd, wakeFd);
}
