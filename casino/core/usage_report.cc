/*
 * Turns today's player records into a two-section report, once as plain lines for a text file and
 * once as colour pages for the caller. Both ways start at ReadPlayers, which copies the records
 * while the day book is locked, so formatting and paging work on the copy. FormatUsageReport
 * touches neither disk nor clock: WriteUsageReport hands it the records, time and date, then
 * replaces the file with the result. ShowUsageReport saves the visitor's own record first, so the
 * pages include this visit's figures.
 */
#include "casino/core/usage_report.h"

#include <string>
#include <vector>

#include "casino/core/player_database.h"
#include "common/files.h"
#include "common/format.h"
#include "common/locks.h"
#include "common/module_files.h"
#include "common/output.h"
#include "common/records.h"
#include "common/screen.h"
#include "common/text_files.h"
#include "platform/system/ascii.h"

namespace {

std::string Field(const std::string& text, uint8_t width) { return AlignLeft(text, width, ' '); }

// A name in the report file: its control bytes become '?', which shows on
// any terminal or mail reader that pages the file and never acts there.
std::string ReportName(const CasinoPlayer& p) { return WithControlBytesBlanked(p.PlayerName, '?'); }

// The whole day book, read under its lock. A partial record at the end of
// the file is not a record and is left out.
std::vector<CasinoPlayer> ReadPlayers(Casino& c) {
  // The same path names the lock and the file. The lock lasts until the function returns, by when
  // the whole vector has been built, so callers use the records without holding it.
  std::string play = ModuleFile(c, PlayFileName);
  FileLock lock(*c.screen.clock, play);
  return ReadDayBook(*c.disk, play);
}

// The widths put each column where the heading and the screen version have it: fields of 23, 16, 9
// and 8 characters start the later columns at 24, 40, 49 and 57. A changed width needs the
// headings and cursor columns changed as well.
std::string SectionOneLine(const CasinoPlayer& p) {
  std::string defence = FormatGrouped(p.DefenceGained);
  // The last column is padded only when it is shorter than five characters; a longer figure is
  // kept whole, since nothing follows it on the line.
  if (defence.size() < 5) defence = Field(defence, 5);
  return Field(ReportName(p), 23) + Field(FormatGrouped(p.GoldWonLost), 16) +
         Field(IntToText(p.VisitsToday), 9) + Field(FormatGrouped(p.KidsSold), 8) + defence;
}

std::string SectionTwoLine(const CasinoPlayer& p) {
  return Field(ReportName(p), 23) + Field(FormatGrouped(p.GemsReceived), 9) +
         Field(FormatGrouped(p.StrengthGained), 8);
}

// The name shown for a record, its control bytes blanked; the visiting
// player's own record with a lost name shows the host's name, after the
// given error line.
std::string ShownName(Casino& c, const CasinoPlayer& p, const char* error, int& row) {
  // A name of one space marks a lost name. Only the visitor's own record, found by its host record
  // number, can be filled in from the host record in memory; another player's blank name is shown
  // as it is.
  if (p.PlayerName != " " || p.HostRecordNumber != c.Host.Info.RecordNumber)
    return WithControlBytesBlanked(p.PlayerName);
  ShowLine(c.screen, error);
  // The error line uses up a screen row, so the caller's row moves down with it; otherwise the
  // record would be drawn over the message.
  ++row;
  return WithControlBytesBlanked(c.Host.Player.Name);
}

void ShowSectionOneHeading(Screen& s) {
  ShowLine(s, "`0      TARN Gambling Casino IGM:  `$Customers Usage Report:    ");
  ShowLine(s, "`!================================================================ ");
  ShowLine(s, "`0                       Gold            Visits   Kids    Defense  ");
  ShowLine(s, "`0TARN Name              Won/Lost        Today    Sold    Points   ");
  ShowLine(s, "`!================================================================ ");
}

void ShowSectionTwoHeading(Screen& s, int page) {
  std::string separator = page == 1 ? "`#============================================================ "
                                    : "`#========================================================== ";
  ShowLine(s, "`!    TARN Gambling Casino`%:  `0Customers Usage Report `$#2, `!Page `#" +
                  IntToText(page) + "`0: ");
  ShowLine(s, separator);
  ShowLine(s, "`0                       Gems     Strength         ");
  ShowLine(s, "`0TARN Name              Traded   Points           ");
  ShowLine(s, separator);
}

void ShowSectionOne(Casino& c, const std::vector<CasinoPlayer>& players) {
  Screen& s = c.screen;
  int count = 0;
  // The heading takes five lines on a cleared screen, so the first record goes on row 6.
  int row = 6;
  ShowSectionOneHeading(s);
  for (const CasinoPlayer& p : players) {
    ++count;
    std::string name =
        ShownName(c, p, " `@ERROR: `%Current player's name is missing from `#TGCPLAY.DAT.", row);
    MoveCursor(s, 1, row);
    ShowText(s, "`$" + name + "   ");
    MoveCursor(s, 24, row);
    ShowText(s, "`$" + FormatGrouped(p.GoldWonLost) + "    ");
    MoveCursor(s, 40, row);
    ShowText(s, "`$" + IntToText(p.VisitsToday) + "   ");
    MoveCursor(s, 49, row);
    ShowText(s, "`$" + FormatGrouped(p.KidsSold) + "   ");
    MoveCursor(s, 57, row);
    ShowLine(s, "`$" + FormatGrouped(p.DefenceGained) + "   ");
    ++row;
    // The test follows the increment, so the page breaks after the 16th record. It counts records,
    // not rows: an error line from ShownName makes its page one row longer.
    if (count > 15) {
      count = 0;
      row = 6;
      NewLines(s, 1);
      MorePrompt(s);
      ClearScreen(s);
      ShowSectionOneHeading(s);
    }
  }
}

void ShowSectionTwo(Casino& c, const std::vector<CasinoPlayer>& players) {
  Screen& s = c.screen;
  int page = 1;
  int count = 0;
  int row = 6;
  ShowSectionTwoHeading(s, page);
  for (const CasinoPlayer& p : players) {
    ++count;
    std::string name = ShownName(
        c, p, " `%ERROR:  `!The current player's name was missing from `$TGCPLAY.DAT.", row);
    MoveCursor(s, 1, row);
    ShowText(s, "`$" + name + "  ");
    MoveCursor(s, 24, row);
    if (p.GemsReceived > 0)
      ShowText(s, "`#" + FormatGrouped(p.GemsReceived) + "   ");
    else
      ShowText(s, "`!None  ");
    MoveCursor(s, 33, row);
    if (p.StrengthGained != 0)
      ShowLine(s, "`$" + FormatGrouped(p.StrengthGained) + "   ");
    else
      ShowLine(s, "`!None  ");
    ++row;
    if (count == 15) {
      count = 0;
      row = 6;
      ++page;
      NewLines(s, 1);
      MorePrompt(s);
      ClearScreen(s);
      ShowSectionTwoHeading(s, page);
    }
  }
}

}  // namespace

