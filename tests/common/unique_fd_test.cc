/*
 * Checks that an owner of a file descriptor closes it exactly when it should: at the end of its
 * scope, on reset, on an explicit close, or when another descriptor is moved in. The tests open
 * /dev/null and ask the system whether the number is still open, so they see the real effect and
 * not just the owner's state.
 */
#include "common/unique_fd.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

#include <gtest/gtest.h>

namespace {

// F_GETFD changes nothing and fails on a closed descriptor. Numbers are reused, so ask before
// opening anything else.
bool IsOpen(int fd) { return fcntl(fd, F_GETFD) != -1; }

int OpenNull() { return open("/dev/null", O_RDONLY | O_CLOEXEC); }

TEST(UniqueFd, ClosesItsDescriptorWhenItGoes) {
  int fd = OpenNull();
  ASSERT_GE(fd, 0);
  {
    UniqueFd owner(fd);
    EXPECT_TRUE(owner.Valid());
    EXPECT_EQ(owner.Get(), fd);
  }
  EXPECT_FALSE(IsOpen(fd));
  EXPECT_FALSE(UniqueFd().Valid());
}

TEST(UniqueFd, AMoveHandsTheDescriptorOverAndClosesTheOneReplaced) {
  int first = OpenNull(), second = OpenNull();
  ASSERT_GE(first, 0);
  ASSERT_GE(second, 0);
  UniqueFd a(first);
  UniqueFd b(std::move(a));
  // The source must be empty after the move, or two owners would close the same number.
  EXPECT_FALSE(a.Valid());
  EXPECT_EQ(b.Get(), first);
  UniqueFd c(second);
  c = std::move(b);
  EXPECT_FALSE(IsOpen(second)) << "the descriptor replaced is closed";
  EXPECT_TRUE(IsOpen(first));
  EXPECT_EQ(c.Get(), first);
  c.Reset();
  EXPECT_FALSE(IsOpen(first));
}

TEST(UniqueFd, ReleaseKeepsItOpenAndCloseSaysHowClosingWent) {
  int fd = OpenNull();
  ASSERT_GE(fd, 0);
  {
    UniqueFd owner(fd);
    EXPECT_EQ(owner.Release(), fd);
    EXPECT_FALSE(owner.Valid());
  }
  EXPECT_TRUE(IsOpen(fd));
  // The released descriptor has no owner until this one takes it over.
  UniqueFd owner(fd);
  EXPECT_EQ(owner.Close(), 0);
  EXPECT_FALSE(owner.Valid());
  EXPECT_FALSE(IsOpen(fd));
  EXPECT_EQ(owner.Close(), 0) << "nothing left to close";
  // A descriptor closed behind its owner's back: close() says so.
  int other = OpenNull();
  // This may be the number just closed; the earlier owner is empty by now and will not close it
  // again.
  ASSERT_GE(other, 0);
  UniqueFd stale(other);
  close(other);
  EXPECT_EQ(stale.Close(), EBADF);
}

}  // namespace
