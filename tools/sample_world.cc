/*
 * Builds, refreshes and inspects a playable pair of directories, one for the host game and one for
 * the casino. Making a world and refreshing one both begin by creating the directories and
 * resolving their paths, then clear leftovers before writing a new INFO file, since the clearing
 * would delete it. Making writes the player file, the lists and the configuration anew; refreshing
 * leaves those alone. The paths travel between the functions in a SampleWorld value, and all other
 * state lives on disk, so each call works from whatever files it finds there.
 */
#include "tools/sample_world.h"

#include <sys/stat.h>

#include <filesystem>
#include <stdexcept>

#include "casino/records/tarn_files.h"
#include "common/files.h"
#include "common/format.h"
#include "common/module_files.h"
#include "common/paths.h"
#include "common/record_files.h"
#include "common/records.h"
#include "common/text_files.h"

namespace fs = std::filesystem;

namespace {

// Most statistics scale with the level: level 5 gives 100 hit points, 75 defence, 90 strength,
// 7500 experience and skills class 1 + 5 % 3 = 3. Level 0 leaves the scaled ones at 0 and the
// class at 1. The marriage starts as -1, and SamplePlayers overrides single fields afterwards.
HostPlayer Player(const std::string& name, const std::string& realName, int16_t level,
                  int32_t gold, int32_t bank, uint8_t sex) {
  HostPlayer p;
  p.Name = name;
  p.RealName = realName;
  p.Level = level;
  p.HitPoints = static_cast<int16_t>(level * 20);
  p.MaxHitPoints = static_cast<int16_t>(level * 20);
  p.WeaponNumber = static_cast<int16_t>(level);
  p.WeaponName = "Long Sword";
  p.ArmourNumber = static_cast<int16_t>(level);
  p.ArmourName = "Chain Mail";
  p.ForestFights = 20;
  p.PlayerFights = 3;
  p.GoldInHand = gold;
  p.GoldInBank = bank;
  p.Defence = static_cast<int16_t>(level * 15);
  p.Strength = static_cast<int16_t>(level * 18);
  p.Charm = 12;
  p.Gems = 40;
  p.Experience = level * 1500;
  p.Sex = sex;
  p.SkillsClass = static_cast<uint8_t>(1 + level % 3);
  p.Children = 6;
  p.MarriedTo = -1;
  p.DeathKnightPoints = 5;
  p.DeathKnightUses = 1;
  return p;
}

void WriteLines(const std::string& path, const std::vector<std::string>& lines) {
  WriteTextLinesAtomically(SystemFileSystem(), path, lines);
}

}  // namespace

