#include "casino/visit/visit.h"

#include <cerrno>

#include "casino/core/config.h"
#include "casino/core/player_database.h"
#include "casino/core/usage_report.h"
#include "casino/games/info_screens.h"
#include "casino/host/host_files.h"
#include "casino/host/stat_repair.h"
#include "casino/visit/greeting.h"
#include "common/files.h"
#include "common/format.h"
#include "common/input.h"
#include "common/locks.h"
#include "common/module_files.h"
#include "common/output.h"
#include "common/screen.h"
#include "platform/system/ascii.h"

namespace {

constexpr const char* StatsCheckLine =
    "  `!Checking your `@TARN `!stats for `#Negative/Over-Range `!values `6...";

// The two start-up errors are plain lines, without markup. A file that is
// missing ends the visit with ENOENT, logged with the path looked for: TARN
// must not read success from a visit that never ran.
[[noreturn]] void RefuseStart(Casino& c, const char* first, const std::string& missing) {
  DoorOutput& out = *c.screen.out;
  for (const char* line :
       {first, "  Terminating IGM execution immediately.  Returning to TARN. ", " "}) {
    out.Write(line);
    out.NewLine();
  }
  DelayMs(c.screen, 4000);
  c.screen.visit->ShowClosingScreen();
  throw ProgramEnd{ENOENT, "cannot find " + missing + ": the visit is refused"};
}

// A visit that could not save what it does is refused before anything is
// counted or written. The host record loaded so far is left unsaved: nothing
// changed it, and writing it back could only undo a newer copy of TARN's.
// The caller is told as of every input/output error (TellCallerOfError).
[[noreturn]] void RefuseUnwritable(Casino& c, int error, const std::string& path) {
  c.Host.Loaded = false;
  ThrowFileError(*c.disk, error, path, "write");
}

void RequireWritable(Casino& c) {
  std::string player = ResolveName(*c.disk, HostPlayerPath(c));
  if (int error = FileWriteError(*c.disk, player)) RefuseUnwritable(c, error, player);
  if (int error = DirectoryWriteError(*c.disk, c.HomeDirectory))
    RefuseUnwritable(c, error, c.HomeDirectory);
  // The OUT file, the INFO file and the locks are made in TARN's directory.
  if (int error = DirectoryWriteError(*c.disk, c.Host.HostDirectory))
    RefuseUnwritable(c, error, c.Host.HostDirectory);
}

}  // namespace

void TellCallerOfError(Casino& c, const IoError& e) {
  if (!c.screen.out) return;
  // The caller sees why as plain lines, as the start-up errors are; the
  // same line ends the program's run on the console and in the log.
  DoorOutput& out = *c.screen.out;
  for (std::string line : {"  ERROR: " + std::string(e.what()),
                           std::string("  Terminating IGM execution immediately.  Returning to TARN. "),
                           std::string(" ")}) {
    out.Write(WithControlBytesBlanked(line));
    out.NewLine();
  }
  DelayMs(c.screen, 4000);
  c.screen.visit->ShowClosingScreen();
}

void StartVisit(Casino& c) {
  Screen& s = c.screen;
  LoadHostPlayer(c);
  ClearScreen(s);
  NewLines(s, 1);
  ShowLine(s, "   `!You begin your trip to the `$TARN Gambling Casino. ");
  NewLines(s, 1);

  // HomeDirectory already is the directory of the program's resolved path.
  // The kit caps a caller's minutes at 180; the host's count stands. The
  // author text and the node went to the kit with the session (entry.cc).
  uint16_t infoMinutes = static_cast<uint16_t>(c.Host.Info.Minutes);
  uint16_t left = static_cast<uint16_t>(s.visit->MinutesLeft());
  if (left < infoMinutes) s.visit->AddEntryMinutes(infoMinutes - left);

  if (!FileExists(*c.disk, ModuleFile(c, ConfigFileName)))
    RefuseStart(c, "  ERROR #1: IGM can't find required IGM Config File CASINO.DAT.",
                ModuleFile(c, ConfigFileName));
  if (!FileExists(*c.disk, HostPlayerPath(c))) {
    // Nothing to write the record back into: the exit steps leave TARN's
    // missing file alone.
    c.Host.Loaded = false;
    RefuseStart(c, "  ERROR #2: IGM can't find the required TARN Player Database File. ",
                HostPlayerPath(c));
  }
  RequireWritable(c);

  LoadConfig(c);
  FindSpouseName(c);
  int deleted = CleanLockFiles(c);
  if (deleted > 0) {
    NewLines(s, 1);
    ShowLine(s, "  `0Deleted `$" + IntToText(deleted) +
                    " `%temporary IGM data files. `%3 seconds delay. ");
    DelayMs(s, 3000);
  }
  NewLines(s, 1);
  ShowLine(s, StatsCheckLine);
  NewLines(s, 1);
  RepairNegativeStats(c);
  RepairOverRangeStats(c);

  c.Flags.SmithIsMale = c.Host.Player.Sex == 5;
  c.Flags.ArmourEventUsed = false;
  c.Flags.WeaponEventUsed = false;
  WriteOutFile(c, "`%is visiting the `$TARN Gambling Casino `%IGM.");
  MaintainPlayerRecord(c);

  if (c.Player.VisitsToday > c.Config.MaxVisitsPerDay) {
    ShowLine(s, "  `#================================================================ ");
    ShowLine(s, "  `!Sorry, this IGM limits users to `$" + IntToText(c.Config.MaxVisitsPerDay) +
                    " `0Visits per Day.");
    NewLines(s, 1);
    ShowLine(s, "  `!You have visited here `$" + IntToText(c.Player.VisitsToday) +
                    " `0times today, `!so it is ");
    ShowLine(s, "  `!time for you to visit some different IGMs now.");
    NewLines(s, 1);
    ShowLine(s, "  `#You're too tired to visit the `$TARN Gambling Casino `#again ");
    ShowLine(s, "  `#today.  `!Mozie on home, and get some `0sleep, `!pardner.");
    ShowLine(s, "  `!But remember to tell your buddies about the `$Casino.");
    DelayMs(s, 2000);
    FastExit(c);
  }
  c.Flags.Admitted = true;
  ShowVersionScreen(c);
  ShowGreeting(c);
  LeaveCasino(c, CasinoHall(c));
}

