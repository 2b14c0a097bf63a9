#include "casino/core/config.h"

#include <algorithm>
#include <cerrno>
#include <array>
#include <cstdint>
#include <limits>
#include <string>
#include <type_traits>
#include <vector>

#include "casino/records/tarn_files.h"
#include "common/files.h"
#include "common/format.h"
#include "common/leftovers.h"
#include "common/locks.h"
#include "common/markup.h"
#include "common/module_files.h"
#include "common/output.h"
#include "common/paths.h"
#include "common/records.h"
#include "common/screen.h"
#include "common/text_files.h"
#include "platform/system/ascii.h"

namespace {

constexpr size_t JackpotWinnerLine = 6;  // counted from 0
constexpr size_t JackpotAmountLine = 7;

// The maker's own boards: their installations keep the maker's names.
constexpr const char* DevelopmentBoardName = "HARBOR KEEP";
constexpr std::array<const char*, 3> DevelopmentDirectories = {
    "/home/bbs/harborkeep/tarn/tgcasino/",
    "/home/bbs/harborkeep/test/tgcasino/",
    "/home/corvane/src/tgcasino/",
};

bool SamePath(const std::string& a, const std::string& b) {
  return UpperCase(a) == UpperCase(b);
}

[[noreturn]] void ReportMissingConfig(Casino& c, const std::string& path) {
  Screen& s = c.screen;
  NewLines(s, 1);
  ShowCentred(s, "`@TARN Gambling Casino:  `0Missing Config File Alert: ");
  NewLines(s, 1);
  ShowLine(s, "  `!The IGM was unable to find the `0CASINO.DAT `!IGM config file!");
  NewLines(s, 1);
  ShowLine(s, "    `%Searched for:  `$" + WithControlBytesBlanked(path));
  NewLines(s, 1);
  ShowLine(s, "  `!Please notify your sysop that the IGM needs to be re-installed.");
  ShowLine(s, "  `!This IGM can not be used without its Config File.");
  NewLines(s, 1);
  ShowLine(s, "  `!Exiting `$TGCASINO.EXE `!program now.");
  NewLines(s, 1);
  MorePrompt(s);
  DelayMs(s, 2500);
  s.visit->ShowClosingScreen();
  throw ProgramEnd{ENOENT, "cannot find " + path + ": the visit is refused"};
}

// Fills empty fields and pulls numbers back into range; every repair marks
// the configuration for rewriting and is logged for the sysop.
void RepairConfig(Casino& c, const std::string& path) {
  CasinoConfig& k = c.Config;
  Screen& s = c.screen;
  auto repaired = [&](const char* field, const std::string& was, const std::string& now) {
    c.ConfigDirty = true;
    LogForSysop(c, path + ": " + field + " " + was + ", set to " + now);
  };
  auto fill = [&](std::string& field, const char* name, const std::string& value) {
    if (!field.empty()) return;
    field = value;
    repaired(name, "was empty", "\"" + value + "\"");
  };
  auto number = [&](auto& field, const char* name, int64_t value) {
    repaired(name, "was " + std::to_string(field), std::to_string(value));
    field = static_cast<std::remove_reference_t<decltype(field)>>(value);
  };
  fill(k.HostDirectory, "the TARN directory", AbsoluteDirectory(c.Host.HostDirectory));
  fill(k.ModuleDirectory, "the module directory", c.HomeDirectory);
  fill(k.SysopName, "the sysop's name", "** Unknown Sysop Name");
  fill(k.SysopHandle, "the sysop's TARN name", "** Unknown Handle");
  fill(k.BoardName, "the board's name", "** Unknown BBS Name");
  if (k.MaxVisitsPerDay == 0) number(k.MaxVisitsPerDay, "the visits per day", 10);
  if (k.MaxVisitsPerDay > 20) number(k.MaxVisitsPerDay, "the visits per day", 20);
  fill(k.JackpotWinner, "the jackpot winner", "** No Winner yet");
  // A jackpot of 0 is rewritten as it stands: no damage to tell of.
  if (k.JackpotAmount < 0) number(k.JackpotAmount, "the jackpot", 0);
  if (k.JackpotAmount == 0) c.ConfigDirty = true;
  if (k.MaxKidsPerDay <= 0) {
    number(k.MaxKidsPerDay, "the children per day", 250);
    NewLines(s, 1);
    ShowLine(s, "  `0NOTICE:  `!Reset Invalid `0Kids Sold/Day Limit `!config value to `$250.");
  }
  if (k.MaxKidsPerDay > 500) {
    number(k.MaxKidsPerDay, "the children per day", 500);
    NewLines(s, 1);
    ShowLine(s, "  `0NOTICE:  `!Reset Invalid `0Kids Sold/Day Limit `!config value to `$500.");
  }
}

}  // namespace

