// TGCASINO INSTALL: where TARN and the module live, who the sysop is, the
// BBS and the two daily limits; CASINO.DAT written, the module registered
// in 3RDPARTY.DAT, its opening in TARN's news, the editor's start file.
#include "casino/admin/admin_files.h"
#include "casino/admin/sysop_command.h"
#include "common/files.h"
#include "common/locks.h"
#include "common/paths.h"
#include "platform/dialogs/dialogs.h"

namespace {

constexpr const char* kInstallError = " TGCASINO Install Error:";
constexpr const char* kCreatingInTarn = "Creating a new file in your TARN directory.";
constexpr int kNameLength = 79;
constexpr int kHandleLength = 20;
constexpr int kBoardLength = 50;

// Asks for a directory until it holds one of the program files.
std::string AskDirectory(SysopCommand& cmd, const char* label,
                         const std::vector<std::string>& programs, const char* error) {
  for (;;) {
    std::string typed = PromptString(cmd.console, label, "", "", MaxPromptLength, true);
    std::string directory = AdminDirectory(typed);
    if (HoldsProgram(*cmd.c.disk, directory, programs)) return directory;
    ShowMessage(cmd.console, kInstallError, error);
  }
}

bool SameFile(FileSystem& disk, const std::string& a, const std::string& b) {
  FileStatus x, y;
  return disk.Status(ResolveName(disk, a), x) == 0 && disk.Status(ResolveName(disk, b), y) == 0 &&
         x.Device == y.Device && x.Inode == y.Inode;
}

}  // namespace

void InstallModule(SysopCommand& cmd, const std::string& listName, const std::string& commandLine,
                   const std::string& title) {
  Console& console = cmd.console;
  Clock& clock = *cmd.c.screen.clock;
  FileSystem& disk = *cmd.c.disk;
  AdminValues& v = cmd.Values;
  CasinoConfig& k = v.Config;
  const std::string programName = cmd.c.ProgramPath.substr(DirectoryOf(cmd.c.ProgramPath).size());

  k.HostDirectory = AskDirectory(cmd, "Enter path to TARN directory:", {"TARN.EXE", "TARN"},
                                 "TARN.EXE does not exist in that directory. |You MUST use a "
                                 "directory path that contains the TARN game files!");
  v.ModuleListPath = k.HostDirectory + listName;
  if (!FileExists(disk, v.ModuleListPath)) {
    CreateMissingFile(cmd, kInstallError, v.ModuleListPath, kCreatingInTarn,
                      "TARN Path used:  " + k.HostDirectory, CreateModuleList);
  }
  CopyFileOver(disk, v.ModuleListPath, k.HostDirectory + ListCopyName(listName, InstallCopyExtension));

  bool withVersion =
      AskYesNo(console, " Version Data Usage: ",
               "Include version data in the 3RDPARTY.DAT IGM entry line?") == YesNo::Yes;
  ShowMessage(console, " Version Data Usage: ",
              withVersion ? "Version data was included in 3RDPARTY.DAT IGM entry lines."
                          : "Version data was omitted from 3RDPARTY.DAT IGM entry lines.");
  AppendTextLine(disk, clock, commandLine + WithoutFinalSeparator(k.HostDirectory),
                 v.ModuleListPath);
  AppendTextLine(disk, clock, withVersion ? title : "`!TARN Gambling Casino", v.ModuleListPath);

  k.ModuleDirectory =
      AskDirectory(cmd, "Enter path to IGM directory:", {"TGCASINO.EXE", "TGCASINO", programName},
                   "TGCASINO.EXE does not exist in that directory. |You MUST use a directory "
                   "path that contains that file.");
  k.SysopName = PromptString(console, "Sysop's First/Last Name:", "", "", kNameLength, true);
  k.SysopHandle = PromptString(console, "Sysop's TARN Name:", "", "", kHandleLength, true);
  k.BoardName = PromptString(console, "BBS Name:", "", "", kBoardLength, true);
  k.MaxVisitsPerDay = static_cast<uint8_t>(
      PromptNumber(console, "Max Visits per Day allowed (MAX(20)", " Enter Number ", 10, 1, 20));
  k.JackpotAmount = 100000;
  k.JackpotWinner = "No winner yet";
  k.MaxKidsPerDay = static_cast<int16_t>(
      PromptNumber(console, "Max Kids Sold per Day allowed (MAX(500)", " Enter Number ", 100, 1, 500));
  LimitKidsPerDay(cmd);

  // The old CASINO.DAT beside the program goes only now, when the new one
  // is written, so a cancelled or failed install leaves the module as it
  // was; the same file is simply replaced whole.
  v.ConfigPath = k.ModuleDirectory + ConfigFileName;
  const std::string besideProgram = v.ProgramDirectory + ConfigFileName;
  if (FileExists(disk, besideProgram) && !SameFile(disk, besideProgram, v.ConfigPath)) {
    FileLock lock(clock, besideProgram);
    TryDeleteFile(disk, besideProgram);
  }
  WriteConfigFile(disk, clock, v.ConfigPath, k);

  v.NewsPath = k.HostDirectory + NewsFileName;
  if (!FileExists(disk, v.NewsPath)) {
    CreateMissingFile(cmd, kInstallError, v.NewsPath, kCreatingInTarn,
                      "TARN Path used:  " + k.HostDirectory, CreateNewsFile);
  }
  for (const char* line :
       {" ", "  `$The `@TARN Gambling Casino `$opened outside town today.",
        "  `%Come have fun playing `#Blackjack, `0Roulette, `%or `!Slot Machines.",
        "          `2-`0=`2-`0=`2-`0=`2-`0=`2-`0=`2-`0=`2-  `2-`0=`2-`0=`2-`0=`2-`0=`2-`0=`2-`0=`2-"})
    AppendTextLine(disk, clock, line, v.NewsPath);

  v.EditorConfigPath = v.ProgramDirectory + EditorConfigName;
  if (!FileExists(disk, v.EditorConfigPath)) {
    CreateMissingFile(cmd, kInstallError, v.EditorConfigPath,
                      "Creating the Player Database Editor's Config File.",
                      "Path used:  " + v.ProgramDirectory, CreateEditorConfig);
  }
  ShowMessage(console, " TGCASINO INSTALL SUCCESS: ", "TARN Gambling Casino IGM Install Completed");
}

void RunInstall(SysopCommand& cmd) {
  Casino& c = cmd.c;
  if (AskOkCancel(cmd.console, " TGCASINO Install: ",
                  "Okay to install " + WithoutColourCodes(c.ModuleTitle) + " IGM?") == OkCancel::Ok)
    InstallModule(cmd, ModuleListName, c.ProgramPath + " /N* /G", c.ModuleTitle);
}