void LeaveCasino(Casino& c, HallExit choice) {
  if (choice == HallExit::FastExit) FastExit(c);
  NormalExit(c);
}

void FastExit(Casino& c) {
  ShowLine(c.screen, "  `$= = = = = = = = = = = = = = = = = = = = = = = = = = = = = =");
  NewLines(c.screen, 1);
  FinishVisit(c);
  SayGoodbye(c);
  EndProgram(*c.screen.visit, 0);
}

namespace {

void AskAndShow(Casino& c, const char* question, const char* skipped, void (*show)(Casino&),
                uint16_t afterMs) {
  Screen& s = c.screen;
  NewLines(s, 1);
  ShowText(s, question);
  if (ReadYesNo(s)) {
    ShowLine(s, "`%Yes");
    DelayMs(s, 1500);
    show(c);
    if (afterMs) DelayMs(s, afterMs);
  } else {
    ShowLine(s, "`%No");
    NewLines(s, 1);
    ShowLine(s, skipped);
  }
}

}  // namespace

void NormalExit(Casino& c) {
  Screen& s = c.screen;
  ShowLine(s, "  `$= = = = = = = = = = = = = = = = = = = = = = = = = = = = = =");
  NewLines(s, 1);
  ShowLine(s, "  `0Running IGM Exit process now.");
  NewLines(s, 1);
  FinishVisit(c);
  if (c.Player.VisitsToday <= c.Config.MaxVisitsPerDay &&
      (c.Flags.IsDevelopmentBoard || c.Flags.IsSysopVisit)) {
    AskAndShow(c, "  `0Do you wish to see the `!Stats Screens? `%[`!y`%/`!N`%] ",
               "    `%Skipping display of IGM's primary Stats screen.", ShowPlayerStats, 0);
    AskAndShow(c, "  `0Do you wish to see the `!IGM Usage Reports? `%[`!y`%/`!N`%] ",
               "    `%Skipping display of the IGM Usage Reports.", ShowUsageReport, 3000);
  }
  SayGoodbye(c);
  EndProgram(*s.visit, 0);
}

void FinishVisit(Casino& c) {
  Screen& s = c.screen;
  if (c.ConfigDirty) {
    ShowLine(s, "  `0Updating the `$Jackpot Prize `0amount in IGM Config file.");
    NewLines(s, 1);
    SaveJackpot(c);
  }
  ShowLine(s, StatsCheckLine);
  RepairNegativeStats(c);
  RepairOverRangeStats(c);
  // The player's record is written once more below, synced; the day book's
  // last write of the visit is this one.
  CommitHostPlayer(c, Durability::Cached);
  SaveCasinoPlayer(c, Durability::OnDisk);
  if (FileExists(*c.disk, ModuleFile(c, PlayFileName))) {
    NewLines(s, 1);
    ShowLine(s, "  `0Writing `#IGM Usage Reports `0to data file. `%... ");
    WriteUsageReport(c);
  }
}

void SayGoodbye(Casino& c) {
  Screen& s = c.screen;
  NewLines(s, 1);
  ShowLine(s, "  `@=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-");
  ShowLine(s, "  `!Thanks for using my `@TARN Gambling Casino `!TARN IGM today. ");
  NewLines(s, 1);
  ShowLine(s, "  `#Updating the Player Database backup file. `%... ");
  NewLines(s, 1);
  BackUpPlayerDatabase(c);
  const HostPlayer& p = c.Host.Player;
  if (p.Away == 0) {
    ShowLine(s, "  `!You find your way back into Town.");
    if (p.Horse == 1) ShowLine(s, "  `!You are riding your horse.");
  }
  NewLines(s, 1);
  std::string out = OutFilePath(c);
  if (FileExists(*c.disk, out)) {
    {
      FileLock lock(*s.clock, out);
      DeleteFile(*c.disk, out);
    }
    ShowLine(s, "  `#Note: `%Deleted player's OUT file. ");
  }
  NewLines(s, 1);
  c.Host.Player.On_Now = 0;
  ShowLine(s, "  `#NOTE:  `%Turned player's `$On_Now `%TARN Stat `#off.");
  NewLines(s, 1);
  // Synced by the module's exit step, which writes it once more.
  SaveHostPlayer(c, Durability::Cached);
  if (c.Flags.IsDevelopmentBoard) {
    MorePrompt(s);
  } else {
    DelayMs(s, 2500);
  }
  c.Flags.ExitCompleted = true;
}
