// The day book: the new-day rule, finding a returning player, the notices,
// the backup and the restoration, checked on the bytes of the files.
#include "casino/core/player_database.h"
#include "common/files.h"
#include "common/records.h"
#include "common/screen.h"
#include "common/text_files.h"
#include "platform/system/program_end.h"
#include "tests/support/fakes.h"

#include <gtest/gtest.h>

#include <limits>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <ctime>
#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <vector>

namespace {

// Tallies other than gold keep the initial values of CasinoPlayer, so a test names just the
// figures it is going to check.
CasinoPlayer Record(const std::string& real, const std::string& name, uint8_t number,
                    uint8_t visits, int32_t gold = 0) {
  CasinoPlayer p;
  p.RealName = real;
  p.PlayerName = name;
  p.HostRecordNumber = number;
  p.VisitsToday = visits;
  p.GoldWonLost = gold;
  return p;
}

// Records lie end to end with no header or separator, so record n starts at byte n * 86; the
// offsets 86 and 172 used in later tests rest on this.
std::string Book(const std::vector<CasinoPlayer>& players) {
  std::string bytes;
  for (const CasinoPlayer& p : players) bytes += EncodeCasinoPlayer(p);
  return bytes;
}

// Stops at the last whole record, so a torn tail is not seen here: 106 bytes give one record,
// since 86 + 86 exceeds 106. Tests that care about the tail therefore compare ReadBytes as well.
std::vector<CasinoPlayer> ReadBook(const std::string& path) {
  std::string bytes = ReadBytes(path);
  std::vector<CasinoPlayer> players;
  for (size_t at = 0; at + CasinoPlayerSize <= bytes.size(); at += CasinoPlayerSize)
    players.push_back(DecodeCasinoPlayer(bytes.substr(at, CasinoPlayerSize)));
  return players;
}

// Encodes to six bytes, three 16-bit words with the low byte first. A test that stamps 2008-09-03,
// the fake clock's date, keeps the book it has laid out; an earlier date has it emptied.
std::string Stamp(uint16_t year, uint16_t month, uint16_t day) {
  return EncodeDayStamp(DayStamp{year, month, day});
}

// Holds one visit to a casino with its own module directory, a scripted door and a fake clock. The
// visitor is John Smith, playing as Johnny with number 4, unless a test calls visitor() again;
// calling maintain() twice stands for two visits.
struct PlayerDatabaseTest : ::testing::Test {
  TestCasino t;
  PlayerDatabaseTest() { visitor("John Smith", "Johnny", 4); }
  // Changes just what the host reports about the caller. The casino's own record, t.c.Player,
  // still holds the previous visitor until the next maintain() looks the new one up.
  void visitor(const std::string& real, const std::string& name, uint8_t number) {
    t.c.Host.Player.RealName = real;
    t.c.Host.Player.Name = name;
    t.c.Host.Info.RecordNumber = number;
  }
  std::string play() { return t.module.file("TGCPLAY.DAT"); }
  std::string back() { return t.module.file("TGCBACK.DAT"); }
  std::string time() { return t.module.file("TGCTIME.DAT"); }
  // The key must be queued before the call, because maintenance ends by waiting at a MORE prompt.
  // An empty queue afterwards shows that the prompt was reached and took the key.
  void maintain() {
    t.door.Type(" ");
    MaintainPlayerRecord(t.c);
    EXPECT_TRUE(t.door.keys.empty()) << "the closing MORE prompt";
  }
  bool shown(const std::string& text) { return t.door.transcript.find(text) != std::string::npos; }
  std::vector<std::string> logged() { return ModuleLogTexts(t.module.str()); }
  // The .DAX files are the locks beside the three .DAT files. One left behind would show that some
  // path returned without releasing it.
  void expectNoLocks() {
    for (const char* name : {"TGCPLAY.DAX", "TGCBACK.DAX", "TGCTIME.DAX"})
      EXPECT_FALSE(FileExists(SystemFileSystem(), t.module.file(name))) << name;
  }
};

TEST_F(PlayerDatabaseTest, FirstVisitEverStartsTheBookTheDateAndTheBackup) {
  maintain();

  // The bytes are spelled out so that the encoder is not checked against itself: D8 07 is 0x07D8,
  // or 2008, low byte first. The explicit length 6 is needed because the text contains zero bytes.
  EXPECT_EQ(ReadBytes(time()), std::string("\xD8\x07\x09\x00\x03\x00", 6));  // 2008-09-03
  // The record by hand: length-prefixed names, then the byte and word fields.
  std::string want(86, '\0');
  // The real name has its length at byte 0 and room for 50 characters, so the player name's length
  // falls at byte 51 and its 20 characters end at byte 71. The unused room and the untouched
  // tallies must be zero.
  want[0] = 10;
  want.replace(1, 10, "John Smith");
  want[51] = 6;
  want.replace(52, 6, "Johnny");
  want[72] = 4;  // HostRecordNumber
  want[73] = 1;  // VisitsToday
  EXPECT_EQ(ReadBytes(play()), want);
  EXPECT_EQ(ReadBytes(back()), want);
  EXPECT_EQ(t.c.PlayerIndex, 0u);
  EXPECT_EQ(t.c.Player.VisitsToday, 1);
  EXPECT_EQ(t.door.transcript,
            "\n  Running normal IGM Maintenance, done on each visit.  ...\n"
            "\n  Running Player Database file backup process ... \n"
            "\n  <MORE>            ");
  expectNoLocks();
}

TEST_F(PlayerDatabaseTest, SecondVisitOfTheDayCountsOnTheSameRecord) {
  maintain();
  // The first call dated the book today, so the second one keeps it, finds record 0 by name and
  // raises its count from 1 to 2 instead of appending.
  maintain();

  std::vector<CasinoPlayer> book = ReadBook(play());
  ASSERT_EQ(book.size(), 1u);
  EXPECT_EQ(book[0].VisitsToday, 2);
  EXPECT_EQ(t.c.Player.VisitsToday, 2);
  EXPECT_EQ(ReadBytes(back()), ReadBytes(play()));
}

TEST_F(PlayerDatabaseTest, ReturningPlayerIsFoundAndANewcomerAppended) {
  // Dating the book today keeps the new-day rule from emptying it before the lookup under test.
  WriteBytes(time(), Stamp(2008, 9, 3));
  WriteBytes(play(), Book({Record("Ann Lee", "Annie", 1, 3, -50), Record("John Smith", "Johnny", 4, 2, 700),
                           Record("Bo Diddley", "Bo", 9, 1)}));
  maintain();
  // John is the second of three records, so his index is 1 and his visits go from 2 to 3. Ann's 3
  // was there from the start and must not move.
  EXPECT_EQ(t.c.PlayerIndex, 1u);
  EXPECT_EQ(t.c.Player.GoldWonLost, 700);  // the stored tallies come back
  std::vector<CasinoPlayer> book = ReadBook(play());
  ASSERT_EQ(book.size(), 3u);
  EXPECT_EQ(book[1].VisitsToday, 3);
  EXPECT_EQ(book[0].VisitsToday, 3);
  EXPECT_FALSE(shown("NOTICE"));

  // t.c.Player still holds John's 700 gold at this point. The newcomer's record has to be built
  // from nothing, or those winnings would be written under the new name at index 3.
  visitor("Cy Young", "Cyclone", 12);
  maintain();
  EXPECT_EQ(t.c.PlayerIndex, 3u);
  book = ReadBook(play());
  ASSERT_EQ(book.size(), 4u);
  EXPECT_EQ(book[3].RealName, "Cy Young");
  EXPECT_EQ(book[3].PlayerName, "Cyclone");
  EXPECT_EQ(book[3].HostRecordNumber, 12);
  EXPECT_EQ(book[3].VisitsToday, 1);
  EXPECT_EQ(book[3].GoldWonLost, 0);  // nothing carried over from John's figures
  EXPECT_EQ(ReadBytes(back()), ReadBytes(play()));
}

TEST(RealNameMatchTest, StoredNameInsideOrEqualInAnyCase) {
  struct Case {
    const char* stored;
    bool match;
  };
  // Two tests are joined here: the stored name occurs inside the host's name with its case intact,
  // or the two whole names are equal in any case. So "John" matches and "JOHN" does not, while
  // "JOHN SMITH" does. An empty stored name is refused, though an empty string occurs inside every
  // string.
  for (const Case& k : std::vector<Case>{{"John", true},
                                         {"Smith", true},
                                         {"John Smith", true},
                                         {"JOHN SMITH", true},
                                         {"john smith", true},
                                         {"JOHN", false},
                                         {"", false},
                                         {"John Smithers", false}})
    EXPECT_EQ(RealNameMatches(k.stored, "John Smith"), k.match) << '"' << k.stored << '"';
}

TEST_F(PlayerDatabaseTest, FirstMatchingRecordWins) {
  WriteBytes(time(), Stamp(2008, 9, 3));
  // The empty name and the upper-case part are passed over, then "Smith" at index 2 matches as a
  // part of "John Smith". The search stops there, although index 3 holds the full name.
  WriteBytes(play(), Book({Record("", "Nameless", 2, 1), Record("JOHN", "Shouter", 3, 1),
                           Record("Smith", "Smithy", 5, 1), Record("John Smith", "Johnny", 4, 1)}));
  // The name and number agree with record 2, so the lookup is checked without either change notice
  // coming into play.
  visitor("John Smith", "Smithy", 5);
  maintain();
  EXPECT_EQ(t.c.PlayerIndex, 2u);
  EXPECT_EQ(ReadBook(play())[2].VisitsToday, 2);
  EXPECT_EQ(ReadBook(play())[3].VisitsToday, 1);
}

TEST_F(PlayerDatabaseTest, NewTarnNameIsFoundByRealNameWithItsNotice) {
  WriteBytes(time(), Stamp(2008, 9, 3));
  // The stored real name differs from the host's in case alone, so the record is found at index 1.
  // Its player name is then replaced, and the book stays at two records.
  WriteBytes(play(), Book({Record("Ann Lee", "Annie", 1, 1), Record("JOHN SMITH", "Old Name", 4, 1)}));
  visitor("John Smith", "New Name", 4);
  maintain();

  EXPECT_EQ(t.c.PlayerIndex, 1u);
  std::vector<CasinoPlayer> book = ReadBook(play());
  ASSERT_EQ(book.size(), 2u);
  EXPECT_EQ(book[1].PlayerName, "New Name");
  EXPECT_EQ(book[1].VisitsToday, 2);
  EXPECT_TRUE(shown("\n\n  NOTICE:  Detected change in current player's TARN Name.\n"
                    "    Reset your database record to use: New Name.\n"))
      << t.door.transcript;
  // The stored number is already 4, so just one of the two notices appears, with its pause of one
  // second.
  EXPECT_FALSE(shown("Player Number"));
  EXPECT_EQ(t.clock.SleptMs(), 1000);
  EXPECT_EQ(t.door.screen.At(3, 4).Fg, LightRed) << t.door.screen.Text();  // `@NOTICE
}

TEST_F(PlayerDatabaseTest, NewPlayerNumberIsCorrectedWithItsNotice) {
  WriteBytes(time(), Stamp(2008, 9, 3));
  // "JOHNNY" and "Johnny" count as the same player name and the stored spelling stays; the number
  // goes from 9 to 17. Just the number's notice is due.
  WriteBytes(play(), Book({Record("John Smith", "JOHNNY", 9, 1)}));
  visitor("John Smith", "Johnny", 17);
  maintain();

  EXPECT_EQ(ReadBook(play())[0].HostRecordNumber, 17);
  EXPECT_EQ(ReadBook(play())[0].PlayerName, "JOHNNY");  // a change of case is no change
  EXPECT_FALSE(shown("TARN Name."));
  EXPECT_TRUE(shown("\n\n  NOTICE:  Detected change in incoming player's TARN Player Number.\n"
                    "    Reset record to use player's current TARN #: 17.\n"))
      << t.door.transcript;
  EXPECT_EQ(t.clock.SleptMs(), 1000);
}

// The stamp is compared with the clock part by part: today's year, month or day being greater than
// the stamp's starts a new book. A stamp more than one day ahead does so too. The rows are picked
// so that one part at a time decides where possible: from 31 January to 1 February the day falls
// from 31 to 1, and the month alone shows the change.
TEST_F(PlayerDatabaseTest, NewDayStartsTheBookAfresh) {
  struct Case {
    int stampYear, stampMonth, stampDay;
    int year, month, day;
    bool reset;
  };
  const std::vector<Case> cases = {
      {2008, 1, 31, 2008, 2, 1, true},    // caught by the month
      {2008, 12, 31, 2009, 1, 1, true},   // caught by the year
      {2008, 9, 2, 2008, 9, 3, true},     // caught by the day
      {2008, 9, 3, 2008, 9, 3, false},    // same day
      {2008, 9, 3, 2008, 9, 2, false},    // clock set back a day: kept
      {2008, 9, 3, 2008, 8, 1, true},     // further: a date not reached yet is damage
      {2009, 1, 1, 2008, 12, 31, true},   // set back, but the day part is ahead
  };
  for (const Case& k : cases) {
    // A casino per row, hiding the fixture's own t, gives each row an empty directory and a fresh
    // clock, so no book or date carries over from the row before.
    TestCasino t;
    t.c.Host.Player.RealName = "John Smith";
    t.c.Host.Player.Name = "Johnny";
    t.c.Host.Info.RecordNumber = 4;
    t.clock.SetDateTime(k.year, k.month, k.day, 0, 0, 5);
    std::string stamp = Stamp(k.stampYear, k.stampMonth, k.stampDay);
    WriteBytes(t.module.file("TGCTIME.DAT"), stamp);
    // Ann's record tells the outcomes apart. A reset leaves John alone with 1 visit; a kept book
    // has both players, with John's visits going from 3 to 4.
    WriteBytes(t.module.file("TGCPLAY.DAT"),
               Book({Record("Ann Lee", "Annie", 1, 5, 100), Record("John Smith", "Johnny", 4, 3)}));
    t.door.Type(" ");

    MaintainPlayerRecord(t.c);

    SCOPED_TRACE(std::to_string(k.stampYear) + "-" + std::to_string(k.stampMonth) + "-" +
                 std::to_string(k.stampDay) + " to " + std::to_string(k.year) + "-" +
                 std::to_string(k.month) + "-" + std::to_string(k.day));
    std::vector<CasinoPlayer> book = ReadBook(t.module.file("TGCPLAY.DAT"));
    if (k.reset) {
      ASSERT_EQ(book.size(), 1u);
      EXPECT_EQ(book[0].RealName, "John Smith");
      EXPECT_EQ(book[0].VisitsToday, 1);
      EXPECT_EQ(ReadBytes(t.module.file("TGCTIME.DAT")), Stamp(k.year, k.month, k.day));
    } else {
      ASSERT_EQ(book.size(), 2u);
      EXPECT_EQ(book[0].GoldWonLost, 100);
      EXPECT_EQ(book[1].VisitsToday, 4);
      // When the book is kept the stamp must stay as it was, even with the clock a day behind it.
      // Writing the earlier date would make the stamp's own day look like a new one when it came
      // round again.
      EXPECT_EQ(ReadBytes(t.module.file("TGCTIME.DAT")), stamp);
    }
    // The backup is taken after the visitor's record is written, so it equals the book whether or
    // not a new day began.
    EXPECT_EQ(ReadBytes(t.module.file("TGCBACK.DAT")), ReadBytes(t.module.file("TGCPLAY.DAT")));
  }
}

TEST_F(PlayerDatabaseTest, MissingBookIsStartedAgainUnderTodaysDate) {
  // The date is already today's, so the new-day rule has no cause to create the book; its absence
  // alone must lead to a new one, with the date unchanged.
  WriteBytes(time(), Stamp(2008, 9, 3));
  maintain();
  ASSERT_EQ(ReadBook(play()).size(), 1u);
  EXPECT_EQ(ReadBytes(play()).size(), 86u);
  EXPECT_EQ(ReadBytes(time()), Stamp(2008, 9, 3));
}

TEST_F(PlayerDatabaseTest, EmptyBookTakesThePlayerAsRecordZero) {
  WriteBytes(time(), Stamp(2008, 9, 3));
  // A book of no bytes differs from a missing one: it exists but holds no records, so the search
  // finds nobody and the append goes to offset 0.
  WriteBytes(play(), "");
  maintain();
  EXPECT_EQ(t.c.PlayerIndex, 0u);
  EXPECT_EQ(ReadBytes(play()).size(), 86u);
}

TEST_F(PlayerDatabaseTest, PartialTailRecordIsNeitherCountedNorRead) {
  // Two whole records and the first 40 bytes of the visitor's own record:
  // the fragment is no record, so the visitor is appended over it.
  WriteBytes(time(), Stamp(2008, 9, 3));
  // The cut keeps John's whole real name, so a reader that took the fragment for a record could
  // match him. The file is 2 * 86 + 40 = 212 bytes, which holds two whole records.
  std::string fragment = EncodeCasinoPlayer(Record("John Smith", "Johnny", 4, 7)).substr(0, 40);
  WriteBytes(play(), Book({Record("Ann Lee", "Annie", 1, 1), Record("Bo Diddley", "Bo", 9, 1)}) + fragment);
  maintain();

  EXPECT_EQ(t.c.PlayerIndex, 2u);
  // The new record is written at byte 172, over the fragment, and ends at 258. Appending at the
  // end of the file instead would give 212 + 86 = 298 bytes and leave every later record out of
  // step.
  EXPECT_EQ(ReadBytes(play()).size(), 3u * 86);
  std::vector<CasinoPlayer> book = ReadBook(play());
  EXPECT_EQ(book[2].RealName, "John Smith");
  EXPECT_EQ(book[2].VisitsToday, 1);
}

TEST_F(PlayerDatabaseTest, PartialTailSurvivesAReturningPlayersVisit) {
  WriteBytes(time(), Stamp(2008, 9, 3));
  std::string whole = Book({Record("John Smith", "Johnny", 4, 1)});
  // Here the player is found in record 0, so nothing is appended and the 20 stray bytes after it
  // must be left alone.
  WriteBytes(play(), whole + std::string(20, 'z'));
  maintain();
  std::string bytes = ReadBytes(play());
  EXPECT_EQ(bytes.size(), 106u);
  EXPECT_EQ(ReadBook(play())[0].VisitsToday, 2);
  EXPECT_EQ(bytes.substr(86), std::string(20, 'z'));
}

TEST_F(PlayerDatabaseTest, VisitCountStopsAt255) {
  WriteBytes(time(), Stamp(2008, 9, 3));
  // The count is one byte wide, so a plain increment would wrap 255 round to 0 and make the
  // busiest player look like one who had not called today.
  WriteBytes(play(), Book({Record("John Smith", "Johnny", 4, 255)}));
  maintain();
  EXPECT_EQ(ReadBook(play())[0].VisitsToday, 255);
}

TEST_F(PlayerDatabaseTest, FullBookKeepsItsPlayersAndRecordsNoNewcomer) {
  WriteBytes(time(), Stamp(2008, 9, 3));
  std::vector<CasinoPlayer> players;
  // Players 0 to 254 and Zelda make 256 records, which fills the book, with Zelda at the last
  // valid index, 255. None of these names occurs inside "John Smith", so John has no record.
  for (int k = 0; k < 255; ++k) players.push_back(Record("Player " + std::to_string(k), "P", 1, 1));
  players.push_back(Record("Zelda Zane", "Zed", 2, 1));
  std::string full = Book(players);
  WriteBytes(play(), full);

  maintain();
  // MaxPlayerRecords is one past the last index and marks a visit without a record. The visitor
  // may still play, and the count of 1 lives in memory alone.
  EXPECT_EQ(t.c.PlayerIndex, MaxPlayerRecords);
  EXPECT_EQ(t.c.Player.VisitsToday, 1);
  EXPECT_EQ(ReadBytes(play()), full);
  EXPECT_TRUE(shown("NOTICE:  Today's player database is full; this visit is not recorded."));
  t.c.Player.GoldWonLost = 500;
  // With that index the save must write nothing. A write at 256 * 86 would grow the book past its
  // limit.
  SaveCasinoPlayer(t.c, Durability::OnDisk);
  EXPECT_EQ(ReadBytes(play()), full);

  // A full book turns away newcomers, not players already in it: the last record is still found,
  // counted and saved in place.
  visitor("Zelda Zane", "Zed", 2);
  maintain();
  EXPECT_EQ(t.c.PlayerIndex, 255u);
  EXPECT_EQ(ReadBook(play())[255].VisitsToday, 2);
  t.c.Player.GoldWonLost = 500;
  SaveCasinoPlayer(t.c, Durability::OnDisk);
  EXPECT_EQ(ReadBook(play())[255].GoldWonLost, 500);
}

// A book grown past what a day book can hold is damaged: only its first 256
// records are read, written and backed up; the rest is reported and left.
TEST_F(PlayerDatabaseTest, AnOverfullBookCountsOnlyItsFirst256Players) {
  WriteBytes(time(), Stamp(2008, 9, 3));
  std::vector<CasinoPlayer> players;
  // 300 fillers put John at index 300. His record is in the file but past the 256 that count, so
  // he is treated as a newcomer to a full book.
  for (int k = 0; k < 300; ++k) players.push_back(Record("Player " + std::to_string(k), "P", 1, 1));
  players.push_back(Record("John Smith", "Johnny", 4, 1));
  const std::string overfull = Book(players);
  WriteBytes(play(), overfull);

  maintain();
  EXPECT_EQ(t.c.PlayerIndex, MaxPlayerRecords) << "record 300 lies beyond the book";
  EXPECT_TRUE(shown("NOTICE:  Today's player database is full; this visit is not recorded."));
  EXPECT_TRUE(shown("\n  NOTICE:  The day book is larger than a day book can be; only its first "
                    "256 players count.\n"))
      << t.door.transcript;
  EXPECT_EQ(ReadBytes(play()), overfull) << "the excess is left for the sysop";
  // The first 256 records come to 22016 bytes, and the backup stops there. The book itself keeps
  // all of its 25886 bytes.
  EXPECT_EQ(ReadBytes(back()), overfull.substr(0, 256 * 86)) << "and not copied";
  std::vector<std::string> log = ReadTextLines(SystemFileSystem(), t.module.file("TGCASINO.LOG"));
  // One entry is expected for the whole visit, though maintenance deals with the book more than
  // once, for the lookup and for the backup. 25886 bytes are 301 records of 86.
  ASSERT_EQ(log.size(), 1u);
  EXPECT_EQ(log[0], "2008-09-03 15:04:09 node 0: " + play() +
                        ": 25886 bytes, more than a day book of 256 players (22016 bytes); "
                        "the rest is not read or backed up");

  // A player inside the book is found and written in place as ever.
  visitor("Player 7", "P", 1);
  // No earlier record matches, since "Player 0" to "Player 6" do not occur inside "Player 7", and
  // longer names such as "Player 70" cannot. The full search therefore stops at index 7.
  maintain();
  EXPECT_EQ(t.c.PlayerIndex, 7u);
  t.c.Player.GoldWonLost = 42;
  SaveCasinoPlayer(t.c, Durability::OnDisk);
  std::vector<CasinoPlayer> after = ReadBook(play());
  // Saving to record 7 must not cut the file down to the 256 records that count.
  ASSERT_EQ(after.size(), 301u);
  EXPECT_EQ(after[7].GoldWonLost, 42);
  EXPECT_EQ(after[7].VisitsToday, 2);
}

TEST_F(PlayerDatabaseTest, SaveWritesTheRecordInPlaceWhole) {
  WriteBytes(time(), Stamp(2008, 9, 3));
  WriteBytes(play(), Book({Record("Ann Lee", "Annie", 1, 1), Record("John Smith", "Johnny", 4, 1),
                           Record("Bo Diddley", "Bo", 9, 1)}));
  maintain();
  t.c.Player.GoldWonLost = -1500;
  t.c.Player.KidsSold = 3;
  t.c.Player.GemsReceived = 30;
  t.c.Player.DefenceGained = 2;
  t.c.Player.StrengthGained = 5;
  // Set after maintenance, so it is the save that must fetch the name from the host rather than
  // reuse the one read at the start of the visit.
  t.c.Host.Player.Name = "Johnny B";  // the host's names are written back

  SaveCasinoPlayer(t.c, Durability::OnDisk);

  std::string bytes = ReadBytes(play());
  ASSERT_EQ(bytes.size(), 3u * 86);
  // John is record 1, bytes 86 to 171 of the file; the offsets below count from the start of his
  // record.
  std::string rec = bytes.substr(86, 86);
  EXPECT_EQ(rec.substr(51, 9), std::string("\x08Johnny B", 9));
  // From byte 73: visits 2, then kids 3, gems 30, defence 2 and strength 5 as 16-bit words, then
  // gold in 32 bits. -1500 is FFFFFA24 in two's complement, stored as 24 FA FF FF.
  EXPECT_EQ(rec.substr(73, 13), std::string("\x02\x03\x00\x1E\x00\x02\x00\x05\x00\x24\xFA\xFF\xFF", 13));
  // The neighbours on both sides are compared byte for byte, which would show a write at the wrong
  // offset or of the wrong length.
  EXPECT_EQ(bytes.substr(0, 86), EncodeCasinoPlayer(Record("Ann Lee", "Annie", 1, 1)));
  EXPECT_EQ(bytes.substr(172), EncodeCasinoPlayer(Record("Bo Diddley", "Bo", 9, 1)));
  expectNoLocks();
}

TEST_F(PlayerDatabaseTest, SaveAfterAnotherNodeStartedANewDayWritesNoOneElsesRecord) {
  WriteBytes(time(), Stamp(2008, 9, 3));
  WriteBytes(play(), Book({Record("Ann Lee", "Annie", 1, 1), Record("Bo Diddley", "Bo", 9, 1),
                           Record("John Smith", "Johnny", 4, 1)}));
  maintain();
  ASSERT_EQ(t.c.PlayerIndex, 2u);
  // Midnight on another node: a new book with one newcomer.
  std::string fresh = Book({Record("Cy Young", "Cyclone", 12, 1)});
  // The index of 2 that this visit remembers is now stale: the book holds one record, and it
  // belongs to someone else.
  WriteBytes(play(), fresh);
  t.c.Player.GoldWonLost = 99;

  // The save has to check whose record it is about to write instead of trusting the index. It
  // finds no John Smith, appends him as record 1 and moves PlayerIndex there. Writing at index 2
  // would leave a gap, and a one-record book gives no proof that any old index still fits.
  SaveCasinoPlayer(t.c, Durability::OnDisk);

  std::vector<CasinoPlayer> book = ReadBook(play());
  ASSERT_EQ(book.size(), 2u);
  EXPECT_EQ(ReadBytes(play()).substr(0, 86), fresh);
  EXPECT_EQ(book[1].RealName, "John Smith");
  EXPECT_EQ(book[1].GoldWonLost, 99);
  EXPECT_EQ(t.c.PlayerIndex, 1u);
}

TEST_F(PlayerDatabaseTest, DeletedBookIsRestoredFromTheBackup) {
  WriteBytes(time(), Stamp(2008, 9, 3));
  WriteBytes(play(), Book({Record("Ann Lee", "Annie", 1, 1, 250)}));
  // The backup taken here already holds Ann at 0 and John at 1, John with no gold. That is the
  // state the restoration must bring back.
  maintain();
  std::string backup = ReadBytes(back());
  DeleteFile(SystemFileSystem(), play());
  t.c.Player.GoldWonLost = 1234;
  // Cleared so that the exact comparison below sees the output of the save alone.
  t.door.transcript.clear();

  SaveCasinoPlayer(t.c, Durability::OnDisk);

  // The backup comes back as it was; this write-back is not in it.
  EXPECT_EQ(ReadBytes(play()), backup);
  EXPECT_EQ(t.c.PlayerIndex, 1u);
  EXPECT_EQ(t.door.transcript,
            "\n  WARNING: The TGCPLAY.DAT file does NOT exist.\n"
            "\n  Executing Restore Database File from Backup process.\n"
            "\n"
            "\n  Restoring Player Database File from IGM Entry using the IGM's \n"
            "  TGCBACK.DAT file.  This is intended to protect every one's \n"
            "  IGM usage records.  Some data will still be lost though.\n"
            "\n"
            "  Completed restoration of Player Database File from Backup file.\n"
            "\n"
            "  Player Database File Restoration was successful.\n"
            "  The TGCPLAY.DAT file was recreated from its backup.\n"
            "\n  Resuming normal IGM execution process in 3 seconds.\n"
            "\n");
  // The three seconds are the pause announced in the last message. Maintenance had no notice to
  // show and so adds nothing to the total.
  EXPECT_EQ(t.clock.SleptMs(), 3000);
  expectNoLocks();
  EXPECT_EQ(logged(), std::vector<std::string>{play() + ": gone; restored from " + back()});

  // The next write-back lands in the restored book.
  SaveCasinoPlayer(t.c, Durability::OnDisk);
  EXPECT_EQ(ReadBook(play())[1].GoldWonLost, 1234);
}

TEST_F(PlayerDatabaseTest, RestorationNamesItsFilesToTheSysop) {
  WriteBytes(time(), Stamp(2008, 9, 3));
  maintain();
  DeleteFile(SystemFileSystem(), play());
  // The full paths are added to the messages for a sysop; the exact transcript in the test above
  // shows that other callers do not get them.
  t.c.Flags.IsSysopVisit = true;
  SaveCasinoPlayer(t.c, Durability::OnDisk);
  EXPECT_TRUE(shown("    Used file:     " + back() + "\n    Created file:  " + play() + "\n"))
      << t.door.transcript;
}

TEST_F(PlayerDatabaseTest, WithTheBackupGoneTooANewOneRecordBookIsMade) {
  WriteBytes(time(), Stamp(2008, 9, 3));
  WriteBytes(play(), Book({Record("Ann Lee", "Annie", 1, 1), Record("John Smith", "Johnny", 4, 2)}));
  maintain();
  DeleteFile(SystemFileSystem(), play());
  DeleteFile(SystemFileSystem(), back());
  t.c.Player.GoldWonLost = 1234;
  t.door.transcript.clear();

  SaveCasinoPlayer(t.c, Durability::OnDisk);

  std::vector<CasinoPlayer> book = ReadBook(play());
  ASSERT_EQ(book.size(), 1u);
  EXPECT_EQ(book[0].RealName, "John Smith");
  // John had made three visits, 2 in the file and this one, but with both copies gone there is
  // nothing to count on from. The new record starts at 1 visit and no gold, without the 1234 held
  // in memory.
  EXPECT_EQ(book[0].VisitsToday, 1);
  EXPECT_EQ(book[0].GoldWonLost, 0);  // the visit's tallies are lost with the book
  EXPECT_EQ(t.c.PlayerIndex, 0u);
  // The new book is backed up at once, so a second loss in the same visit would find a copy to
  // restore.
  EXPECT_EQ(ReadBytes(back()), ReadBytes(play()));
  EXPECT_EQ(t.door.transcript,
            "\n  WARNING: The TGCPLAY.DAT file does NOT exist.\n"
            "\n  Executing Restore Database File from Backup process.\n"
            "\n"
            "  IGM could not locate its Database Restoration Backup file.\n"
            "  So a brand new TGCPLAY.DAT file will be created now. \n"
            "  Then a new Database Backup File will be made using it.\n"
            "\n  Finished recreating the new IGM Player Database files.\n"
            "\n  Resuming normal IGM execution process in 3 seconds.\n"
            "\n");
  expectNoLocks();
  EXPECT_EQ(logged(), std::vector<std::string>{play() + ": gone, and no backup " + back() +
                                               ": started anew with this visit's player only"});
}

TEST_F(PlayerDatabaseTest, UnreadableBackupLeadsToANewBookWithTheLossTold) {
  WriteBytes(time(), Stamp(2008, 9, 3));
  maintain();
  DeleteFile(SystemFileSystem(), play());
  DeleteFile(SystemFileSystem(), back());
  // A directory under the backup's name passes the check that it exists and then fails to be
  // copied. This reaches the branch for a failed copy, which is separate from the one for a
  // missing backup.
  std::filesystem::create_directory(t.module.path() / "TGCBACK.DAT");  // found, but no copy
  t.door.transcript.clear();

  SaveCasinoPlayer(t.c, Durability::OnDisk);

  ASSERT_EQ(ReadBook(play()).size(), 1u);
  // The "Completed" line comes before the result is checked, so it appears even here and is
  // followed by the failure; its order in the transcript is part of what is compared.
  EXPECT_TRUE(shown("  Completed restoration of Player Database File from Backup file.\n\n"
                    "  Player Database File Restoration FAILED to work.\n"
                    "  Creating brand new player database file now.\n\n"
                    "  A new TGCPLAY.DAT file has been created.\n\n"
                    "  All records for other IGM Users were unfortunately LOST!\n"
                    "  The new database file only covers YOUR current visit's stats.\n"))
      << t.door.transcript;
  EXPECT_EQ(logged(), std::vector<std::string>{play() + ": gone, and the copy of " + back() +
                                               " failed: started anew with this visit's player "
                                               "only; today's other records are lost"});
}

TEST_F(PlayerDatabaseTest, BackupFollowsTheBookButOutlivesItsLoss) {
  const std::string yesterday = Book({Record("Ann Other", "Annie", 2, 1)});
  WriteBytes(back(), yesterday);
  // With the book gone, the backup is the only copy of today: kept.
  BackUpPlayerDatabase(t.c);
  EXPECT_EQ(ReadBytes(back()), yesterday);

  const std::string today = Book({Record("Ann Other", "Annie", 2, 1), Record("John Smith", "Johnny", 4, 1)});
  WriteBytes(play(), today);
  BackUpPlayerDatabase(t.c);
  EXPECT_EQ(ReadBytes(back()), today);
  EXPECT_FALSE(FileExists(SystemFileSystem(), t.module.file("TGCPLAY.DAX")));
  EXPECT_FALSE(FileExists(SystemFileSystem(), t.module.file("TGCBACK.DAX")));
}

// A backup that cannot be taken is an I/O error naming the backup; the
// previous backup stays whole and nothing is left beside it.
TEST_F(PlayerDatabaseTest, BackupThatCannotBeTakenFailsAndLeavesThePreviousOne) {
  const std::string earlier = Book({Record("Ann Lee", "Annie", 1, 1)});
  WriteBytes(back(), earlier);
  // The path exists, so the early return for a missing book does not apply, but reading a
  // directory fails with EISDIR.
  std::filesystem::create_directory(play());  // found, but no copy can be made of it

  try {
    BackUpPlayerDatabase(t.c);
    // Reached just when no exception came; without it a backup that failed silently would pass the
    // test.
    FAIL() << "a failed backup passed for a good one";
  } catch (const IoError& e) {
    EXPECT_EQ(e.Code, EISDIR);
    EXPECT_EQ(std::string(e.what()),
              "cannot copy the day book to " + back() + ": Is a directory");
  }

  EXPECT_EQ(ReadBytes(back()), earlier);
  expectNoLocks();
  // The directory has to go before a regular file can be written under the same name.
  std::filesystem::remove(play());
  // A copy that worked replaces the backup and leaves nothing beside it.
  const std::string today = Book({Record("John Smith", "Johnny", 4, 1)});
  WriteBytes(play(), today);
  BackUpPlayerDatabase(t.c);
  EXPECT_EQ(ReadBytes(back()), today);
  // Listing the whole directory catches leftovers of any name, such as a half-written copy, which
  // a check for the known lock files would miss.
  std::set<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(t.module.path()))
    names.insert(entry.path().filename().string());
  EXPECT_EQ(names, (std::set<std::string>{"TGCBACK.DAT", "TGCPLAY.DAT"}));
}

