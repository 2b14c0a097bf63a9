/*
 * Checks the cleanup of temporary files whose writers have died, using real files in a TempDir.
 * The first test builds names by hand from a host tag and a process id that is either dead or
 * alive; the second forks real writers and kills them one at a time. Both compare the returned
 * count and what remains on disk, since a live writer's file must survive.
 */
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <set>

#include <gtest/gtest.h>

#include "common/leftovers.h"
#include "common/owners.h"
#include "common/file_system.h"
#include "tests/common/disk_test_helpers.h"
#include "tests/support/fakes.h"

namespace fs = std::filesystem;

namespace {

const std::string Tag = HostTag(ThisHostName());

// A child that creates a temporary file beside target as a writer does, and
// stays until killed. Its temporary's name is in Temp.
struct Writer {
  // Returns only after the child has sent the temporary's path through the pipe, which it does
  // after writing "half", so a test can look at the file at once. The child leaves through _exit
  // and so never runs the test program's own cleanup.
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
    // The parent has to drop its copy of the write end: if the child exits early, read then
    // returns 0 and the constructor throws, rather than waiting forever.
    close(ready[1]);
    char buffer[4096];
    ssize_t n = read(ready[0], buffer, sizeof buffer);
    close(ready[0]);
    if (n <= 0) throw std::runtime_error("the writer made no temporary file");
    Temp = std::string(buffer, static_cast<size_t>(n));
  }
  ~Writer() { Kill(); }
  // SIGKILL gives the child no chance to tidy up, which is what leaves the temporary behind.
  // waitpid must follow, because an unreaped child still occupies its process id. Resetting pid
  // makes the destructor's second call harmless.
  void Kill() {
    if (pid <= 0) return;
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    pid = -1;
  }
  pid_t pid = -1;
  std::string Temp;
};

// The module's and TARN's temporaries of writers on this host that are
// gone go; those of live writers, of other hosts, and every name that is
// not one of this program's own stay.
TEST(RemoveLeftTemporaries, RemovesOnlyThoseOfThisHostsGoneWriters) {
  TempDir dir;
  const std::string dead = std::to_string(DeadPid());
  const std::string live = std::to_string(getpid());
  // The # stands for a number: .info.12 matches, also regardless of case, but .INFO without a
  // number does not.
  const std::vector<std::string> names = {"CASINO.DAT", "TGCBACK.DAT", "INFO.#"};
  const std::set<std::string> gone = {
      ".CASINO.DAT." + Tag + "." + dead + ".0",
      "..TGCBACK.DAT." + Tag + "." + dead + ".0." + Tag + "." + dead + ".1",
      ".TGCBACK.DAT." + Tag + "." + dead + ".4",
      ".CASINO.DAX." + Tag + "." + dead + ".2",  // a lock set aside
      ".info.12." + Tag + "." + dead + ".0",
  };
  const std::set<std::string> kept = {
      ".CASINO.DAT." + Tag + "." + live + ".0",
      ".CASINO.DAT.elsewhere." + dead + ".0",
      ".CASINO.DAT.." + dead + ".0",
      ".TGCPLAY.DAT." + Tag + "." + dead + ".0",  // not in the list given
      ".INFO." + Tag + "." + dead + ".0",
      ".notes.txt." + Tag + "." + dead + ".0",
      "CASINO.DAT",
      "CASINO.DAX",
  };
  for (const std::string& name : gone) WriteBytes(dir.file(name), "half");
  for (const std::string& name : kept) WriteBytes(dir.file(name), "keep");
  // A directory stays even though its name fits the pattern and its process is dead.
  fs::create_directory(dir.file(".INFO.3." + Tag + "." + dead + ".0"));

  EXPECT_EQ(RemoveLeftTemporaries(SystemFileSystem(), dir.str(), names),
            static_cast<int>(gone.size()));
  std::set<std::string> left = kept;
  left.insert(".INFO.3." + Tag + "." + dead + ".0");
  EXPECT_EQ(Entries(dir), left);
  for (const std::string& name : kept) EXPECT_EQ(ReadBytes(dir.file(name)), "keep") << name;
  // A second pass finds nothing more to remove, so the count covers actual removals and not names
  // that were merely looked at.
  EXPECT_EQ(RemoveLeftTemporaries(SystemFileSystem(), dir.str(), names), 0);
}

TEST(RemoveLeftTemporaries, AKilledWritersTemporaryGoesAndALiveOnesStays) {
  TempDir dir;
  Writer killed(dir.file("CASINO.DAT"));
  Writer running(dir.file("TGCTIME.DAT"));
  killed.Kill();
  // Both names are listed, yet the count is 1 because the other writer is still paused; once it is
  // killed too, the same call removes its file.
  EXPECT_EQ(RemoveLeftTemporaries(SystemFileSystem(), dir.str(), {"CASINO.DAT", "TGCTIME.DAT"}), 1);
  EXPECT_FALSE(fs::exists(killed.Temp));
  EXPECT_EQ(ReadBytes(running.Temp), "half");
  running.Kill();
  EXPECT_EQ(RemoveLeftTemporaries(SystemFileSystem(), dir.str(), {"CASINO.DAT", "TGCTIME.DAT"}), 1);
  EXPECT_EQ(Entries(dir), std::set<std::string>{});
}

TEST(RemoveLeftTemporaries, AMissingDirectoryHasNone) {
  TempDir dir;
  EXPECT_EQ(RemoveLeftTemporaries(SystemFileSystem(), dir.file("NODIR/"), {"CASINO.DAT"}), 0);
}

}  // namespace
