// TGCASINO REMOVE: the module's entry taken out of 3RDPARTY.DAT, with
// copies of the list kept, the casino's end told in TARN's news; then, file
// by file as the sysop answers, the module's own data files deleted.
#include "casino/admin/admin_files.h"
#include "casino/admin/sysop_command.h"
#include "common/files.h"
#include "common/locks.h"
#include "common/paths.h"
#include "common/text_files.h"
#include "platform/dialogs/dialogs.h"

namespace {

// One row per file the sysop is asked about. The target comes either from Path, for a file whose
// full path RemoveModule has worked out, or from Name, for one in the program's directory.
struct DataFileQuestion {
  const char* Title;
  const char* Question;
  // A pointer to a member lets the constant table pick a field whose value is known only once a
  // run has filled its AdminValues.
  std::string AdminValues::*Path;  // nullptr: beside the program
  const char* Name;                // the file beside the program
  // Kept apart from Title because the two can differ: the TGCUSAGE.TXT row heads its answer "Usage
  // Report Deletion".
  const char* ResultTitle;
  const char* DeletedText;
  const char* KeptText;
};

// A row with a null Path must have a Name, since CleanUpDataFiles then joins Name to the program
// directory. The questions come in the order of the rows.
const DataFileQuestion kDataFiles[] = {
    {" TGCPLAY.DAT Deletion: ", "Do you want to delete the Player Database File?",
     &AdminValues::PlayerDatabasePath, nullptr, " TGCPLAY.DAT Deletion: ",
     "The IGM's TGCPLAY.DAT file has been deleted.",
     "Your TGCPLAY.DAT file was not deleted, as requested."},
    {" TGCBACK.DAT Deletion: ", "Do you want to delete the Player Database Backup File?",
     &AdminValues::BackupPath, nullptr, " TGCBACK.DAT Deletion: ",
     "The IGM's TGCBACK.DAT file has been deleted.",
     "Your TGCBACK.DAT file was not deleted, as requested."},
    {" TGCTIME.DAT Deletion: ", "Do you want to delete the Time/Date Usage File?",
     &AdminValues::DayStampPath, nullptr, " TGCTIME.DAT Deletion: ",
     "The IGM's TGCTIME.DAT file has been deleted.",
     "Your TGCTIME.DAT file was not deleted, as requested."},
    {" TGCUSAGE.TXT Deletion: ", "Do you want to delete the Usage Reports File?",
     &AdminValues::UsagePath, nullptr, " Usage Report Deletion: ",
     "The IGM's TGCUSAGE.TXT file has been deleted.",
     "Your TGCUSAGE.TXT file was not deleted, as requested."},
    {" CASINO.DAT Deletion: ", "Do you want to delete the IGM Config File?", nullptr,
     ConfigFileName, " CASINO.DAT Deletion: ", "The IGM's CASINO.DAT file has been deleted.",
     "Your CASINO.DAT file was not deleted, as requested."},
    {" TGCEDIT.CFG Deletion: ", "Do you want to delete the config file used by TGCEdit.EXE?",
     nullptr, EditorConfigName, " TGCEDIT.CFG Deletion: ",
     "The IGM's TGCEDIT.CFG file has been deleted.",
     "Your TGCEDIT.CFG file was not deleted, as requested."},
};

const std::vector<std::string> kRemovalNotice = {
    " ",
    "  `@Bad News!! `!The `0TARN Gambling Casino `$was destroyed by a hurricane today.",
    "  `#A large bunch of gamblers were very depressed afterwardsd.",
    "          `2-`0=`2-`0=`2-`0=`2-`0=`2-`0=`2-`0=`2-  `2-`0=`2-`0=`2-`0=`2-`0=`2-`0=`2-`0=`2-",
};

}  // namespace