bool IsDevelopmentDirectory(const std::string& directory) {
  for (const char* dev : DevelopmentDirectories)
    if (SamePath(directory, dev)) return true;
  return false;
}

void LoadConfig(Casino& c) {
  Screen& s = c.screen;
  std::string path = ModuleFile(c, ConfigFileName);
  c.ConfigDirty = false;
  if (!FileExists(*c.disk, path)) ReportMissingConfig(c, path);

  std::vector<std::string> lines;
  {
    FileLock lock(*s.clock, path);
    lines = ReadTextLines(*c.disk, path);
  }
  c.Config = ParseCasinoConfig(lines);
  c.ConfigLinesAsLoaded = lines;
  RepairConfig(c, path);
  // Taken before the prompts below: a visit ended at one of them has
  // changed nothing of the jackpot.
  c.JackpotLoaded = c.Config.JackpotAmount;
  c.JackpotWon = false;

  c.Flags.IsDevelopmentBoard = UpperCase(c.Config.BoardName) == DevelopmentBoardName;
  c.Flags.IsSysopVisit =
      UpperCase(StripMarkup(s, c.Host.Player.Name)) == UpperCase(c.Config.SysopHandle);

  NewLines(s, 1);
  if (c.ConfigDirty) MorePrompt(s);

  // Directories are compared by the place they name: a link or a relative
  // spelling of the same directory is no move, and must not flip the file
  // between two spellings visit after visit.
  if (!SameDirectory(c.HomeDirectory, c.Config.ModuleDirectory)) {
    c.Config.ModuleDirectory = c.HomeDirectory;
    NewLines(s, 1);
    ShowLine(s, "  `@ERROR:  `!Invalid IGM Directory Path detected in `0CASINO.DAT.");
    ShowLine(s, "  `!IGM Path reset to:  `$" + WithControlBytesBlanked(c.HomeDirectory));
    ShowLine(s, "  `!IGM Config File rewritten to use corrected IGM Path.");
    NewLines(s, 1);
    SaveConfig(c);
    MorePrompt(s);
  }
  if (!SameDirectory(c.Host.HostDirectory, c.Config.HostDirectory)) {
    // The file keeps a path that holds from any working directory.
    c.Config.HostDirectory = AbsoluteDirectory(c.Host.HostDirectory);
    NewLines(s, 1);
    ShowLine(s, "  `@ERROR:  `!Invalid TARN Directory Path detected in `0CASINO.DAT.");
    ShowLine(s, "  `!TARN Path reset to:  `$" + WithControlBytesBlanked(c.Config.HostDirectory));
    ShowLine(s, "  `!IGM Config File rewritten to use corrected TARN Path.");
    NewLines(s, 1);
    SaveConfig(c);
    MorePrompt(s);
  }

  if (IsDevelopmentDirectory(c.HomeDirectory)) {
    c.Flags.IsDevelopmentBoard = true;
    c.Config.SysopName = "Edwin Morrow";
    c.Config.SysopHandle = "Corvane";
    c.Config.BoardName = "Harbor Keep";
  }

  if (c.ConfigDirty) {
    SaveConfig(c);
    MorePrompt(s);
  }
}

