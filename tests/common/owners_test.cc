/*
 * Checks how temporary files get their names and how those names are read back. One test builds
 * names beside a target path and takes one apart again, so builder and parser must agree on the
 * form. A fork test makes sure that the process id in a name belongs to the process that writes
 * it. A table of well-formed and malformed names then pins down what the parser accepts.
 */
#include "common/owners.h"

#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <string>

#include "tests/support/fakes.h"

namespace {

const std::string Tag = HostTag(ThisHostName());

TEST(TempName, CarriesTheTargetTheHostAndTheWriter) {
  const std::string first = TempNameBeside("/bbs/casino/CASINO.DAT");
  const std::string second = TempNameBeside("/bbs/casino/CASINO.DAT");
  // The name is a dot, the target's leaf, host tag and process id, each followed by a dot; what
  // comes after this prefix makes it new.
  const std::string prefix = "/bbs/casino/.CASINO.DAT." + Tag + "." + std::to_string(getpid()) + ".";
  EXPECT_EQ(first.substr(0, prefix.size()), prefix);
  EXPECT_NE(first, second) << "each name is new";
  // Dots in a host name become underscores, since dots separate the parts of a temporary name.
  EXPECT_EQ(HostTag("bbs1.example.org"), "bbs1_example_org");
  EXPECT_EQ(HostTag("node-7/x y"), "node-7_x_y");

  // The parser takes a bare file name, so the directory is cut off first.
  std::optional<TempName> name = ParseTempName(first.substr(first.rfind('/') + 1));
  ASSERT_TRUE(name);
  EXPECT_EQ(name->Leaf, "CASINO.DAT");
  EXPECT_EQ(name->Writer.Pid, getpid());
  EXPECT_EQ(name->Writer.Host, Tag);
}

// Asked once, the process id is still the child's own after a fork: a
// child's locks and temporaries never name its parent.
TEST(ThisProcessId, IsTheProcessOwnIdInAForkedChildToo) {
  // This call comes before the fork on purpose: an id remembered here would be wrong in the child.
  EXPECT_EQ(ThisProcessId(), getpid());
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    bool own = ThisProcessId() == getpid() &&
               TempNameBeside("/x/A").find("." + std::to_string(getpid()) + ".") != std::string::npos;
    // The child reports through its exit status, because a failed expectation there would not
    // reach the parent. _exit leaves the inherited stdio buffers unflushed and skips the exit
    // handlers.
    _exit(own ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  EXPECT_EQ(ThisProcessId(), getpid());
}

// Fields count from the right, as a leaf may hold dots: ".INFO.1.bbs1.77.12" ends in 12, then
// process id 77, host "bbs1", and the rest is "INFO.1".
TEST(TempName, TakesApartOnlyNamesOfItsOwnForm) {
  struct Case {
    const char* name;
    const char* leaf;  // nullptr: not a temporary file of this program
    pid_t pid;
    const char* host;
  } cases[] = {
      {".CASINO.DAT.bbs1.123.0", "CASINO.DAT", 123, "bbs1"},
      {".INFO.1.bbs1.77.12", "INFO.1", 77, "bbs1"},
      {".info.1.bbs1.77.12", "info.1", 77, "bbs1"},
      {".PLAYER.DAX.bbs_example.9.3", "PLAYER.DAX", 9, "bbs_example"},
      // A copy made into a temporary file, with its own temporary beside it.
      {"..TGCBACK.DAT.bbs1.55.0.bbs1.55.1", "TGCBACK.DAT", 55, "bbs1"},
      {".CASINO.DAT..123.0", "CASINO.DAT", 123, ""},
      {"CASINO.DAT.bbs1.123.0", nullptr, 0, nullptr},
      {".CASINO.DAT.123.0", "CASINO", 123, "DAT"},
      {".CASINO.DAT.bbs1.abc.0", nullptr, 0, nullptr},
      {".CASINO.DAT.bbs1.0.0", nullptr, 0, nullptr},
      {".CASINO.DAT.bbs1.123.", nullptr, 0, nullptr},
      {".CASINO.DAT.bbs1.123.x", nullptr, 0, nullptr},
      {".TGCBACK.DAT.copy.4242", nullptr, 0, nullptr},
      {".bbs1.123.0", nullptr, 0, nullptr},
      {".", nullptr, 0, nullptr},
      {"..", nullptr, 0, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::optional<TempName> name = ParseTempName(c.name);
    if (!c.leaf) {
      EXPECT_FALSE(name);
      continue;
    }
    // An assertion, since the lines below dereference the optional.
    ASSERT_TRUE(name);
    EXPECT_EQ(name->Leaf, c.leaf);
    EXPECT_EQ(name->Writer.Pid, c.pid);
    EXPECT_EQ(name->Writer.Host, c.host);
  }
}

}  // namespace
