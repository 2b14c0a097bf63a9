// TGCUSAGE.TXT against files written by hand, and the paged report on the
// virtual screen.
#include "casino/core/usage_report.h"
#include "common/files.h"
#include "common/records.h"
#include "common/screen.h"
#include "tests/support/fakes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Every record gets host record number 1 and the real name "Real " plus the name, so a record
// called P1 matches the host player that ReportRun sets up. A test that needs a stranger's record
// or another real name must overwrite these fields afterwards.
CasinoPlayer Record(const std::string& name, int32_t gold, uint8_t visits, int16_t kids,
                    int16_t defence, int16_t gems, int16_t strength) {
  CasinoPlayer p;
  p.RealName = "Real " + name;
  p.PlayerName = name;
  p.HostRecordNumber = 1;
  p.VisitsToday = visits;
  p.GoldWonLost = gold;
  p.KidsSold = kids;
  p.DefenceGained = defence;
  p.GemsReceived = gems;
  p.StrengthGained = strength;
  return p;
}

// Records follow one another with no header and no separator. The tests below depend on this when
// they cut out 86 bytes at offset 0 or 86 to decode the first or the second record.
std::string Book(const std::vector<CasinoPlayer>& players) {
  std::string bytes;
  for (const CasinoPlayer& p : players) bytes += EncodeCasinoPlayer(p);
  return bytes;
}

// The path starts from TGC_SOURCE_DIR, so the fixtures are found whatever directory the test runs
// in. They are read as raw bytes, so line ends and trailing blanks count in the comparison.
std::string Fixture(const std::string& name) {
  return ReadBytes(std::string(TGC_SOURCE_DIR) + "/tests/core/fixtures/" + name);
}

// These three cover the widths and signs of the columns: a seven-digit gold figure, a name that
// fills 20 characters, a negative loss, zeros, and in Bo gains of 1500 and 12345 next to negative
// gems and strength.
const CasinoPlayer Grimwald = Record("Grimwald", 1234567, 3, 12, 7, 30, 5);
const CasinoPlayer Twenty = Record("Twenty Char Name Xyz", -1500, 1, 0, 0, 0, 0);
const CasinoPlayer Bo = Record("Bo", 0, 12, 1500, 12345, -5, -2);

TEST(WriteUsageReportTest, MatchesTheReportsWrittenByHand) {
  struct Case {
    const char* what;
    std::string book;
    std::string fixture;
  };
  // The last case adds 40 stray bytes, less than one 86-byte record, after three whole records. It
  // shares the fixture of the first case, so the tail must add neither a row nor a count.
  const std::vector<Case> cases = {
      {"three players", Book({Grimwald, Twenty, Bo}), "TGCUSAGE_THREE.TXT"},
      {"one player", Book({Grimwald}), "TGCUSAGE_ONE.TXT"},
      {"partial tail record", Book({Grimwald, Twenty, Bo}) + std::string(40, 'q'),
       "TGCUSAGE_THREE.TXT"},
  };
  for (const Case& k : cases) {
    TestCasino t;
    WriteBytes(t.module.file("TGCPLAY.DAT"), k.book);
    // An older, longer report is replaced whole.
    WriteBytes(t.module.file("TGCUSAGE.TXT"), std::string(5000, '#'));

    WriteUsageReport(t.c);

    EXPECT_EQ(ReadBytes(t.module.file("TGCUSAGE.TXT")), Fixture(k.fixture)) << k.what;
    // The report must leave the book as it was, byte for byte, and in the last case that includes
    // the 40 bytes of its partial tail.
    EXPECT_EQ(ReadBytes(t.module.file("TGCPLAY.DAT")), k.book) << k.what;
    // The time is read from the fake clock, so the two seconds are counted without the test
    // waiting for them.
    EXPECT_EQ(t.clock.SleptMs(), 2000) << k.what;
    // Neither of these two names may be left beside the real files once the call has returned.
    EXPECT_FALSE(FileExists(SystemFileSystem(), t.module.file("TGCUSAGE.TXX")));
    EXPECT_FALSE(FileExists(SystemFileSystem(), t.module.file("TGCPLAY.DAX")));
    EXPECT_EQ(t.door.transcript, "") << "the file report shows nothing";
  }
}