// A damaged date file: too short to hold a date it counts as missing; a
// date that is none, or one the book cannot have reached yet, starts the
// day afresh. Each repair is said and logged; a good date is neither.
TEST_F(PlayerDatabaseTest, DamagedDateFileIsRepairedAndSaid) {
  // The two kinds of damage differ in what they cost. A stamp under six bytes says nothing about
  // the day, so the book is kept and dated today; a full stamp that is no usable date makes the
  // book's day doubtful, so it is emptied.
  struct Case {
    const char* label;
    std::string stamp;
    bool reset;       // the day book starts afresh
    const char* log;  // the log's text after the path, or none
  };
  // 2008-09-05 has no part behind the clock's 2008-09-03, so just the limit of one day ahead
  // catches it; 2008-09-04 is within the limit and is kept. 29 February 2008 is a real date in the
  // past: it resets the book by the ordinary rule, with no notice and no log.
  const Case cases[] = {
      {"empty", "", false, ": 0 bytes, too short for a date; dated today"},
      {"three bytes", std::string("\xD8\x07\x09", 3), false,
       ": 3 bytes, too short for a date; dated today"},
      {"month 13", Stamp(2008, 13, 3), true,
       ": 2008-13-03 is not a valid date; the day book is started afresh"},
      {"day 0", Stamp(2008, 9, 0), true,
       ": 2008-09-00 is not a valid date; the day book is started afresh"},
      {"30 February", Stamp(2008, 2, 30), true,
       ": 2008-02-30 is not a valid date; the day book is started afresh"},
      {"far future", Stamp(9999, 12, 31), true,
       ": 9999-12-31 is more than a day after today; the day book is started afresh"},
      {"two days ahead", Stamp(2008, 9, 5), true,
       ": 2008-09-05 is more than a day after today; the day book is started afresh"},
      // Good dates: another node's clock a day ahead, an earlier day.
      {"tomorrow", Stamp(2008, 9, 4), false, nullptr},
      {"29 February of a leap year", Stamp(2008, 2, 29), true, nullptr},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.label);
    TestCasino t;
    t.c.Host.Player.RealName = "John Smith";
    t.c.Host.Player.Name = "Johnny";
    t.c.Host.Info.RecordNumber = 4;
    // These names hide the fixture's functions, which would point into the directory of the
    // fixture's own casino instead of this row's.
    const std::string time = t.module.file("TGCTIME.DAT");
    const std::string play = t.module.file("TGCPLAY.DAT");
    WriteBytes(time, k.stamp);
    WriteBytes(play, Book({Record("Ann Lee", "Annie", 1, 5, 100), Record("John Smith", "Johnny", 4, 3)}));
    t.door.Type(" ");
    MaintainPlayerRecord(t.c);

    std::vector<CasinoPlayer> book = ReadBook(play);
    if (k.reset) {
      ASSERT_EQ(book.size(), 1u);
      EXPECT_EQ(book[0].VisitsToday, 1);
      EXPECT_EQ(ReadBytes(time), Stamp(2008, 9, 3));
    } else {
      ASSERT_EQ(book.size(), 2u);
      EXPECT_EQ(book[1].VisitsToday, 4);
      // A kept book gets a new stamp just when the old one was too short. Tomorrow's date stays in
      // the file, so that this node does not turn back the day another has begun.
      EXPECT_EQ(ReadBytes(time), k.stamp.size() < 6 ? Stamp(2008, 9, 3) : k.stamp);
    }
    const std::string& shown = t.door.transcript;
    // A good date must leave no log file at all, so its existence is tested before the lines are
    // read.
    const bool logFile = std::filesystem::exists(t.module.file("TGCASINO.LOG"));
    if (k.log) {
      ASSERT_TRUE(logFile);
      // Comparing the whole list also shows that a repair is logged once, not again at each later
      // step of the visit.
      EXPECT_EQ(ReadTextLines(SystemFileSystem(), t.module.file("TGCASINO.LOG")),
                std::vector<std::string>{"2008-09-03 15:04:09 node 0: " + time + k.log});
      EXPECT_NE(shown.find("  NOTICE:  The date file TGCTIME.DAT "), std::string::npos) << shown;
    } else {
      EXPECT_FALSE(logFile);
      EXPECT_EQ(shown.find("TGCTIME.DAT"), std::string::npos) << shown;
    }
  }
  // The notices as the caller reads them.
  TestCasino t;
  // One byte is too short for a date, which leads to the milder wording, without a word about the
  // book starting afresh.
  WriteBytes(t.module.file("TGCTIME.DAT"), "x");
  WriteBytes(t.module.file("TGCPLAY.DAT"), "");
  t.door.Type(" ");
  MaintainPlayerRecord(t.c);
  EXPECT_NE(t.door.transcript.find(
                "\n  NOTICE:  The date file TGCTIME.DAT was damaged; it is dated today.\n"),
            std::string::npos)
      << t.door.transcript;
  TestCasino u;
  // Six bytes with month 13 lead to the other wording. A second casino is used so that neither the
  // files nor the transcript of the first can supply the text.
  WriteBytes(u.module.file("TGCTIME.DAT"), Stamp(2008, 13, 1));
  u.door.Type(" ");
  MaintainPlayerRecord(u.c);
  EXPECT_NE(u.door.transcript.find("\n  NOTICE:  The date file TGCTIME.DAT held no usable date; "
                                   "today's day book starts afresh.\n"),
            std::string::npos)
      << u.door.transcript;
}

