#include <fcntl.h>
#include <sys/file.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <functional>
#include <set>
#include <stdexcept>

#include <gtest/gtest.h>

#include "common/files.h"
#include "common/locks.h"
#include "common/owners.h"
#include "common/record_files.h"
#include "common/records.h"
#include "platform/system/program_end.h"
#include "tests/common/disk_test_helpers.h"
#include "tests/support/fakes.h"
#include "tests/support/lock_holder.h"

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

// What a process of this host writes into a lock it takes, spelt out: its
// id, its start time and the host.
std::string OwnerLineOf(pid_t pid) {
  return std::to_string(pid) + " " + std::to_string(ProcessStartTime(pid)) + " " + ThisHostName() +
         "\n";
}
std::string OurOwnerLine() { return OwnerLineOf(getpid()); }

// One turn inside the lock of counter: the marker file proves that nobody
// else is inside at the same time (false if someone is), and the counter
// goes up by one. The lock is left standing when leaveLocked.
bool CountOneUnderTheLock(const std::string& counter, const std::string& marker, bool leaveLocked) {
  LockFile(SystemClock(), counter);
  int fd = open(marker.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0666);
  if (fd < 0) return false;
  close(fd);
  std::string record = ReadRecord(SystemFileSystem(), counter, 0, 4);
  int32_t value = GetLE(reinterpret_cast<const uint8_t*>(record.data()), 4);
  usleep(50);  // widen the window a second holder would need
  PutLE(reinterpret_cast<uint8_t*>(record.data()), 4, value + 1);
  WriteRecord(SystemFileSystem(), counter, 0, record);
  unlink(marker.c_str());
  if (!leaveLocked) UnlockFile(counter);
  return true;
}

// A node's rounds under the lock as its exit code: 0 done, 3 two holders at
// once, 2 an error. The last round leaves the lock standing when
// endsInside, as a node killed inside the file does.
int CountRounds(const std::string& counter, const std::string& marker, int rounds, bool endsInside) {
  try {
    for (int i = 0; i < rounds; ++i)
      if (!CountOneUnderTheLock(counter, marker, endsInside && i + 1 == rounds)) return 3;
    return 0;
  } catch (...) {
    return 2;
  }
}

int32_t Count(const std::string& counter) {
  std::string record = ReadRecord(SystemFileSystem(), counter, 0, 4);
  return GetLE(reinterpret_cast<const uint8_t*>(record.data()), 4);
}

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
  EXPECT_TRUE(FileExists(SystemFileSystem(), dir.file("CASINO.DAX")));
  EXPECT_EQ(ReadBytes(dir.file("CASINO.DAX")), OurOwnerLine());
  EXPECT_EQ(clock.SleptMs(), 0);
  UnlockFile(dir.file("CASINO.DAT"));
  EXPECT_FALSE(FileExists(SystemFileSystem(), dir.file("CASINO.DAX")));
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
  // Our own lock stands in its place; the data file is untouched, and
  // nothing else is left in the directory.
  EXPECT_EQ(ReadBytes(dir.file("PLAYER.DAX")), OurOwnerLine());
  EXPECT_EQ(ReadBytes(dir.file("PLAYER.DAT")), "data");
  EXPECT_EQ(Entries(dir), (std::set<std::string>{"PLAYER.DAT", "PLAYER.DAX"}));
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
  EXPECT_TRUE(FileExists(SystemFileSystem(), dir.file("TGCPLAY.DAX")));
}

TEST(LockFile, BreaksTheLockOfAKilledNodeAtOnce) {
  TempDir dir;
  LockHolder holder(dir.file("TGCPLAY.DAT"));
  EXPECT_EQ(ReadBytes(dir.file("TGCPLAY.DAX")),
            OwnerLineOf(holder.Pid()));
  holder.Kill();
  FakeClock clock;
  LockFile(clock, dir.file("TGCPLAY.DAT"));
  EXPECT_EQ(clock.SleptMs(), 0);
  EXPECT_EQ(ReadBytes(dir.file("TGCPLAY.DAX")), OurOwnerLine());
  EXPECT_EQ(Entries(dir), (std::set<std::string>{"TGCPLAY.DAX"})) << "nothing set aside is left";
}

