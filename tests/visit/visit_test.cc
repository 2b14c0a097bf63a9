// Visit start-up, admission and the two exits, on the virtual screen and on
// the bytes of the files a visit leaves.
#include "casino/core/config.h"
#include "casino/visit/visit.h"
#include "common/text_files.h"
#include "tests/visit/visit_world.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>

namespace {

namespace fs = std::filesystem;

// Every file name in a directory, sorted.
std::vector<std::string> Listing(const std::string& dir) {
  std::vector<std::string> names;
  // A directory iterator gives its entries in no fixed order, so the names are sorted before two
  // listings are compared.
  for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

// The listing of the module directory is taken after CASINO.DAT is removed and before the visit,
// so a file made by the refused visit shows up as a difference. The number 1 is only in the text
// shown to the caller; the exit code is ENOENT, as it is for error 2.
TEST(StartVisit, MissingConfigurationEndsWithErrorOneAndWritesNothing) {
  VisitWorld world;
  fs::remove(world.Module("CASINO.DAT"));
  std::string players = ReadBytes(world.Tarn("PLAYER.DAT"));
  std::vector<std::string> module = Listing(world.w.CasinoDir);
  VisitRun run;
  EXPECT_EQ(run.Visit(world, Gareth, ""), ENOENT) << "TARN must not read success from it";
  EXPECT_EQ(world.LogTexts(), std::vector<std::string>{"cannot find " + world.Module("CASINO.DAT") +
                                                       ": the visit is refused"});
  // The log is the one new file allowed. It is appended to the expected names, which must then be
  // sorted again to match what Listing returns.
  module.push_back("TGCASINO.LOG");
  std::sort(module.begin(), module.end());
  EXPECT_TRUE(run.Saw("\n  ERROR #1: IGM can't find required IGM Config File CASINO.DAT.\n"
                      "  Terminating IGM execution immediately.  Returning to TARN. \n"
                      " \n"))
      << run.Out();
  // The clock counts 6700 ms in all: 1500 and 1200 for the exit steps, which leaves the 4000 ms
  // the error message stays up.
  EXPECT_EQ(run.t.clock.SleptMs() - 1500 - 1200, 4000) << "4 s, then the two exit steps";
  EXPECT_EQ(Listing(world.w.CasinoDir), module);
  EXPECT_FALSE(world.Exists(world.Tarn("OUT.0")));
  EXPECT_EQ(ReadBytes(world.Tarn("PLAYER.DAT")), players);
  EXPECT_EQ(run.t.door.closingScreens, 1);
}

TEST(StartVisit, PlayerFileVanishingAfterTheLoadEndsWithErrorTwo) {
  VisitWorld world;
  VisitRun run;
  // TARN's file goes between the load of the record and the check.
  run.door.When("You begin your trip", [&] { fs::remove(world.Tarn("PLAYER.DAT")); });
  EXPECT_EQ(run.Visit(world, Gareth, ""), ENOENT);
  EXPECT_EQ(world.LogTexts(), std::vector<std::string>{"cannot find " + world.Tarn("PLAYER.DAT") +
                                                       ": the visit is refused"});
  EXPECT_TRUE(run.Saw("\n  ERROR #2: IGM can't find the required TARN Player Database File. \n"
                      "  Terminating IGM execution immediately.  Returning to TARN. \n"
                      " \n"))
      << run.Out();
  EXPECT_FALSE(world.Exists(world.Module("TGCPLAY.DAT")));
  EXPECT_FALSE(world.Exists(world.Tarn("OUT.0")));
}

// The same visit is run in two fresh worlds, without and with old lock files, so that the
// difference between the two sleeping times is the delay for the deletions alone.
TEST(StartVisit, StaleLockFilesAreCountedAndWaitedFor) {
  const char* const locks[] = {"TGCBACK.DAX", "TGCPLAY.DAX", "TGCUSAGE.TXX"};
  int64_t slept[2] = {};
  for (bool stale : {false, true}) {
    VisitWorld world;
    if (stale) {
      // Left behind an hour ago; a lock only a moment old belongs to a node
      // at work and is neither deleted nor counted.
      for (const char* lock : locks) {
        WriteBytes(world.Module(lock), "");
        fs::last_write_time(world.Module(lock),
                            fs::file_time_type::clock::now() - std::chrono::hours(1));
      }
      // This file is written now and so has a fresh time, unlike the three above. Were it counted
      // too, the message would say 4 files.
      WriteBytes(world.Module("TGCEDIT.CFX"), "");
    }
    VisitRun run;
    run.Visit(world, Gareth, LeaveAtOnce);
    // The bool serves as the index: slept[0] is the run without stale files, slept[1] the run with
    // them.
    slept[stale] = run.t.clock.SleptMs();
    const std::string line = "  Deleted 3 temporary IGM data files. 3 seconds delay. ";
    // One expectation covers both runs: the line must appear when there were stale locks and must
    // be absent when there were none.
    EXPECT_EQ(run.Saw("\n\n" + line + "\n\n  Checking your TARN stats"), stale) << run.Out();
    EXPECT_EQ(run.Saw("temporary IGM data files"), stale);
    // Checked in both runs, so a lock that the visit takes for itself and fails to let go is
    // caught as well.
    for (const char* lock : locks) EXPECT_FALSE(world.Exists(world.Module(lock))) << lock;
    EXPECT_EQ(world.Exists(world.Module("TGCEDIT.CFX")), stale);
  }
  // One second for each deleted file: 3 files, 3000 ms.
  EXPECT_EQ(slept[1] - slept[0], 3000);
}

// In each case the larger of the two numbers stands: 200 in the INFO file against the kit's 180
// gives 200, while 30 against 45 gives 45.
TEST(StartVisit, ACallerWithMoreThanTheKitsLimitKeepsTheTime) {
  struct Case {
    int infoMinutes, kitMinutes, expected;
  } cases[] = {{200, 180, 200}, {60, 60, 60}, {30, 45, 45}};
  for (const Case& k : cases) {
    VisitWorld world;
    NodeInfo info = SampleNodeInfo(Gareth, "John Smith", true);
    info.Minutes = static_cast<uint16_t>(k.infoMinutes);
    // Run is given no player record, unlike Visit, so the INFO file written here tells the program
    // who calls and how many minutes are left.
    WriteTextLinesAtomically(SystemFileSystem(), world.Tarn("INFO.1"),
                             FormatNodeInfo(info, static_cast<uint16_t>(info.Minutes)));
    VisitRun run;
    int seen = -1;
    // The kit has capped the minutes by the time the visit's own screens show.
    run.door.When("Running IGM Exit process", [&] { seen = run.door.MinutesLeft(); });
    run.door.When("You begin your trip", [&] { run.t.door.session.MinutesAtEntry = k.kitMinutes; });
    run.Run(world, LeaveAtOnce);
    EXPECT_EQ(seen, k.expected) << k.infoMinutes;
    EXPECT_EQ(run.t.door.session.Author, "Edwin Carl Morrow");
  }
}

// The door opens with the node of the command line, and nothing changes it.
TEST(StartVisit, TheNodeNumberOfTheCommandLineStands) {
  VisitWorld world;
  VisitRun run;
  // The INFO file is written for node 3 as well, to go with the node number given to Run.
  WriteSampleInfo(world.w, 3, Gareth, true);
  run.Run(world, LeaveAtOnce, 3);
  EXPECT_EQ(run.t.door.session.Node, 3);
}

// Visits of the day's player over a limit of 3.
TEST(Admission, VisitsOverTheLimitAreRefusedAndStillCounted) {
  VisitWorld world;
  CasinoConfig config = world.Config();
  config.MaxVisitsPerDay = 3;
  world.PutConfig(config);
  // Visits 1 to 3 are admitted, 4 and 5 refused. The day book still goes up to 4 and 5, and the
  // refusal text quotes that same number.
  for (int visit = 1; visit <= 5; ++visit) {
    // Planted anew before each visit, so that a changed file afterwards proves that this visit,
    // and not an earlier one, wrote the report.
    WriteBytes(world.Module("TGCUSAGE.TXT"), "stale report\r\n");
    VisitRun run;
    bool admitted = visit <= 3;
    // A refused caller has just one key to press. A second prompt would set outOfKeys and fail the
    // next check.
    EXPECT_EQ(run.Visit(world, Gareth, admitted ? LeaveAtOnce : "\r"), 0) << visit;
    EXPECT_FALSE(run.outOfKeys) << visit;
    // All the visits must fall on one day book record; a second record would start the count again
    // and let the player past the limit.
    ASSERT_EQ(world.DayBook().size(), 1u);
    EXPECT_EQ(world.DayBook()[0].VisitsToday, visit);
    EXPECT_EQ(run.Saw("TARN IGM: TARN Gambling Casino"), admitted) << visit;
    if (admitted) continue;
    std::string refusal =
        "  ================================================================ \n"
        "  Sorry, this IGM limits users to 3 Visits per Day.\n"
        "\n"
        "  You have visited here " + std::to_string(visit) + " times today, so it is \n"
        "  time for you to visit some different IGMs now.\n"
        "\n"
        "  You're too tired to visit the TARN Gambling Casino again \n"
        "  today.  Mozie on home, and get some sleep, pardner.\n"
        "  But remember to tell your buddies about the Casino.\n"
        "  = = = = = = = = = = = = = = = = = = = = = = = = = = = = = =\n\n"
        "  Checking your TARN stats";
    EXPECT_TRUE(run.Saw(refusal)) << run.Out();
    EXPECT_FALSE(run.Saw("Jackpot Prize"));
    // A refused visit leaves by the short way: it skips the normal exit's opening but still goes
    // through the closing steps listed below.
    EXPECT_FALSE(run.Saw("Running IGM Exit process"));
    EXPECT_NE(ReadBytes(world.Module("TGCUSAGE.TXT")), "stale report\r\n") << "report rewritten";
    for (const char* closing :
         {"  Thanks for using my TARN Gambling Casino TARN IGM today. ",
          "  Updating the Player Database backup file. ... ", "  You find your way back into Town.",
          "  Note: Deleted player's OUT file. ", "  NOTE:  Turned player's On_Now TARN Stat off."})
      EXPECT_TRUE(run.Saw(closing)) << closing;
    EXPECT_EQ(world.PlayerOnDisk(Gareth).On_Now, 0);
    // The backup must be copied after the day book's last write. Copied earlier, it would lack the
    // visit just counted.
    EXPECT_EQ(ReadBytes(world.Module("TGCBACK.DAT")), ReadBytes(world.Module("TGCPLAY.DAT")));
  }
}

TEST(Admission, TheSysopIsRefusedWithoutTheTwoQuestions) {
  VisitWorld world;
  CasinoConfig config = world.Config();
  config.MaxVisitsPerDay = 1;
  world.PutConfig(config);
  VisitRun first;
  // The admitted first visit uses up the limit of 1. Its two extra Enter keys answer the two
  // questions the sysop gets at a normal exit.
  first.Visit(world, SysopSam, std::string(LeaveAtOnce) + "\r\r");
  VisitRun second;
  // Only one key is given, for the refusal itself. Either question would need another and leave
  // the run out of keys.
  EXPECT_EQ(second.Visit(world, SysopSam, "\r"), 0);
  EXPECT_FALSE(second.outOfKeys);
  EXPECT_TRUE(second.Saw("You have visited here 2 times today"));
  EXPECT_FALSE(second.Saw("Do you wish"));
}

// Each question takes a single key, and Enter, n and N all mean No. The answers are two keys long
// for the sysop and empty for Gareth, who is not asked.
TEST(NormalExit, OnlyTheSysopIsAskedAndEnterOrNSkipsEach) {
  struct Case {
    uint8_t record;
    const char* answers;
    bool asked;
  } cases[] = {{Gareth, "", false}, {SysopSam, "\r\r", true}, {SysopSam, "nN", true},
               {SysopSam, "N\r", true}};
  for (const Case& k : cases) {
    VisitWorld world;
    VisitRun run;
    EXPECT_EQ(run.Visit(world, k.record, std::string(LeaveAtOnce) + k.answers), 0);
    EXPECT_FALSE(run.outOfKeys) << "record " << int(k.record);
    // Together with outOfKeys this pins the number of keys exactly: none was missing and none was
    // left over.
    EXPECT_TRUE(run.t.door.keys.empty());
    std::string asked =
        "\n  Do you wish to see the Stats Screens? [y/N] No\n\n"
        "    Skipping display of IGM's primary Stats screen.\n"
        "\n  Do you wish to see the IGM Usage Reports? [y/N] No\n\n"
        "    Skipping display of the IGM Usage Reports.\n"
        "\n  =-=-=-=-";
    EXPECT_EQ(run.Saw(asked), k.asked) << run.Out();
    EXPECT_EQ(run.Saw("Do you wish"), k.asked);
  }
}

TEST(NormalExit, TheSysopsYesShowsTheScreens) {
  VisitWorld world;
  VisitRun run;
  // Y: the stats screen (one MORE); Y: the report (one MORE between its two
  // screens).
  run.Visit(world, SysopSam, std::string(LeaveAtOnce) + "Y\rY\r");
  EXPECT_FALSE(run.outOfKeys);
  // The positions of the two questions serve as marks: the stats screen must come after the first
  // and before the second, so each Yes shows its screen at once.
  size_t stats = run.At("Stats Screens? [y/N] Yes\n");
  size_t report = run.At("Usage Reports? [y/N] Yes\n");
  ASSERT_NE(stats, std::string::npos) << run.Out();
  ASSERT_NE(report, std::string::npos);
  EXPECT_NE(run.Out().find("Sysop Sam's Stats...", stats), std::string::npos);
  EXPECT_LT(run.Out().find("Sysop Sam's Stats...", stats), report);
  EXPECT_FALSE(run.Saw("Skipping display"));
}

// FinishVisit and SayGoodbye on a prepared visit: the player admitted, the
// records in memory as the visit left them.
struct ExitWorld {
  // A whole visit is run first so that the day book and the player's saved record exist. The state
  // is then loaded by hand into t, a separate casino whose transcript and clock have seen nothing
  // of that visit; this lets the tests compare whole transcripts and exact sleeping times.
  ExitWorld() {
    VisitRun first;
    first.Visit(world, Gareth, LeaveAtOnce);
    t.c.HomeDirectory = world.w.CasinoDir;
    t.c.Host.HostDirectory = world.w.TarnDir;
    t.c.Host.Info = SampleNodeInfo(Gareth, "John Smith", true);
    t.c.Host.Player = world.PlayerOnDisk(Gareth);
    t.c.Host.Loaded = true;
    t.c.Config = world.Config();
    t.c.Player = world.DayBook()[0];
    // The first visit left one record in the day book, so the player's index is 0.
    t.c.PlayerIndex = 0;
  }
  VisitWorld world;
  TestCasino t;
};

TEST(FinishVisit, TheJackpotIsSavedOnlyWhenItChanged) {
  for (bool dirty : {false, true}) {
    ExitWorld e;
    // The inode tells a file left alone from one replaced by a new file with the same bytes, which
    // a comparison of contents would miss.
    ino_t before = e.world.Inode(e.world.Module("CASINO.DAT"));
    std::string bytes = ReadBytes(e.world.Module("CASINO.DAT"));
    e.t.c.ConfigDirty = dirty;
    const int32_t loaded = e.t.c.Config.JackpotAmount;
    e.t.c.JackpotLoaded = loaded;
    // The amount in memory differs from the disk in both runs, so ConfigDirty alone decides
    // whether it is saved. With the flag set, the file must end up 125 higher; without it, the 125
    // must not reach the disk.
    e.t.c.Config.JackpotAmount = loaded + 125;  // five coins fed
    FinishVisit(e.t.c);
    const std::string line = "  Updating the Jackpot Prize amount in IGM Config file.\n\n";
    // Position 0, not merely somewhere: the jackpot is saved before the other exit work prints its
    // lines.
    EXPECT_EQ(e.t.door.transcript.find(line) == 0, dirty) << e.t.door.transcript;
    if (dirty) {
      EXPECT_EQ(e.world.Config().JackpotAmount, loaded + 125);
      // The flag is cleared once the amount is saved, so that a later step does not take it for
      // unsaved.
      EXPECT_FALSE(e.t.c.ConfigDirty);
    } else {
      EXPECT_EQ(e.world.Inode(e.world.Module("CASINO.DAT")), before) << "not rewritten";
      EXPECT_EQ(ReadBytes(e.world.Module("CASINO.DAT")), bytes);
    }
  }
}

TEST(FinishVisit, WritesBothRecordsAndTheReport) {
  ExitWorld e;
  e.t.c.Host.Player.GoldInHand = 4321;
  // Set to 0 in memory although the disk must show 1: the commit turns On_Now on itself. It is
  // SayGoodbye that turns it off, so the player still counts as on line between the two steps.
  e.t.c.Host.Player.On_Now = 0;
  e.t.c.Player.GoldWonLost = -777;
  // The first visit in ExitWorld already wrote a report. Without this removal the check that it
  // exists would prove nothing.
  fs::remove(e.world.Module("TGCUSAGE.TXT"));
  FinishVisit(e.t.c);
  HostPlayer disk = e.world.PlayerOnDisk(Gareth);
  EXPECT_EQ(disk.GoldInHand, 4321);
  EXPECT_EQ(disk.On_Now, 1) << "committed";
  EXPECT_EQ(e.world.DayBook()[0].GoldWonLost, -777);
  EXPECT_TRUE(e.world.Exists(e.world.Module("TGCUSAGE.TXT")));
  EXPECT_EQ(e.t.door.transcript,
            "  Checking your TARN stats for Negative/Over-Range values ...\n"
            "\n  Writing IGM Usage Reports to data file. ... \n");
}

// The town line needs an Away byte of 0; both 1 and 255 suppress it. The horse line needs the town
// line and a Horse of exactly 1: a 2 gives the town line alone, and a horse with Away at 1 gives
// neither.
TEST(SayGoodbye, TownAndHorseLinesFollowTheAwayByteAndTheHorse) {
  struct Case {
    uint8_t away;
    int16_t horse;
    bool town, riding;
  } cases[] = {{0, 0, true, false}, {0, 1, true, true}, {0, 2, true, false},
               {1, 1, false, false}, {255, 0, false, false}};
  for (const Case& k : cases) {
    ExitWorld e;
    e.t.c.Host.Player.Away = k.away;
    e.t.c.Host.Player.Horse = k.horse;
    SayGoodbye(e.t.c);
    const std::string& out = e.t.door.transcript;
    EXPECT_EQ(out.find("  You find your way back into Town.") != std::string::npos, k.town)
        << int(k.away);
    EXPECT_EQ(out.find("You are riding your horse.") != std::string::npos, k.riding)
        << int(k.away) << "/" << k.horse;
    if (k.riding) {
      EXPECT_NE(out.find("  You find your way back into Town.\n  You are riding your horse.\n\n"),
                std::string::npos);
    }
  }
}

// A missing OUT file is no error: the goodbye goes on and only leaves out the note about the
// deletion.
TEST(SayGoodbye, DeletesTheOutFileWhenThereIsOne) {
  for (bool present : {false, true}) {
    ExitWorld e;
    if (present) WriteBytes(e.world.Tarn("OUT.0"), "out\r\n");
    SayGoodbye(e.t.c);
    EXPECT_FALSE(e.world.Exists(e.world.Tarn("OUT.0")));
    EXPECT_EQ(e.t.door.transcript.find("  Note: Deleted player's OUT file. ") != std::string::npos,
              present);
  }
}

TEST(SayGoodbye, TheClosingScreenInFull) {
  ExitWorld e;
  WriteBytes(e.world.Tarn("OUT.0"), "out\r\n");
  // Bytes that cannot pass for a day book, so the comparison below proves that the backup was
  // replaced in this call.
  WriteBytes(e.world.Module("TGCBACK.DAT"), "old backup");
  e.t.c.Host.Player.On_Now = 1;
  SayGoodbye(e.t.c);
  // The whole transcript is compared, so a line added, dropped or moved fails here even where the
  // other tests look for single phrases.
  EXPECT_EQ(e.t.door.transcript,
            "\n"
            "  =-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-\n"
            "  Thanks for using my TARN Gambling Casino TARN IGM today. \n"
            "\n"
            "  Updating the Player Database backup file. ... \n"
            "\n"
            "  You find your way back into Town.\n"
            "\n"
            "  Note: Deleted player's OUT file. \n"
            "\n"
            "  NOTE:  Turned player's On_Now TARN Stat off.\n"
            "\n");
  EXPECT_EQ(ReadBytes(e.world.Module("TGCBACK.DAT")), ReadBytes(e.world.Module("TGCPLAY.DAT")));
  EXPECT_EQ(e.world.PlayerOnDisk(Gareth).On_Now, 0);
  EXPECT_TRUE(e.t.c.Flags.ExitCompleted);
  // The closing screen stays up for 2500 ms in all, on the test's clock rather than in real time.
  EXPECT_EQ(e.t.clock.SleptMs(), 2500);
}

// On the development board a MORE prompt takes the place of the timed pauses: the key is consumed
// and the clock does not move.
TEST(SayGoodbye, TheDevelopmentBoardWaitsForAKey) {
  ExitWorld e;
  e.t.c.Flags.IsDevelopmentBoard = true;
  e.t.door.Type("\r");
  SayGoodbye(e.t.c);
  EXPECT_TRUE(e.t.door.keys.empty()) << "the MORE prompt took its key";
  EXPECT_NE(e.t.door.transcript.find("<MORE>"), std::string::npos);
  EXPECT_EQ(e.t.clock.SleptMs(), 0);
}

TEST(FastExit, EndsTheProgramAfterTheBookkeepingAndTheClosingScreen) {
  ExitWorld e;
  // FastExit does not return to its caller; it leaves by throwing ProgramEnd with the exit code.
  // Coming back from the call is therefore a failure in itself.
  try {
    FastExit(e.t.c);
    ADD_FAILURE() << "FastExit returned";
  } catch (const ProgramEnd& end) {
    EXPECT_EQ(end.ExitCode, 0);
  }
  const std::string& out = e.t.door.transcript;
  // The bookkeeping must open the output, right after the ruled line. The fast exit shares the
  // closing steps with the normal one but not its opening text.
  EXPECT_EQ(out.find("  = = = = = = = = = = = = = = = = = = = = = = = = = = = = = =\n\n"
                     "  Checking your TARN stats"),
            0u)
      << out;
  EXPECT_EQ(out.find("Running IGM Exit process"), std::string::npos);
  EXPECT_NE(out.find("Turned player's On_Now TARN Stat off."), std::string::npos);
  EXPECT_EQ(e.t.door.closingScreens, 1);
}

}  // namespace