TEST_F(PlayerDatabaseTest, ResetLeavesAnEmptyBookDatedToday) {
  WriteBytes(time(), Stamp(2008, 9, 1));
  WriteBytes(play(), Book({Record("Ann Lee", "Annie", 1, 1)}));
  // Set by hand because the reset is called here directly, without the maintenance around it; the
  // reset must clear the flag again.
  t.c.DatabaseExists = true;
  ResetPlayerDatabase(t.c);
  // The book is emptied, not deleted. An existing file of no bytes takes its first player as
  // record 0, whereas a missing one would look like a loss.
  EXPECT_EQ(ReadBytes(play()), "");
  EXPECT_EQ(ReadBytes(time()), Stamp(2008, 9, 3));
  EXPECT_FALSE(t.c.DatabaseExists);
  expectNoLocks();
}

// Another node's work runs at the moment this node starts its maintenance,
// between its date check and its record.
constexpr const char* kMaintenanceStarts = "Running normal IGM Maintenance";

TEST_F(PlayerDatabaseTest, NodeThatStartedTheDayJoinsRecordsAddedSinceItsReset) {
  WriteBytes(time(), Stamp(2008, 9, 2));
  WriteBytes(play(), Book({Record("Yesterday Only", "Gone", 1, 1)}));
  TestCasino other;
  // Sharing the home directory makes the two casinos two nodes on the same files, while each keeps
  // its own door and memory.
  other.c.HomeDirectory = t.module.str();
  other.c.Host.Player.RealName = "Cy Young";
  other.c.Host.Player.Name = "Cyclone";
  other.c.Host.Info.RecordNumber = 12;
  other.door.Type(" ");
  // The other node's whole visit runs inside this node's output call. It finds the book already
  // emptied and dated today, and takes record 0. It prints to its own door, so it cannot set off
  // the trigger again.
  t.door.When(kMaintenanceStarts, [&] { MaintainPlayerRecord(other.c); });

  maintain();

  std::vector<CasinoPlayer> book = ReadBook(play());
  ASSERT_EQ(book.size(), 2u);
  EXPECT_EQ(book[0].PlayerName, "Cyclone");
  EXPECT_EQ(book[1].PlayerName, "Johnny");
  // This node began the day with an empty book but may not assume that it is still empty: writing
  // at index 0 would erase Cyclone. It has to read the book again and append at 1.
  EXPECT_EQ(t.c.PlayerIndex, 1u);
  EXPECT_EQ(other.c.PlayerIndex, 0u);
}