// Two waiters that judge the same dead node's lock take turns breaking it:
// while one is at it (holding the file's flock), the other leaves the lock
// be, and once it is done the name holds that one's fresh lock, which is
// waited for, not erased as the judged one.
TEST(LockFile, AWaiterLeavesALockToTheWaiterBreakingIt) {
  TempDir dir;
  const std::string lock = dir.file("CASINO.DAX");
  WriteBytes(lock, std::to_string(DeadPid()) + " " + ThisHostName() + "\n");
  int judged = open(lock.c_str(), O_RDONLY);
  ASSERT_GE(judged, 0);
  ASSERT_EQ(flock(judged, LOCK_EX | LOCK_NB), 0);
  struct stat before {};
  ASSERT_EQ(fstat(judged, &before), 0);

  EXPECT_EQ(BreakAbandonedLock(lock, true), LockLook::Standing);
  struct stat after {};
  ASSERT_EQ(stat(lock.c_str(), &after), 0);
  EXPECT_EQ(after.st_ino, before.st_ino) << "the lock another waiter is breaking was erased";

  // That waiter breaks it and takes a fresh lock of its own.
  ASSERT_EQ(unlink(lock.c_str()), 0);
  close(judged);
  LockHolder fresh(dir.file("CASINO.DAT"));
  EXPECT_EQ(BreakAbandonedLock(lock, false), LockLook::Standing);
  EXPECT_EQ(ReadBytes(lock), OwnerLineOf(fresh.Pid()));
}

// A live owner's lock is waited for however long it is held: it is fresh,
// so the timed rule does not take it either.
TEST(LockFile, WaitsForTheLockOfALiveNode) {
  TempDir dir;
  LockHolder holder(dir.file("CASINO.DAT"));
  WatchedClock clock;
  clock.onSleep = [&](int64_t elapsed) {
    if (elapsed >= 2 * kBreakMs && holder.Pid() > 0) holder.Release();
  };
  LockFile(clock, dir.file("CASINO.DAT"));
  const int64_t waited = clock.fake.MonotonicMs() - clock.startMs;
  EXPECT_GE(waited, 2 * kBreakMs);
  EXPECT_LT(waited, 2 * kBreakMs + LockPollMs);
  EXPECT_EQ(ReadBytes(dir.file("CASINO.DAX")), OurOwnerLine());
}

// Locks that name no owner gone on this host keep the timed rule: another
// host's, one not yet written whole, one that names no process, a peer's.
TEST(LockFile, LocksWithoutAnOwnerGoneHereKeepTheTimedRule) {
  const std::string dead = std::to_string(DeadPid());
  const std::string here = ThisHostName();
  const char* why[] = {"another host", "no owner written", "owner half written",
                       "owner half written", "no process id", "pid 0",
                       "pid past pid_t", "two lines", "no host"};
  const std::string contents[] = {
      dead + " elsewhere.example.org\n",
      "",
      dead,
      dead + " " + here,
      "TARN " + here + "\n",
      "0 " + here + "\n",
      "99999999999 " + here + "\n",
      dead + " " + here + "\n" + dead + " " + here + "\n",
      dead + " \n",
  };
  for (size_t i = 0; i < std::size(contents); ++i) {
    SCOPED_TRACE(why[i]);
    TempDir dir;
    LeaveStaleLock(dir.file("TGCTIME.DAX"), contents[i]);
    WatchedClock clock;
    LockFile(clock, dir.file("TGCTIME.DAT"));
    const int64_t waited = clock.fake.MonotonicMs() - clock.startMs;
    EXPECT_GE(waited, kBreakMs);
    EXPECT_LT(waited, kBreakMs + LockPollMs);
    EXPECT_EQ(ReadBytes(dir.file("TGCTIME.DAX")), OurOwnerLine());
  }
}

