// TGCASINO INSTALL: where TARN and the module live, who the sysop is, the
// BBS and the two daily limits; CASINO.DAT written, the module registered
// in 3RDPARTY.DAT, its opening in TARN's news, the editor's start file.
// The dialogs or a script's options gather the answers; WriteInstallation
// writes every file from them.
#include "casino/admin/admin_files.h"
#include "casino/admin/script_options.h"
#include "casino/admin/sysop_command.h"
#include "common/files.h"
#include "common/locks.h"
#include "common/paths.h"
#include "common/text_files.h"
#include "platform/dialogs/dialogs.h"

namespace {

constexpr const char* kInstallError = " TGCASINO Install Error:";
constexpr const char* kCreatingInTarn = "Creating a new file in your TARN directory.";
constexpr int kNameLength = 79;
constexpr int kHandleLength = 20;
constexpr int kBoardLength = 50;
constexpr int kMostVisits = 20;
constexpr int kDefaultVisits = 10;
constexpr int kMostKids = 500;
constexpr int kDefaultKids = 100;
constexpr const char* kPlainEntryName = "`!TARN Gambling Casino";
constexpr const char* kNoTarnHere =
    "TARN.EXE does not exist in that directory. |You MUST use a directory path that contains "
    "the TARN game files!";
const std::vector<std::string> kTarnPrograms = {"TARN.EXE", "TARN"};
const std::vector<std::string> kOpeningNews = {
    " ", "  `$The `@TARN Gambling Casino `$opened outside town today.",
    "  `%Come have fun playing `#Blackjack, `0Roulette, `%or `!Slot Machines.",
    "          `2-`0=`2-`0=`2-`0=`2-`0=`2-`0=`2-`0=`2-  `2-`0=`2-`0=`2-`0=`2-`0=`2-`0=`2-`0=`2-"};

// Asks for a directory until it holds one of the program files, and, for
// TARN's directory (forEntry), until the entry can hold it.
std::string AskDirectory(SysopCommand& cmd, const char* label,
                         const std::vector<std::string>& programs, const char* error,
                         bool forEntry) {
  for (;;) {
    std::string typed = PromptString(*cmd.console, label, "", "", MaxPromptLength, true);
    std::string directory = AdminDirectory(typed);
    std::string refusal = forEntry ? EntryPathRefusal(directory, "The directory") : "";
    if (!refusal.empty()) {
      ShowMessage(*cmd.console, kInstallError, refusal);
    } else if (HoldsProgram(*cmd.c.disk, directory, programs)) {
      return directory;
    } else {
      ShowMessage(*cmd.console, kInstallError, error);
    }
  }
}

bool SameFile(FileSystem& disk, const std::string& a, const std::string& b) {
  FileStatus x, y;
  return disk.Status(ResolveName(disk, a), x) == 0 && disk.Status(ResolveName(disk, b), y) == 0 &&
         x.Device == y.Device && x.Inode == y.Inode;
}

std::string ProgramName(const Casino& c) {
  return c.ProgramPath.substr(DirectoryOf(c.ProgramPath).size());
}

// The program's own path goes into TARN's entry as it is: one TARN cannot
// run ends the install before anything is written.
void RefuseAnEntryTarnCannotRun(SysopCommand& cmd) {
  std::string refusal = EntryPathRefusal(cmd.c.ProgramPath, "The program's path");
  if (refusal.empty()) return;
  Notify(cmd, kInstallError, refusal);
  throw StartRefused{1, OneLine(refusal)};
}

void StartInstall(SysopCommand& cmd, const InstallAnswers& answers, const std::string& listName) {
  cmd.Values.Config = answers.Config;
  cmd.Values.ModuleListPath = answers.Config.HostDirectory + listName;
}

bool CreateModuleListIfMissing(SysopCommand& cmd) {
  const std::string& tarn = cmd.Values.Config.HostDirectory;
  return CreateMissingFile(cmd, kInstallError, cmd.Values.ModuleListPath, kCreatingInTarn,
                           "TARN Path used:  " + tarn, CreateModuleList);
}

// CASINO.DAT at path as it was before this install wrote it: put back
// when the install cannot finish.
struct EarlierConfig {
  std::string Path;
  bool Existed = false;
  std::string Bytes;
};

EarlierConfig KeepEarlierConfig(FileSystem& disk, Clock& clock, const std::string& path) {
  EarlierConfig e{path, FileExists(disk, path), {}};
  if (e.Existed) {
    FileLock lock(clock, path);
    e.Bytes = ReadWholeFile(disk, path);
  }
  return e;
}

void PutBack(FileSystem& disk, Clock& clock, const EarlierConfig& e) noexcept {
  try {
    FileLock lock(clock, e.Path);
    if (e.Existed) {
      WriteFileAtomically(disk, e.Path, e.Bytes);
    } else {
      DeleteOrEnd(disk, e.Path);
    }
  } catch (...) {
    // The failure that ended the install is the one told.
  }
}

}  // namespace