TEST(WriteUsageReportTest, FullBookCountsAllItsRecords) {
  std::vector<CasinoPlayer> players(256, Grimwald);
  // The time and the day go in as text, so the lines do not depend on a clock.
  std::vector<std::string> lines = FormatUsageReport(players, " 3:04:09 pm", "Wednesday");
  // The index adds up the layout: 5 heading lines, 256 rows, 6 lines between the sections, 256
  // rows again and 1 line before the count, which makes 524. With one player the same sum puts the
  // second section's row at 5 + 1 + 6 = 12, as the next test expects.
  EXPECT_EQ(lines[5 + 256 + 6 + 256 + 1], "   Processed 256 database records in TGCPLAY.DAT file.");
}

// A name that would drive a terminal goes into the report file with '?'
// for each control byte, its colour codes kept, each line whole.
TEST(WriteUsageReportTest, ControlBytesOfANameAreQuestionMarksInTheFile) {
  // The name holds four control bytes: escape, bell, carriage return and line feed. Each becomes
  // one '?', so the name keeps its 15 bytes, and 8 blanks fill the 23-column name field. The two
  // bytes of the colour code count towards that width.
  std::vector<std::string> lines =
      FormatUsageReport({Record("`!Ro\x1b]0;X\x07w\r\nan", 5, 1, 0, 0, 0, 0)}, " 3:04:09 pm", "Wednesday");
  // ASSERT stops the test here if the count is wrong, because the lines below index into the
  // vector.
  ASSERT_EQ(lines.size(), 20u);
  EXPECT_EQ(lines[5], "`!Ro?]0;X?w??an        5               1        0       0    ");
  EXPECT_EQ(lines[12], "`!Ro?]0;X?w??an        0        0       ");
  for (const std::string& line : lines) EXPECT_EQ(ControlBytesIn(line), "") << line;
}

// One run of the on-screen report, to be looked at on its MORE prompts.
struct ReportRun {
  TestCasino t;
  // Name, real name and record number agree with Record("P1", ...), so a book that starts with P1
  // starts with the current player's own record.
  ReportRun() {
    t.c.Host.Player.RealName = "Real P1";
    t.c.Host.Player.Name = "P1";
    t.c.Host.Info.RecordNumber = 1;
  }
  // Call this before running the report, with at least one player, since players[0] becomes the
  // current player. File and memory agree afterwards, so a test that wants them to differ changes
  // t.c.Player after this call.
  void book(const std::vector<CasinoPlayer>& players) {
    WriteBytes(t.module.file("TGCPLAY.DAT"), Book(players));
    t.c.PlayerIndex = 0;
    t.c.Player = players[0];
  }
  // Runs the report until the prompt after `answered` keys; true when the
  // report ran to its end instead.
  bool runUntilPrompt(int answered) {
    // The fake door throws OutOfKeys when the report asks for a key beyond those typed, which
    // leaves the screen as it stood at that prompt. With 0 keys the report stops at its first
    // MORE, with 1 at its second, if it has one. The report cannot be resumed after the throw, so
    // a test that looks at several prompts makes a new ReportRun for each.
    t.door.Type(std::string(answered, ' '));
    try {
      ShowUsageReport(t.c);
      return true;
    } catch (const OutOfKeys&) {
      return false;
    }
  }
  std::string row(int r) { return t.door.screen.RowText(r); }
};

// Gold and gems both follow from the number, so a row shows which record it came from: P16 has
// 1,600 gold and 16 gems. Strength stays 0 and prints as None.
std::vector<CasinoPlayer> Numbered(int n) {
  std::vector<CasinoPlayer> players;
  for (int k = 1; k <= n; ++k)
    players.push_back(Record("P" + std::to_string(k), k * 100, 1, 0, 0, k, 0));
  return players;
}