TEST_F(PlayerDatabaseTest, BookDeletedAfterTheDateCheckIsStartedAgain) {
  WriteBytes(time(), Stamp(2008, 9, 3));
  WriteBytes(play(), Book({Record("Ann Lee", "Annie", 1, 1)}));
  // The date check has already seen the book, so the lookup must cope with its absence by itself.
  // No backup exists yet at this point, and Ann's record is gone.
  t.door.When(kMaintenanceStarts, [&] { DeleteFile(SystemFileSystem(), play()); });

  maintain();

  std::vector<CasinoPlayer> book = ReadBook(play());
  ASSERT_EQ(book.size(), 1u);
  EXPECT_EQ(book[0].RealName, "John Smith");
  EXPECT_EQ(t.c.PlayerIndex, 0u);
}

// Nodes starting the day at the same moment, as real processes on the real
// clock: exactly one starts the book and every node's record survives.
class SameMomentTest : public ::testing::Test {
 protected:
  static constexpr int Nodes = 8;
  TempDir module;

  // localtime_r counts years from 1900 and months from 0, hence the two additions. Local time is
  // used because the stamp is a calendar day as the node's clock shows it.
  static DayStamp DayOf(time_t when) {
    tm t{};
    localtime_r(&when, &t);
    return DayStamp{static_cast<uint16_t>(t.tm_year + 1900), static_cast<uint16_t>(t.tm_mon + 1),
                    static_cast<uint16_t>(t.tm_mday)};
  }

