// TGCASINO CONFIG: the sysop's TARN name, the BBS name, the visit and kid
// limits and the jackpot changed in CASINO.DAT, which stays as it was until
// the sysop says Yes to saving. A script gives the values as options, and
// they are saved the same way.
#include <cstdio>

#include "casino/admin/admin_files.h"
#include "casino/admin/script_options.h"
#include "casino/admin/sysop_command.h"
#include "common/files.h"
#include "common/locks.h"
#include "common/output.h"
#include "common/paths.h"
#include "common/text_files.h"
#include "platform/dialogs/dialogs.h"
#include "platform/system/ascii.h"

namespace {

constexpr int kHandleLength = 20;
constexpr int kBoardLength = 50;
constexpr int kWinnerLength = 20;
constexpr int kMostVisits = 20;
constexpr int kMostJackpot = 100000;
constexpr int kMostKids = 500;

// Visits feed the jackpot, and name its winner, while the questions are on
// the screen. What the sysop left as it was offered takes what the file
// holds at the save, so no coin fed meanwhile is lost; what the sysop
// changed is written as answered.
void SaveAnswers(FileSystem& disk, Clock& clock, const std::string& path,
                 const CasinoConfig& offered, CasinoConfig answers) {
  FileLock lock(clock, path);
  if (FileExists(disk, path)) {
    CasinoConfig now = ParseConfigFile(ReadWholeFile(disk, path), ResolveName(disk, path));
    if (answers.JackpotAmount == offered.JackpotAmount) answers.JackpotAmount = now.JackpotAmount;
    if (answers.JackpotWinner == offered.JackpotWinner) answers.JackpotWinner = now.JackpotWinner;
  }
  WriteTextLinesAtomically(disk, path, FormatCasinoConfig(answers));
}

// CASINO.DAT read into the working values: the file beside the program,
// then the one in the module's directory it names. One that is missing is
// an error end.
void ReadModuleConfig(SysopCommand& cmd) {
  Clock& clock = *cmd.c.screen.clock;
  FileSystem& disk = *cmd.c.disk;
  AdminValues& v = cmd.Values;
  CasinoConfig& k = v.Config;
  v.ConfigPath = v.ProgramDirectory + ConfigFileName;
  if (!FileExists(disk, v.ConfigPath)) {
    EndAfterError(cmd, " TGCASINO CONFIG ERROR: ",
                  std::string("Unable to find ") + ConfigFileName + "! Have you installed yet? |" +
                      "Searched for:  " + v.ConfigPath);
  }
  k = ReadConfigFile(disk, clock, v.ConfigPath);
  // The file beside the program says where the module's own one is.
  v.ConfigPath = AddBackslash(k.ModuleDirectory) + ConfigFileName;
  if (!FileExists(disk, v.ConfigPath)) {
    EndAfterError(cmd, " TGCASINO CONFIG ERROR #2: ",
                  "Unable to find " + v.ConfigPath + "! Have you installed the IGM yet?");
  }
  k = ReadConfigFile(disk, clock, v.ConfigPath);
}

}  // namespace

