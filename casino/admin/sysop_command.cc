#include "casino/admin/sysop_command.h"

#include "casino/admin/admin_files.h"
#include "common/files.h"
#include "common/format.h"
#include "common/locks.h"
#include "common/output.h"
#include "common/paths.h"
#include "common/text_files.h"
#include "platform/dialogs/dialogs.h"
#include "platform/door/door_options.h"
#include "platform/system/ascii.h"

namespace {

constexpr int16_t kMostKidsPerDay = 500;

constexpr SysopCommandEntry kCommands[] = {
    {"INSTALL", RunInstall},
    {"CONFIG", RunConfig},
    {"REMOVE", RunRemove},
};

}  // namespace

const SysopCommandEntry* FindSysopCommand(const char* word) {
  if (!word) return nullptr;
  for (const SysopCommandEntry& entry : kCommands)
    if (IsWordInAnyCase(word, entry.Word)) return &entry;
  return nullptr;
}

void RunSysopCommandAtConsole(Casino& c, const std::vector<std::string>& args) {
  const std::string word = UpperCase(args.front());
  // Of the words after the command only /P counts, as for REPORT.
  DoorOptions options = ParseDoorOptions(std::vector<std::string>(args.begin() + 1, args.end()));
  if (!options.Mistake.empty()) throw StartRefused{1, options.Mistake};
  if (!ConsoleAvailable()) {
    throw StartRefused{1, word + " needs a terminal: run it at the console of the BBS machine,"
                                 " with its keyboard and screen."};
  }
  c.screen.PausePercent = options.PausePercent;
  std::unique_ptr<Console> console = OpenConsole(*c.screen.clock);
  RunSysopCommand(c, *console, args);
}

void RunSysopCommand(Casino& c, Console& console, const std::vector<std::string>& args) {
  SysopCommand cmd{c, console, c.screen.PausePercent, {}};
  cmd.Values.ProgramDirectory = c.HomeDirectory;
  if (const SysopCommandEntry* entry = FindSysopCommand(args.front().c_str())) entry->Run(cmd);
}

void AdminPause(SysopCommand& cmd, int64_t ms) { cmd.console.Pause(ms * cmd.PausePercent / 100); }

std::string AdminDirectory(const std::string& typed) {
  // A relative directory would name another place for TARN and the visits,
  // which start elsewhere.
  return AbsoluteDirectory(AddBackslash(typed));
}

std::string WithoutFinalSeparator(const std::string& directory) {
  if (!directory.empty() && (directory.back() == '/' || directory.back() == '\\'))
    return directory.substr(0, directory.size() - 1);
  return directory;
}

std::string WithoutColourCodes(const std::string& title) {
  std::string plain;
  for (size_t i = 0; i < title.size(); ++i) {
    if (title[i] == '`') {
      ++i;
      continue;
    }
    plain += title[i];
  }
  return plain;
}

bool HoldsProgram(FileSystem& disk, const std::string& directory,
                  const std::vector<std::string>& names) {
  for (const std::string& name : names) {
    FileStatus st;
    if (!name.empty() && disk.Status(ResolveName(disk, directory + name), st) == 0 &&
        st.Type != FileType::Directory)
      return true;
  }
  return false;
}

void LimitKidsPerDay(SysopCommand& cmd) {
  if (cmd.Values.Config.MaxKidsPerDay <= kMostKidsPerDay) return;
  cmd.Values.Config.MaxKidsPerDay = kMostKidsPerDay;
  ShowMessage(cmd.console, " Notice: ", "Max Kids Sold allowed per day is 500.");
}

namespace {

void CreateTextFile(SysopCommand& cmd, const std::string& path,
                    const std::vector<std::string>& lines) {
  FileLock lock(*cmd.c.screen.clock, path);
  WriteTextLinesAtomically(*cmd.c.disk, path, lines);
}

}  // namespace

void CreateMissingFile(SysopCommand& cmd, const char* title, const std::string& path,
                       const std::string& creating, const std::string& used,
                       void (*create)(SysopCommand&)) {
  ShowMessage(cmd.console, title, "Unable to find " + path + " file! ||" + creating + " |" + used);
  create(cmd);
}

void CreateModuleList(SysopCommand& cmd) {
  const std::string& path = cmd.Values.ModuleListPath;
  CreateTextFile(cmd, path, ModuleListHeader());
  ShowMessage(cmd.console, " Notice:",
              "A new 3RDPARTY.DAT file has been created, using |this file:  " + path);
}

void CreateNewsFile(SysopCommand& cmd) {
  const std::string& path = cmd.Values.NewsPath;
  CreateTextFile(cmd, path, NewsFileHeader());
  ShowMessage(cmd.console, " Notice:",
              "A new LOGNOW.TXT file has been created, using |this file:  " + path + ".");
}

void CreateEditorConfig(SysopCommand& cmd) {
  const std::string& path = cmd.Values.EditorConfigPath;
  CreateTextFile(cmd, path, {cmd.Values.ProgramDirectory});
  ShowMessage(cmd.console, " Notice:",
              "A new TGCEDIT.CFG file has been created, using |this file:  " + path + ".");
}