  // One visit's admission on node k; the exit code tells the parent.
  [[noreturn]] void RunNode(int k, int startFd) {
    char go;
    // No byte is ever sent. read() blocks until the last write end of the pipe is closed and then
    // returns 0, which ends the loop; a negative result, such as an interrupted call, is tried
    // again.
    while (read(startFd, &go, 1) < 0) {
    }
    int code = 0;
    try {
      FakeDoor door;
      door.Type(" ");
      Casino c;
      AttachDoor(c.screen, door);
      // The real clock and file system replace the fakes, since separate processes have to meet on
      // real locks and real files.
      c.screen.clock = &SystemClock();
      c.disk = &SystemFileSystem();
      c.HomeDirectory = module.str();
      // The closing x keeps one caller's name from occurring inside another's. Without it "Caller
      // Number 1" would match "Caller Number 12" once there were that many nodes, and two callers
      // would share a record.
      c.Host.Player.RealName = "Caller Number " + std::to_string(k) + "x";
      c.Host.Player.Name = "Node" + std::to_string(k);
      c.Host.Info.RecordNumber = static_cast<uint8_t>(k);
      MaintainPlayerRecord(c);
    } catch (...) {
      // An exception must not leave the child, which is a copy of the test program and would go on
      // running tests. The code 3 carries the failure to the parent.
      code = 3;
    }
    // _exit() skips the exit handlers and the flushing of output buffers copied from the parent,
    // which could otherwise print the parent's pending text a second time.
    _exit(code);
  }