void RemoveModule(SysopCommand& cmd, const std::string& listName, const std::string& programPath) {
  Console& console = *cmd.console;
  Clock& clock = *cmd.c.screen.clock;
  FileSystem& disk = *cmd.c.disk;
  AdminValues& v = cmd.Values;
  const std::string& home = v.ProgramDirectory;

  if (!FileExists(disk, home + ConfigFileName)) {
    ShowMessage(console, " UN-INSTALL ERROR #1: ",
                "Unable to find IGM config file!  Have you installed yet? ||Directory Path:  " +
                    home + "|" + "Searched for file:  " + ConfigFileName);
    AdminPause(cmd, 3000);
    throw ProgramEnd{0};
  }
  v.ConfigPath = home + ConfigFileName;
  v.Config = ReadConfigFile(disk, clock, v.ConfigPath);

  const std::string tarn = AddBackslash(v.Config.HostDirectory);
  const std::string igm = AddBackslash(v.Config.ModuleDirectory);
  v.ModuleListPath = tarn + listName;
  v.NewsPath = tarn + NewsFileName;
  v.PlayerDatabasePath = igm + PlayFileName;
  v.BackupPath = igm + BackFileName;
  v.DayStampPath = igm + TimeFileName;
  v.UsagePath = igm + UsageFileName;
  const std::string installCopy = tarn + ListCopyName(listName, InstallCopyExtension);
  const std::string removalCopy = tarn + ListCopyName(listName, RemovalCopyExtension);
  const std::string backupCopy = tarn + ListBackupName;
  const std::string temporaryList = tarn + ListTemporaryName;

  CreateMissingFile(cmd, " UN-INSTALL ERROR #2: ", v.ModuleListPath,
                    "Creating a new file in your TARN directory.", "TARN Path used:  " + tarn,
                    CreateModuleList);
  // The copies are the sysop's way back: one that cannot be made ends the
  // removal before the list is changed.
  DeleteOrEnd(disk, installCopy);
  KeepCopy(disk, v.ModuleListPath, removalCopy);
  KeepCopy(disk, v.ModuleListPath, backupCopy);
  DeleteOrEnd(disk, temporaryList);

  {
    // The list stays locked from its reading to its rewriting, so an entry
    // another INSTALL adds meanwhile is not lost; TARN reading it sees the
    // old list or the new one, whole.
    FileLock lock(clock, v.ModuleListPath);
    std::vector<std::string> lines = ReadTextLines(disk, v.ModuleListPath);
    for (size_t i = 0; i < lines.size(); ++i) {
      if (ContainsText(programPath, lines[i])) {
        ++i;  // the entry's name line goes with it
        continue;
      }
      AppendTextLine(disk, clock, lines[i], temporaryList);
    }
    // Nothing kept is an empty list, not the old one left in place.
    WriteFileAtomically(
        disk, v.ModuleListPath,
        FileExists(disk, temporaryList) ? ReadWholeFile(disk, temporaryList) : std::string());
  }
  DeleteOrEnd(disk, temporaryList);

  if (FileExists(disk, v.NewsPath)) {
    AppendTextLines(disk, clock, kRemovalNotice, v.NewsPath);
    ShowMessage(console, " TGCASINO UNINSTALL SUCCESS: ",
                "Un-Install Notice was added to Lognow.txt file.");
  } else {
    // A new news file, without the notice.
    CreateMissingFile(cmd, " UN-INSTALL ERROR #3:", v.NewsPath,
                      "Creating a new TARN Daily News file.", "TARN Path used:  " + tarn,
                      CreateNewsFile);
  }
  ShowMessage(console, " TGCASINO UNINSTALL SUCCESS: ",
              "First stage of T. G. Casino Un-Install is completed. ||Executing the IGM Data Files "
              "Clean-up process next.");
}

void CleanUpDataFiles(SysopCommand& cmd) {
  Console& console = *cmd.console;
  FileSystem& disk = *cmd.c.disk;
  if (AskYesNo(console, " TGCASINO CleanUp Query: ",
               "Do you wish to SKIP deleting IGM data files? ||The data files used by T.G. Casino "
               "IGM are TGCPLAY.DAT, TGCBACK.DAT,  |TGCTIME.DAT, TGCUSAGE.TXT, CASINO.DAT, and "
               "TGCEDIT.CFG. ||Select YES to SKIP process, or NO to START files deletion "
               "process.") == YesNo::Yes) {
    ShowMessage(console, " TGCASINO Advisory: ",
                "The IGM data files deletion process was SKIPPED as requested. |This IGM's "
                "Un-Install process is now completely finished. ||Exiting TGCASINO REMOVE command "
                "in 3 seconds.");
    AdminPause(cmd, 3000);
    return;
  }
  for (const DataFileQuestion& q : kDataFiles) {
    if (AskYesNo(console, q.Title, q.Question) == YesNo::Yes) {
      // A file already gone is told as deleted; one that stays is an error.
      DeleteOrEnd(disk, q.Path ? cmd.Values.*q.Path : cmd.Values.ProgramDirectory + q.Name);
      ShowMessage(console, q.ResultTitle, q.DeletedText);
    } else {
      ShowMessage(console, q.ResultTitle, q.KeptText);
    }
  }
}

void RunRemove(SysopCommand& cmd) {
  cmd.console->ClearScreen();
  // A cancelled removal ends here: the clean-up would delete files of a
  // module still installed.
  if (AskOkCancel(*cmd.console, "TGCASINO Un-Install: ",
                  "Okay to remove " + WithoutColourCodes(cmd.c.ModuleTitle) + " IGM?") ==
      OkCancel::Ok) {
    RemoveModule(cmd, ModuleListName, cmd.c.ProgramPath);
    CleanUpDataFiles(cmd);
  }
}