void WriteInstallation(SysopCommand& cmd, const InstallAnswers& answers,
                       const std::string& listName, const std::string& commandLine,
                       const std::string& title) {
  Clock& clock = *cmd.c.screen.clock;
  FileSystem& disk = *cmd.c.disk;
  AdminValues& v = cmd.Values;
  StartInstall(cmd, answers, listName);
  const CasinoConfig& k = v.Config;
  // A directory this user cannot write in is told before anything is
  // written in either. (The program's own is written in only for a missing
  // TGCEDIT.CFG, which comes before the entry.)
  for (const std::string& directory : {k.HostDirectory, k.ModuleDirectory}) {
    if (int code = DirectoryWriteError(disk, directory)) ThrowIoError(code, directory, "write in");
  }

  // The files that only tell (the list's header, the news, the editor's
  // start file) come first: none of them makes TARN offer the casino.
  const bool listCreated = CreateModuleListIfMissing(cmd);

  v.NewsPath = k.HostDirectory + NewsFileName;
  const bool newsCreated =
      CreateMissingFile(cmd, kInstallError, v.NewsPath, kCreatingInTarn,
                        "TARN Path used:  " + k.HostDirectory, CreateNewsFile);
  AppendTextLines(disk, clock, kOpeningNews, v.NewsPath);
  Report(cmd, v.NewsPath, newsCreated ? "created, with the casino's opening"
                                      : "the casino's opening added");

  v.EditorConfigPath = v.ProgramDirectory + EditorConfigName;
  if (CreateMissingFile(cmd, kInstallError, v.EditorConfigPath,
                        "Creating the Player Database Editor's Config File.",
                        "Path used:  " + v.ProgramDirectory, CreateEditorConfig))
    Report(cmd, v.EditorConfigPath, "created, naming " + v.ProgramDirectory);

  // The list as it is right before the entry goes in.
  const std::string installCopy = k.HostDirectory + ListCopyName(listName, InstallCopyExtension);
  KeepCopy(disk, v.ModuleListPath, installCopy);
  Report(cmd, installCopy, "a copy of " + listName + " as it was");

  // The configuration, then the entry that makes TARN run the casino with
  // it: a failure there takes the configuration back.
  v.ConfigPath = k.ModuleDirectory + ConfigFileName;
  const EarlierConfig earlier = KeepEarlierConfig(disk, clock, v.ConfigPath);
  WriteConfigFile(disk, clock, v.ConfigPath, k);
  try {
    AppendTextLines(disk, clock,
                    {commandLine + WithoutFinalSeparator(k.HostDirectory),
                     answers.VersionInName ? title : kPlainEntryName},
                    v.ModuleListPath);
  } catch (...) {
    PutBack(disk, clock, earlier);
    throw;
  }
  Report(cmd, v.ConfigPath, "written");
  Report(cmd, v.ModuleListPath, listCreated ? "created, with the casino's entry"
                                            : "the casino's entry added");

  // The old CASINO.DAT beside the program goes only now, with the new one
  // in place, so an install that stops early leaves the module as it was;
  // the same file was simply replaced whole.
  const std::string besideProgram = v.ProgramDirectory + ConfigFileName;
  if (FileExists(disk, besideProgram) && !SameFile(disk, besideProgram, v.ConfigPath)) {
    {
      FileLock lock(clock, besideProgram);
      DeleteOrEnd(disk, besideProgram);
    }
    Report(cmd, besideProgram, "deleted: the configuration is " + v.ConfigPath);
  }
  Notify(cmd, " TGCASINO INSTALL SUCCESS: ", "TARN Gambling Casino IGM Install Completed");
}

