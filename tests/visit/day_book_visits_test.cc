// Whole visits through program entry that start, continue and restore the
// day book, on the fake clock.
#include <gtest/gtest.h>

#include <filesystem>

#include "common/locks.h"
#include "common/record_files.h"
#include "common/text_files.h"
#include "tests/visit/visit_world.h"

namespace {

namespace fs = std::filesystem;

TEST(FirstVisit, StartsTheDayBookAndLeavesTarnAsItWas) {
  VisitWorld world;
  // The visit counts as the first only while no day stamp exists, so the test makes sure that the
  // sample world brings none.
  ASSERT_FALSE(world.Exists(world.Module("TGCTIME.DAT")));
  std::string config = ReadBytes(world.Module("CASINO.DAT"));
  // An atomic rewrite puts a new file in place of the old one. The inode therefore reveals a
  // rewrite even when the bytes come out the same.
  ino_t configInode = world.Inode(world.Module("CASINO.DAT"));
  VisitRun run;
  EXPECT_EQ(run.Visit(world, Gareth, LeaveAtOnce), 0);
  EXPECT_FALSE(run.outOfKeys);
  // Together with the check above, this shows that the visit used exactly the keys typed: none
  // were missing and none were left over.
  EXPECT_TRUE(run.t.door.keys.empty());

  // The stamp carries the fake clock's date, 3 September 2008, and not the date on which the test
  // runs.
  EXPECT_EQ(ReadBytes(world.Module("TGCTIME.DAT")), EncodeDayStamp(DayStamp{2008, 9, 3}));
  std::vector<CasinoPlayer> book = world.DayBook();
  ASSERT_EQ(book.size(), 1u);
  EXPECT_EQ(book[0].RealName, "John Smith");
  EXPECT_EQ(book[0].PlayerName, "Gareth the Bold");
  EXPECT_EQ(book[0].HostRecordNumber, Gareth);
  EXPECT_EQ(book[0].VisitsToday, 1);
  EXPECT_EQ(ReadBytes(world.Module("TGCBACK.DAT")), ReadBytes(world.Module("TGCPLAY.DAT")));
  EXPECT_TRUE(world.Exists(world.Module("TGCUSAGE.TXT")));
  // No slot machine, nothing repaired: CASINO.DAT is not rewritten.
  EXPECT_FALSE(run.Saw("Jackpot Prize"));
  EXPECT_EQ(world.Inode(world.Module("CASINO.DAT")), configInode);
  EXPECT_EQ(ReadBytes(world.Module("CASINO.DAT")), config);

  // A completed visit: On_Now off, the OUT file gone, the INFO file back.
  HostPlayer after = world.PlayerOnDisk(Gareth);
  EXPECT_EQ(after.On_Now, 0);
  // Nothing was played or banked, so the gold must equal the sample's figure, although the record
  // was written to switch On_Now off.
  EXPECT_EQ(after.GoldInHand, SamplePlayers()[Gareth].GoldInHand);
  EXPECT_FALSE(world.Exists(world.Tarn("OUT.0")));
  std::vector<std::string> info = ReadTextLines(SystemFileSystem(), world.Tarn("INFO.1"));
  ASSERT_EQ(info.size(), 14u);
  EXPECT_EQ(info[0], "0");
  EXPECT_EQ(info[4], "60") << "no whole minute passed";
  EXPECT_EQ(info[5], "John Smith");
  // Every other player's record is untouched.
  std::string players = ReadBytes(world.Tarn("PLAYER.DAT"));
  std::vector<HostPlayer> sample = SamplePlayers();
  // The loop starts at 1 because record 0 is Gareth's own. The index is cast to int in the
  // message, since a uint8_t would print as a character.
  for (uint8_t k = 1; k < sample.size(); ++k)
    EXPECT_EQ(players.substr(k * HostPlayerSize, HostPlayerSize), EncodeHostPlayer(sample[k]))
        << int(k);
}

TEST(FirstVisit, TheOutFileStandsInTheTarnDirectoryDuringTheVisit) {
  // /G as TARN writes it, without the trailing separator, and with one.
  for (bool slash : {false, true}) {
    VisitWorld world;
    VisitRun run;
    std::vector<std::string> out;
    // The file exists only while the visit runs, so it has to be read from a hook at the menu
    // prompt.
    run.door.When("What is your choice?",
                  [&] { out = ReadTextLines(SystemFileSystem(), world.Tarn("OUT.0")); });
    WriteSampleInfo(world.w, 1, Gareth, true);
    // TarnDir ends with a separator. Cutting one character gives the form without it, and cutting
    // none keeps it.
    std::string tarn = world.w.TarnDir.substr(0, world.w.TarnDir.size() - (slash ? 0 : 1));
    run.t.door.Type(LeaveAtOnce);
    // The program is run directly here so that the test can spell the /G argument itself.
    EXPECT_EQ(RunProgram(run.t.c, world.w.Program, {"/N1", "/G" + tarn}, FakeDoors(run.t.door)), 0);
    // If the prompt never came, out would still be empty, and the indexing below would be out of
    // bounds.
    ASSERT_EQ(out.size(), 3u) << "slash " << slash;
    EXPECT_EQ(out[0], "`%is visiting the `$TARN Gambling Casino `%IGM.");
    EXPECT_EQ(out[1], " ");
    EXPECT_EQ(out[2], "  OUT file in use by warrior:  Gareth the Bold");
    EXPECT_FALSE(world.Exists(world.Tarn("OUT.0")));
  }
}

TEST(SecondVisit, FindsTheSameRecordAndCountsOn) {
  VisitWorld world;
  VisitRun first, other, second;
  first.Visit(world, Gareth, LeaveAtOnce);
  // Ysolde's visit comes in between so that Gareth's record is no longer the last one. His second
  // visit has to find record 0 and leave hers at a count of 1.
  other.Visit(world, Ysolde, LeaveAtOnce);
  second.Visit(world, Gareth, LeaveAtOnce);
  EXPECT_TRUE(second.Saw("      This is your second visit today. "));
  std::vector<CasinoPlayer> book = world.DayBook();
  ASSERT_EQ(book.size(), 2u);
  EXPECT_EQ(book[0].RealName, "John Smith");
  EXPECT_EQ(book[0].VisitsToday, 2);
  EXPECT_EQ(book[1].RealName, "Mary Jones");
  EXPECT_EQ(book[1].VisitsToday, 1);
  EXPECT_EQ(ReadBytes(world.Module("TGCBACK.DAT")), ReadBytes(world.Module("TGCPLAY.DAT")));
}

TEST(NewDay, TheFirstVisitOfANewDayStartsTheBookAfresh) {
  struct Case {
    int fromYear, fromMonth, fromDay, toYear, toMonth, toDay;
  } cases[] = {{2008, 1, 31, 2008, 2, 1}, {2008, 12, 31, 2009, 1, 1}, {2008, 9, 3, 2008, 9, 4}};
  for (const Case& k : cases) {
    VisitWorld world;
    CasinoConfig config = world.Config();
    // With a limit of 1, Gareth can get in on the new day only if yesterday's count is gone.
    config.MaxVisitsPerDay = 1;
    world.PutConfig(config);
    VisitRun yesterday, refused, other, today;
    // Each VisitRun has a clock of its own, so the date is set on every one of them. From 23:50 to
    // 0:05 is a quarter of an hour: the change of date starts the new day, not the time passed.
    for (VisitRun* r : {&yesterday, &refused, &other})
      r->t.clock.SetDateTime(k.fromYear, k.fromMonth, k.fromDay, 23, 50);
    today.t.clock.SetDateTime(k.toYear, k.toMonth, k.toDay, 0, 5);
    yesterday.Visit(world, Gareth, LeaveAtOnce);
    refused.Visit(world, Gareth, "\r");
    other.Visit(world, Ysolde, LeaveAtOnce);
    // The refused visit is counted too: one admitted and one turned away make 2.
    ASSERT_TRUE(refused.Saw("You have visited here 2 times today")) << k.toMonth;
    // Two players are in the book before midnight, so the single record found afterwards shows
    // that the book was cleared and not just updated.
    ASSERT_EQ(world.DayBook().size(), 2u);

    today.Visit(world, Gareth, LeaveAtOnce);
    EXPECT_TRUE(today.Saw("      This is your first visit today. ")) << today.Out();
    EXPECT_FALSE(today.Saw("Sorry, this IGM limits users"));
    std::vector<CasinoPlayer> book = world.DayBook();
    ASSERT_EQ(book.size(), 1u) << "yesterday's players are gone";
    EXPECT_EQ(book[0].RealName, "John Smith");
    EXPECT_EQ(book[0].VisitsToday, 1);
    EXPECT_EQ(ReadBytes(world.Module("TGCTIME.DAT")),
              EncodeDayStamp(DayStamp{static_cast<uint16_t>(k.toYear),
                                      static_cast<uint16_t>(k.toMonth),
                                      static_cast<uint16_t>(k.toDay)}));
  }
}

TEST(LostDayBook, ADayBookDeletedDuringTheVisitIsRestoredFromTheBackup) {
  VisitWorld world;
  VisitRun first;
  first.Visit(world, Ysolde, LeaveAtOnce);
  VisitRun run;
  // The menu comes after admission, so by then the backup already holds this visit's record.
  // Removing the book here leaves the goodbye to notice the loss.
  run.door.When("What is your choice?", [&] { fs::remove(world.Module("TGCPLAY.DAT")); });
  EXPECT_EQ(run.Visit(world, Gareth, LeaveAtOnce), 0);
  EXPECT_TRUE(run.Saw("  WARNING: The TGCPLAY.DAT file does NOT exist.\n"
                      "\n"
                      "  Executing Restore Database File from Backup process.\n"))
      << run.Out();
  EXPECT_TRUE(run.Saw("  Completed restoration of Player Database File from Backup file."));
  EXPECT_TRUE(run.Saw("  Player Database File Restoration was successful."));
  // The backup of this visit's admission holds both players.
  std::vector<CasinoPlayer> book = world.DayBook();
  ASSERT_EQ(book.size(), 2u);
  EXPECT_EQ(book[0].RealName, "Mary Jones");
  EXPECT_EQ(book[1].RealName, "John Smith");
  // The restored record was already counted at admission, and saving it again at the goodbye must
  // not count the visit twice.
  EXPECT_EQ(book[1].VisitsToday, 1);
  EXPECT_TRUE(world.Exists(world.Module("TGCUSAGE.TXT")));
  EXPECT_EQ(ReadBytes(world.Module("TGCBACK.DAT")), ReadBytes(world.Module("TGCPLAY.DAT")));
  EXPECT_EQ(world.PlayerOnDisk(Gareth).On_Now, 0) << "the exits ran to the end";
}

TEST(LostDayBook, WithTheBackupGoneTooANewOneRecordBookIsMade) {
  VisitWorld world;
  VisitRun first;
  first.Visit(world, Ysolde, LeaveAtOnce);
  VisitRun run;
  run.door.When("What is your choice?", [&] {
    fs::remove(world.Module("TGCPLAY.DAT"));
    // With the backup removed as well, this visit's own record is all that the new book can be
    // made from.
    fs::remove(world.Module("TGCBACK.DAT"));
  });
  EXPECT_EQ(run.Visit(world, Gareth, LeaveAtOnce), 0);
  EXPECT_TRUE(run.Saw("  IGM could not locate its Database Restoration Backup file.\n"
                      "  So a brand new TGCPLAY.DAT file will be created now. \n"
                      "  Then a new Database Backup File will be made using it.\n"))
      << run.Out();
  EXPECT_TRUE(run.Saw("  Finished recreating the new IGM Player Database files."));
  std::vector<CasinoPlayer> book = world.DayBook();
  ASSERT_EQ(book.size(), 1u) << "Mary Jones's record is lost with both files";
  EXPECT_EQ(book[0].RealName, "John Smith");
  EXPECT_EQ(book[0].VisitsToday, 1);
  // No game was played, so the recreated record must show a balance of zero.
  EXPECT_EQ(book[0].GoldWonLost, 0);
  EXPECT_EQ(ReadBytes(world.Module("TGCBACK.DAT")), ReadBytes(world.Module("TGCPLAY.DAT")));
}

TEST(RenamedPlayer, IsFoundByRealNameUnderTheNewTarnName) {
  VisitWorld world;
  VisitRun first;
  first.Visit(world, Gareth, LeaveAtOnce);
  // The name changes in TARN's file between the two visits, while the day book still holds the old
  // one.
  HostPlayer renamed = world.PlayerOnDisk(Gareth);
  renamed.Name = "Gareth the Grey";
  world.PutPlayer(Gareth, renamed);
  VisitRun second;
  EXPECT_EQ(second.Visit(world, Gareth, LeaveAfterNotices), 0);
  EXPECT_TRUE(second.Saw("  NOTICE:  Detected change in current player's TARN Name.\n"
                         "    Reset your database record to use: Gareth the Grey.\n"))
      << second.Out();
  std::vector<CasinoPlayer> book = world.DayBook();
  // A search by TARN name would have found no match and added a second record. One record with a
  // count of 2 shows that the real name decided.
  ASSERT_EQ(book.size(), 1u);
  EXPECT_EQ(book[0].PlayerName, "Gareth the Grey");
  EXPECT_EQ(book[0].VisitsToday, 2);
}

}  // namespace