// The order here is the record order in PLAYER.DAT, and MarriedTo holds such an index: records 0
// and 1 point at each other. A player inserted before them would shift both links, and would also
// change whom INFO.1 and the visit limit note are about.
std::vector<HostPlayer> SamplePlayers() {
  std::vector<HostPlayer> players;
  players.push_back(Player("Gareth the Bold", "John Smith", 5, 50'000, 100'000, 0));
  players.push_back(Player("Lady Ysolde", "Mary Jones", 12, 250'000, 1'000'000, 5));
  players.back().MarriedTo = 0;
  players[0].MarriedTo = 1;
  players.push_back(Player("Poor Pip", "Peter Piper", 1, 0, 0, 0));
  players.back().Children = 0;
  players.back().Horse = 1;
  // Gold in hand and in the bank each fit an int32_t, but their sum, 3'999'999'000, is above its
  // maximum of 2'147'483'647.
  players.push_back(Player("Rich Rowan", "Rowan Rich", 9, 1'999'999'000, 2'000'000'000, 0));
  players.push_back(Player("Sysop Sam", "Sam Sysop", 7, 75'000, 5'000, 0));
  players.push_back(Player("Broken Bert", "Bert Broken", 0, 2'000'000'001, -10, 0));
  players.back().HitPoints = -5;
  // 200 - 256 is -56, the signed value whose byte is 200, so the field carries a byte above 127.
  players.back().DeathKnightPoints = static_cast<int8_t>(200 - 256);
  players.push_back(Player("Tam Tinker", "Tamsin Tinker", 3, 1'200, 300, 5));
  players.push_back(Player("Old Oswin", "Oswin Oldfield", 11, 900'000, 10'000, 0));
  players.back().Horse = 2;
  return players;
}

NodeInfo SampleNodeInfo(uint8_t recordNumber, const std::string& callerName, bool local) {
  NodeInfo info;
  info.RecordNumber = recordNumber;
  info.Line2 = "1";
  info.Minutes = 60;
  info.CallerName = callerName;
  // The split is at the first space: "John Smith" gives "John" and "Smith". Without a space, find
  // returns npos, so the whole name becomes the first name and the last name stays empty.
  info.FirstName = callerName.substr(0, callerName.find(' '));
  info.LastName = callerName.find(' ') == std::string::npos
                      ? ""
                      : callerName.substr(callerName.find(' ') + 1);
  info.Port = local ? 0 : 1;
  info.ConnectRate = 38400;
  info.PortRate = 38400;
  info.Line12 = "ANSI";
  info.StatusLine = "Playing TARN";
  info.CleanMode = true;
  return info;
}

void WriteSampleInfo(const SampleWorld& world, int node, uint8_t recordNumber, bool local) {
  std::vector<HostPlayer> players = SamplePlayers();
  // A record number past the sample players gives an empty name, though the number itself still
  // goes into the INFO file. The conditional yields a temporary string, which the const reference
  // keeps alive to the end of the function.
  const std::string& name = recordNumber < players.size() ? players[recordNumber].RealName : "";
  NodeInfo info = SampleNodeInfo(recordNumber, name, local);
  WriteLines(world.TarnDir + NodeInfoName(node),
             FormatNodeInfo(info, static_cast<uint16_t>(info.Minutes)));
}

namespace {

// The directories come first because SampleWorldPaths resolves the root with fs::canonical, which
// throws when the path does not exist. Directories already there are kept with their contents.
SampleWorld WorldAt(const std::string& root) {
  fs::create_directories(fs::path(root) / "tarn");
  fs::create_directories(fs::path(root) / "casino");
  return SampleWorldPaths(root);
}

// Only files a visit or the world itself leaves behind are removed, never
// anything else found there.
void RemoveVisitLeftovers(const SampleWorld& w) {
  for (const std::string& dir : {w.TarnDir, w.CasinoDir}) {
    for (const auto& entry : fs::directory_iterator(dir)) {
      std::string name = entry.path().filename().string();
      // The lock names end in X where the data file's extension has another last letter:
      // PLAYER.DAX matches, PLAYER.DAT does not.
      bool lock = name.size() > 1 && name.back() == 'X' &&
                  (name.ends_with(".DAX") || name.ends_with(".TXX") || name.ends_with(".CFX"));
      // This takes the INFO files of every node, so a caller must write the one it needs after
      // this pass.
      if (entry.is_regular_file() && (lock || name.starts_with("OUT.") || name.starts_with("INFO.")))
        fs::remove(entry.path());
    }
  }
}

// TGCEDIT goes beside TGCASINO when it was built beside it.
void CopyProgram(const SampleWorld& w, const std::string& program) {
  if (program.empty()) return;
  fs::copy_file(program, w.Program, fs::copy_options::overwrite_existing);
  // The mode is set outright, so the copy can be run whatever the mode of the source.
  chmod(w.Program.c_str(), 0755);
  std::string editor = DirectoryOf(program) + "TGCEDIT";
  if (!fs::exists(editor)) return;
  fs::copy_file(editor, w.CasinoDir + "TGCEDIT", fs::copy_options::overwrite_existing);
  chmod((w.CasinoDir + "TGCEDIT").c_str(), 0755);
}

// As INSTALL writes it: the program directory, where TGCEDIT runs.
void WriteEditorConfig(const SampleWorld& w) {
  // A configuration already present stays as it is, even when the world is remade.
  if (!fs::exists(w.CasinoDir + EditorConfigName)) WriteLines(w.CasinoDir + EditorConfigName, {w.CasinoDir});
}

}  // namespace

// Neither PLAYER.DAT nor CASINO.DAT is written here, so both must already exist from
// MakeSampleWorld for the world to be playable.
SampleWorld RefreshSampleWorld(const std::string& root, const std::string& program) {
  SampleWorld w = WorldAt(root);
  RemoveVisitLeftovers(w);
  WriteSampleInfo(w, 1, 0, true);
  WriteEditorConfig(w);
  CopyProgram(w, program);
  return w;
}

SampleWorld SampleWorldPaths(const std::string& root) {
  SampleWorld w;
  // Resolved, so the paths match what the program finds as its own home.
  w.Root = AddBackslash(fs::canonical(root).string());
  w.TarnDir = w.Root + "tarn/";
  w.CasinoDir = w.Root + "casino/";
  w.Program = w.CasinoDir + "TGCASINO";
  return w;
}

void StartSampleDay(const SampleWorld& w) {
  // fs::remove merely returns false for a missing file, so this also works in a world just created
  // or never visited.
  for (const char* stale : {PlayFileName, BackFileName, TimeFileName, UsageFileName})
    fs::remove(w.CasinoDir + stale);
}

std::string SampleVisitLimitNote(const SampleWorld& w, const DateTime& today) {
  std::string stampPath = w.CasinoDir + TimeFileName;
  std::string bookPath = w.CasinoDir + PlayFileName;
  if (!FileExists(SystemFileSystem(), stampPath) || !FileExists(SystemFileSystem(), bookPath) ||
      !FileExists(SystemFileSystem(), w.CasinoDir + ConfigFileName))
    return "";
  DayStamp day = DecodeDayStamp(ReadWholeFile(SystemFileSystem(), stampPath));
  // Counts stamped with another day say nothing about today's visits, so they produce no note.
  if (day.Year != today.Year || day.Month != today.Month || day.Day != today.Day) return "";
  // The limit as a visit sees it after its repairs.
  int limit = ParseCasinoConfig(ReadTextLines(SystemFileSystem(), w.CasinoDir + ConfigFileName))
                  .MaxVisitsPerDay;
  // A configured 0 counts as 10 and 35 counts as 20; the note must quote the limit actually
  // applied, not the number in the file.
  if (limit == 0) limit = 10;
  if (limit > 20) limit = 20;
  const std::string name = SamplePlayers().front().RealName;
  for (const std::string& record : ReadRecords(SystemFileSystem(), bookPath, CasinoPlayerSize)) {
    CasinoPlayer p = DecodeCasinoPlayer(record);
    // The player is found by real name, ignoring case, not by position in the day book. With a
    // limit of 20, a record showing 19 visits is passed over and the result stays empty.
    if (UpperCase(p.RealName) != UpperCase(name) || p.VisitsToday < limit) continue;
    return "The sample player " + name + " has made " + std::to_string(p.VisitsToday) +
           " visits today; the casino allows " + std::to_string(limit) +
           " a day (line 6 of " + w.CasinoDir + "CASINO.DAT, at most 20) and refuses the rest.\n"
           "./tools/run.sh --new-day starts a new day in the sample world; the players keep"
           " what they won.\n";
  }
  return "";
}

SampleWorld MakeSampleWorld(const std::string& root, const std::string& program) {
  SampleWorld w = WorldAt(root);
  // A remade world starts its day book afresh.
  StartSampleDay(w);
  RemoveVisitLeftovers(w);

  WriteFileAtomically(SystemFileSystem(), w.TarnDir + "TARN.EXE", "");
  std::string records;
  for (const HostPlayer& p : SamplePlayers()) records += EncodeHostPlayer(p);
  // Remaking replaces the whole file, so gold won or lost in earlier visits is gone.
  WriteFileAtomically(SystemFileSystem(), w.TarnDir + HostPlayerFileName, records);
  WriteSampleInfo(w, 1, 0, true);
  WriteLines(w.TarnDir + VizidaMarriageName, {"3"});
  WriteLines(w.TarnDir + BardMarriageName, {"-1"});
  WriteLines(w.TarnDir + NewsFileName,
             {"`2  The Daily Happenings....",
              "`0-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-"});
  // TarnDir always ends in "/", so dropping one character is enough: "/tmp/w/tarn/" is written
  // after /G as "/tmp/w/tarn".
  std::string tarnNoSlash = w.TarnDir.substr(0, w.TarnDir.size() - 1);
  WriteLines(w.TarnDir + ModuleListName,
             {";-=-=-=-= TARN'S INTERNAL 3RD PARTY SOFTWARE OPTION =-=-=-",
              ";EXAMPLE OF CORRECT USAGE:",
              ";C:\\TARN\\3RD\\PROGRAM.EXE <PARMS>  ---  WILL HAVE TARN.EXE INTERJECT NODE #)",
              ";`9NAME `3AS `3IT `2APPEARS `%TO `2USERS",
              ";(YES, TWO LINES ARE NEEDED FOR EACH APP)",
              w.Program + " /N* /G" + tarnNoSlash,
              "`!TARN Gambling Casino`0 v2.30"});

  CasinoConfig config;
  config.HostDirectory = w.TarnDir;
  config.ModuleDirectory = w.CasinoDir;
  config.SysopName = "Sam Sysop";
  config.SysopHandle = "Sysop Sam";
  config.BoardName = "The Sample Board";
  // A newcomer replays the demo many times a day.
  config.MaxVisitsPerDay = SampleVisitsPerDay;
  config.JackpotWinner = "** No Winner yet";
  config.JackpotAmount = 100'000;
  config.MaxKidsPerDay = 250;
  // The file is written whole, which puts the jackpot back to 100'000 on every remake.
  WriteLines(w.CasinoDir + ConfigFileName, FormatCasinoConfig(config));
  WriteEditorConfig(w);

  // The copy comes last, so when it throws, the world's data files are already in place.
  CopyProgram(w, program);
  return w;
}