void SaveConfig(Casino& c) {
  std::string path = ModuleFile(c, ConfigFileName);
  {
    FileLock lock(*c.screen.clock, path);
    std::vector<std::string> lines;
    if (FileExists(*c.disk, path)) lines = ReadTextLines(*c.disk, path);
    const std::vector<std::string>& loaded = c.ConfigLinesAsLoaded;
    const std::vector<std::string> own = FormatCasinoConfig(c.Config);
    const size_t held = lines.size();
    if (held < own.size()) lines.resize(own.size());
    for (size_t k = 0; k < own.size(); ++k) {
      const bool wasThere = k < loaded.size();
      const bool repaired = !wasThere || own[k] != loaded[k];
      // A line another node or the sysop changed since it was read is theirs.
      const bool untouched = k >= held || (wasThere && lines[k] == loaded[k]);
      if (repaired && untouched) lines[k] = own[k];
    }
    WriteTextLinesAtomically(*c.disk, path, lines);
    // A second save writes a repair once, never over a later change.
    c.ConfigLinesAsLoaded = lines;
  }
  c.ConfigDirty = false;
}

void SaveJackpot(Casino& c) {
  std::string path = ModuleFile(c, ConfigFileName);
  {
    FileLock lock(*c.screen.clock, path);
    std::vector<std::string> lines;
    if (FileExists(*c.disk, path)) lines = ReadTextLines(*c.disk, path);
    // Lines lost from the file since the start are filled from this visit's
    // copy as it was loaded, rather than left for the next repair to default.
    CasinoConfig loaded = c.Config;
    loaded.JackpotAmount = c.JackpotLoaded;
    std::vector<std::string> own = FormatCasinoConfig(loaded);
    for (size_t k = lines.size(); k < own.size(); ++k) lines.push_back(own[k]);

    // A negative amount in the file is taken as 0, as the start-up repair
    // takes it; the sum stops at the 32-bit limit.
    int64_t now = std::max<int32_t>(ParseCasinoConfig(lines).JackpotAmount, 0);
    int64_t change = int64_t{c.Config.JackpotAmount} - c.JackpotLoaded;
    int32_t amount = static_cast<int32_t>(
        std::clamp<int64_t>(now + change, 0, std::numeric_limits<int32_t>::max()));
    lines[JackpotAmountLine] = std::to_string(amount);
    if (c.JackpotWon) lines[JackpotWinnerLine] = c.Config.JackpotWinner;
    WriteTextLinesAtomically(*c.disk, path, lines);
    c.Config.JackpotAmount = amount;
    // A second save adds nothing twice, nor names the winner again over
    // a later one.
    c.JackpotLoaded = amount;
    c.JackpotWon = false;
  }
  c.ConfigDirty = false;
}

bool JackpotChanged(const Casino& c) {
  return c.JackpotWon || c.Config.JackpotAmount != c.JackpotLoaded;
}

int CleanLockFiles(Casino& c) {
  // The files this program writes through temporaries or guards with locks,
  // in each directory ('#' for the number in a name).
  static const std::vector<std::string> ModuleFiles = {
      ConfigFileName, PlayFileName, BackFileName, TimeFileName, UsageFileName, EditorConfigName,
  };
  static const std::vector<std::string> HostFiles = {
      std::string(NodeInfoPrefix) + "#",
      std::string(OutFilePrefix) + "#",
      HostPlayerFileName,
      VizidaMarriageName,
      BardMarriageName,
      NewsFileName,
      ModuleListName,
      ListCopyName(ModuleListName, InstallCopyExtension),
      ListCopyName(ModuleListName, RemovalCopyExtension),
      ListBackupName,
  };
  // The temporaries first: the directory's names they are found by then
  // answer the look for each lock in any letter case too (a visit's disk
  // keeps them), so the directory is scanned once.
  int count = RemoveLeftTemporaries(*c.disk, c.HomeDirectory, ModuleFiles);
  for (const std::string& name : ModuleFiles) {
    std::string path = c.HomeDirectory + LockName(name);
    // A lock another node holds right now is left alone: deleting it would
    // let a third node into the file beside it. A lock whose owner on this
    // host is gone, or that has stood the break time, is erased; nodes
    // starting together clean up together, and only a lock really erased
    // is counted.
    if (FileExists(*c.disk, path) && EraseAbandonedLock(ResolveName(*c.disk, path))) ++count;
  }
  if (!c.Host.HostDirectory.empty())
    count += RemoveLeftTemporaries(*c.disk, c.Host.HostDirectory, HostFiles);
  return count;
}
