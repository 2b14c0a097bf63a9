#pragma once
// The kit's wait for input: poll() in a visit, and a test's stand-in that
// advances a fake clock by the timeout instead of sleeping.
#include <poll.h>

// How the kit waits for input. The real one is poll(); a test's may
// advance a fake clock by the timeout instead of sleeping.
class DoorWaiter {
 public:
  virtual ~DoorWaiter() = default;
  // As poll(): the number of ready descriptors, 0 on timeout.
  virtual int Wait(pollfd* fds, int count, int timeoutMs) = 0;
};

// poll() itself.
DoorWaiter& PollWaiter();
