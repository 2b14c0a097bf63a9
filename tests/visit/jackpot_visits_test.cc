// The slot machine's jackpot is shared by every node: visits that overlap
// on one world each add their own coins and wins to what CASINO.DAT holds
// when they leave, and leave the sysop's other lines alone.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

#include "common/locks.h"
#include "common/text_files.h"
#include "tests/visit/visit_world.h"

namespace {

using testing::internal::CaptureStderr;
using testing::internal::GetCapturedStderr;

// A visit's keys: into the slot machine, the given machine keys, out of the
// machine and back to TARN.
std::string SlotVisitKeys(const std::string& machineKeys) {
  return std::string("\r\r\r3") + machineKeys + "QQ";
}

// Scripts the random draws the machine keys need: a coin's shine per
// insert, four reels per pull.
void ScriptDraws(VisitRun& run, const std::string& machineKeys,
                 std::vector<uint32_t> reels = {}) {
  for (char key : machineKeys) {
    if (key == 'I') run.t.random.unit.push_back(0.25);
  }
  for (uint32_t r : reels) run.t.random.below.push_back(r);
}

int CountOf(const std::string& text, const std::string& part) {
  int n = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

struct JackpotWorld {
  explicit JackpotWorld(int32_t jackpot) {
    CasinoConfig config = world.Config();
    config.JackpotAmount = jackpot;
    world.PutConfig(config);
    start = world.Config();
  }
  VisitWorld world;
  CasinoConfig start;
};

TEST(SharedJackpot, TwoVisitsFeedingAtOnceBothReachIt) {
  JackpotWorld j(100'000);
  VisitRun a, b;
  const std::string aKeys = "IIII", bKeys = "III";
  ScriptDraws(a, aKeys);
  ScriptDraws(b, bKeys);
  // Gareth has fed one coin when Ysolde's whole visit runs on node 2.
  a.door.When("into the machine.", [&] {
    EXPECT_EQ(b.Visit(j.world, Ysolde, SlotVisitKeys(bKeys), 2), 0);
  });
  EXPECT_EQ(a.Visit(j.world, Gareth, SlotVisitKeys(aKeys)), 0);
  EXPECT_FALSE(a.outOfKeys || b.outOfKeys) << a.Out();
  EXPECT_EQ(CountOf(a.Out(), "into the machine."), 4);
  EXPECT_EQ(CountOf(b.Out(), "into the machine."), 3) << b.Out();
  CasinoConfig after = j.world.Config();
  EXPECT_EQ(after.JackpotAmount, 100'000 + 25 * 7);
  EXPECT_EQ(after.JackpotWinner, j.start.JackpotWinner);
  EXPECT_EQ(j.world.PlayerOnDisk(Gareth).GoldInHand, SamplePlayers()[Gareth].GoldInHand - 100);
  EXPECT_EQ(j.world.PlayerOnDisk(Ysolde).GoldInHand, SamplePlayers()[Ysolde].GoldInHand - 75);
}

TEST(SharedJackpot, AWinOnOneNodeWhileTheOtherFeeds) {
  // A small jackpot: one coin's 40,000% (10,000) is paid instead, and the
  // jackpot goes on from there.
  JackpotWorld j(1'000);
  VisitRun a, b;
  const std::string aKeys = "III", bKeys = "IP";
  ScriptDraws(a, aKeys);
  ScriptDraws(b, bKeys, {0, 0, 0, 0});
  a.door.When("into the machine.", [&] {
    EXPECT_EQ(b.Visit(j.world, Ysolde, SlotVisitKeys(bKeys), 2), 0);
  });
  EXPECT_EQ(a.Visit(j.world, Gareth, SlotVisitKeys(aKeys)), 0);
  EXPECT_FALSE(a.outOfKeys || b.outOfKeys);
  ASSERT_TRUE(b.Saw("You won 10,000 Gold Coins!!")) << b.Out();
  CasinoConfig after = j.world.Config();
  EXPECT_EQ(after.JackpotAmount, 10'000 + 25 * 3) << "the win's amount and Gareth's coins";
  EXPECT_EQ(after.JackpotWinner, "Lady Ysolde") << "Gareth did not win: the winner stands";
  EXPECT_EQ(j.world.PlayerOnDisk(Ysolde).GoldInHand,
            SamplePlayers()[Ysolde].GoldInHand - 25 + 10'000);
}

TEST(SharedJackpot, TheSysopsChangesWhileAVisitRunsAreKept) {
  JackpotWorld j(5'000);
  VisitRun a;
  const std::string aKeys = "II";
  ScriptDraws(a, aKeys);
  // The sysop edits CASINO.DAT by hand while Gareth plays.
  std::vector<std::string> edited = ReadTextLines(SystemFileSystem(), j.world.Module("CASINO.DAT"));
  edited[2] = "Samantha Sysop";
  edited[5] = "7";
  edited[7] = "20000";
  edited[8] = "300";
  a.door.When("into the machine.", [&] {
    WriteTextLinesAtomically(SystemFileSystem(), j.world.Module("CASINO.DAT"), edited);
  });
  EXPECT_EQ(a.Visit(j.world, Gareth, SlotVisitKeys(aKeys)), 0);
  EXPECT_FALSE(a.outOfKeys);
  std::vector<std::string> expected = edited;
  expected[7] = "20050";
  EXPECT_EQ(ReadTextLines(SystemFileSystem(), j.world.Module("CASINO.DAT")), expected);
}

// A visit that never reaches its exit processing (the kit ends it, or an
// input/output error does) has still taken the coins from the player; they
// are in the jackpot all the same, and so is a win.
TEST(SharedJackpot, AVisitCutShortKeepsItsCoinsAndItsWin) {
  struct Case {
    const char* label;
    std::string keys;                // the visit's keys up to its end
    std::vector<uint32_t> reels;
    const char* failingFile;         // from the first coin on; null: the time runs out
    bool repairAtStart;              // CASINO.DAT lacks the sysop's name
    int exitCode;
    int32_t jackpot;                 // from 1,000
    const char* winner;              // null: the winner stands
    int32_t gold;                    // Gareth's change of gold on disk
  };
  const Case cases[] = {
      {"time runs out at the machine", "\r\r\r3II", {}, nullptr, false, 1, 1'050, nullptr, -50},
      {"time runs out after a jackpot", "\r\r\r3IP", {0, 0, 0, 0}, nullptr, false, 1, 10'000,
       "Gareth the Bold", 10'000 - 25},
      // The day book cannot be written as the player leaves the machine.
      {"an error as the player leaves", "\r\r\r3IIQ", {}, "TGCPLAY.DAT", false, ENOSPC, 1'050,
       nullptr,
       -50},
      // Cut short while the start-up repair waits at its prompt: nothing
      // was fed, nothing is added.
      {"time runs out before the hall", "", {}, nullptr, true, 1, 1'000, nullptr, 0},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.label);
    JackpotWorld j(1'000);
    if (k.repairAtStart) {
      CasinoConfig damaged = j.start;
      damaged.SysopName = "";
      j.world.PutConfig(damaged);
    }
    VisitRun a;
    ScriptDraws(a, k.keys, k.reels);
    a.door.EndWhenKeysRunOut = k.failingFile == nullptr;
    if (k.failingFile) {
      a.door.When("into the machine.", [&] { a.t.disk.Fail(DiskCall::Write, k.failingFile); });
    }
    CaptureStderr();
    int code = a.Visit(j.world, Gareth, k.keys);
    GetCapturedStderr();
    EXPECT_EQ(code, k.exitCode);
    EXPECT_FALSE(a.outOfKeys) << a.Out();
    CasinoConfig after = j.world.Config();
    EXPECT_EQ(after.JackpotAmount, k.jackpot);
    EXPECT_EQ(after.JackpotWinner, k.winner ? k.winner : j.start.JackpotWinner);
    EXPECT_EQ(j.world.PlayerOnDisk(Gareth).GoldInHand, SamplePlayers()[Gareth].GoldInHand + k.gold);
  }
}

// The rename that puts CASINO.DAT's replacement in place fails as the
// player leaves the casino (a file system turned read-only, say): the old
// file stays whole and no temporary file is left, and the visit ends on the
// error, said and logged. Failing once, the exit step's own save of the
// visit's change still brings the coins fed into the jackpot; failing from
// then on, that save is said and logged too and the file keeps its jackpot.
TEST(SharedJackpot, AFailedRenameOfTheReplacementLeavesTheOldFile) {
  struct Case {
    const char* label;
    int times;      // renames of CASINO.DAT that fail
    int failures;   // lines said and logged
    int32_t jackpot;
  };
  const Case cases[] = {
      {"once", 1, 1, 1'000 + 50},
      {"from then on", FaultyFileSystem::Always, 2, 1'000},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.label);
    JackpotWorld j(1'000);
    VisitRun a;
    ScriptDraws(a, "II");
    const std::string config = j.world.Module("CASINO.DAT");
    const std::string before = ReadBytes(config);
    a.door.When("into the machine.",
                [&] { a.t.disk.Fail(DiskCall::Rename, "CASINO.DAT", EIO, k.times); });
    CaptureStderr();
    int code = a.Visit(j.world, Gareth, SlotVisitKeys("II"));
    std::string err = GetCapturedStderr();
    const std::string said = "cannot write " + config + ": Input/output error";
    EXPECT_EQ(code, EIO);
    EXPECT_FALSE(a.outOfKeys) << a.Out();
    std::string expectedErr;
    for (int i = 0; i < k.failures; ++i) expectedErr += "TGCASINO: " + said + "\n";
    EXPECT_EQ(err, expectedErr);
    EXPECT_EQ(j.world.LogTexts(), std::vector<std::string>(k.failures, said));
    EXPECT_EQ(a.t.disk.Failures().size(), static_cast<size_t>(k.failures));
    EXPECT_EQ(j.world.Config().JackpotAmount, k.jackpot);
    if (k.jackpot == 1'000) {
      EXPECT_EQ(ReadBytes(config), before);
    }
    EXPECT_EQ(j.world.PlayerOnDisk(Gareth).GoldInHand, SamplePlayers()[Gareth].GoldInHand - 50);
    for (const auto& e : std::filesystem::directory_iterator(j.world.w.CasinoDir)) {
      std::string name = e.path().filename().string();
      EXPECT_NE(name[0], '.') << "temporary file left: " << name;
      EXPECT_NE(name.back(), 'X') << "lock left: " << name;
    }
  }
}

}  // namespace

namespace {

// A visit that repairs CASINO.DAT at its start (visits a day out of range)
// waits at the repair's MORE prompt; meanwhile another visit feeds the
// machine (and repairs the same line itself) and the sysop's CONFIG gives
// the board a new name. The repair then changes only the line it repaired:
// the coins and the new name stay.
TEST(ConfigRepair, KeepsWhatOthersWroteWhileItsPromptWaited) {
  JackpotWorld j(100'000);
  CasinoConfig damaged = j.start;
  damaged.MaxVisitsPerDay = 25;
  j.world.PutConfig(damaged);
  const std::string config = j.world.Module("CASINO.DAT");
  VisitRun a, b;
  const std::string bKeys = "III";
  ScriptDraws(b, bKeys);
  a.door.When("MORE", [&] {
    // Two more MORE prompts than a visit without a repair.
    EXPECT_EQ(b.Visit(j.world, Ysolde, "\r\r" + SlotVisitKeys(bKeys), 2), 0);
    // CONFIG's save: the file read again and written back under its lock.
    FakeClock clock;
    FileLock lock(clock, config);
    std::vector<std::string> lines = ReadTextLines(SystemFileSystem(), config);
    lines[4] = "Harbour Lights BBS";
    WriteTextLinesAtomically(SystemFileSystem(), config, lines);
  });
  EXPECT_EQ(a.Visit(j.world, Gareth, LeaveAfterNotices), 0);
  EXPECT_FALSE(a.outOfKeys || b.outOfKeys) << a.Out();
  EXPECT_EQ(CountOf(b.Out(), "into the machine."), 3) << b.Out();
  CasinoConfig expected = j.start;
  expected.MaxVisitsPerDay = 20;
  expected.BoardName = "Harbour Lights BBS";
  expected.JackpotAmount = 100'000 + 25 * 3;
  CasinoConfig after = j.world.Config();
  EXPECT_EQ(after.JackpotAmount, expected.JackpotAmount) << "coins fed meanwhile were lost";
  EXPECT_EQ(after.BoardName, expected.BoardName) << "the sysop's change was undone";
  EXPECT_EQ(after.MaxVisitsPerDay, expected.MaxVisitsPerDay) << "the repair was not made";
  EXPECT_EQ(after, expected);
}

}  // namespace

namespace {

// Another node (a real process) is inside CASINO.DAT's lock, saving its own
// 75 coins, when this visit leaves; it stalls there for 6 s (a loaded
// machine), its lock file long past the break time. It lives, so its lock
// is waited for, not broken: both visits' coins reach the jackpot.
TEST(SharedJackpot, AStalledLiveHolderKeepsItsLockAndBothVisitsCoinsStay) {
  JackpotWorld j(100'000);
  const std::string config = j.world.Module("CASINO.DAT");
  VisitRun a;
  ScriptDraws(a, "II");
  int ready[2], go[2];
  ASSERT_EQ(pipe(ready), 0);
  ASSERT_EQ(pipe(go), 0);
  pid_t holder = -1;
  int64_t stalledFrom = -1;
  a.door.When("Updating the", [&] {
    holder = fork();
    if (holder == 0) {
      // The other node's save: read under the lock, then the stall, then
      // its write of what it read plus its coins.
      LockFile(SystemClock(), config);
      std::vector<std::string> lines = ReadTextLines(SystemFileSystem(), config);
      (void)!write(ready[1], "r", 1);
      char b;
      (void)!read(go[0], &b, 1);
      lines[7] = std::to_string(std::stoll(lines[7]) + 75);
      WriteTextLinesAtomically(SystemFileSystem(), config, lines);
      UnlockFile(config);
      _exit(0);
    }
    char b;
    ASSERT_EQ(read(ready[0], &b, 1), 1);
    Backdate(j.world.Module("CASINO.DAX"), 3600);
    stalledFrom = a.t.clock.SleptMs();
  });
  a.t.clock.OnSleep = [&](int64_t slept) {
    if (stalledFrom >= 0 && slept - stalledFrom >= 6'000) {
      stalledFrom = -1;
      (void)!write(go[1], "g", 1);
      waitpid(holder, nullptr, 0);
    }
  };
  EXPECT_EQ(a.Visit(j.world, Gareth, SlotVisitKeys("II")), 0);
  if (holder > 0 && stalledFrom >= 0) {
    (void)!write(go[1], "g", 1);
    waitpid(holder, nullptr, 0);
  }
  for (int fd : {ready[0], ready[1], go[0], go[1]}) close(fd);
  EXPECT_FALSE(a.outOfKeys) << a.Out();
  EXPECT_GT(holder, 0) << "the other node never came";
  EXPECT_EQ(j.world.Config().JackpotAmount, 100'000 + 75 + 50);
}

}  // namespace
