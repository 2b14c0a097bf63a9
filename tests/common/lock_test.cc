#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <functional>

#include <gtest/gtest.h>

#include "common/files.h"
#include "common/program_end.h"
#include "common/records.h"
#include "tests/support/fakes.h"

namespace fs = std::filesystem;

namespace {

// The fake clock, counting how the lock wait uses it and letting a test act
// (as another node would) while the wait sleeps.
class WatchedClock final : public Clock {
 public:
  int64_t MonotonicMs() override {
    ++reads;
    return fake.MonotonicMs();
  }
  DateTime Now() override { return fake.Now(); }
  void SleepMs(int64_t ms) override {
    ++sleeps;
    fake.SleepMs(ms);
    if (onSleep) onSleep(fake.MonotonicMs() - startMs);
  }

  FakeClock fake;
  const int64_t startMs = fake.MonotonicMs();
  std::function<void(int64_t elapsedMs)> onSleep;
  int reads = 0;
  int sleeps = 0;
};

// 55 ticks of 18.2 a second, rounded up to whole milliseconds.
constexpr int64_t kBreakMs = (LockBreakTicks * 10000 + 181) / 182;

}  // namespace

TEST(LockName, ReplacesTheLastCharacterWithX) {
  struct Case {
    const char* in;
    const char* out;
  } cases[] = {
      {"/bbs/tarn/PLAYER.DAT", "/bbs/tarn/PLAYER.DAX"},
      {"LOGNOW.TXT", "LOGNOW.TXX"},
      {"TGCEDIT.CFG", "TGCEDIT.CFX"},
      {"player.dat", "PLAYER.DAX"},
      {"/bbs/Tarn/player.dat", "/bbs/Tarn/PLAYER.DAX"},
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(LockName(c.in), c.out) << c.in;
}

TEST(LockFile, TakesAFreeLockAtOnceAndUnlockRemovesIt) {
  TempDir dir;
  FakeClock clock;
  LockFile(clock, dir.file("CASINO.DAT"));
  EXPECT_TRUE(FileExists(dir.file("CASINO.DAX")));
  EXPECT_EQ(ReadBytes(dir.file("CASINO.DAX")), "");
  EXPECT_EQ(clock.SleptMs(), 0);
  UnlockFile(dir.file("CASINO.DAT"));
  EXPECT_FALSE(FileExists(dir.file("CASINO.DAX")));
  UnlockFile(dir.file("CASINO.DAT"));  // a lock broken meanwhile is no error
}

TEST(LockFile, BreaksALockLeftBehindAfter55TicksOfFakeTime) {
  TempDir dir;
  WriteBytes(dir.file("PLAYER.DAT"), "data");
  LeaveStaleLock(dir.file("PLAYER.DAX"));
  WatchedClock clock;
  LockFile(clock, dir.file("PLAYER.DAT"));

  const int64_t waited = clock.fake.MonotonicMs() - clock.startMs;
  EXPECT_GE(waited, kBreakMs);  // about 3.02 s
  EXPECT_LT(waited, kBreakMs + LockPollMs);
  EXPECT_EQ(clock.fake.SleptMs(), waited);  // every millisecond of it asleep
  // Our own, empty lock stands in its place; the data file is untouched.
  EXPECT_TRUE(FileExists(dir.file("PLAYER.DAX")));
  EXPECT_EQ(ReadBytes(dir.file("PLAYER.DAX")), "");
  EXPECT_EQ(ReadBytes(dir.file("PLAYER.DAT")), "data");
}

// Two nodes wait on a lock left behind; the other one breaks it first and
// takes its own. That fresh lock is waited for, not broken in turn.
TEST(LockFile, ALockAnotherWaiterHasJustTakenIsNotBroken) {
  TempDir dir;
  LeaveStaleLock(dir.file("TGCPLAY.DAX"));
  WatchedClock clock;
  bool taken = false, released = false;
  clock.onSleep = [&](int64_t elapsed) {
    if (elapsed >= kBreakMs - 20 && !taken) {
      fs::remove(dir.path() / "TGCPLAY.DAX");
      WriteBytes(dir.file("TGCPLAY.DAX"), "");
      taken = true;
    }
    if (elapsed >= kBreakMs + 500 && !released) {
      fs::remove(dir.path() / "TGCPLAY.DAX");
      released = true;
    }
  };
  LockFile(clock, dir.file("TGCPLAY.DAT"));
  const int64_t waited = clock.fake.MonotonicMs() - clock.startMs;
  EXPECT_TRUE(released);
  EXPECT_GE(waited, kBreakMs + 500);
  EXPECT_LT(waited, kBreakMs + 500 + LockPollMs);
  EXPECT_TRUE(FileExists(dir.file("TGCPLAY.DAX")));
}

TEST(LockFile, WaitsForTheHolderAndSleepsBetweenEveryLook) {
  TempDir dir;
  WriteBytes(dir.file("TGCPLAY.DAX"), "");
  WatchedClock clock;
  bool released = false;
  clock.onSleep = [&](int64_t elapsed) {
    if (elapsed >= 1000 && !released) {
      fs::remove(dir.path() / "TGCPLAY.DAX");
      released = true;
    }
  };
  LockFile(clock, dir.file("TGCPLAY.DAT"));
  const int64_t waited = clock.fake.MonotonicMs() - clock.startMs;
  EXPECT_GE(waited, 1000);
  EXPECT_LT(waited, 1000 + LockPollMs);
  EXPECT_TRUE(FileExists(dir.file("TGCPLAY.DAX")));
  // One reading for the start, one per look at a busy lock; each look but
  // the last is followed by a pause of LockPollMs.
  EXPECT_EQ(clock.sleeps, clock.reads - 1);
  EXPECT_EQ(clock.fake.SleptMs(), int64_t{clock.sleeps} * LockPollMs);
}

TEST(LockFile, FailingToCreateTheLockIsAnIoError) {
  TempDir dir;
  FakeClock clock;
  try {
    LockFile(clock, dir.file("NODIR/CASINO.DAT"));
    FAIL() << "no IoError";
  } catch (const IoError& e) {
    EXPECT_EQ(e.Code, ENOENT);
    EXPECT_EQ(e.Path, dir.file("NODIR/CASINO.DAX"));
  }
  EXPECT_EQ(clock.SleptMs(), 0);
}

TEST(LockFile, ALockThatCannotBeBrokenEndsTheWaitWithAnIoError) {
  TempDir dir;
  fs::create_directory(dir.path() / "CASINO.DAX");
  timespec hourAgo{time(nullptr) - 3600, 0};
  timespec times[2] = {hourAgo, hourAgo};
  ASSERT_EQ(utimensat(AT_FDCWD, dir.file("CASINO.DAX").c_str(), times, 0), 0);
  FakeClock clock;
  try {
    LockFile(clock, dir.file("CASINO.DAT"));
    FAIL() << "no IoError";
  } catch (const IoError& e) {
    EXPECT_EQ(e.Code, EISDIR);
    EXPECT_EQ(e.Path, dir.file("CASINO.DAX"));
  }
  EXPECT_GE(clock.SleptMs(), kBreakMs);
}

TEST(FileLock, HoldsTheLockForItsScope) {
  TempDir dir;
  FakeClock clock;
  {
    FileLock lock(clock, dir.file("TGCTIME.DAT"));
    EXPECT_TRUE(FileExists(dir.file("TGCTIME.DAX")));
  }
  EXPECT_FALSE(FileExists(dir.file("TGCTIME.DAX")));
}

// Real processes on the real clock: the lock must let exactly one holder in
// at a time, or increments of the shared counter get lost.
TEST(LockFile, KeepsConcurrentProcessesApart) {
  constexpr int kProcesses = 4;
  constexpr int kRounds = 200;
  TempDir dir;
  const std::string counter = dir.file("COUNTER.DAT");
  const std::string holder = dir.file("HOLDER.MRK");
  WriteRecord(counter, 0, std::string(4, '\0'));

  auto work = [&]() -> int {
    try {
      for (int i = 0; i < kRounds; ++i) {
        LockFile(SystemClock(), counter);
        int marker = open(holder.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0666);
        if (marker < 0) return 3;  // someone else holds the lock as well
        close(marker);
        std::string record = ReadRecord(counter, 0, 4);
        int32_t value = GetLE(reinterpret_cast<const uint8_t*>(record.data()), 4);
        usleep(50);  // widen the window a second holder would need
        PutLE(reinterpret_cast<uint8_t*>(record.data()), 4, value + 1);
        WriteRecord(counter, 0, record);
        unlink(holder.c_str());
        UnlockFile(counter);
      }
      return 0;
    } catch (...) {
      return 2;
    }
  };

  std::vector<pid_t> children;
  for (int p = 0; p < kProcesses; ++p) {
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) _exit(work());
    children.push_back(pid);
  }
  for (pid_t pid : children) {
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    EXPECT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "3: two holders at once, 2: an error";
  }
  std::string record = ReadRecord(counter, 0, 4);
  EXPECT_EQ(GetLE(reinterpret_cast<const uint8_t*>(record.data()), 4), kProcesses * kRounds);
  EXPECT_FALSE(FileExists(LockName(counter)));
  EXPECT_FALSE(FileExists(holder));
}
