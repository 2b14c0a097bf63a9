#pragma once
// The program-wide state of TGCASINO, in one place a test can set up and
// inspect: the seams, the paths, the configuration, the day-book record, the
// host record, the node's INFO file and the visit flags.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "casino/records/host_player.h"
#include "casino/records/node_info.h"
#include "common/file_system.h"
#include "common/records.h"
#include "common/screen.h"
#include "platform/system/program_end.h"
#include "platform/system/random.h"

// The module's name as the screens, the status line and the title show it.
inline constexpr const char* CasinoName = "TARN Gambling Casino";
inline constexpr const char* ProgramVersion = " v2.30";

struct HostState {
  std::string HostDirectory;  // the /G directory with "/" appended
  int Node = 0;               // /N
  bool InGameModule = false;  // started with /G: FinishNodeInfo applies
  NodeInfo Info;
  HostPlayer Player;
  bool Loaded = false;        // Player was read from PLAYER.DAT in this run
};

struct VisitFlags {
  bool IsDevelopmentBoard = false;
  bool IsSysopVisit = false;
  bool ArmourEventUsed = false;
  bool WeaponEventUsed = false;
  bool SmithIsMale = true;
  bool ExitCompleted = false;  // set as the last step of exit processing
  bool Admitted = false;       // within the day's visit limit, with a day-book record
};

struct Casino {
  Screen screen;
  Random* random = nullptr;
  FileSystem* disk = nullptr;
  ExitChain exits;

  std::string ProgramPath;    // the program's own resolved path
  std::string HomeDirectory;  // with its trailing "/"
  std::string ModuleTitle;
  bool VisitMode = false;
  // The line that says TGCASINO.LOG is a planted link and was left alone;
  // told once, with the program's error lines at its end.
  std::string LogRefused;

  CasinoConfig Config;
  // CASINO.DAT's lines as this visit read them: a save writes only the lines
  // where Config differs from them, into the file as it is then.
  std::vector<std::string> ConfigLinesAsLoaded;
  bool ConfigDirty = false;
  // The jackpot as this visit loaded it, and whether this visit hit it: at
  // exit only the visit's own change goes into the shared file.
  int32_t JackpotLoaded = 0;
  bool JackpotWon = false;

  CasinoPlayer Player;
  // The day-book record as this visit last wrote it: what the visit itself
  // changed since is Player minus this. None before the visit's first write
  // (the record is then written whole).
  std::optional<CasinoPlayer> PlayerAsSaved;
  uint32_t PlayerIndex = 0;
  bool DatabaseExists = false;  // TGCPLAY.DAT is there and from today
  DayStamp Day;                 // the date of the current day book

  HostState Host;
  VisitFlags Flags;

  int32_t CoinsInMachine = 0;  // the slot machine's coins, kept for the visit
};

// A module file, rebuilt from HomeDirectory at every use.
std::string ModuleFile(const Casino& c, const std::string& name);
// A TARN file in the host directory.
std::string HostFile(const Casino& c, const std::string& name);
// One line in TGCASINO.LOG beside the module's files, stamped with the date,
// the time and the node. Never fails: a log that cannot be written is
// skipped, so it never turns what it records into another error. A log
// that is a planted link (a symbolic link, a second name) is skipped too,
// and LogRefused says so.
void LogForSysop(Casino& c, const std::string& text);