TEST(LockOwner, ReadsOnlyOneWholeOwnerLine) {
  EXPECT_EQ(EncodeLockOwner({4242, "bbs1"}), "4242 bbs1\n") << "no start time: as older builds";
  EXPECT_EQ(EncodeLockOwner({4242, "bbs1", 987654}), "4242 987654 bbs1\n");
  EXPECT_EQ(EncodeLockOwner({4242, ""}), "") << "a host without a name writes no owner";
  std::optional<FileOwner> owner = DecodeLockOwner("4242 bbs1.example.org\n");
  ASSERT_TRUE(owner);
  EXPECT_EQ(owner->Pid, 4242);
  EXPECT_EQ(owner->Host, "bbs1.example.org");
  EXPECT_EQ(owner->StartTime, 0u);
  owner = DecodeLockOwner("4242 987654 bbs1.example.org\n");
  ASSERT_TRUE(owner);
  EXPECT_EQ(owner->Pid, 4242);
  EXPECT_EQ(owner->StartTime, 987654u);
  EXPECT_EQ(owner->Host, "bbs1.example.org");
  for (const char* bytes : {"", "\n", "4242", "4242 bbs1", "4242bbs1\n", " bbs1\n", "-1 bbs1\n",
                            "42a bbs1\n", "2147483648 bbs1\n", "4242 bbs1\nmore", "4242 0 bbs1\n",
                            "4242 98x bbs1\n", "4242 987 bbs1 more\n", "4242 987 \n"}) {
    EXPECT_FALSE(DecodeLockOwner(bytes)) << bytes;
  }
}

TEST(LockOwner, OnlyAProcessOfThisHostThatIsGoneIsGone) {
  const pid_t dead = DeadPid();
  EXPECT_TRUE(OwnerGone({dead, ThisHostName()}));
  EXPECT_FALSE(OwnerGone({getpid(), ThisHostName()}));
  EXPECT_FALSE(OwnerGone({1, ThisHostName()})) << "the first process runs as long as the host";
  EXPECT_FALSE(OwnerGone({dead, ThisHostName() + "-other"}));
  EXPECT_FALSE(OwnerGone({dead, ""}));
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
  EXPECT_TRUE(FileExists(SystemFileSystem(), dir.file("TGCPLAY.DAX")));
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
    EXPECT_TRUE(FileExists(SystemFileSystem(), dir.file("TGCTIME.DAX")));
  }
  EXPECT_FALSE(FileExists(SystemFileSystem(), dir.file("TGCTIME.DAX")));
}

// Real processes on the real clock: the lock must let exactly one holder in
// at a time, or increments of the shared counter get lost.
TEST(LockFile, KeepsConcurrentProcessesApart) {
  constexpr int kProcesses = 4;
  constexpr int kRounds = 200;
  TempDir dir;
  const std::string counter = dir.file("COUNTER.DAT");
  const std::string holder = dir.file("HOLDER.MRK");
  WriteRecord(SystemFileSystem(), counter, 0, std::string(4, '\0'));

  std::vector<pid_t> children;
  for (int p = 0; p < kProcesses; ++p) {
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) _exit(CountRounds(counter, holder, kRounds, false));
    children.push_back(pid);
  }
  for (pid_t pid : children) {
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    EXPECT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "3: two holders at once, 2: an error";
  }
  EXPECT_EQ(Count(counter), kProcesses * kRounds);
  EXPECT_FALSE(FileExists(SystemFileSystem(), LockName(counter)));
  EXPECT_FALSE(FileExists(SystemFileSystem(), holder));
}

// Nodes that end while they hold the lock, as killed nodes do: the waiters
// all take the dead node's lock over at once, and still only one of them is
// inside at a time, or increments of the shared counter get lost.
TEST(LockFile, KeepsProcessesApartWhileTheyTakeOverDeadNodesLocks) {
  constexpr int kAtOnce = 6;
  constexpr int kNodes = 60;
  constexpr int kRounds = 5;
  TempDir dir;
  const std::string counter = dir.file("COUNTER.DAT");
  const std::string holder = dir.file("HOLDER.MRK");
  WriteRecord(SystemFileSystem(), counter, 0, std::string(4, '\0'));

  int started = 0, running = 0;
  auto reap = [&] {
    int status = 0;
    pid_t pid = wait(&status);
    ASSERT_GT(pid, 0);
    --running;
    EXPECT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "3: two holders at once, 2: an error";
  };
  while (started < kNodes) {
    if (running == kAtOnce) reap();
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) _exit(CountRounds(counter, holder, kRounds, true));
    ++started;
    ++running;
  }
  while (running > 0) reap();
  EXPECT_EQ(Count(counter), kNodes * kRounds);
  std::set<std::string> left = Entries(dir);
  left.erase("COUNTER.DAX");  // the last node left it standing
  EXPECT_EQ(left, (std::set<std::string>{"COUNTER.DAT"})) << "nothing set aside is left";
}

