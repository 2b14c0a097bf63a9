/*
 * Finds a sysop command by its word, then runs it either from script options or through dialogs on
 * an opened console. The two ways share the helpers below, and a null cmd.console is what tells
 * them apart: messages, pauses and error ends all turn on it. The helpers that create files take
 * their paths from cmd.Values, so a command fills those in before calling them.
 */
#include "casino/admin/sysop_command.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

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

// The same limit stands as kMostKids in reconfigure.cc, in the usage texts and in the notice
// LimitKidsPerDay shows; a change has to reach them all.
constexpr int16_t kMostKidsPerDay = 500;

// Each row holds the word, the dialog runner, the scripted runner and the usage text. A null
// scripted runner, as for REMOVE, makes RunSysopCommandLine refuse script options. The limits in
// the usage texts are plain words, not taken from the constants that enforce them.
constexpr SysopCommandEntry kCommands[] = {
    {"INSTALL", RunInstall, RunScriptedInstall,
     "usage: TGCASINO INSTALL [/P<percent>]                 (the dialogs, at the console)\n"
     "       TGCASINO INSTALL --tarn-dir DIR --yes [options] (from a script)\n"
     "  --tarn-dir DIR        TARN's directory (holding TARN or TARN.EXE); required\n"
     "  --sysop NAME          the sysop's first and last name (79 characters at most)\n"
     "  --sysop-tarn-name NAME  the sysop's name in TARN (20 at most, stored in capitals)\n"
     "  --bbs NAME            the BBS's name (50 at most)\n"
     "  --visits N            visits per player and day, 1 to 20 (default 10)\n"
     "  --kids N              children sold per day, 1 to 500 (default 100)\n"
     "  --version-in-name     the entry's name in TARN's menu carries the version\n"
     "  --yes                 the answer to \"Okay to install\"; required\n"
     "The module's directory is the program's own. Each file written is one line;\n"
     "a bad value is one line and exit code 1, with nothing written.\n"},
    {"CONFIG", RunConfig, RunScriptedConfig,
     "usage: TGCASINO CONFIG [/P<percent>]        (the dialogs, at the console)\n"
     "       TGCASINO CONFIG [options] [--show]   (from a script)\n"
     "  --sysop-tarn-name NAME  the sysop's name in TARN (20 characters at most, capitals)\n"
     "  --bbs NAME            the BBS's name (50 at most)\n"
     "  --visits N            visits per player and day, 1 to 20\n"
     "  --winner NAME         the last jackpot winner (20 at most, capitals)\n"
     "  --jackpot N           the jackpot, 1 to 100000\n"
     "  --kids N              children sold per day, 1 to 500\n"
     "  --show                print the settings (after the changes given)\n"
     "Only the values given change. A bad value is one line and exit code 1, with\n"
     "nothing written.\n"},
    {"REMOVE", RunRemove, nullptr,
     "usage: TGCASINO REMOVE [/P<percent>]   (the dialogs, at the console)\n"},
};

// A bare "--" is too short to count, so it does not by itself start a scripted run.
bool IsScriptOption(const std::string& word) { return word.size() > 2 && word.starts_with("--"); }

// The blanks, control characters and shell characters TARN's entry must
// not hold: TARN splits its command line at blanks, and a sysop's shell
// may read it too.
constexpr const char* kShellCharacters = ";&|<>$`\\'\"*?()[]{}!#~";

}  // namespace

// Null for a null or unknown word; otherwise a pointer into the static table, good for the whole
// run.
const SysopCommandEntry* FindSysopCommand(const char* word) {
  if (!word) return nullptr;
  for (const SysopCommandEntry& entry : kCommands)
    if (IsWordInAnyCase(word, entry.Word)) return &entry;
  return nullptr;
}

