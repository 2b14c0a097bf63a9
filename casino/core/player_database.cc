#include "casino/core/player_database.h"

#include <algorithm>
#include <cerrno>
#include <limits>
#include <cstdio>
#include <optional>
#include <string>

#include "common/files.h"
#include "common/format.h"
#include "common/locks.h"
#include "common/module_files.h"
#include "common/output.h"
#include "common/owners.h"
#include "common/paths.h"
#include "common/record_files.h"
#include "common/records.h"
#include "common/screen.h"
#include "common/text_files.h"
#include "platform/system/program_end.h"
#include "platform/system/ascii.h"

namespace {

Clock& ClockOf(Casino& c) { return *c.screen.clock; }

constexpr uint64_t DayBookBytes = uint64_t{MaxPlayerRecords} * CasinoPlayerSize;

bool IsLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

bool IsValidDate(const DayStamp& d) {
  static constexpr int Days[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (d.Month < 1 || d.Month > 12 || d.Day < 1) return false;
  return d.Day <= Days[d.Month - 1] + (d.Month == 2 && IsLeapYear(d.Year) ? 1 : 0);
}

// Days since 1 March of year 0 of the proleptic Gregorian calendar.
int64_t DayNumber(const DayStamp& d) {
  int64_t y = d.Year - (d.Month <= 2 ? 1 : 0);
  int64_t m = d.Month <= 2 ? d.Month + 9 : d.Month - 3;
  int64_t era = (y >= 0 ? y : y - 399) / 400;
  int64_t yearOfEra = y - era * 400;
  int64_t dayOfYear = (153 * m + 2) / 5 + d.Day - 1;
  return era * 146097 + yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
}

std::string DateOf(const DayStamp& d) {
  char text[24];
  std::snprintf(text, sizeof text, "%04u-%02u-%02u", d.Year, d.Month, d.Day);
  return text;
}

// A repair of a damaged day-book file: a notice on the screen, which reaches
// the local console, and a line in the sysop's log.
void ReportRepair(Casino& c, const std::string& notice, const std::string& logText) {
  NewLines(c.screen, 1);
  ShowLine(c.screen, notice);
  LogForSysop(c, logText);
}

DayStamp Today(Casino& c) {
  DateTime now = ClockOf(c).Now();
  DayStamp d;
  d.Year = static_cast<uint16_t>(now.Year);
  d.Month = static_cast<uint16_t>(now.Month);
  d.Day = static_cast<uint16_t>(now.Day);
  return d;
}

CasinoPlayer ReadPlayer(Casino& c, const std::string& path, uint32_t index) {
  return DecodeCasinoPlayer(ReadRecord(*c.disk, path, index, CasinoPlayerSize));
}

// The first record of the book that belongs to the visiting player.
std::optional<uint32_t> FindPlayerRecord(Casino& c, const std::vector<CasinoPlayer>& book) {
  for (uint32_t k = 0; k < book.size(); ++k)
    if (RealNameMatches(book[k].RealName, c.Host.Player.RealName)) return k;
  return std::nullopt;
}

// The reset under TGCTIME.DAT's lock, which the caller holds.
void ResetLocked(Casino& c, const DayStamp& today) {
  c.Day = today;
  {
    std::string play = ModuleFile(c, PlayFileName);
    FileLock lock(ClockOf(c), play);
    // A book that cannot be erased is the error it is.
    DeleteFile(*c.disk, play);
    // Empty rather than holding a blank record: a node that finds the new
    // book before this visit's record lands appends after nothing.
    WriteFileAtomically(*c.disk, ModuleFile(c, PlayFileName), "");
  }
  WriteFileAtomically(*c.disk, ModuleFile(c, TimeFileName), EncodeDayStamp(c.Day));
  c.DatabaseExists = false;
}

}  // namespace

void BackUpPlayerDatabase(Casino& c) {
  std::string play = ModuleFile(c, PlayFileName);
  std::string back = ModuleFile(c, BackFileName);
  FileLock playLock(ClockOf(c), play);
  FileLock backLock(ClockOf(c), back);
  // Without a day book the backup is all that is left of today: keep it.
  if (!FileExists(*c.disk, play)) return;
  // The copy is made beside the backup and renamed over it, so a copy that
  // fails or stops half-way leaves the last backup whole.
  FileSystem& disk = *c.disk;
  std::string temp = TempNameBeside(back);
  // Only as much as a day book can hold: excess bytes are damage, not data.
  if (!CopyFile(disk, play, temp, DayBookBytes)) {
    // A backup that silently stops being refreshed is lost data waiting to
    // happen: this is the I/O error it is.
    int code = errno != 0 ? errno : ShortWriteCode;
    disk.Remove(temp);
    ThrowIoError(code, back, "copy the day book to");
  }
  if (int code = disk.Rename(temp, back)) {
    disk.Remove(temp);
    ThrowIoError(code, back, "write");
  }
  const std::string directory = DirectoryOf(back);
  if (int code = SyncDirectory(disk, directory)) ThrowIoError(code, directory, "sync the directory");
}

std::vector<CasinoPlayer> ReadDayBook(FileSystem& disk, const std::string& playPath) {
  // Each record decoded where it lies, into a book of its size.
  const std::string bytes = ReadRecordBytes(disk, playPath, CasinoPlayerSize, MaxPlayerRecords);
  const std::string_view all = bytes;
  std::vector<CasinoPlayer> book;
  book.reserve(bytes.size() / CasinoPlayerSize);
  for (size_t at = 0; at < all.size(); at += CasinoPlayerSize)
    book.push_back(DecodeCasinoPlayer(all.substr(at, CasinoPlayerSize)));
  return book;
}

bool RealNameMatches(const std::string& stored, const std::string& host) {
  if (stored.empty()) return false;
  return host.find(stored) != std::string::npos || UpperCase(stored) == UpperCase(host);
}

void CheckNewDay(Casino& c) {
  std::string time = ModuleFile(c, TimeFileName);
  std::string shortFile, badDate;
  {
    FileLock lock(ClockOf(c), time);
    DayStamp today = Today(c);
    // A date file too short to hold a date is as good as none.
    std::string stamp;
    if (FileExists(*c.disk, time)) {
      stamp = ReadWholeFile(*c.disk, time, DayStampSize);
      if (stamp.size() < DayStampSize) shortFile = std::to_string(stamp.size());
    }
    const bool dated = stamp.size() >= DayStampSize;
    c.Day = dated ? DecodeDayStamp(stamp) : today;

    // Not a date, or a date the book cannot have reached yet: kept, it would
    // reset the book at random or never again.
    if (!IsValidDate(c.Day)) {
      badDate = DateOf(c.Day) + " is not a valid date";
    } else if (DayNumber(c.Day) > DayNumber(today) + 1) {
      badDate = DateOf(c.Day) + " is more than a day after today";
    }

    c.DatabaseExists = FileExists(*c.disk, ModuleFile(c, PlayFileName));
    // Any part of today's date past the stored one starts the book afresh.
    bool reset = !c.DatabaseExists || !badDate.empty() || c.Day.Day < today.Day ||
                 c.Day.Month < today.Month || c.Day.Year < today.Year;
    // A reset dates the file itself: a date file made now is written once.
    if (reset) {
      ResetLocked(c, today);
    } else if (!dated) {
      WriteFileAtomically(*c.disk, time, EncodeDayStamp(c.Day));
    }
  }
  if (!shortFile.empty()) {
    ReportRepair(c, "  `@NOTICE:  `%The date file `0TGCTIME.DAT `%was damaged; it is dated today.",
                 time + ": " + shortFile + " bytes, too short for a date; dated today");
  }
  if (!badDate.empty()) {
    ReportRepair(c,
                 "  `@NOTICE:  `%The date file `0TGCTIME.DAT `%held no usable date; today's "
                 "`0day book `%starts afresh.",
                 time + ": " + badDate + "; the day book is started afresh");
  }
}

void ResetPlayerDatabase(Casino& c) {
  FileLock lock(ClockOf(c), ModuleFile(c, TimeFileName));
  ResetLocked(c, Today(c));
}

void FillPlayerRecord(Casino& c) {
  CasinoPlayer& p = c.Player;
  p.Raw = {};
  p.HostRecordNumber = c.Host.Info.RecordNumber;
  p.PlayerName = c.Host.Player.Name;
  p.RealName = c.Host.Player.RealName;
  p.KidsSold = 0;
  p.GemsReceived = 0;
  p.DefenceGained = 0;
  p.StrengthGained = 0;
  p.GoldWonLost = 0;
}

void MaintainPlayerRecord(Casino& c) {
  Screen& s = c.screen;
  CheckNewDay(c);
  c.PlayerIndex = 0;
  NewLines(s, 1);
  ShowLine(s, "  `!Running normal IGM Maintenance, done on each visit.  `0...");

  bool nameChanged = false;
  bool numberChanged = false;
  bool bookFull = false;
  uint64_t playBytes = 0;
  std::string play = ModuleFile(c, PlayFileName);
  {
    FileLock lock(ClockOf(c), play);
    // Decided again under the lock: another node may have started today's
    // book since CheckNewDay, and this node joins it rather than replace it.
    if (FileExists(*c.disk, play)) {
      playBytes = FileSize(*c.disk, play);
      std::vector<CasinoPlayer> book = ReadDayBook(*c.disk, play);
      uint32_t count = static_cast<uint32_t>(book.size());
      if (std::optional<uint32_t> match = FindPlayerRecord(c, book)) {
        c.PlayerIndex = *match;
        c.Player = book[*match];
        if (c.Player.VisitsToday < 255) ++c.Player.VisitsToday;
        if (UpperCase(c.Player.PlayerName) != UpperCase(c.Host.Player.Name)) {
          c.Player.PlayerName = c.Host.Player.Name;
          nameChanged = true;
        }
        if (c.Player.HostRecordNumber != c.Host.Info.RecordNumber) {
          c.Player.HostRecordNumber = c.Host.Info.RecordNumber;
          numberChanged = true;
        }
      } else {
        c.PlayerIndex = count;
        c.Player.VisitsToday = 1;
        FillPlayerRecord(c);
        bookFull = count >= MaxPlayerRecords;
      }
    } else {
      WriteFileAtomically(*c.disk, play, "");
      c.PlayerIndex = 0;
      c.Player.VisitsToday = 1;
      FillPlayerRecord(c);
    }
    if (bookFull)
      c.PlayerIndex = MaxPlayerRecords;
    else
      WriteRecord(*c.disk, ModuleFile(c, PlayFileName), c.PlayerIndex,
                  EncodeCasinoPlayer(c.Player));
    c.PlayerAsSaved = c.Player;
  }

  // The notices pause, so they come after the lock is released.
  if (nameChanged) {
    NewLines(s, 1);
    ShowLine(s, "  `@NOTICE:  `%Detected change in current player's `0TARN Name.");
    ShowLine(s, "    `0Reset your database record to use: `$" + WithControlBytesBlanked(c.Player.PlayerName) + "`0.");
    DelayMs(s, 1000);
  }
  if (numberChanged) {
    NewLines(s, 1);
    ShowLine(s, "  `@NOTICE:  `%Detected change in incoming player's TARN Player Number.");
    ShowLine(s, "    `0Reset record to use player's current TARN #: `$" +
                    IntToText(c.Player.HostRecordNumber) + "`0.");
    DelayMs(s, 1000);
  }
  if (bookFull) {
    NewLines(s, 1);
    ShowLine(s, "  `@NOTICE:  `%Today's player database is full; this visit is not recorded.");
  }
  // Nothing the module writes reaches past a full book; what lies there is
  // damage. It is left in the file (the next day's book replaces it) but
  // never read or copied.
  if (playBytes > DayBookBytes) {
    ReportRepair(c,
                 "  `@NOTICE:  `%The `0day book `%is larger than a day book can be; only its "
                 "first " + IntToText(MaxPlayerRecords) + " players count.",
                 play + ": " + std::to_string(playBytes) + " bytes, more than a day book of " +
                     std::to_string(MaxPlayerRecords) + " players (" +
                     std::to_string(DayBookBytes) + " bytes); the rest is not read or backed up");
  }

  NewLines(s, 1);
  ShowLine(s, "  `#Running Player Database file backup process `%... ");
  BackUpPlayerDatabase(c);
  NewLines(s, 1);
  MorePrompt(s);
}

void CreatePlayerDatabase(Casino& c) {
  std::string play = ModuleFile(c, PlayFileName);
  FileLock lock(ClockOf(c), play);
  c.PlayerIndex = 0;
  c.Player.RealName = c.Host.Player.RealName;
  c.Player.VisitsToday = 1;
  c.Player.HostRecordNumber = c.Host.Info.RecordNumber;
  c.Player.PlayerName = c.Host.Player.Name;
  WriteFileAtomically(*c.disk, play, EncodeCasinoPlayer(c.Player));
  c.PlayerAsSaved = c.Player;
}

CasinoPlayer WithOwnChanges(const CasinoPlayer& file, const CasinoPlayer& own,
                            const CasinoPlayer& saved) {
  CasinoPlayer out = file;
  auto add = [](auto now, auto mine, auto was) {
    using T = decltype(now);
    int64_t sum = int64_t{now} + (int64_t{mine} - int64_t{was});
    return static_cast<T>(
        std::clamp<int64_t>(sum, std::numeric_limits<T>::min(), std::numeric_limits<T>::max()));
  };
  out.VisitsToday = add(file.VisitsToday, own.VisitsToday, saved.VisitsToday);
  out.KidsSold = add(file.KidsSold, own.KidsSold, saved.KidsSold);
  out.GemsReceived = add(file.GemsReceived, own.GemsReceived, saved.GemsReceived);
  out.DefenceGained = add(file.DefenceGained, own.DefenceGained, saved.DefenceGained);
  out.StrengthGained = add(file.StrengthGained, own.StrengthGained, saved.StrengthGained);
  out.GoldWonLost = add(file.GoldWonLost, own.GoldWonLost, saved.GoldWonLost);
  // A name is the visit's to change only when the visit changed it (the
  // host's name is new); a name the sysop gave the record meanwhile stays.
  if (own.RealName != saved.RealName) out.RealName = own.RealName;
  if (own.PlayerName != saved.PlayerName) out.PlayerName = own.PlayerName;
  return out;
}

void SaveCasinoPlayer(Casino& c, Durability durability) {
  Screen& s = c.screen;
  c.Player.RealName = c.Host.Player.RealName;
  c.Player.PlayerName = c.Host.Player.Name;
  {
    std::string play = ModuleFile(c, PlayFileName);
    FileLock lock(ClockOf(c), play);
    if (FileExists(*c.disk, play)) {
      // A new day book may have been started since admission: write where
      // the player's record is now, never over another player's.
      uint32_t count = RecordCount(*c.disk, play, CasinoPlayerSize);
      CasinoPlayer held;
      bool found = c.PlayerIndex < count;
      if (found) held = ReadPlayer(c, play, c.PlayerIndex);
      if (!found || !RealNameMatches(held.RealName, c.Player.RealName)) {
        std::vector<CasinoPlayer> book = ReadDayBook(*c.disk, play);
        count = static_cast<uint32_t>(book.size());
        std::optional<uint32_t> match = FindPlayerRecord(c, book);
        c.PlayerIndex = match ? *match : count;
        if (!match && count >= MaxPlayerRecords) {
          c.PlayerIndex = MaxPlayerRecords;  // a full book takes no newcomer
          return;
        }
        found = match.has_value();
        if (found) held = book[*match];
      }
      // The sysop's editor and the player's other nodes write the same
      // record: only this visit's own changes go in, on top of what the
      // file holds, and the names stay as the file has them unless this
      // visit changed them.
      const CasinoPlayer own = c.Player;
      if (found && c.PlayerAsSaved) c.Player = WithOwnChanges(held, own, *c.PlayerAsSaved);
      WriteRecord(*c.disk, play, c.PlayerIndex, EncodeCasinoPlayer(c.Player), durability);
      // The names the visit gave, so a later save tells its own change of
      // them from one made in the file.
      c.PlayerAsSaved = c.Player;
      c.PlayerAsSaved->RealName = own.RealName;
      c.PlayerAsSaved->PlayerName = own.PlayerName;
      return;
    }
  }
  NewLines(s, 1);
  ShowLine(s, "  `0WARNING: `!The `$TGCPLAY.DAT `!file does `@NOT `!exist.");
  NewLines(s, 1);
  ShowLine(s, "  `%Executing `$Restore Database File from Backup `%process.");
  RestorePlayerDatabase(c);
}

void RestorePlayerDatabase(Casino& c) {
  Screen& s = c.screen;
  NewLines(s, 1);
  std::string back = ModuleFile(c, BackFileName);
  if (!FileExists(*c.disk, back)) {
    ShowLine(s, "  `0IGM could not locate its Database Restoration Backup file.");
    ShowLine(s, "  `0So a brand new `!TGCPLAY.DAT `0file will be created now. ");
    ShowLine(s, "  `0Then a new `%Database Backup File `0will be made using it.");
    FillPlayerRecord(c);
    CreatePlayerDatabase(c);
    BackUpPlayerDatabase(c);
    LogForSysop(c, ModuleFile(c, PlayFileName) + ": gone, and no backup " + back +
                       ": started anew with this visit's player only");
    NewLines(s, 1);
    ShowLine(s, "  `!Finished recreating the new IGM Player Database files.");
  } else {
    NewLines(s, 1);
    ShowLine(s, "  `%Restoring Player Database File from IGM Entry using the IGM's ");
    ShowLine(s, "  `!TGCBACK.DAT `%file.  This is intended to protect every one's ");
    ShowLine(s, "  `%IGM usage records.  Some data will still be lost though.");
    NewLines(s, 1);
    {
      FileLock playLock(ClockOf(c), ModuleFile(c, PlayFileName));
      FileLock backLock(ClockOf(c), back);
      CopyFile(*c.disk, ModuleFile(c, BackFileName), ModuleFile(c, PlayFileName));
    }
    ShowLine(s, "  `!Completed restoration of Player Database File from Backup file.");
    if (c.Flags.IsDevelopmentBoard || c.Flags.IsSysopVisit) {
      ShowLine(s, "    `0Used file:     `$" + WithControlBytesBlanked(ModuleFile(c, BackFileName)));
      ShowLine(s, "    `0Created file:  `#" + WithControlBytesBlanked(ModuleFile(c, PlayFileName)));
    }
    NewLines(s, 1);
    if (FileExists(*c.disk, ModuleFile(c, PlayFileName))) {
      LogForSysop(c, ModuleFile(c, PlayFileName) + ": gone; restored from " + back);
      ShowLine(s, "  `!Player Database File Restoration was `$successful.");
      ShowLine(s, "  `!The `0TGCPLAY.DAT `!file was recreated from its backup.");
    } else {
      ShowLine(s, "  `!Player Database File Restoration `@FAILED `!to work.");
      ShowLine(s, "  `!Creating brand new player database file now.");
      NewLines(s, 1);
      CreatePlayerDatabase(c);
      LogForSysop(c, ModuleFile(c, PlayFileName) + ": gone, and the copy of " + back +
                         " failed: started anew with this visit's player only; today's other "
                         "records are lost");
      ShowLine(s, "  `!A new `$TGCPLAY.DAT `!file has been created.");
      NewLines(s, 1);
      ShowLine(s, "  `!All records for other IGM Users were unfortunately `@LOST!");
      ShowLine(s, "  `!The new database file only covers `%YOUR `!current visit's stats.");
    }
  }
  NewLines(s, 1);
  ShowLine(s, "  `%Resuming normal IGM execution process in `$3 `%seconds.");
  DelayMs(s, 3000);
  NewLines(s, 1);
}
