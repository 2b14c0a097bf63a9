// The sample world a newcomer replays: the visit limit is far off, the run
// command says how to go on once it is reached, and a new day lets the
// sample player in again with what he won.
#include <gtest/gtest.h>

#include <filesystem>

#include "tests/support/pipe_run.h"
#include "tests/visit/visit_world.h"
#include "tools/sample_world.h"

namespace {

namespace fs = std::filesystem;

// The fakes' date, on which the visits below are counted.
DateTime FakesToday() {
  DateTime d;
  d.Year = 2008;
  d.Month = 9;
  d.Day = 3;
  return d;
}

const char* const Refused = "Sorry, this IGM limits users to ";

TEST(SampleWorld, ReplayingTheDemoMeetsTheLimitOnlyAfterTwentyVisitsAndIsToldHowToGoOn) {
  VisitWorld world;
  EXPECT_EQ(world.Config().MaxVisitsPerDay, SampleVisitsPerDay);
  for (int visit = 1; visit <= SampleVisitsPerDay; ++visit) {
    VisitRun run;
    ASSERT_EQ(run.Visit(world, Gareth, LeaveAtOnce), 0) << visit;
    ASSERT_FALSE(run.Saw(Refused)) << "visit " << visit;
    EXPECT_EQ(SampleVisitLimitNote(world.w, FakesToday()).empty(), visit < SampleVisitsPerDay)
        << visit;
  }
  std::string note = SampleVisitLimitNote(world.w, FakesToday());
  EXPECT_EQ(note,
            "The sample player John Smith has made 20 visits today; the casino allows 20 a day "
            "(line 6 of " + world.w.CasinoDir + "CASINO.DAT, at most 20) and refuses the rest.\n"
            "./tools/run.sh --new-day starts a new day in the sample world; the players keep what "
            "they won.\n");

  VisitRun refused;
  refused.Visit(world, Gareth, LeaveAtOnce);
  EXPECT_TRUE(refused.Saw(Refused)) << refused.Out();
  EXPECT_NE(SampleVisitLimitNote(world.w, FakesToday()).find("has made 21 visits"),
            std::string::npos);
  // Another day's book is no reason for the note: the next visit starts a
  // new day by itself.
  DateTime tomorrow = FakesToday();
  tomorrow.Day = 4;
  EXPECT_EQ(SampleVisitLimitNote(world.w, tomorrow), "");
}

TEST(SampleWorld, ANewDayLetsThePlayerInAgainWithWhatTheyWon) {
  VisitWorld world;
  HostPlayer rich = world.PlayerOnDisk(Gareth);
  rich.GoldInHand = 123'456;
  world.PutPlayer(Gareth, rich);
  CasinoConfig config = world.Config();
  config.MaxVisitsPerDay = 1;
  config.JackpotAmount = 777'000;
  world.PutConfig(config);
  for (int visit = 1; visit <= 2; ++visit) {
    VisitRun run;
    run.Visit(world, Gareth, LeaveAtOnce);
    EXPECT_EQ(run.Saw(Refused), visit == 2);
  }
  std::string players = ReadBytes(world.Tarn("PLAYER.DAT"));
  std::string casino = ReadBytes(world.Module("CASINO.DAT"));

  StartSampleDay(world.w);

  EXPECT_EQ(ReadBytes(world.Tarn("PLAYER.DAT")), players);
  EXPECT_EQ(ReadBytes(world.Module("CASINO.DAT")), casino);
  for (const char* gone : {"TGCPLAY.DAT", "TGCBACK.DAT", "TGCTIME.DAT", "TGCUSAGE.TXT"})
    EXPECT_FALSE(world.Exists(world.Module(gone))) << gone;
  VisitRun again;
  EXPECT_EQ(again.Visit(world, Gareth, LeaveAtOnce), 0);
  EXPECT_FALSE(again.Saw(Refused)) << again.Out();
  EXPECT_EQ(world.DayBook().at(0).VisitsToday, 1);
  EXPECT_EQ(world.PlayerOnDisk(Gareth).GoldInHand, 123'456);
}

// The run command's three calls of make_world, on a world of its own.
TEST(SampleWorld, MakeWorldNewDayAndNoteFromTheCommandLine) {
  TempDir root;
  const std::string maker = TGC_BINARY_DIR "/make_world";
  std::string dir = root.file("world");
  {
    PipeRun make(maker, {dir, TGC_BINARY_DIR "/TGCASINO"});
    EXPECT_EQ(make.Finish().exitCode, 0);
  }
  SampleWorld w = SampleWorldPaths(dir);
  EXPECT_TRUE(fs::exists(w.Program));
  WriteBytes(w.CasinoDir + "TGCPLAY.DAT", "");
  {
    PipeRun note(maker, {"--note", dir});
    EXPECT_EQ(note.Finish().output, "") << "nothing to say while visits are left";
  }
  {
    PipeRun newDay(maker, {"--new-day", dir, TGC_BINARY_DIR "/TGCASINO"});
    EXPECT_EQ(newDay.Finish().exitCode, 0);
  }
  EXPECT_FALSE(fs::exists(w.CasinoDir + "TGCPLAY.DAT"));
  EXPECT_TRUE(fs::exists(w.TarnDir + "PLAYER.DAT"));
  PipeRun wrong(maker, {"--newday", dir});
  Finished end = wrong.Finish();
  EXPECT_EQ(end.exitCode, 2);
  EXPECT_NE(end.output.find("usage: make_world"), std::string::npos);
  PipeRun help(maker, {"--help"});
  Finished asked = help.Finish();
  EXPECT_EQ(asked.exitCode, 0);
  EXPECT_TRUE(asked.output.starts_with("usage: make_world")) << asked.output;
}

}  // namespace
