// Whole visits on damaged files: each is repaired as it goes, or the visit
// ends with a line that names the file and the exit chain still runs.
#include <gtest/gtest.h>

#include <filesystem>

#include "common/text_files.h"
#include "tests/visit/visit_world.h"

namespace {

namespace fs = std::filesystem;

using testing::internal::CaptureStderr;
using testing::internal::GetCapturedStderr;

// Bert's sample record carries the damage itself, so the test plants nothing. The two passes count
// separately: four NOTICE lines end in "Fixed 4", and the single one for gold in hand ends in
// "Fixed 1".
TEST(DamagedPlayer, TheRepairPassesShowTheirLinesAndCommitTheRecord) {
  VisitWorld world;
  VisitRun run;
  EXPECT_EQ(run.Visit(world, Bert, LeaveAfterNotices), 0);
  // Start-up: level 0 first, so the hit points become 1 x 10.
  EXPECT_TRUE(run.Saw(
      "  Checking your TARN stats for Negative/Over-Range values ...\n"
      "\n"
      "  NOTICE:  Your Game Level was set to Zero.  RESET to Level 1.\n"
      "  NOTICE:  Repaired Negative Hit-Points.  RESET to 10. \n"
      "  NOTICE:  Repaired Negative Gold in Bank. RESET to 200 Coins. \n"
      "  NOTICE:  RESET Negative Death Knight Skill Points to Zero.\n"
      "\n"
      "  Finished repairing any negative TARN Stats that you had\n"
      "  today.  Fixed 4 invalid Stats.\n"
      "\n"))
      << run.Out();
  EXPECT_TRUE(run.Saw(
      "  NOTICE:  Repaired Over-Range Gold in Hand. RESET to Two Billion Coins. \n"
      "\n"
      "  Finished limited repair of any Over-Range TARN Stats that you \n"
      "  had today.  Fixed 1 invalid Stats.\n"));
  // The record is read back from PLAYER.DAT, so the values below show that the repairs were
  // written and not just announced.
  HostPlayer after = world.PlayerOnDisk(Bert);
  EXPECT_EQ(after.Level, 1);
  EXPECT_EQ(after.HitPoints, 10);
  EXPECT_EQ(after.GoldInHand, 2'000'000'000);
  EXPECT_EQ(after.GoldInBank, 200);
  EXPECT_EQ(after.DeathKnightPoints, 0);
  EXPECT_EQ(after.On_Now, 0);
  // The second check at the exit finds nothing left to repair.
  size_t exitCheck = run.Out().rfind("Checking your TARN stats");
  // The search starts at the last check's heading, because the start-up notices stand earlier in
  // the same output. The prefix matches both the Repaired and the RESET lines.
  EXPECT_EQ(run.Out().find("NOTICE:  R", exitCheck), std::string::npos);
}

TEST(DamagedPlayer, ARecordOfFFBytesIsRepairedAndTheOthersKeepTheirBytes) {
  VisitWorld world;
  std::string before = ReadBytes(world.Tarn("PLAYER.DAT"));
  std::string junk = before;
  // The replacement is as long as what it replaces, so the later records keep their offsets. A
  // signed field with all its bits set reads as -1, which is why the notices speak of negative
  // values.
  junk.replace(Gareth * HostPlayerSize, HostPlayerSize, std::string(HostPlayerSize, '\xFF'));
  WriteBytes(world.Tarn("PLAYER.DAT"), junk);
  VisitRun run;
  EXPECT_EQ(run.Visit(world, Gareth, LeaveAfterNotices), 0);
  EXPECT_FALSE(run.outOfKeys) << run.Out();
  EXPECT_TRUE(run.Saw("Repaired Negative Game Level.  RESET to Level 1. "));
  EXPECT_TRUE(run.Saw("Fixed 24 invalid Stats."));
  EXPECT_TRUE(run.Saw("Turned player's On_Now TARN Stat off."));
  EXPECT_FALSE(run.Saw("You find your way back into Town.")) << "the away byte is not 0";
  HostPlayer after = world.PlayerOnDisk(Gareth);
  EXPECT_EQ(after.Level, 1);
  EXPECT_EQ(after.GoldInHand, 200);
  EXPECT_EQ(after.Gems, 10);
  EXPECT_EQ(after.ThievingUses, 1);
  EXPECT_EQ(after.On_Now, 0);
  // Gareth is record 0, so an index into these bytes is also an offset into his record, and
  // everything from HostPlayerSize on belongs to the other players.
  std::string disk = ReadBytes(world.Tarn("PLAYER.DAT"));
  ASSERT_EQ(disk.size(), before.size());
  EXPECT_EQ(disk.substr(HostPlayerSize), before.substr(HostPlayerSize));
  // Bytes the module does not interpret keep their value.
  EXPECT_EQ(static_cast<uint8_t>(disk[74]), 0xFF);
  // The cast is needed where char is signed: there the byte would compare as -1, not as 255.
  EXPECT_EQ(static_cast<uint8_t>(disk[229]), 0xFF);
  // The damaged record did not keep the player out: the visit was admitted and entered in the day
  // book.
  ASSERT_EQ(world.DayBook().size(), 1u);
}

TEST(DamagedConfig, FiveLinesAreRepairedAndRewrittenWithNine) {
  VisitWorld world;
  std::vector<std::string> lines = ReadTextLines(SystemFileSystem(), world.Module("CASINO.DAT"));
  lines.resize(5);
  WriteTextLinesAtomically(SystemFileSystem(), world.Module("CASINO.DAT"), lines);
  VisitRun run;
  EXPECT_EQ(run.Visit(world, Gareth, LeaveAfterNotices), 0);
  EXPECT_TRUE(run.Saw("  NOTICE:  Reset Invalid Kids Sold/Day Limit config value to 250."));
  std::vector<std::string> after = ReadTextLines(SystemFileSystem(), world.Module("CASINO.DAT"));
  // This has to be an ASSERT, since the checks below index up to after[8] and build a range over
  // the first five lines.
  ASSERT_EQ(after.size(), 9u);
  EXPECT_EQ(std::vector<std::string>(after.begin(), after.begin() + 5), lines);
  EXPECT_EQ(after[5], "10");
  EXPECT_EQ(after[6], "** No Winner yet");
  EXPECT_EQ(after[7], "0");
  EXPECT_EQ(after[8], "250");
  EXPECT_TRUE(run.Saw("Greetings, Gareth the Bold!")) << "the visit went on";
}

TEST(DamagedConfig, AnEmptyFileIsFilledWithDefaults) {
  VisitWorld world;
  WriteBytes(world.Module("CASINO.DAT"), "");
  VisitRun run;
  EXPECT_EQ(run.Visit(world, Gareth, LeaveAfterNotices), 0);
  EXPECT_FALSE(run.outOfKeys);
  std::vector<std::string> after = ReadTextLines(SystemFileSystem(), world.Module("CASINO.DAT"));
  ASSERT_EQ(after.size(), 9u);
  // With no line in the file to keep, both directories have to be found from outside CASINO.DAT.
  EXPECT_EQ(after[0], world.w.TarnDir);
  EXPECT_EQ(after[1], world.w.CasinoDir);
  EXPECT_EQ(after[2], "** Unknown Sysop Name");
  EXPECT_EQ(after[3], "** Unknown Handle");
  EXPECT_EQ(after[4], "** Unknown BBS Name");
  EXPECT_EQ(after[5], "10");
  EXPECT_EQ(after[8], "250");
  EXPECT_TRUE(run.Saw("Turned player's On_Now TARN Stat off."));
}

TEST(DamagedConfig, AModuleDirectoryThatMovedIsCorrected) {
  VisitWorld world;
  CasinoConfig config = world.Config();
  config.ModuleDirectory = "/srv/old/casino/";
  world.PutConfig(config);
  VisitRun run;
  EXPECT_EQ(run.Visit(world, Gareth, LeaveAfterNotices), 0);
  EXPECT_TRUE(run.Saw("  ERROR:  Invalid IGM Directory Path detected in CASINO.DAT.\n"
                      "  IGM Path reset to:  " + world.w.CasinoDir + "\n"
                      "  IGM Config File rewritten to use corrected IGM Path.\n"))
      << run.Out();
  EXPECT_EQ(world.Config().ModuleDirectory, world.w.CasinoDir);
  // Correcting the path rewrites the whole file, so a field that was not at fault is compared as
  // well.
  EXPECT_EQ(world.Config().JackpotAmount, config.JackpotAmount);
  // A second visit finds nothing to correct.
  VisitRun again;
  again.Visit(world, Gareth, LeaveAtOnce);
  EXPECT_FALSE(again.Saw("Invalid IGM Directory"));
  EXPECT_FALSE(again.outOfKeys);
}

TEST(DamagedDayBook, APartialRecordAtTheEndIsOverwrittenByTheNextPlayer) {
  VisitWorld world;
  VisitRun first;
  first.Visit(world, Ysolde, LeaveAtOnce);
  std::string book = ReadBytes(world.Module("TGCPLAY.DAT"));
  ASSERT_EQ(book.size(), CasinoPlayerSize);
  // A record is 86 bytes, so the file is now 86 + 40 = 126 bytes long: one whole record and a tail
  // too short to be a second.
  WriteBytes(world.Module("TGCPLAY.DAT"), book + std::string(40, 'J'));
  VisitRun run;
  EXPECT_EQ(run.Visit(world, Gareth, LeaveAtOnce), 0);
  EXPECT_FALSE(run.outOfKeys);
  std::string after = ReadBytes(world.Module("TGCPLAY.DAT"));
  // The new record starts at offset 86, over the junk, and the file ends at 172 bytes. Appending
  // after the junk would give 212 and leave the second record misaligned.
  ASSERT_EQ(after.size(), 2 * CasinoPlayerSize);
  EXPECT_EQ(after.substr(0, CasinoPlayerSize), book) << "the whole record is kept";
  EXPECT_EQ(world.DayBook()[1].RealName, "John Smith");
  EXPECT_EQ(world.DayBook()[1].VisitsToday, 1);
}

TEST(DamagedInfo, BinaryJunkEndsTheVisitWithALineNamingTheFile) {
  VisitWorld world;
  std::string junk;
  for (int i = 0; i < 300; ++i) {
    // The step 7 shares no factor with 256, so the first 256 rounds yield each byte value once,
    // zero included. The first byte is 1, which is not a digit.
    char ch = static_cast<char>((i * 7 + 1) % 256);
    // The conditional is worked out before the append: a carriage return or line feed becomes x,
    // and other bytes go in as they are.
    junk += ch == '\r' || ch == '\n' ? 'x' : ch;  // one long line
  }
  WriteBytes(world.Tarn("INFO.1"), junk);
  std::string players = ReadBytes(world.Tarn("PLAYER.DAT"));
  VisitRun run;
  CaptureStderr();
  int code = run.Run(world, LeaveAtOnce);
  std::string err = GetCapturedStderr();
  // Line 1 is no number: record 255, which PLAYER.DAT does not hold.
  EXPECT_NE(code, 0);
  EXPECT_NE(err.find(world.Tarn("PLAYER.DAT")), std::string::npos) << err;
  EXPECT_EQ(ReadBytes(world.Tarn("PLAYER.DAT")), players) << "nothing written to TARN's players";
  // The visit stopped before admission, so no day book was started for a player who could not be
  // read.
  EXPECT_FALSE(world.Exists(world.Module("TGCPLAY.DAT")));
  // The OUT file is named after the record number, as OUT.0 is for Gareth, so 255 is the name to
  // look for here.
  EXPECT_FALSE(world.Exists(world.Tarn("OUT.255")));
  EXPECT_EQ(ReadBytes(world.Tarn("INFO.1")), junk) << "TARN's file is left for the sysop to see";
}

// The disk fills while the day book is backed up, at admission or at the
// goodbye: the visit ends on the I/O error it is, with one line naming the
// backup and the reason, the same line in the log, and the last good backup
// kept whole.
TEST(FailedBackup, IsSaidLoggedAndEndsTheVisitOnItsErrorNumber) {
  struct Case {
    const char* label;
    const char* from;  // the text after which the disk is full; "" from the start
  };
  const Case cases[] = {
      {"at admission", ""},
      {"at the goodbye", "Updating the Player Database backup file."},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.label);
    VisitWorld world;
    VisitRun earlier;
    earlier.Visit(world, Ysolde, LeaveAtOnce);
    VisitRun run;
    WriteSampleInfo(world.w, 1, Gareth, true);
    std::string backup;  // the last good backup when the disk fills
    // The expected backup is read when the disk fills, because it differs by case. At admission it
    // is the one from Ysolde's visit; at the goodbye it is the one this visit's admission has
    // already made.
    auto fill = [&] {
      backup = ReadBytes(world.Module("TGCBACK.DAT"));
      // The failure is aimed at the backup's name. The day book and INFO.1 must still be written,
      // as the checks further down require.
      run.t.disk.Fail(DiskCall::Write, "TGCBACK");
    };
    if (*k.from) {
      // The hook holds backup, world and run by reference, so all three must outlive the run, as
      // they do within one round of the loop.
      run.door.When(k.from, fill);
    } else {
      fill();
    }
    // Capture begins after the earlier visit, so err holds the output of the failing run alone.
    CaptureStderr();
    int code = run.Run(world, LeaveAtOnce);
    std::string err = GetCapturedStderr();
    size_t failed = run.t.disk.Failures().size();

    const std::string said =
        "cannot copy the day book to " + world.Module("TGCBACK.DAT") + ": No space left on device";
    // Without this check the test could not tell a handled failure from one that was never met.
    EXPECT_GT(failed, 0u);
    EXPECT_EQ(code, ENOSPC);
    // The whole text is compared, so a second message from a later exit step would fail here. The
    // log entry is the same line without the program's name.
    EXPECT_EQ(err, "TGCASINO: " + said + "\n");
    EXPECT_EQ(world.LogTexts(), std::vector<std::string>{said});
    EXPECT_EQ(ReadBytes(world.Module("TGCBACK.DAT")), backup);
    // The day book itself has the visit; the exit steps still ran.
    std::vector<CasinoPlayer> book = world.DayBook();
    ASSERT_EQ(book.size(), 2u);
    EXPECT_EQ(book[1].RealName, "John Smith");
    EXPECT_EQ(ReadTextLines(SystemFileSystem(), world.Tarn("INFO.1")).size(), 14u);
    EXPECT_TRUE(run.Saw("   Returning to Chronicles of Tarnhold."));
    // A directory_iterator skips the entries for the directory itself and its parent, so a name
    // starting with a dot is a real leftover.
    for (const auto& e : fs::directory_iterator(world.w.CasinoDir)) {
      std::string name = e.path().filename().string();
      EXPECT_NE(name[0], '.') << "temporary file left: " << name;
      EXPECT_NE(name.back(), 'X') << "lock left: " << name;
    }
  }
}

// A day book grown far past what a day book can hold (here 40 MiB of it): a
// visit reads and backs up only the book's first 256 records, says so, and
// goes on as usual.
TEST(DamagedDayBook, AnOversizedBookIsReadOnlyAsFarAsADayBookGoes) {
  VisitWorld world;
  VisitRun first;
  first.Visit(world, Ysolde, LeaveAtOnce);
  // 40 << 20 is 41,943,040 bytes, against 256 x 86 = 22,016 for a full day book. Growing the file
  // keeps Ysolde's record at the front and fills the rest with zeros.
  fs::resize_file(world.Module("TGCPLAY.DAT"), 40u << 20);
  VisitRun run;
  // The same player returns, so her record is found within the part that is read and no new one
  // has to be placed.
  EXPECT_EQ(run.Visit(world, Ysolde, LeaveAfterNotices), 0);
  EXPECT_FALSE(run.outOfKeys) << run.Out();
  EXPECT_TRUE(run.Saw("NOTICE:  The day book is larger than a day book can be"));
  EXPECT_TRUE(run.Saw("      This is your second visit today. "));
  std::string after = ReadBytes(world.Module("TGCPLAY.DAT"));
  // The book is not cut back to its limit; her record is updated in place at the front.
  ASSERT_EQ(after.size(), 40u << 20);
  EXPECT_EQ(DecodeCasinoPlayer(after.substr(0, CasinoPlayerSize)).VisitsToday, 2);
  EXPECT_EQ(ReadBytes(world.Module("TGCBACK.DAT")), after.substr(0, 256 * CasinoPlayerSize));
  // The file holds 487,709 whole records, so even one byte of report for each would exceed these
  // 65,536 bytes.
  EXPECT_LT(fs::file_size(world.Module("TGCUSAGE.TXT")), 64u << 10);
  std::vector<std::string> log = world.LogTexts();
  // The book is backed up at admission and again at the goodbye, yet the oversize is logged once
  // for the visit.
  ASSERT_EQ(log.size(), 1u);
  EXPECT_EQ(log[0], world.Module("TGCPLAY.DAT") + ": 41943040 bytes, more than a day book of 256 "
                                                   "players (22016 bytes); the rest is not read "
                                                   "or backed up");
}

}  // namespace
