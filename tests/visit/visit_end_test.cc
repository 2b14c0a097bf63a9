// How a visit's end leaves TARN's files: through the exits, or cut short by
// the door kit.
#include <gtest/gtest.h>

#include <filesystem>

#include "common/text_files.h"
#include "tests/visit/visit_world.h"

namespace {

namespace fs = std::filesystem;
using testing::internal::CaptureStderr;
using testing::internal::GetCapturedStderr;

TEST(KitEndsTheVisit, CommittedChangesStayAndTheRecordStaysOnLine) {
  VisitWorld world;
  VisitRun run;
  // Bert's repairs are committed at start-up; his time runs out at the
  // hall's menu.
  run.door.EndWhenKeysRunOut = true;
  EXPECT_EQ(run.Visit(world, Bert, "\r\r\r\r\r\r\r"), 1);
  ASSERT_TRUE(run.Saw("What is your choice?")) << run.Out();
  EXPECT_FALSE(run.Saw("Running IGM Exit process"));
  HostPlayer after = world.PlayerOnDisk(Bert);
  EXPECT_EQ(after.On_Now, 1);
  EXPECT_EQ(after.Level, 1);
  EXPECT_EQ(after.HitPoints, 10);
  EXPECT_EQ(after.GoldInHand, 2'000'000'000);
  // The module's exit step still says farewell, and the INFO file goes back.
  EXPECT_TRUE(run.Saw("   Returning to Chronicles of Tarnhold."));
  std::vector<std::string> info = ReadTextLines(SystemFileSystem(), world.Tarn("INFO.1"));
  ASSERT_EQ(info.size(), 14u);
  EXPECT_EQ(info[0], "5");
  EXPECT_EQ(info[4], "60");
  // The day book has the visit counted; the report was not rewritten.
  ASSERT_EQ(world.DayBook().size(), 1u);
  EXPECT_EQ(world.DayBook()[0].VisitsToday, 1);
  EXPECT_FALSE(world.Exists(world.Module("TGCUSAGE.TXT")));
}

TEST(CompletedVisit, TheMinutesUsedReachTheInfoFile) {
  VisitWorld world;
  VisitRun run;
  // Ten and a half minutes in the hall before the player leaves.
  run.door.When("What is your choice?", [&] { run.t.clock.Advance(10 * 60'000 + 30'000); });
  run.t.door.countFromMs = run.t.clock.MonotonicMs();
  run.Visit(world, Gareth, LeaveAtOnce);
  std::vector<std::string> info = ReadTextLines(SystemFileSystem(), world.Tarn("INFO.1"));
  ASSERT_EQ(info.size(), 14u);
  EXPECT_EQ(info[4], "50");
  EXPECT_EQ(world.PlayerOnDisk(Gareth).On_Now, 0);
}

// A full disk in the last steps, after the visit's own work is done: the
// INFO write-back, or the module's last write of PLAYER.DAT in the exit
// chain. TARN must see the failure, not success, and the sysop must find it
// on the console and in the log.
TEST(LastStepsFail, TheErrorNumberIsTheExitCode) {
  struct Case {
    const char* label;
    const char* file;      // the file whose writes fail
    bool fromClosing;      // the fault begins at the kit's termination call
    bool kitEnds;          // the time limit ends the visit in the hall
  };
  const Case cases[] = {
      {"INFO write-back after a completed visit", "INFO.1", false, false},
      {"INFO write-back after the time limit", "INFO.1", false, true},
      {"last PLAYER.DAT write after a completed visit", "PLAYER.DAT", true, false},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.label);
    VisitWorld world;
    VisitRun run;
    WriteSampleInfo(world.w, 1, Gareth, true);
    if (k.fromClosing) {
      run.door.AtClosingScreen = [&] { run.t.disk.Fail(DiskCall::Write, k.file); };
    } else {
      run.t.disk.Fail(DiskCall::Write, k.file);
    }
    run.door.EndWhenKeysRunOut = k.kitEnds;
    CaptureStderr();
    int code = run.Run(world, k.kitEnds ? "\r\r\r" : LeaveAtOnce);
    std::string err = GetCapturedStderr();
    size_t failed = run.t.disk.Failures().size();
    const std::string path = world.Tarn(k.file);
    const std::string said = "cannot write " + path + ": No space left on device";
    EXPECT_GT(failed, 0u);
    EXPECT_EQ(code, ENOSPC);
    EXPECT_EQ(err, "TGCASINO: " + said + "\n");
    EXPECT_EQ(world.LogTexts(), std::vector<std::string>{said});
    // The other last step still did its part.
    if (std::string(k.file) == "INFO.1") {
      EXPECT_EQ(world.PlayerOnDisk(Gareth).On_Now, k.kitEnds ? 1 : 0);
      EXPECT_EQ(ReadTextLines(SystemFileSystem(), world.Tarn("INFO.1"))[4], "60")
          << "TARN's own file is kept";
    } else {
      EXPECT_EQ(ReadTextLines(SystemFileSystem(), world.Tarn("INFO.1")).size(), 14u);
    }
    for (const auto& e : fs::directory_iterator(world.w.TarnDir))
      EXPECT_EQ(e.path().filename().string().find(".INFO.1."), std::string::npos)
          << "temporary file left: " << e.path();
  }
}

// The INFO write-back is synced before it replaces TARN's file: a sync that
// fails (the disk says the data did not reach it) is a failed write-back.
// TARN keeps its own file, the record is still saved, and the exit code is
// the error's.
TEST(LastStepsFail, AFailedSyncOfTheInfoWriteBackKeepsTarnsFile) {
  VisitWorld world;
  VisitRun run;
  WriteSampleInfo(world.w, 1, Gareth, true);
  run.t.disk.Fail(DiskCall::Sync, "INFO.1", EIO);
  CaptureStderr();
  int code = run.Run(world, LeaveAtOnce);
  std::string err = GetCapturedStderr();
  const std::string said = "cannot write " + world.Tarn("INFO.1") + ": Input/output error";
  EXPECT_EQ(code, EIO);
  EXPECT_EQ(err, "TGCASINO: " + said + "\n");
  EXPECT_EQ(world.LogTexts(), std::vector<std::string>{said});
  EXPECT_EQ(run.t.disk.Failures().size(), 1u);
  EXPECT_EQ(ReadTextLines(SystemFileSystem(), world.Tarn("INFO.1"))[4], "60");
  EXPECT_EQ(world.PlayerOnDisk(Gareth).On_Now, 0);
  for (const auto& e : fs::directory_iterator(world.w.TarnDir))
    EXPECT_EQ(e.path().filename().string().find(".INFO.1."), std::string::npos)
        << "temporary file left: " << e.path();
}

// Several failures in one run: each is said and logged once, and the first
// one, the cause, is the exit code. After the kit's own end both exit steps
// write PLAYER.DAT.
TEST(LastStepsFail, EveryFailureIsSaidOnceAndTheFirstDecides) {
  VisitWorld world;
  VisitRun run;
  WriteSampleInfo(world.w, 1, Gareth, true);
  // The caller's time runs out in the hall; from then on PLAYER.DAT cannot
  // be written: both exit steps that save the record fail.
  run.door.EndWhenKeysRunOut = true;
  run.door.When("What is your choice?",
                [&] { run.t.disk.Fail(DiskCall::Write, "PLAYER.DAT", EIO); });
  CaptureStderr();
  int code = run.Run(world, "\r\r\r");
  std::string err = GetCapturedStderr();
  const std::string said = "cannot write " + world.Tarn("PLAYER.DAT") + ": Input/output error";
  EXPECT_EQ(code, EIO);
  EXPECT_EQ(err, "TGCASINO: " + said + "\nTGCASINO: " + said + "\n");
  EXPECT_EQ(world.LogTexts(), (std::vector<std::string>{said, said}));
  EXPECT_EQ(ReadTextLines(SystemFileSystem(), world.Tarn("INFO.1")).size(), 14u);
}

}  // namespace

