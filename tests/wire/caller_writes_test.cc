// The write counter of the wire tests: this binary's own write() and send()
// stand in front of the C library's, count the calls on the watched
// descriptor and make the system call themselves.
#include "tests/wire/caller_writes.h"

#include <sys/socket.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>

#include <gtest/gtest.h>

namespace {
std::atomic<int> gWatched{-1};
std::atomic<long> gCalls{0};

void Count(int fd) {
  if (fd >= 0 && fd == gWatched.load(std::memory_order_relaxed)) gCalls.fetch_add(1);
}
}  // namespace

void CountWritesTo(int fd) {
  gCalls = 0;
  gWatched = fd;
}

long WritesCounted() { return gCalls.load(); }

extern "C" ssize_t write(int fd, const void* buf, size_t n) {
  Count(fd);
  return syscall(SYS_write, fd, buf, n);
}

extern "C" ssize_t send(int fd, const void* buf, size_t n, int flags) {
  Count(fd);
  return syscall(SYS_sendto, fd, buf, n, flags, nullptr, 0);
}

namespace {

TEST(CallerWrites, CountsEveryCallOnTheWatchedDescriptorOnly) {
  int p[2];
  ASSERT_EQ(pipe(p), 0);
  int other[2];
  ASSERT_EQ(pipe(other), 0);
  CountWritesTo(p[1]);
  EXPECT_EQ(write(p[1], "ab", 2), 2);
  EXPECT_EQ(write(other[1], "c", 1), 1);
  EXPECT_EQ(send(p[1], "d", 1, 0), -1);  // no socket: a failed call still counts
  EXPECT_EQ(write(p[1], "e", 1), 1);
  EXPECT_EQ(WritesCounted(), 3);
  char buf[8];
  EXPECT_EQ(read(p[0], buf, sizeof buf), 3);
  CountWritesTo(-1);
  for (int fd : {p[0], p[1], other[0], other[1]}) close(fd);
}

}  // namespace