// A holder that stalls inside its lock (a loaded machine, a swap storm) for
// longer than the break time still lives: its lock stands, however old the
// file, until it lets go. After LockLongWaitMs one line names the lock and
// its owner.
TEST(LockFile, ALiveHolderStalledPastTheBreakTimeKeepsItsLock) {
  TempDir dir;
  LockHolder holder(dir.file("CASINO.DAT"));
  Backdate(dir.file("CASINO.DAX"), 3600);
  std::vector<std::string> notices;
  SetLockWaitNotice([&](const std::string& line) { notices.push_back(line); });
  WatchedClock clock;
  const int64_t stall = LockLongWaitMs + 6'000;
  clock.onSleep = [&](int64_t elapsed) {
    if (elapsed >= stall && holder.Pid() > 0) holder.Release();
  };
  const pid_t holderPid = holder.Pid();
  const uint64_t holderStart = ProcessStartTime(holderPid);
  LockFile(clock, dir.file("CASINO.DAT"));
  SetLockWaitNotice(nullptr);
  const int64_t waited = clock.fake.MonotonicMs() - clock.startMs;
  EXPECT_GE(waited, stall) << "a live holder's lock was broken";
  EXPECT_LT(waited, stall + LockPollMs);
  EXPECT_EQ(clock.fake.SleptMs(), waited) << "every millisecond of the wait asleep";
  EXPECT_EQ(ReadBytes(dir.file("CASINO.DAX")), OurOwnerLine());
  ASSERT_EQ(notices.size(), 1u);
  EXPECT_EQ(notices[0], "waiting 30 s for the lock file " + dir.file("CASINO.DAX") + ", held by process " +
                            std::to_string(holderPid) + " on " + ThisHostName() + " (started at tick " +
                            std::to_string(holderStart) + ")");
}

