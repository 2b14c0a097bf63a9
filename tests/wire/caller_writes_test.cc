// The wire tests' write counter (tests/support/write_faults.h): it counts
// every call on the watched descriptor, failed ones too, and no other.
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "tests/support/write_faults.h"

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