TEST(ShowUsageReportTest, SectionOneOnTheScreen) {
  ReportRun first;
  TestCasino& t = first.t;
  first.book({Record("P1", 1234567, 3, 12, 7, 30, 5), Twenty, Bo});
  ASSERT_FALSE(first.runUntilPrompt(0));
  EXPECT_EQ(t.door.screen.Text(),
            "      TARN Gambling Casino IGM:  Customers Usage Report:\n"
            "================================================================\n"
            "                       Gold            Visits   Kids    Defense\n"
            "TARN Name              Won/Lost        Today    Sold    Points\n"
            "================================================================\n"
            "P1                     1,234,567       3        12      7\n"
            "Twenty Char Name Xyz   -1,500          1        0       0\n"
            "Bo                     0               12       1,500   12,345\n"
            "\n"
            "    Displaying 2nd IGM Usage Report after PAUSE on new screen.\n"
            "\n"
            "  <MORE>");
  // Columns and rows count from 1. The name field takes 23 columns, so column 24 of row 6 is the
  // first digit of P1's gold, and column 1 of row 2 belongs to the rule under the title.
  EXPECT_EQ(t.door.screen.At(24, 6).Fg, Yellow);
  EXPECT_EQ(t.door.screen.At(1, 2).Fg, LightCyan);
}

TEST(ShowUsageReportTest, ControlBytesOfTheNamesShowAsBlanks) {
  ReportRun run;
  run.t.c.Host.Player.Name = "P\x1b[2J1";
  // The second record has a blank name and the current player's host record number, so its name is
  // taken from the host. That brings the control bytes of both sources, the book and the host,
  // onto one page. The error line for the lost name takes row 7 and moves this record to row 8.
  run.book({Record("Ro\x1b]52;c;SGk=\x07wan", 5, 1, 0, 0, 0, 0), Record(" ", 7, 1, 0, 0, 0, 0)});
  ASSERT_FALSE(run.runUntilPrompt(0));
  EXPECT_EQ(run.row(6).substr(0, 20), "Ro ]52;c;SGk= wan   ");
  EXPECT_EQ(run.row(8).substr(0, 8), "P [2J1  ");
  // The transcript covers everything sent to the door, so a control byte would be caught outside
  // the two rows compared above as well.
  EXPECT_EQ(ControlBytesIn(run.t.door.transcript), "");
}

TEST(ShowUsageReportTest, SectionTwoOnTheScreenWithNoneForNothingGained) {
  ReportRun first;
  TestCasino& t = first.t;
  first.book({Record("P1", 1234567, 3, 12, 7, 30, 5), Twenty, Bo});
  // Three records fit on one page of each section, so the prompt between the sections is the only
  // one and a single key takes the report to its end.
  ASSERT_TRUE(first.runUntilPrompt(1));
  // The two columns treat a loss differently. Bo has -5 gems and -2 strength: the gems print as
  // None, as a zero does, while the strength prints as -2.
  EXPECT_EQ(t.door.screen.Text(),
            "    TARN Gambling Casino:  Customers Usage Report #2, Page 1:\n"
            "============================================================\n"
            "                       Gems     Strength\n"
            "TARN Name              Traded   Points\n"
            "============================================================\n"
            "P1                     30       5\n"
            "Twenty Char Name Xyz   None     None\n"
            "Bo                     None     -2");
  // These cells hold a gems figure (30), the None in the same column one row down, and Bo's
  // strength. The colour thus depends on the column and on whether there is a figure.
  EXPECT_EQ(t.door.screen.At(24, 6).Fg, LightMagenta);
  EXPECT_EQ(t.door.screen.At(24, 7).Fg, LightCyan);
  EXPECT_EQ(t.door.screen.At(33, 8).Fg, Yellow);
  EXPECT_EQ(t.clock.SleptMs(), 2000);
  EXPECT_FALSE(FileExists(SystemFileSystem(), t.module.file("TGCPLAY.DAX")));
}