  void StartAllAtOnce() {
    int start[2];
    ASSERT_EQ(pipe(start), 0);
    std::vector<pid_t> nodes;
    for (int k = 0; k < Nodes; ++k) {
      pid_t pid = fork();
      ASSERT_GE(pid, 0);
      if (pid == 0) {
        // Each child has to close its own copy of the write end. While it held one, its read()
        // could not reach end of file and it would wait for itself for ever.
        close(start[1]);
        RunNode(k, start[0]);
      }
      nodes.push_back(pid);
    }
    close(start[0]);
    close(start[1]);  // end of file wakes every node together
    for (pid_t pid : nodes) {
      int status = 0;
      ASSERT_EQ(waitpid(pid, &status, 0), pid);
      // A node killed by a signal fails the first half of the condition and one that threw fails
      // the second, so both are told apart from a normal end.
      EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "node failed: " << status;
    }
  }

  void ExpectEveryNodeOnce(const DayStamp& today) {
    std::vector<CasinoPlayer> book = ReadBook(module.file("TGCPLAY.DAT"));
    std::set<std::string> names;
    for (const CasinoPlayer& p : book) {
      names.insert(p.PlayerName);
      EXPECT_EQ(p.VisitsToday, 1) << p.PlayerName;
    }
    // Together these rule out the ways a race could go wrong: a second reset or an overwritten
    // slot loses a name, and a node written twice makes the book longer than its set of names.
    EXPECT_EQ(book.size(), static_cast<size_t>(Nodes));
    EXPECT_EQ(names.size(), static_cast<size_t>(Nodes));
    // The raw size, 8 * 86 = 688 bytes, is checked too, because ReadBook passes over a partial
    // record at the end.
    EXPECT_EQ(ReadBytes(module.file("TGCPLAY.DAT")).size(), Nodes * 86u);
    EXPECT_EQ(ReadBytes(module.file("TGCTIME.DAT")), EncodeDayStamp(today));
    for (const char* name : {"TGCPLAY.DAX", "TGCBACK.DAX", "TGCTIME.DAX"})
      EXPECT_FALSE(FileExists(SystemFileSystem(), module.file(name))) << name;
  }
};

