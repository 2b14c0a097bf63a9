#include "platform/door/door_waiter.h"

namespace {

class PollWait final : public DoorWaiter {
 public:
  int Wait(pollfd* fds, int count, int timeoutMs) override {
    int n = ::poll(fds, static_cast<nfds_t>(count), timeoutMs);
    return n < 0 ? 0 : n;  // EINTR: a signal; its byte is in the pipe
  }
};

}  // namespace

DoorWaiter& PollWaiter() {
  static PollWait waiter;
  return waiter;
}
