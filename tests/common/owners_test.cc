#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <set>

#include <gtest/gtest.h>

#include "common/owners.h"
#include "common/file_system.h"
#include "tests/support/fakes.h"

namespace fs = std::filesystem;

namespace {

const std::string Tag = HostTag(ThisHostName());

// A child that creates a temporary file beside target as a writer does, and
// stays until killed. Its temporary's name is in Temp.
struct Writer {
  explicit Writer(const std::string& target) {
    int ready[2];
    if (pipe(ready) != 0) throw std::runtime_error("no pipe");
    pid = fork();
    if (pid < 0) throw std::runtime_error("no process");
    if (pid == 0) {
      close(ready[0]);
      FileSystem& disk = SystemFileSystem();
      OpenFile temp;
      if (CreateTempBeside(disk, target, temp) != 0) _exit(1);
      (void)!WriteWhole(disk, temp, "half");
      (void)!write(ready[1], temp.Path.data(), temp.Path.size());
      close(ready[1]);
      pause();
      _exit(0);
    }
    close(ready[1]);
    char buffer[4096];
    ssize_t n = read(ready[0], buffer, sizeof buffer);
    close(ready[0]);
    if (n <= 0) throw std::runtime_error("the writer made no temporary file");
    Temp = std::string(buffer, static_cast<size_t>(n));
  }
  ~Writer() { Kill(); }
  void Kill() {
    if (pid <= 0) return;
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    pid = -1;
  }
  pid_t pid = -1;
  std::string Temp;
};

TEST(TempName, CarriesTheTargetTheHostAndTheWriter) {
  const std::string first = TempNameBeside("/bbs/casino/CASINO.DAT");
  const std::string second = TempNameBeside("/bbs/casino/CASINO.DAT");
  const std::string prefix = "/bbs/casino/.CASINO.DAT." + Tag + "." + std::to_string(getpid()) + ".";
  EXPECT_EQ(first.substr(0, prefix.size()), prefix);
  EXPECT_NE(first, second) << "each name is new";
  EXPECT_EQ(HostTag("bbs1.example.org"), "bbs1_example_org");
  EXPECT_EQ(HostTag("node-7/x y"), "node-7_x_y");

  std::optional<TempName> name = ParseTempName(first.substr(first.rfind('/') + 1));
  ASSERT_TRUE(name);
  EXPECT_EQ(name->Leaf, "CASINO.DAT");
  EXPECT_EQ(name->Writer.Pid, getpid());
  EXPECT_EQ(name->Writer.Host, Tag);
}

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
    ASSERT_TRUE(name);
    EXPECT_EQ(name->Leaf, c.leaf);
    EXPECT_EQ(name->Writer.Pid, c.pid);
    EXPECT_EQ(name->Writer.Host, c.host);
  }
}

}  // namespace
