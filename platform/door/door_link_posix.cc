#include <poll.h>
#include <unistd.h>

#include <cerrno>

#include "platform/door/door_link.h"

bool WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n > 0) {
      bytes.remove_prefix(static_cast<size_t>(n));
    } else if (n < 0 && errno == EINTR) {
      continue;
    } else if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      // A descriptor inherited non-blocking: wait until it drains.
      pollfd p{fd, POLLOUT, 0};
      if (::poll(&p, 1, 30'000) <= 0 || (p.revents & (POLLERR | POLLHUP))) return false;
    } else {
      return false;
    }
  }
  return true;
}

namespace {

class RawLink final : public DoorLink {
 public:
  RawLink(int inFd, int outFd) : in_(inFd), out_(outFd) {}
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

  bool Send(std::string_view bytes) override { return out_ < 0 || WriteAll(out_, bytes); }

 private:
  int in_;
  int out_;
};

}  // namespace

std::unique_ptr<DoorLink> MakeRawLink(int inFd, int outFd) {
  return std::make_unique<RawLink>(inFd, outFd);
}
