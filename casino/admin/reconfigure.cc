// TGCASINO CONFIG: the sysop's TARN name, the BBS name, the visit and kid
// limits and the jackpot changed in CASINO.DAT, which stays as it was until
// the sysop says Yes to saving.
#include "casino/admin/admin_files.h"
#include "casino/admin/sysop_command.h"
#include "common/files.h"
#include "common/locks.h"
#include "common/output.h"
#include "common/paths.h"
#include "common/text_files.h"
#include "platform/dialogs/dialogs.h"

namespace {

constexpr int kHandleLength = 20;
constexpr int kBoardLength = 50;
constexpr int kWinnerLength = 20;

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

[[noreturn]] void EndAfterError(SysopCommand& cmd, const char* title, const std::string& text) {
  ShowMessage(cmd.console, title, text);
  AdminPause(cmd, 3000);
  throw ProgramEnd{0};
}

}  // namespace

void ReconfigureModule(SysopCommand& cmd) {
  Console& console = cmd.console;
  Clock& clock = *cmd.c.screen.clock;
  FileSystem& disk = *cmd.c.disk;
  AdminValues& v = cmd.Values;
  CasinoConfig& k = v.Config;
  console.ClearScreen();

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
      console, "Max Visits per Day allowed (MAX(20)", " Enter Number ", k.MaxVisitsPerDay, 1, 20));
  k.JackpotWinner =
      PromptString(console, "Name of previous Jackpot Winner:", "", k.JackpotWinner, kWinnerLength, true);
  k.JackpotAmount = PromptNumber(console, "Amount of last Jackpot Won (Max(100,000)",
                                 " Enter Number: ", k.JackpotAmount, 1, 100000);
  k.MaxKidsPerDay = static_cast<int16_t>(PromptNumber(console, "Max Kids Sold per Day allowed (MAX(500)",
                                                      " Enter Number ", k.MaxKidsPerDay, 1, 500));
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
  cmd.console.ClearScreen();
  if (AskOkCancel(cmd.console, " TGCASINO Re-Configure: ",
                  "Okay to reconfigure " + WithoutColourCodes(cmd.c.ModuleTitle) + " IGM?") ==
      OkCancel::Ok)
    ReconfigureModule(cmd);
}