// The owner's process id alone cannot tell a holder from a process that
// took its id later; the start time written beside it can.
TEST(LockFile, AnOwnersIdTakenByAnotherProcessCountsAsGone) {
  struct Case {
    const char* label;
    std::string owner;
    bool brokenAtOnce;
  } cases[] = {
      {"this process, started at another time",
       EncodeLockOwner({getpid(), ThisHostName(), ProcessStartTime(getpid()) + 1}), true},
      {"this process, its start time right", EncodeLockOwner(ThisProcessOwner()), false},
      {"a gone process, as an older build wrote it", EncodeLockOwner({DeadPid(), ThisHostName()}), true},
      {"a live process id, as an older build wrote it", EncodeLockOwner({getpid(), ThisHostName()}),
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    TempDir dir;
    LeaveStaleLock(dir.file("PLAYER.DAX"), c.owner);
    EXPECT_EQ(BreakAbandonedLock(dir.file("PLAYER.DAX"), false),
              c.brokenAtOnce ? LockLook::Broken : LockLook::Standing);
    // The timed rule: an older build's live id is judged by age, as
    // another host's; this very process never.
    if (!c.brokenAtOnce) {
      EXPECT_EQ(BreakAbandonedLock(dir.file("PLAYER.DAX"), true),
                c.owner == EncodeLockOwner(ThisProcessOwner()) ? LockLook::Standing : LockLook::Broken);
    }
  }
}

// A name that is no file can never be taken: the wait sleeps between looks
// (never spins), ends when the break time is up, and the error names the
// lock and what stands there. Nothing is erased.
TEST(LockFile, ALockNameThatIsNoFileEndsTheWaitAtTheBreakTime) {
  struct Case {
    const char* label;
    std::function<void(const std::string&)> make;
    int code;
    const char* what;
  } cases[] = {
      {"a dangling symbolic link", [](const std::string& p) { ASSERT_EQ(symlink("/nowhere/x", p.c_str()), 0); },
       ELOOP, "a symbolic link"},
      {"a symbolic link to a file",
       [](const std::string& p) {
         WriteBytes(p + ".target", "");
         ASSERT_EQ(symlink((p + ".target").c_str(), p.c_str()), 0);
       },
       ELOOP, "a symbolic link"},
      {"a directory", [](const std::string& p) { fs::create_directory(p); }, EISDIR, "a directory"},
      {"a FIFO", [](const std::string& p) { ASSERT_EQ(mkfifo(p.c_str(), 0600), 0); }, EEXIST,
       "not a regular file"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    TempDir dir;
    const std::string lock = dir.file("PLAYER.DAX");
    c.make(lock);
    WatchedClock clock;
    try {
      LockFile(clock, dir.file("PLAYER.DAT"));
      ADD_FAILURE() << "no IoError";
    } catch (const IoError& e) {
      EXPECT_EQ(e.Code, c.code);
      EXPECT_EQ(e.Path, lock);
      EXPECT_EQ(std::string(e.what()), "cannot take the lock file " + lock + ": it is " + c.what +
                                           ", which no node can take or break; remove it");
    }
    const int64_t waited = clock.fake.MonotonicMs() - clock.startMs;
    EXPECT_GE(waited, kBreakMs);
    EXPECT_LT(waited, kBreakMs + LockPollMs);
    EXPECT_EQ(clock.sleeps, clock.reads - 2) << "a look without a pause after it: a spin";
    struct stat st {};
    EXPECT_EQ(lstat(lock.c_str(), &st), 0) << "the name was erased";
    std::set<std::string> left = Entries(dir);
    for (const std::string& name : left) EXPECT_NE(name[0], '.') << "left: " << name;
  }
}

// The owner is in the lock from the moment its name appears: a node killed
// at any point leaves either no lock or one naming it.
TEST(LockFile, NoLockIsEverSeenWithoutItsOwner) {
  TempDir dir;
  const std::string data = dir.file("TGCTIME.DAT");
  pid_t taker = fork();
  ASSERT_GE(taker, 0);
  if (taker == 0) {
    for (;;) {
      LockFile(SystemClock(), data);
      UnlockFile(data);
    }
  }
  int seen = 0, ownerless = 0;
  for (int look = 0; look < 200'000 && seen < 2'000; ++look) {
    int fd = open(dir.file("TGCTIME.DAX").c_str(), O_RDONLY);
    if (fd < 0) continue;
    char bytes[256];
    ssize_t n = read(fd, bytes, sizeof bytes);
    close(fd);
    ++seen;
    if (n <= 0 || !DecodeLockOwner(std::string(bytes, static_cast<size_t>(n)))) ++ownerless;
  }
  kill(taker, SIGKILL);
  waitpid(taker, nullptr, 0);
  EXPECT_GT(seen, 0) << "the lock was never seen";
  EXPECT_EQ(ownerless, 0) << "of " << seen << " looks at the lock";
}

// An owner that cannot be written is a failure of the lock file, not a lock
// without an owner: nothing is left behind, and the error names the lock.
TEST(LockFile, AnOwnerThatCannotBeWrittenIsAnIoError) {
  TempDir dir;
  FakeClock clock;
  {
    FileSizeLimit none(0);
    try {
      LockFile(clock, dir.file("CASINO.DAT"));
      ADD_FAILURE() << "no IoError";
    } catch (const IoError& e) {
      EXPECT_EQ(e.Code, EFBIG);
      EXPECT_EQ(e.Path, dir.file("CASINO.DAX"));
      EXPECT_EQ(std::string(e.what()), "cannot write the owner into the lock file " +
                                           dir.file("CASINO.DAX") + ": File too large");
    }
  }
  EXPECT_EQ(Entries(dir), std::set<std::string>{}) << "a lock or its owner's file is left";
}
