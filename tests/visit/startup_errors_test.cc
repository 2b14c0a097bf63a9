// The real TGCASINO refusing a visit it could not record: a PLAYER.DAT or a
// module directory it may not write. The caller is on a socket (/H), the
// sysop's console is a pseudo-terminal; the program runs as an ordinary
// user so that permission bits hold even when the tests run as root.
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>

#include "common/locks.h"
#include "common/owners.h"
#include "common/text_files.h"
#include "tests/door/door_harness.h"
#include "tests/support/lock_holder.h"
#include "tests/support/pty_run.h"
#include "tests/visit/visit_world.h"

namespace {

namespace fs = std::filesystem;

int CountOf(const std::string& text, const std::string& part) {
  int n = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

struct Refused {
  Finished end;
  std::string caller;  // every byte the caller's socket got
};

// A remote caller's visit on node 1, the caller's socket inherited as /H.
Refused VisitOnASocket(const SampleWorld& w) {
  WriteSampleInfo(w, 1, Gareth, false);
  GiveToUnprivileged(w.Root);
  SocketPair caller;
  PtyOptions options;
  options.Inherit = {caller.kit()};
  options.Unprivileged = true;
  PtyRun run(w.Program,
             {"/N1", "/G" + w.TarnDir, "/H" + std::to_string(caller.kit()), "/P0"}, options);
  ::close(caller.fds[0]);
  caller.fds[0] = -1;
  Refused r;
  r.end = run.Finish();
  r.caller = caller.Drain();
  return r;
}

struct UnwritableCase {
  const char* what;
  void (*spoil)(const SampleWorld&);
  // The line said: "cannot write <file>: Permission denied", or another.
  std::string (*line)(const SampleWorld&);
};

TEST(StartUpRefusal, AFileOrDirectoryThatCannotBeWrittenEndsTheVisitBeforeAnythingIsCounted) {
  const UnwritableCase cases[] = {
      {"read-only PLAYER.DAT",
       [](const SampleWorld& w) { chmod((w.TarnDir + "PLAYER.DAT").c_str(), 0444); },
       [](const SampleWorld& w) { return "cannot write " + w.TarnDir + "PLAYER.DAT: Permission denied"; }},
      {"read-only module directory",
       [](const SampleWorld& w) { chmod(w.CasinoDir.c_str(), 0555); },
       [](const SampleWorld& w) { return "cannot write " + w.CasinoDir + ": Permission denied"; }},
      // The first file the visit makes there is PLAYER.DAT's lock, before
      // the door is open: the caller is told all the same.
      {"read-only TARN directory",
       [](const SampleWorld& w) { chmod(w.TarnDir.c_str(), 0555); },
       [](const SampleWorld& w) {
         return "cannot create the lock file " + w.TarnDir + "PLAYER.DAX: Permission denied";
       }},
  };
  for (const UnwritableCase& k : cases) {
    SCOPED_TRACE(k.what);
    TempDir root;
    SampleWorld w = MakeSampleWorld(root.str(), TGC_BINARY_DIR "/TGCASINO");
    std::string players = ReadBytes(w.TarnDir + "PLAYER.DAT");
    std::string config = ReadBytes(w.CasinoDir + "CASINO.DAT");
    // A log the sysop made beforehand stays writable in a read-only directory.
    WriteBytes(w.CasinoDir + "TGCASINO.LOG", "");
    k.spoil(w);

    Refused r = VisitOnASocket(w);
    chmod(w.CasinoDir.c_str(), 0755);
    chmod(w.TarnDir.c_str(), 0755);

    std::string line = k.line(w);
    EXPECT_EQ(r.end.exitCode, EACCES) << r.end.output;
    // Once to the caller and once on the console's visit screen, and once
    // more on the console as the program's last line, after the kit's reset.
    EXPECT_EQ(CountOf(r.caller, "  ERROR: " + line), 1) << r.caller;
    EXPECT_EQ(CountOf(r.end.output, "  ERROR: " + line), 1) << r.end.output;
    EXPECT_EQ(CountOf(r.end.output, "TGCASINO: " + line), 1) << r.end.output;
    EXPECT_GT(r.end.output.rfind("TGCASINO: " + line), r.end.output.rfind("\x1b[2J"));
    std::string log = ReadBytes(w.CasinoDir + "TGCASINO.LOG");
    EXPECT_EQ(CountOf(log, line), 1) << log;
    EXPECT_EQ(CountOf(log, "\r\n"), 1) << log;
    // The caller was neither admitted nor counted, and nothing was written
    // but the INFO file TARN reads back.
    EXPECT_EQ(r.caller.find("What is your choice?"), std::string::npos);
    EXPECT_EQ(ReadBytes(w.TarnDir + "PLAYER.DAT"), players);
    EXPECT_EQ(ReadBytes(w.CasinoDir + "CASINO.DAT"), config);
    for (const char* made : {"TGCPLAY.DAT", "TGCBACK.DAT", "TGCTIME.DAT", "TGCUSAGE.TXT"})
      EXPECT_FALSE(fs::exists(w.CasinoDir + made)) << made;
    EXPECT_FALSE(fs::exists(w.TarnDir + "OUT.0"));
    std::vector<std::string> info = ReadTextLines(SystemFileSystem(), w.TarnDir + "INFO.1");
    ASSERT_EQ(info.size(), 14u);
    EXPECT_EQ(info[4], "60");
  }
}

}  // namespace

namespace {

using testing::internal::CaptureStderr;
using testing::internal::GetCapturedStderr;

// A lock name that is no file (a dangling symbolic link, a directory) can
// never be taken: the visit waits the break time for it, asleep, and ends
// with one line naming it and what it is, told to the caller, on the
// console and in the log, its error number the exit code.
TEST(LockNameNoFile, EndsTheVisitAtTheBreakTimeWithALineNamingIt) {
  struct Case {
    const char* label;
    bool tarn;  // PLAYER.DAX in TARN's directory, else CASINO.DAX
    bool directory;
    int code;
    const char* what;
  } cases[] = {
      {"PLAYER.DAX a dangling link", true, false, ELOOP, "a symbolic link"},
      {"PLAYER.DAX a directory", true, true, EISDIR, "a directory"},
      {"CASINO.DAX a dangling link", false, false, ELOOP, "a symbolic link"},
      {"CASINO.DAX a directory", false, true, EISDIR, "a directory"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.label);
    VisitWorld world;
    const std::string lock = k.tarn ? world.Tarn("PLAYER.DAX") : world.Module("CASINO.DAX");
    if (k.directory) {
      fs::create_directory(lock);
    } else {
      fs::create_symlink(world.root.file("nowhere"), lock);
    }
    VisitRun run;
    CaptureStderr();
    int code = run.Visit(world, Gareth, "", 1, {"/P0"});
    std::string err = GetCapturedStderr();
    const std::string line = "cannot take the lock file " + lock + ": it is " + k.what +
                             ", which no node can take or break; remove it";
    EXPECT_EQ(code, k.code);
    EXPECT_EQ(err, "TGCASINO: " + line + "\n");
    EXPECT_EQ(world.LogTexts(), std::vector<std::string>{line});
    EXPECT_TRUE(run.Saw("  ERROR: " + line + "\n")) << run.Out();
    // The break time, 55 ticks of 18.2 a second, asleep: no pause of /P0.
    EXPECT_GE(run.t.clock.SleptMs(), LockBreakTicks * 10000 / 182);
    EXPECT_LT(run.t.clock.SleptMs(), LockBreakTicks * 10000 / 182 + 2 * LockPollMs);
    EXPECT_TRUE(fs::is_symlink(lock) || fs::is_directory(lock)) << "the name was erased";
  }
}

}  // namespace

namespace {

// A node that holds CASINO.DAT's lock for longer than half a minute holds up
// every other: the waiting visit says so once in TGCASINO.LOG, naming the
// lock and its owner, and goes on once the lock is let go.
TEST(LongLockWait, IsLoggedOnceWithTheLockAndItsOwner) {
  VisitWorld world;
  LockHolder holder(world.Module("CASINO.DAT"));
  const pid_t holderPid = holder.Pid();
  const uint64_t start = ProcessStartTime(holderPid);
  VisitRun run;
  bool released = false;
  run.t.clock.OnSleep = [&](int64_t slept) {
    if (!released && slept >= LockLongWaitMs + 5'000) {
      released = true;
      holder.Release();
    }
  };
  EXPECT_EQ(run.Visit(world, Gareth, LeaveAtOnce, 1, {"/P0"}), 0) << run.Out();
  EXPECT_TRUE(released) << "the visit never waited for the lock";
  EXPECT_EQ(world.LogTexts(),
            std::vector<std::string>{"waiting 30 s for the lock file " + world.Module("CASINO.DAX") +
                                     ", held by process " + std::to_string(holderPid) + " on " +
                                     ThisHostName() + " (started at tick " + std::to_string(start) +
                                     ")"});
}

}  // namespace
