#pragma once
// The sysop's commands INSTALL, CONFIG and REMOVE, at the local console
// through the dialog toolkit: the module set up and registered in TARN's
// list of modules, changed, and taken out again with its data files.
// INSTALL and CONFIG also run from a script, with options instead of the
// dialogs: the answers are gathered either way, and one function of the
// command writes the files from them.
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
  Console* console;  // nullptr: run from a script, told in lines on standard output
  int PausePercent = 100;  // /P, as in REPORT
  AdminValues Values;
};

// A sysop command, by the word that starts it on the command line.
struct SysopCommandEntry {
  const char* Word;               // in capitals; typed in any letter case
  void (*Run)(SysopCommand& cmd);  // from the command's opening question on
  // With "--" options, from a script; nullptr: the command has none.
  void (*RunScripted)(SysopCommand& cmd, const std::vector<std::string>& words);
  const char* Usage;  // its command line and options, for --help
};
// The entry of a command word in any letter case, or nullptr. A new command
// is a file of this folder and one line in the table of sysop_command.cc.
// Allocates nothing, so program entry may ask before the program's
// start-up.
const SysopCommandEntry* FindSysopCommand(const char* word);

// From program entry, for a word FindSysopCommand knows. With a "--"
// option after the word the command runs from a script, with no terminal
// (--help prints its usage). Otherwise it refuses a mistaken option, a
// missing terminal or one smaller than 80 by 24 in one line (exit code 1,
// nothing changed), opens the console and runs the command on it.
void RunSysopCommandLine(Casino& c, const std::vector<std::string>& args);

// The command named by args[0] on a console already open.
void RunSysopCommand(Casino& c, Console& console, const std::vector<std::string>& args);

// --- The commands and their steps, for the command files ---

// INSTALL, CONFIG and REMOVE (which goes on to the clean-up of the data
// files unless the removal was cancelled).
void RunInstall(SysopCommand& cmd);
void RunConfig(SysopCommand& cmd);
void RunRemove(SysopCommand& cmd);

// The scripted forms, from the words after the command word.
void RunScriptedInstall(SysopCommand& cmd, const std::vector<std::string>& words);
void RunScriptedConfig(SysopCommand& cmd, const std::vector<std::string>& words);

// Everything INSTALL writes is made of: the nine values of CASINO.DAT (the
// directories with the path rules applied) and whether the entry's name
// carries the version.
struct InstallAnswers {
  CasinoConfig Config;
  bool VersionInName = false;
};
// The program's own path as TARN's entry holds it: a refusal naming the
// path and the character TARN or a shell would split or read it at (a
// dialog's text), or empty. Directories typed for the entry are held to the
// same rule.
std::string EntryPathRefusal(const std::string& path, const char* what);
// INSTALL's files from its answers: a missing list, news file or editor's
// start file made (told as the dialogs tell it), the list kept as
// 3RDPARTY.ZKI, the opening in the news, then CASINO.DAT and last the
// module's entry, whose two lines go in one write. A failure of the entry
// takes the new CASINO.DAT back, so an install that does not finish leaves
// TARN no entry and no configuration of it. From a script each file
// written is one line on standard output.
void WriteInstallation(SysopCommand& cmd, const InstallAnswers& answers,
                       const std::string& listName, const std::string& commandLine,
                       const std::string& title);
// The dialogs of INSTALL after its opening question, then WriteInstallation.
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

// A message dialog at the console; nothing from a script.
void Notify(SysopCommand& cmd, const char* title, const std::string& text);
// One line on standard output from a script ("<path>: <what>"); nothing at
// the console, whose dialogs tell it.
void Report(SysopCommand& cmd, const std::string& path, const std::string& what);
// A dialog's text as one line: each "|" break a blank.
std::string OneLine(const std::string& dialogText);
// A planned end on an error: at the console its dialog, a 3-second wait
// and exit code 0; from a script the text as one line and exit code 1.
[[noreturn]] void EndAfterError(SysopCommand& cmd, const char* title, const std::string& text);
// A file the command ran into that it cannot leave as it is (a removal
// that fails, other than of a file already gone): an IoError naming it.
void DeleteOrEnd(FileSystem& disk, const std::string& path);

// The files created when missing, each with its notice.
void CreateModuleList(SysopCommand& cmd);
// A missing file told in a dialog ("Unable to find " path " file! ||"
// creating " |" used), then made by create; true when it was missing.
bool CreateMissingFile(SysopCommand& cmd, const char* title, const std::string& path,
                       const std::string& creating, const std::string& used,
                       void (*create)(SysopCommand&));
void CreateNewsFile(SysopCommand& cmd);
void CreateEditorConfig(SysopCommand& cmd);