TEST_F(SameMomentTest, BookFromYesterdayIsStartedOnceAndKeepsEveryNode) {
  for (int round = 0; round < 10; ++round) {
    time_t now = ::time(nullptr);
    DayStamp today = DayOf(now);
    // 86400 seconds are one day, so the stamp is yesterday's and every node arrives with a reason
    // to empty the book. Just the first may do so; a later reset would wipe out records already
    // added.
    WriteBytes(module.file("TGCTIME.DAT"), EncodeDayStamp(DayOf(now - 86400)));
    WriteBytes(module.file("TGCPLAY.DAT"),
               Book({Record("Yesterday One", "Old1", 1, 4), Record("Yesterday Two", "Old2", 2, 1)}));
    StartAllAtOnce();
    SCOPED_TRACE("round " + std::to_string(round));
    ExpectEveryNodeOnce(today);
    // An ASSERT inside a helper returns from the helper alone, so the loop must look for failures
    // itself. It stops at the first bad round, leaving that round's trace as the last one.
    if (HasFailure()) return;
  }
}

TEST_F(SameMomentTest, MissingBookIsStartedOnceAndKeepsEveryNode) {
  for (int round = 0; round < 10; ++round) {
    // All three files go, so that each round starts from nothing; a backup left from the round
    // before would no longer be a first start. Removing a file that is not there, as in round 0,
    // is no error.
    std::filesystem::remove(module.file("TGCPLAY.DAT"));
    std::filesystem::remove(module.file("TGCTIME.DAT"));
    std::filesystem::remove(module.file("TGCBACK.DAT"));
    DayStamp today = DayOf(::time(nullptr));
    StartAllAtOnce();
    SCOPED_TRACE("round " + std::to_string(round));
    ExpectEveryNodeOnce(today);
    if (HasFailure()) return;
  }
}

}  // namespace