namespace {

// Two games of Blackjack won at a bet of 10, and the time runs out at the
// table's menu: the table never saved the day book (it does on leaving),
// so the exit chain does, and the next usage report holds the rounds.
TEST(KitEndsTheVisit, TheDayBookAndTheNextReportHoldTheRoundsPlayed) {
  VisitWorld world;
  VisitRun run;
  for (int game = 0; game < 2; ++game) {
    // A new-ordered deck with cards 52 and 29 swapped: the dealer holds 18
    // against the player's two Kings.
    run.t.random.below.insert(run.t.random.below.end(), {51, 28});
    run.t.random.below.insert(run.t.random.below.end(), 206, 0);
  }
  run.door.EndWhenKeysRunOut = true;
  EXPECT_EQ(run.Visit(world, Gareth, "\r\r\r" "410\r" "S\r" "S" "S\r"), 1);
  ASSERT_TRUE(run.Saw("( *** User Time limit Has Expired *** )")) << run.Out();
  EXPECT_EQ(world.PlayerOnDisk(Gareth).GoldInHand, 50'020);
  ASSERT_EQ(world.DayBook().size(), 1u);
  EXPECT_EQ(world.DayBook()[0].GoldWonLost, 20);
  EXPECT_EQ(world.DayBook()[0].VisitsToday, 1);

  VisitRun report;
  EXPECT_EQ(RunProgram(report.t.c, world.w.Program, {"REPORT", "/P0"}, FakeDoors(report.t.door)), 0);
  std::vector<std::string> lines = ReadTextLines(SystemFileSystem(), world.Module("TGCUSAGE.TXT"));
  ASSERT_GE(lines.size(), 6u);
  EXPECT_EQ(lines[5].substr(0, 33), "Gareth the Bold        20        ") << lines[5];
}

}  // namespace