// args must hold at least the command word, since front() is read unchecked. An unknown word
// returns without a message.
void RunSysopCommandLine(Casino& c, const std::vector<std::string>& args) {
  const std::string word = UpperCase(args.front());
  const SysopCommandEntry* entry = FindSysopCommand(args.front().c_str());
  if (!entry) return;
  const std::vector<std::string> words(args.begin() + 1, args.end());
  // The first word that is a script option decides. As --help it prints the usage, for REMOVE too,
  // because that test comes before the one for a scripted runner. Any other hands over all the
  // words, those before it included.
  for (const std::string& w : words) {
    if (!IsScriptOption(w)) continue;
    if (w == "--help") {
      std::fputs(entry->Usage, stdout);
      std::fflush(stdout);
      throw ProgramEnd{0};
    }
    if (!entry->RunScripted)
      throw StartRefused{1, word + " takes no " + w + ": it runs at the console only"};
    SysopCommand cmd{c, nullptr, 100, {}};
    cmd.Values.ProgramDirectory = c.HomeDirectory;
    entry->RunScripted(cmd, words);
    return;
  }
  // Of the words after the command only /P counts, as for REPORT.
  DoorOptions options = ParseDoorOptions(words);
  if (!options.Mistake.empty()) throw StartRefused{1, options.Mistake};
  if (!ConsoleAvailable()) {
    throw StartRefused{1, word + " needs a terminal: run it at the console of the BBS machine,"
                                 " with its keyboard and screen."};
  }
  // Dialogs drawn on a smaller terminal wrap into garbage.
  std::string tooSmall = ConsoleSizeRefusal(word);
  if (!tooSmall.empty()) throw StartRefused{1, tooSmall};
  // RunSysopCommand reads the percentage back from c.screen, so it must be set before that call.
  c.screen.PausePercent = options.PausePercent;
  std::unique_ptr<Console> console = OpenConsole(*c.screen.clock);
  RunSysopCommand(c, *console, args);
}

void RunSysopCommand(Casino& c, Console& console, const std::vector<std::string>& args) {
  SysopCommand cmd{c, &console, c.screen.PausePercent, {}};
  cmd.Values.ProgramDirectory = c.HomeDirectory;
  if (const SysopCommandEntry* entry = FindSysopCommand(args.front().c_str())) entry->Run(cmd);
}

// Empty text means the path is accepted; otherwise the message names the first character that
// fails. "/bbs/my doors" is refused for its blank, while bytes from 128 up pass.
std::string EntryPathRefusal(const std::string& path, const char* what) {
  for (char ch : path) {
    const unsigned char byte = static_cast<unsigned char>(ch);
    std::string which;
    if (ch == ' ') {
      which = "a blank";
    } else if (byte < 32 || byte == 127) {
      // Tested before strchr, which would match a zero byte against the end of kShellCharacters.
      which = "a control character (code " + std::to_string(byte) + ")";
    } else if (std::strchr(kShellCharacters, ch)) {
      which = std::string("\"") + ch + "\"";
    } else {
      continue;
    }
    return std::string(what) + " |" + WithControlBytesBlanked(path) + "|holds " + which +
           ", which TARN's entry cannot hold: |TARN splits its command line at blanks, and a"
           " shell reads the others. |Use a path without one.";
  }
  return "";
}

void Notify(SysopCommand& cmd, const char* title, const std::string& text) {
  if (cmd.console) ShowMessage(*cmd.console, title, text);
}

// The counterpart of Notify: this speaks only without a console, Notify only with one, so a shared
// step can call both and be told once.
void Report(SysopCommand& cmd, const std::string& path, const std::string& what) {
  if (cmd.console) return;
  std::printf("%s: %s\n", path.c_str(), what.c_str());
  std::fflush(stdout);
}

// Folds a dialog's bars into single blanks for a one-line refusal: "yet? |Searched" becomes "yet?
// Searched". Blanks next to a bar go with it, runs of blanks elsewhere stay, and a leading bar
// adds nothing.
std::string OneLine(const std::string& dialogText) {
  std::string line;
  for (size_t i = 0; i < dialogText.size(); ++i) {
    if (dialogText[i] != '|') {
      line += dialogText[i];
      continue;
    }
    while (!line.empty() && line.back() == ' ') line.pop_back();
    while (i + 1 < dialogText.size() && (dialogText[i + 1] == ' ' || dialogText[i + 1] == '|')) ++i;
    if (!line.empty()) line += ' ';
  }
  return line;
}

