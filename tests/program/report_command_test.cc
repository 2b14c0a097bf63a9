// TGCASINO REPORT on the local console.
#include <gtest/gtest.h>

#include <string>

#include "casino/program/entry.h"
#include "common/records.h"
#include "tests/support/fakes.h"
#include "tests/support/planted_link.h"

namespace {

int RunTgcasino(TestCasino& t, const std::vector<std::string>& args) {
  return RunProgram(t.c, t.module.file("TGCASINO"), args, FakeDoors(t.door));
}

std::string MissingDatabaseBlock(const TestCasino& t) {
  return " \n"
         "  ERROR: Could not locate TGCPLAY.DAT IGM database file.\n"
         "  Please make sure you have one before using TGCASINO REPORT.\n"
         " \n"
         "  File searched for:  " + t.module.file("TGCPLAY.DAT") + "\n"
         "  Reports file used:  " + t.module.file("TGCUSAGE.TXT") + "\n"
         " \n"
         "  TGCPLAY.DAT needs to be in the TARN Gambling Casino directory for \n"
         "  the TGCASINO REPORT process to work correctly.\n"
         " \n";
}

TEST(ReportCommand, WithoutTheDatabaseLeavesAnOldReportUntouched) {
  TestCasino t;
  const std::string old = "old report\r\n`!kept as it was\r\n";
  WriteBytes(t.module.file("TGCUSAGE.TXT"), old);
  EXPECT_EQ(RunTgcasino(t, {"REPORT"}), 0);
  EXPECT_EQ(t.door.transcript,
            " \n     Rewriting the IGM Usage Reports file - TGCUSAGE.TXT.\n" + MissingDatabaseBlock(t));
  EXPECT_EQ(ReadBytes(t.module.file("TGCUSAGE.TXT")), old);
  EXPECT_EQ(t.clock.SleptMs(), 2000);
}

TEST(ReportCommand, WithoutTheDatabaseCreatesNoReport) {
  TestCasino t;
  EXPECT_EQ(RunTgcasino(t, {"REPORT"}), 0);
  EXPECT_EQ(t.door.transcript,
            " \n     Creating the IGM Usage Reports file - TGCUSAGE.TXT.\n" + MissingDatabaseBlock(t));
  EXPECT_FALSE(std::filesystem::exists(t.module.file("TGCUSAGE.TXT")));
  EXPECT_EQ(t.clock.SleptMs(), 2000);
}

// /P after the word scales REPORT's pauses as it does a visit's.
TEST(ReportCommand, TakesThePauseScaleOfTheDoorOptions) {
  struct Case {
    const char* scale;
    int64_t slept;
  } cases[] = {{"/P0", 0}, {"-p50", 1000}, {"/P100", 2000}};
  for (const Case& k : cases) {
    TestCasino t;
    EXPECT_EQ(RunTgcasino(t, {"REPORT", k.scale}), 0) << k.scale;
    EXPECT_EQ(t.clock.SleptMs(), k.slept) << k.scale;
  }
}

TEST(ReportCommand, TheWordIsMatchedInAnyLetterCase) {
  for (const char* word : {"report", "Report", "rEpOrT"}) {
    TestCasino t;
    EXPECT_EQ(RunTgcasino(t, {word}), 0) << word;
    EXPECT_NE(t.door.transcript.find("Creating the IGM Usage Reports file"), std::string::npos)
        << word;
  }
}

// The lines of the written report follow the pager's heading, then the
// clean-up lines; a run with stale lock files waits 2.5 s longer.
TEST(ReportCommand, WritesPagesAndCleansUpStaleLockFiles) {
  struct Case {
    std::vector<std::string> locks;
    std::string deletionLines;
  };
  const Case cases[] = {
      {{}, ""},
      // Locks the report itself does not take, so no lock wait blurs the pauses.
      {{"CASINO.DAX", "TGCBACK.DAX", "TGCEDIT.CFX"},
       " \n  Deleted 3 temporary or unused IGM data files. \n \n"},
  };
  int64_t slept[2] = {0, 0};
  for (int i = 0; i < 2; ++i) {
    TestCasino t;
    WriteBytes(t.module.file("TGCPLAY.DAT"), "");
    for (const std::string& lock : cases[i].locks) LeaveStaleLock(t.module.file(lock));
    EXPECT_EQ(RunTgcasino(t, {"REPORT"}), 0);

    const std::string& out = t.door.transcript;
    std::string start = " \n     Creating the IGM Usage Reports file - TGCUSAGE.TXT.\n"
                        " \n     Finished writing TARN Gambling Casino's IGM Usage Reports.\n"
                        " \n     Displaying data file in 6 seconds: \n";
    EXPECT_EQ(out.substr(0, start.size()), start);
    std::string report = ReadBytes(t.module.file("TGCUSAGE.TXT"));
    std::string firstLine = report.substr(0, report.find("\r\n"));
    EXPECT_NE(out.find(" " + firstLine + "\n"), std::string::npos) << "the report is paged";
    std::string end = "  \n \n  Executing temporary IGM data files clean-up process. \n" +
                      cases[i].deletionLines +
                      "  Ending execution of TGCASINO REPORT process in 2 seconds.\n";
    ASSERT_GE(out.size(), end.size());
    EXPECT_EQ(out.substr(out.size() - end.size()), end);
    for (const std::string& lock : cases[i].locks)
      EXPECT_FALSE(std::filesystem::exists(t.module.file(lock))) << lock;
    slept[i] = t.clock.SleptMs();
  }
  EXPECT_EQ(slept[1] - slept[0], 2500);
}

// TARN names carry colour codes, and the report file keeps them. The program
// starts with the translation switch off, as main leaves it; start-up turns
// it on, so the pager shows the names without their codes.
TEST(ReportCommand, ThePagerShowsNamesWithoutTheirColourCodes) {
  TestCasino t;
  t.c.screen.ColourCodesOn = false;
  CasinoPlayer player;
  player.RealName = "John Smith";
  player.PlayerName = "`!Gareth`0";
  player.VisitsToday = 1;
  WriteBytes(t.module.file("TGCPLAY.DAT"), EncodeCasinoPlayer(player));
  EXPECT_EQ(RunTgcasino(t, {"REPORT"}), 0);
  ASSERT_NE(ReadBytes(t.module.file("TGCUSAGE.TXT")).find("`!Gareth`0"), std::string::npos);
  std::string screen = t.door.screen.Text();
  EXPECT_NE(screen.find("\n Gareth   "), std::string::npos) << screen;
  EXPECT_EQ(screen.find('`'), std::string::npos) << screen;
}

}  // namespace

namespace {

// A link planted at TGCUSAGE.TXT (to a file, to nothing, a second name of
// a file): the report replaces the link, never writing the other file.
TEST(ReportCommand, ALinkPlantedAtTheReportIsReplacedAndTheOtherFileStays) {
  for (Plant plant : AllPlants) {
    SCOPED_TRACE(NameOf(plant));
    TestCasino t;
    TempDir elsewhere;
    CasinoPlayer p;
    p.RealName = "John Smith";
    p.PlayerName = "Gareth";
    WriteBytes(t.module.file("TGCPLAY.DAT"), EncodeCasinoPlayer(p));
    PlantedLink link = PlantLink(t.module.file("TGCUSAGE.TXT"), elsewhere.str(), plant);
    EXPECT_EQ(RunTgcasino(t, {"REPORT", "/P0"}), 0);
    EXPECT_TRUE(VictimUntouched(link));
    EXPECT_EQ(NameAfterRun(link), NameAfter::Replaced);
    EXPECT_NE(ReadBytes(link.Path).find("Gareth"), std::string::npos);
  }
}

}  // namespace