namespace {

// The sysop's TGCEDIT changes the record of a player who is visiting (gems
// 0 to 1,000, the day's gold to 5,000, a new TARN name) while the player
// feeds the slot machine: the visit's saves add its own changes to what the
// file holds, so the sysop's change survives the visit, with the visit's
// coins on top of it.
TEST(DayBookRecord, ASysopsChangeDuringTheVisitSurvivesWithTheVisitsOwnAdded) {
  VisitWorld world;
  VisitRun run;
  run.t.random.unit = {0.25, 0.25};
  const std::string play = world.Module("TGCPLAY.DAT");
  run.door.When("into the machine.", [&] {
    // What the editor does with a change: read the record again under the
    // lock, change the fields, write it back.
    FakeClock clock;
    // The lock is released when the hook returns, before the visit goes on to save the same record
    // under its own lock.
    FileLock lock(clock, play);
    // The world is new and Gareth is its first visitor, so his record in the day book is number 0.
    CasinoPlayer p = DecodeCasinoPlayer(ReadRecord(SystemFileSystem(), play, 0, CasinoPlayerSize));
    p.GemsReceived = 1'000;
    p.GoldWonLost = 5'000;
    p.PlayerName = "Sir Gareth";
    WriteRecord(SystemFileSystem(), play, 0, EncodeCasinoPlayer(p));
  });
  EXPECT_EQ(run.Visit(world, Gareth, "\r\r\r3IIQQ"), 0);
  EXPECT_FALSE(run.outOfKeys) << run.Out();
  std::vector<CasinoPlayer> book = world.DayBook();
  ASSERT_EQ(book.size(), 1u);
  EXPECT_EQ(book[0].GemsReceived, 1'000) << "the sysop's gems were undone";
  // The visit adds its own -50 to the 5,000 now in the file, which gives 4,950. Writing back the
  // copy it held from admission would leave -50 and undo the gems and the name too.
  EXPECT_EQ(book[0].GoldWonLost, 5'000 - 50) << "the sysop's figure, with the visit's two coins";
  EXPECT_EQ(book[0].PlayerName, "Sir Gareth");
  EXPECT_EQ(book[0].RealName, "John Smith");
  EXPECT_EQ(book[0].VisitsToday, 1);
}

}  // namespace