void ReconfigureModule(SysopCommand& cmd) {
  Console& console = *cmd.console;
  Clock& clock = *cmd.c.screen.clock;
  FileSystem& disk = *cmd.c.disk;
  AdminValues& v = cmd.Values;
  CasinoConfig& k = v.Config;
  console.ClearScreen();
  ReadModuleConfig(cmd);
  if (!FileExists(disk, v.ConfigPath)) {
    ShowMessage(console, " TGCASINO CONFIG ERROR #3: ",
                "Unable to find " + v.ConfigPath + " config file.");
    return;
  }

  // Every question offers what the file holds, so a sysop who changes one
  // value keeps the others, the jackpot the slot machine has built up too.
  const CasinoConfig offered = k;
  k.SysopHandle = PromptString(console, "Sysop's TARN Name:", "", k.SysopHandle, kHandleLength, true);
  k.BoardName = PromptString(console, "BBS Name:", "", k.BoardName.substr(0, kBoardLength),
                             kBoardLength, true);
  k.MaxVisitsPerDay = static_cast<uint8_t>(PromptNumber(
      console, "Max Visits per Day allowed (MAX(20)", " Enter Number ", k.MaxVisitsPerDay, 1, kMostVisits));
  k.JackpotWinner =
      PromptString(console, "Name of previous Jackpot Winner:", "", k.JackpotWinner, kWinnerLength, true);
  k.JackpotAmount = PromptNumber(console, "Amount of last Jackpot Won (Max(100,000)",
                                 " Enter Number: ", k.JackpotAmount, 1, kMostJackpot);
  k.MaxKidsPerDay = static_cast<int16_t>(PromptNumber(console, "Max Kids Sold per Day allowed (MAX(500)",
                                                      " Enter Number ", k.MaxKidsPerDay, 1, kMostKids));
  LimitKidsPerDay(cmd);

  if (AskYesNo(console, " SAVING TGCASINO CONFIG: ",
               "Do you wish to SAVE your changes to CASINO.DAT now? ||Click on YES to UPDATE the "
               "file with new values. |Click on NO to CANCEL the Config update process. ") == YesNo::Yes) {
    SaveAnswers(disk, clock, v.ConfigPath, offered, k);
    ShowMessage(console, " TGCASINO CONFIG Success: ",
                "TARN Gambling Casino IGM's Config File Update is completed.||The CASINO.DAT file "
                "was updated with new Config settings.");
  } else {
    ShowMessage(console, " TGCASINO CONFIG Cancelled: ",
                "Your CASINO.DAT file was NOT updated, as requested.");
  }
}

void RunConfig(SysopCommand& cmd) {
  cmd.console->ClearScreen();
  if (AskOkCancel(*cmd.console, " TGCASINO Re-Configure: ",
                  "Okay to reconfigure " + WithoutColourCodes(cmd.c.ModuleTitle) + " IGM?") ==
      OkCancel::Ok)
    ReconfigureModule(cmd);
}

void RunScriptedConfig(SysopCommand& cmd, const std::vector<std::string>& words) {
  const ScriptOptions o = ParseScriptOptions(
      "CONFIG", words,
      {{"--sysop-tarn-name", true}, {"--bbs", true}, {"--visits", true}, {"--winner", true},
       {"--jackpot", true}, {"--kids", true}, {"--show", false}});
  ReadModuleConfig(cmd);
  AdminValues& v = cmd.Values;
  // What is not given stays as the file holds it.
  const CasinoConfig offered = v.Config;
  CasinoConfig k = offered;
  k.SysopHandle = TextOption(o, "--sysop-tarn-name", kHandleLength, true, k.SysopHandle);
  k.BoardName = TextOption(o, "--bbs", kBoardLength, false, k.BoardName);
  k.MaxVisitsPerDay =
      static_cast<uint8_t>(NumberOption(o, "--visits", 1, kMostVisits, k.MaxVisitsPerDay));
  k.JackpotWinner = TextOption(o, "--winner", kWinnerLength, true, k.JackpotWinner);
  k.JackpotAmount = NumberOption(o, "--jackpot", 1, kMostJackpot, k.JackpotAmount);
  k.MaxKidsPerDay = static_cast<int16_t>(NumberOption(o, "--kids", 1, kMostKids, k.MaxKidsPerDay));
  const bool show = o.Has("--show");
  if (o.Given.size() > (show ? 1u : 0u)) {
    SaveAnswers(*cmd.c.disk, *cmd.c.screen.clock, v.ConfigPath, offered, k);
    Report(cmd, v.ConfigPath, "written");
  }
  if (!show) return;
  const CasinoConfig now = ReadConfigFile(*cmd.c.disk, *cmd.c.screen.clock, v.ConfigPath);
  const std::pair<const char*, std::string> lines[] = {
      {"CASINO.DAT", v.ConfigPath},
      {"TARN directory", now.HostDirectory},
      {"IGM directory", now.ModuleDirectory},
      {"Sysop's name", now.SysopName},
      {"Sysop's TARN name", now.SysopHandle},
      {"BBS name", now.BoardName},
      {"Visits per day", std::to_string(now.MaxVisitsPerDay)},
      {"Jackpot winner", now.JackpotWinner},
      {"Jackpot", std::to_string(now.JackpotAmount)},
      {"Kids sold per day", std::to_string(now.MaxKidsPerDay)},
  };
  for (const auto& [label, value] : lines)
    std::printf("%-18s %s\n", (std::string(label) + ":").c_str(),
                WithControlBytesBlanked(value).c_str());
  std::fflush(stdout);
}