// Never returns, so callers carry on without testing a result. A script gets the text without its
// title and exit code 1; the console gets the dialog, a pause and code 0.
void EndAfterError(SysopCommand& cmd, const char* title, const std::string& text) {
  if (!cmd.console) throw StartRefused{1, OneLine(text)};
  ShowMessage(*cmd.console, title, text);
  AdminPause(cmd, 3000);
  throw ProgramEnd{0};
}

// A file that is not there counts as success, which lets RemoveModule clear an old temporary list
// before appending to it.
void DeleteOrEnd(FileSystem& disk, const std::string& path) {
  if (!FileExists(disk, path)) return;
  const std::string resolved = ResolveName(disk, path);
  // Gone meanwhile is what was asked for.
  int code = disk.Remove(resolved);
  if (code != 0 && code != ENOENT) ThrowIoError(code, resolved, "erase");
}

void AdminPause(SysopCommand& cmd, int64_t ms) {
  // Multiplying first keeps the fraction: 3000 ms at 50 percent is 1500, where 50 / 100 in whole
  // numbers would give 0.
  if (cmd.console) cmd.console->Pause(ms * cmd.PausePercent / 100);
}

std::string AdminDirectory(const std::string& typed) {
  // A relative directory would name another place for TARN and the visits,
  // which start elsewhere.
  return AbsoluteDirectory(AddBackslash(typed));
}

// Takes off one separator of either kind, no more: "/" becomes empty and "/tarn//" becomes
// "/tarn/".
std::string WithoutFinalSeparator(const std::string& directory) {
  if (!directory.empty() && (directory.back() == '/' || directory.back() == '\\'))
    return directory.substr(0, directory.size() - 1);
  return directory;
}

// A colour code is a backquote and the character after it, so "`0TARN" gives "TARN". A backquote
// at the very end is dropped and the loop stops.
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

// directory must already end in its separator, because each name is joined straight on. Empty
// names are skipped, and a directory bearing one of the names does not count as the program.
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

// Works on cmd.Values.Config in place, so it belongs before the save. 501 becomes 500; low values
// are left alone.
void LimitKidsPerDay(SysopCommand& cmd) {
  if (cmd.Values.Config.MaxKidsPerDay <= kMostKidsPerDay) return;
  cmd.Values.Config.MaxKidsPerDay = kMostKidsPerDay;
  Notify(cmd, " Notice: ", "Max Kids Sold allowed per day is 500.");
}

namespace {

// The lock is held until the write is done, and the atomic write leaves no half-made file for a
// reader.
void CreateTextFile(SysopCommand& cmd, const std::string& path,
                    const std::vector<std::string>& lines) {
  FileLock lock(*cmd.c.screen.clock, path);
  WriteTextLinesAtomically(*cmd.c.disk, path, lines);
}

}  // namespace

// True only when the file had to be made. path serves the check and the message alone; create
// takes its own path from cmd.Values, so that field must already hold the same one.
bool CreateMissingFile(SysopCommand& cmd, const char* title, const std::string& path,
                       const std::string& creating, const std::string& used,
                       void (*create)(SysopCommand&)) {
  if (FileExists(*cmd.c.disk, path)) return false;
  Notify(cmd, title, "Unable to find " + path + " file! ||" + creating + " |" + used);
  create(cmd);
  return true;
}

void CreateModuleList(SysopCommand& cmd) {
  const std::string& path = cmd.Values.ModuleListPath;
  CreateTextFile(cmd, path, ModuleListHeader());
  Notify(cmd, " Notice:",
              "A new 3RDPARTY.DAT file has been created, using |this file:  " + path);
}

void CreateNewsFile(SysopCommand& cmd) {
  const std::string& path = cmd.Values.NewsPath;
  CreateTextFile(cmd, path, NewsFileHeader());
  Notify(cmd, " Notice:",
              "A new LOGNOW.TXT file has been created, using |this file:  " + path + ".");
}

void CreateEditorConfig(SysopCommand& cmd) {
  const std::string& path = cmd.Values.EditorConfigPath;
  // The file's whole content is one line, the program's directory.
  CreateTextFile(cmd, path, {cmd.Values.ProgramDirectory});
  Notify(cmd, " Notice:",
              "A new TGCEDIT.CFG file has been created, using |this file:  " + path + ".");
}
