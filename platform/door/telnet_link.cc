// The telnet codec on the caller's socket.
#include "platform/door/telnet_link.h"

#include <unistd.h>

#include <cerrno>
#include <string>

#include "platform/door/telnet_codec.h"

namespace {

class TelnetLink final : public DoorLink {
 public:
  TelnetLink(int fd, int wakeFd) : fd_(fd), wake_(wakeFd), how_(WriteCallFor(fd)) {
    SendGathered();  // the opening offers
  }

  int InputFd() const override { return fd_; }

  bool Receive(std::string& keys) override {
    char buf[512];
    ssize_t n = ::read(fd_, buf, sizeof buf);
    if (n < 0 && (errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK)) return true;
    if (n <= 0) return false;
    codec_.Receive(std::string_view(buf, static_cast<size_t>(n)), keys);
    SendGathered();  // the answers to the caller's negotiations
    return !broken_;
  }

  bool Send(std::string_view bytes) override {
    codec_.Send(bytes);
    SendGathered();
    return !broken_;
  }

 private:
  void SendGathered() {
    std::string out = codec_.TakeOutgoing();
    if (!broken_ && !out.empty() && !WriteAll(fd_, how_, out, wake_)) broken_ = true;
  }

  int fd_;
  int wake_;
  WriteCall how_;
  TelnetCodec codec_;
  bool broken_ = false;
};

}  // namespace

std::unique_ptr<DoorLink> MakeTelnetLink(int fd, int wakeFd) {
  return std::make_unique<TelnetLink>(fd, wakeFd);
}