void InstallModule(SysopCommand& cmd, const std::string& listName, const std::string& commandLine,
                   const std::string& title) {
  Console& console = *cmd.console;
  InstallAnswers a;
  CasinoConfig& k = a.Config;

  k.HostDirectory = AskDirectory(cmd, "Enter path to TARN directory:", kTarnPrograms,
                                 kNoTarnHere, true);
  // A missing list is told and made here, as the sysop typed the
  // directory; the entry waits for every answer.
  StartInstall(cmd, a, listName);
  CreateModuleListIfMissing(cmd);

  a.VersionInName =
      AskYesNo(console, " Version Data Usage: ",
               "Include version data in the 3RDPARTY.DAT IGM entry line?") == YesNo::Yes;
  ShowMessage(console, " Version Data Usage: ",
              a.VersionInName ? "Version data was included in 3RDPARTY.DAT IGM entry lines."
                              : "Version data was omitted from 3RDPARTY.DAT IGM entry lines.");

  k.ModuleDirectory = AskDirectory(
      cmd, "Enter path to IGM directory:", {"TGCASINO.EXE", "TGCASINO", ProgramName(cmd.c)},
      "TGCASINO.EXE does not exist in that directory. |You MUST use a directory "
      "path that contains that file.",
      false);
  k.SysopName = PromptString(console, "Sysop's First/Last Name:", "", "", kNameLength, true);
  k.SysopHandle = PromptString(console, "Sysop's TARN Name:", "", "", kHandleLength, true);
  k.BoardName = PromptString(console, "BBS Name:", "", "", kBoardLength, true);
  k.MaxVisitsPerDay = static_cast<uint8_t>(PromptNumber(
      console, "Max Visits per Day allowed (MAX(20)", " Enter Number ", kDefaultVisits, 1, kMostVisits));
  k.JackpotAmount = 100000;
  k.JackpotWinner = "No winner yet";
  k.MaxKidsPerDay = static_cast<int16_t>(PromptNumber(
      console, "Max Kids Sold per Day allowed (MAX(500)", " Enter Number ", kDefaultKids, 1, kMostKids));
  cmd.Values.Config = k;
  LimitKidsPerDay(cmd);
  a.Config = cmd.Values.Config;

  WriteInstallation(cmd, a, listName, commandLine, title);
}

void RunInstall(SysopCommand& cmd) {
  Casino& c = cmd.c;
  RefuseAnEntryTarnCannotRun(cmd);
  if (AskOkCancel(*cmd.console, " TGCASINO Install: ",
                  "Okay to install " + WithoutColourCodes(c.ModuleTitle) + " IGM?") == OkCancel::Ok)
    InstallModule(cmd, ModuleListName, c.ProgramPath + " /N* /G", c.ModuleTitle);
}

void RunScriptedInstall(SysopCommand& cmd, const std::vector<std::string>& words) {
  Casino& c = cmd.c;
  const ScriptOptions o = ParseScriptOptions(
      "INSTALL", words,
      {{"--tarn-dir", true}, {"--sysop", true}, {"--sysop-tarn-name", true}, {"--bbs", true},
       {"--visits", true}, {"--kids", true}, {"--version-in-name", false}, {"--yes", false}});
  // Every value is checked before anything is written.
  if (!o.Has("--tarn-dir")) throw StartRefused{1, "INSTALL needs --tarn-dir DIR, TARN's directory"};
  InstallAnswers a;
  CasinoConfig& k = a.Config;
  k.HostDirectory = AdminDirectory(o.Given.at("--tarn-dir"));
  k.ModuleDirectory = cmd.Values.ProgramDirectory;
  k.SysopName = TextOption(o, "--sysop", kNameLength, false, "");
  k.SysopHandle = TextOption(o, "--sysop-tarn-name", kHandleLength, true, "");
  k.BoardName = TextOption(o, "--bbs", kBoardLength, false, "");
  k.MaxVisitsPerDay = static_cast<uint8_t>(NumberOption(o, "--visits", 1, kMostVisits, kDefaultVisits));
  k.MaxKidsPerDay = static_cast<int16_t>(NumberOption(o, "--kids", 1, kMostKids, kDefaultKids));
  k.JackpotAmount = 100000;
  k.JackpotWinner = "No winner yet";
  a.VersionInName = o.Has("--version-in-name");
  RefuseAnEntryTarnCannotRun(cmd);
  std::string refusal = EntryPathRefusal(k.HostDirectory, "--tarn-dir: the directory");
  if (!refusal.empty()) throw StartRefused{1, OneLine(refusal)};
  if (!HoldsProgram(*c.disk, k.HostDirectory, kTarnPrograms))
    throw StartRefused{1, "--tarn-dir: " + k.HostDirectory + " holds no TARN or TARN.EXE"};
  if (!o.Has("--yes"))
    throw StartRefused{1, "INSTALL from a script needs --yes, the answer to \"Okay to install " +
                              WithoutColourCodes(c.ModuleTitle) + " IGM?\""};
  WriteInstallation(cmd, a, ModuleListName, c.ProgramPath + " /N* /G", c.ModuleTitle);
}
