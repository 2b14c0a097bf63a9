#pragma once
// The kit's wait for input: poll() in a visit, and a test's stand-in that
// advances a fake clock by the timeout instead of sleeping.
#include <poll.h>

#include <algorithm>
#include <cstdint>
#include <limits>

// How the kit waits for input. The real one is poll(); a test's may
// advance a fake clock by the timeout instead of sleeping.
class DoorWaiter {
 public:
  virtual ~DoorWaiter() = default;
  // As poll(): the number of ready descriptors, 0 on timeout; timeoutMs
  // -1 waits for input alone.
  virtual int Wait(pollfd* fds, int count, int timeoutMs) = 0;
};

// poll() itself.
DoorWaiter& PollWaiter();

// No deadline at all: the wait is for input alone.
inline constexpr int64_t kNoDeadline = std::numeric_limits<int64_t>::max();

// The timeout of a wait that ends at deadlineMs: -1 (none) for kNoDeadline,
// otherwise at least 1 ms, so a deadline just passed is looked at again
// without spinning.
inline int WaitMsUntil(int64_t deadlineMs, int64_t nowMs) {
  if (deadlineMs == kNoDeadline) return -1;
  return static_cast<int>(
      std::clamp<int64_t>(deadlineMs - nowMs, 1, std::numeric_limits<int>::max()));
}