TEST(ShowUsageReportTest, SeventeenRecordsPageAfterSixteenThenAfterFifteen) {
  ReportRun first;
  first.book(Numbered(17));

  // Section one puts 16 records on a page, in rows 6 to 21, followed by an empty row and the
  // prompt on row 23.
  ASSERT_FALSE(first.runUntilPrompt(0));
  EXPECT_EQ(first.row(6), "P1                     100             1        0       0");
  EXPECT_EQ(first.row(21), "P16                    1,600           1        0       0");
  EXPECT_EQ(first.row(22), "");
  EXPECT_EQ(first.row(23), "  <MORE>");

  ReportRun second;
  second.book(Numbered(17));
  // One key turns to the second page, where the heading is repeated and the 17th record stands
  // alone. The notice of the second report comes only here, after the last record.
  ASSERT_FALSE(second.runUntilPrompt(1));
  EXPECT_EQ(second.row(1), "      TARN Gambling Casino IGM:  Customers Usage Report:");
  EXPECT_EQ(second.row(6), "P17                    1,700           1        0       0");
  EXPECT_EQ(second.row(8), "    Displaying 2nd IGM Usage Report after PAUSE on new screen.");

  ReportRun third;
  third.book(Numbered(17));
  // Two keys reach section two, which holds 15 records to a page, in rows 6 to 20. Its prompt is
  // therefore on row 22, one higher than in section one.
  ASSERT_FALSE(third.runUntilPrompt(2));
  EXPECT_EQ(third.row(1), "    TARN Gambling Casino:  Customers Usage Report #2, Page 1:");
  EXPECT_EQ(third.row(6), "P1                     1        None");
  EXPECT_EQ(third.row(20), "P15                    15       None");
  EXPECT_EQ(third.row(22), "  <MORE>");

  ReportRun last;
  last.book(Numbered(17));
  ASSERT_TRUE(last.runUntilPrompt(3));
  // The third key shows the two records left over, P16 and P17, and the report ends without
  // another prompt. The rules on this page are shorter than those on page 1, so the two headings
  // cannot share one expected string.
  EXPECT_EQ(last.t.door.screen.Text(),
            "    TARN Gambling Casino:  Customers Usage Report #2, Page 2:\n"
            "==========================================================\n"
            "                       Gems     Strength\n"
            "TARN Name              Traded   Points\n"
            "==========================================================\n"
            "P16                    16       None\n"
            "P17                    17       None");
}

TEST(ShowUsageReportTest, SavesThePlayersLatestFiguresFirst) {
  ReportRun first;
  TestCasino& t = first.t;
  first.book(Numbered(2));
  // Only the copy in memory changes, while the file still says 100. The report must save the
  // player before it reads the book, or row 6 would show the old figure.
  t.c.Player.GoldWonLost = -777;
  ASSERT_FALSE(first.runUntilPrompt(0));
  EXPECT_EQ(first.row(6), "P1                     -777            1        0       0");
  EXPECT_EQ(DecodeCasinoPlayer(ReadBytes(t.module.file("TGCPLAY.DAT")).substr(0, 86)).GoldWonLost,
            -777);
}

TEST(ShowUsageReportTest, CurrentPlayersLostNameIsShownFromTheHostRecord) {
  ReportRun first;
  // This record shares the current player's host record number but neither the real name nor the
  // place in the book, so the match must rest on the number. The record after it has number 9 and
  // keeps its blank name, with no error line.
  CasinoPlayer lost = Record(" ", 50, 1, 0, 0, 0, 0);
  lost.RealName = "Someone Else";
  CasinoPlayer other = Record(" ", 60, 1, 0, 0, 0, 0);
  other.HostRecordNumber = 9;
  first.book({Record("P1", 1, 1, 0, 0, 0, 0), lost, other});

  ASSERT_FALSE(first.runUntilPrompt(0));
  EXPECT_EQ(first.row(7), " ERROR: Current player's name is missing from TGCPLAY.DAT.");
  EXPECT_EQ(first.row(8), "P1                     50              1        0       0");
  EXPECT_EQ(first.row(9), "                       60              1        0       0");

  ReportRun second;
  second.book({Record("P1", 1, 1, 0, 0, 0, 0), lost, other});
  // Section two words its error line differently from section one, so the two texts are compared
  // separately.
  ASSERT_TRUE(second.runUntilPrompt(1));
  EXPECT_EQ(second.row(7), " ERROR:  The current player's name was missing from TGCPLAY.DAT.");
  EXPECT_EQ(second.row(8), "P1                     None     None");
  // The file keeps the blank name.
  EXPECT_EQ(DecodeCasinoPlayer(ReadBytes(second.t.module.file("TGCPLAY.DAT")).substr(86, 86))
                .PlayerName,
            " ");
}

}  // namespace