namespace {

// A save adds the visit's own changes since its last save to what the file
// holds; sums stop at their fields' limits, and a name changes only when the
// visit changed it.
TEST(WithOwnChanges, AddsTheVisitsChangesToTheFileAndKeepsTheFilesNames) {
  // Stands for the record as it was at the visit's last save. The difference between it and the
  // visit's record is what the visit itself has done.
  CasinoPlayer saved;
  saved.RealName = "John Smith";
  saved.PlayerName = "Gareth";
  saved.VisitsToday = 2;
  saved.GemsReceived = 10;
  saved.GoldWonLost = 100;
  CasinoPlayer own = saved;
  own.GemsReceived = 40;      // +30 this visit
  own.GoldWonLost = -900;     // -1,000
  own.VisitsToday = 2;
  // A third version: what the file holds now, after someone else has changed it. Writing the
  // visit's record over it whole would undo those changes.
  CasinoPlayer file = saved;  // the sysop's editor meanwhile
  file.PlayerName = "Sir Gareth";
  file.GemsReceived = 1'000;
  file.GoldWonLost = 5'000;
  file.KidsSold = 7;
  CasinoPlayer out = WithOwnChanges(file, own, saved);
  // 1,000 in the file plus the visit's own 40 - 10 = 30. Gold works the same way: 5,000 + (-900 -
  // 100) = 4,000.
  EXPECT_EQ(out.GemsReceived, 1'030);
  EXPECT_EQ(out.GoldWonLost, 4'000);
  // The visit sold no kids, so its difference is 0 and the file's 7 stands, although the visit's
  // own record says 0.
  EXPECT_EQ(out.KidsSold, 7);
  EXPECT_EQ(out.VisitsToday, 2);
  // The visit's name equals the saved one, so the visit has not changed it and the editor's choice
  // in the file wins.
  EXPECT_EQ(out.PlayerName, "Sir Gareth");
  EXPECT_EQ(out.RealName, "John Smith");

  // Now the visit's name differs from the saved one, and its change takes precedence over the name
  // in the file.
  own.PlayerName = "Gareth the Bold";  // the host's name changed
  own.GoldWonLost = saved.GoldWonLost + 2'000;
  own.VisitsToday = 3;
  // The visit adds 2,000 with room for 5, so the sum does not fit in 32 bits. It must be held at
  // the limit: wrapping round would turn a fortune into a huge debt.
  file.GoldWonLost = std::numeric_limits<int32_t>::max() - 5;
  // The visit adds 3 - 2 = 1 to a full byte, which must stay at 255 instead of wrapping to 0.
  file.VisitsToday = 255;
  out = WithOwnChanges(file, own, saved);
  EXPECT_EQ(out.PlayerName, "Gareth the Bold");
  EXPECT_EQ(out.GoldWonLost, std::numeric_limits<int32_t>::max()) << "held at the 32-bit limit";
  EXPECT_EQ(out.VisitsToday, 255) << "held at its byte's limit";
  // The same at the other end: a loss of 2,000 with 5 left above the minimum is held at the
  // minimum.
  own.GoldWonLost = saved.GoldWonLost - 2'000;
  file.GoldWonLost = std::numeric_limits<int32_t>::min() + 5;
  EXPECT_EQ(WithOwnChanges(file, own, saved).GoldWonLost, std::numeric_limits<int32_t>::min());
}

}  // namespace