std::vector<std::string> FormatUsageReport(const std::vector<CasinoPlayer>& players,
                                           const std::string& time, const std::string& date) {
  std::vector<std::string> lines = {
      "      TARN Gambling Casino IGM:  Customers Usage Report #1: ",
      "================================================================ ",
      "                       Gold            Visits   Kids    Defense  ",
      "TARN Name              Won/Lost        Today    Sold    Points   ",
      "================================================================ ",
  };
  for (const CasinoPlayer& p : players) lines.push_back(SectionOneLine(p));
  lines.insert(lines.end(), {
      " ",
      "      TARN Gambling Casino IGM:  Customers Usage Report #2: ",
      "================================================================ ",
      "                       Gems     Strength   ",
      "TARN Name              Traded   Points     ",
      "================================================================ ",
  });
  for (const CasinoPlayer& p : players) lines.push_back(SectionTwoLine(p));
  lines.push_back(" ");
  // The full count: a byte would show a full book of 256 as 0.
  if (players.size() == 1)
    lines.push_back("   Processed ONE database record in TGCPLAY.DAT file.");
  else
    lines.push_back("   Processed " + std::to_string(players.size()) +
                    " database records in TGCPLAY.DAT file.");
  lines.insert(lines.end(), {
      " ",
      "  ========================================================== ",
      "   TGCASINO.EXE:  Completed file update at " + time,
      "   on " + date + ".",
      " ",
  });
  return lines;
}

void WriteUsageReport(Casino& c) {
  Clock& clock = *c.screen.clock;
  std::string usage = ModuleFile(c, UsageFileName);
  {
    // Held over both the read and the write. Without it a node that read the book earlier could
    // write last and put an older report over a newer one. The day book's lock is taken inside
    // this one, so code that needs both must take them in this order to avoid a deadlock.
    FileLock lock(clock, usage);
    std::vector<CasinoPlayer> players = ReadPlayers(c);
    std::string time = TimeText(clock);
    std::string date = DateText(clock);
    // Written again by every visit's exit and by REPORT: its loss costs
    // nothing, so it is not synced.
    WriteTextLinesAtomically(*c.disk, usage, FormatUsageReport(players, time, date),
                             Durability::Cached);
  }
  // The pause comes after the block has released the lock, so other nodes don't wait through it.
  DelayMs(c.screen, 2000);
}

void ShowUsageReport(Casino& c) {
  Screen& s = c.screen;
  SaveCasinoPlayer(c, Durability::Cached);
  ClearScreen(s);
  // Tested after the save, which restores a missing book first, so this branch is left for a book
  // that is still absent.
  if (!FileExists(*c.disk, ModuleFile(c, PlayFileName))) {
    NewLines(s, 1);
    ShowLine(s, "  `$No one has visited the `0Casino `$so far today.");
    ShowLine(s, "    `!Or the IGM's player database file has been deleted.");
  } else {
    // Read whole under the lock and shown after it: the caller pages at
    // leisure, and other nodes must not wait on the lock meanwhile.
    std::vector<CasinoPlayer> players = ReadPlayers(c);
    // Both sections page through the one copy, so they agree even if other nodes save between the
    // pages.
    ShowSectionOne(c, players);
    NewLines(s, 1);
    ShowLine(s, "    `0Displaying 2nd `%IGM Usage Report `0after `6PAUSE `0on new screen.");
    NewLines(s, 1);
    MorePrompt(s);
    ClearScreen(s);
    ShowSectionTwo(c, players);
  }
  NewLines(s, 1);
  DelayMs(s, 2000);
}
