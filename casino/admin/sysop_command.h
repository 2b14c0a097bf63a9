#pragma once
// The sysop's commands INSTALL, CONFIG and REMOVE, at the local console
// through the dialog toolkit: the module set up and registered in TARN's
// list of modules, changed, and taken out again with its data files.
#include <string>
#include <vector>

#include "casino/core/casino.h"
#include "common/records.h"
#include "platform/dialogs/console.h"

// The admin working values: the nine of CASINO.DAT and the paths beside
// them.
struct AdminValues {
  CasinoConfig Config;
  std::string ProgramDirectory;  // the module's HomeDirectory
  std::string ConfigPath;
  std::string ModuleListPath;
  std::string NewsPath;
  std::string EditorConfigPath;
  // REMOVE's data files in the IGM directory.
  std::string PlayerDatabasePath;
  std::string BackupPath;
  std::string DayStampPath;
  std::string UsagePath;
};

// One run of a command.
struct SysopCommand {
  Casino& c;
  Console& console;
  int PausePercent = 100;  // /P, as in REPORT
  AdminValues Values;
};

// A sysop command, by the word that starts it on the command line.
struct SysopCommandEntry {
  const char* Word;               // in capitals; typed in any letter case
  void (*Run)(SysopCommand& cmd);  // from the command's opening question on
};
// The entry of a command word in any letter case, or nullptr. A new command
// is a file of this folder and one line in the table of sysop_command.cc.
// Allocates nothing, so program entry may ask before the program's
// start-up.
const SysopCommandEntry* FindSysopCommand(const char* word);

// From program entry, for a word FindSysopCommand knows:
// refuses a mistaken option or a missing terminal in one line (exit code 1,
// nothing changed), opens the console and runs the command on it.
void RunSysopCommandAtConsole(Casino& c, const std::vector<std::string>& args);

// The command named by args[0] on a console already open.
void RunSysopCommand(Casino& c, Console& console, const std::vector<std::string>& args);

// --- The commands and their steps, for the command files ---

// INSTALL, CONFIG and REMOVE (which goes on to the clean-up of the data
// files unless the removal was cancelled).
void RunInstall(SysopCommand& cmd);
void RunConfig(SysopCommand& cmd);
void RunRemove(SysopCommand& cmd);

void InstallModule(SysopCommand& cmd, const std::string& listName, const std::string& commandLine,
                   const std::string& title);
void ReconfigureModule(SysopCommand& cmd);
void RemoveModule(SysopCommand& cmd, const std::string& listName, const std::string& programPath);
void CleanUpDataFiles(SysopCommand& cmd);

// A fixed wait, scaled by /P; a signal still ends the command.
void AdminPause(SysopCommand& cmd, int64_t ms);
// The path rules: "/" appended, a relative directory made absolute from
// the working directory, the letter case as typed.
std::string AdminDirectory(const std::string& typed);
// A directory without its one final separator, for the module's entry.
std::string WithoutFinalSeparator(const std::string& directory);
// The module title without its colour codes: each backtick goes with the
// character after it.
std::string WithoutColourCodes(const std::string& title);
// Whether a directory holds one of the program files named, in any letter
// case (a directory of that name does not count).
bool HoldsProgram(FileSystem& disk, const std::string& directory,
                  const std::vector<std::string>& names);
// Above the limit of kids a day, the value is set to it, and the sysop told.
void LimitKidsPerDay(SysopCommand& cmd);

// The files created when missing, each with its notice.
void CreateModuleList(SysopCommand& cmd);
// A missing file told in a dialog ("Unable to find " path " file! ||"
// creating " |" used), then made by create.
void CreateMissingFile(SysopCommand& cmd, const char* title, const std::string& path,
                       const std::string& creating, const std::string& used,
                       void (*create)(SysopCommand&));
void CreateNewsFile(SysopCommand& cmd);
void CreateEditorConfig(SysopCommand& cmd);
