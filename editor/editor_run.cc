#include "editor/editor_run.h"

#include "common/files.h"
#include "common/format.h"
#include "common/input.h"
#include "common/output.h"
#include "common/screen.h"
#include "editor/editor_config.h"
#include "editor/name_search.h"
#include "editor/record_access.h"
#include "editor/record_changes.h"
#include "editor/record_screen.h"
#include "platform/dialogs/dialogs.h"
#include "platform/door/door_options.h"
#include "platform/system/program_end.h"
#include "platform/system/ascii.h"

namespace {

bool IsPauseOption(const std::string& arg) {
  return arg.size() >= 2 && (arg[0] == '/' || arg[0] == '-') && (arg[1] == 'P' || arg[1] == 'p');
}

void SayDatabaseMissing(Editor& e) {
  Screen& s = e.screen;
  ShowLine(s, " ");
  ShowLine(s, "  `@ERROR:  `0TGCEDIT `!could not locate the `@TARN Gambling Casino's ");
  ShowLine(s, "  `#TGCPLAY.DAT `!file, which is `%REQUIRED `!for you to edit ");
  ShowLine(s, "  `!the IGM's database records.");
  ShowLine(s, " ");
  ShowLine(s, "  `0TGCEDIT `!looked for this file, which was not found: ");
  ShowLine(s, "    `$" + WithControlBytesBlanked(DatabasePath(e)));
  ShowLine(s, " ");
  ShowLine(s, "  `!Terminating `0TGCEDIT `!after 3 seconds delay.  ");
  // A mistyped answer to " Installation " is stored: say where, and how to
  // mend it, on what stays on the screen after the end.
  ShowLine(s, " ");
  ShowLine(s, "  `!The directory is the first line of `#TGCEDIT.CFG`!:");
  ShowLine(s, "    `$" + EditorConfigPath(e));
  ShowLine(s, "  `!To change it, write the right directory there, or delete the file and");
  ShowLine(s, "  `!start `0TGCEDIT `!again to be asked for it. Before the first visit of a new");
  ShowLine(s, "  `!install there is no day book yet.");
  WaitSeconds(e, 3);
}

std::string CreditsText(const Editor& e) {
  return std::string("TGCEDIT.EXE ") + EditorVersion +
         "|The sysop's day-book editor of the TARN Gambling Casino,"
         "|for the Linux build of TGCASINO v2.30.||" +
         "v1.10 released officially on:  " + "September 04th, 2008." + "  ||" +
         "Database Path: " + ResolveName(*e.disk, DatabasePath(e));
}

}  // namespace

EditorOptions ParseEditorOptions(const std::vector<std::string>& args) {
  EditorOptions o;
  o.Debug = !args.empty() && UpperCase(args.front()) == "/DEBUG";
  // /P is read by the door kit's own rule, so both programs take it alike.
  std::vector<std::string> pause;
  for (const std::string& arg : args)
    if (IsPauseOption(arg)) pause.push_back(arg);
  DoorOptions door = ParseDoorOptions(pause);
  o.PausePercent = door.PausePercent;
  o.Mistake = door.Mistake;
  for (const std::string& arg : args)
    if (arg == "--help" || arg == "-h" || arg == "/?") o.ShowHelp = true;
  return o;
}

const char* EditorUsage() {
  return "usage: TGCEDIT [/DEBUG] [/P<percent>]\n"
         "The day-book editor of the TARN Gambling Casino, at the console of the BBS\n"
         "machine (80 by 24 at least): one record of today's TGCPLAY.DAT at a time.\n"
         "  /DEBUG        as the first word: key 3 changes the player number\n"
         "  /P<percent>   scale the 3-second waits (/P0: none)\n"
         "  --help        this text\n"
         "TGCEDIT.CFG beside the program names the directory of TGCPLAY.DAT.\n"
         "Exit codes: 0 at a planned end; 1 for Ctrl-C, a signal, no terminal, a terminal\n"
         "smaller than 80 by 24 or a mistaken option; otherwise the error number of the\n"
         "file that failed, named in one line.\n";
}

void RecordLoop(Editor& e) {
  DrawRecordScreen(e);
  for (;;) {
    char key = ReadMenuKey(e.screen, "123456789QX][*");
    uint32_t& current = e.CurrentRecordNumber;
    switch (key) {
      case 'Q':
        return;
      case '3':
        GuardPlayerNumber(e);
        break;
      case 'X':
        SearchByName(e);
        break;
      case '*':
        ResetPlayerStats(e);
        break;
      case ']': {
        uint32_t count = CountRecords(e);
        // Wraps to the first record after the last: with 5 records, 4 is followed by 0. An empty
        // book is tested first, since count - 1 would wrap to the largest uint32_t.
        current = count == 0 || current + 1 > count - 1 ? 0 : current + 1;
        LoadAndDrawRecord(e);
        break;
      }
      case '[': {
        uint32_t count = CountRecords(e);
        // From record 0 the step back lands on the last one, 4 of 5; an empty book stays at 0.
        current = current > 0 ? current - 1 : count > 0 ? count - 1 : 0;
        LoadAndDrawRecord(e);
        break;
      }
      default:
        ChangeField(e, key - '0');
        break;
    }
  }
}

int RunEditor(Editor& e) {
  ClearScreen(e.screen);
  HideCursor(*e.console);
  e.CurrentRecordNumber = 0;
  LoadEditorConfig(e);
  // Only a lock left behind goes: a node may hold the day book right now.
  CleanStaleDatabaseLock(e);
  if (!FileExists(*e.disk, DatabasePath(e))) {
    SayDatabaseMissing(e);
    return 0;
  }
  if (!LoadCurrentRecord(e)) EndOnEmptyDayBook(e);
  RecordLoop(e);
  ShowMessage(*e.console, " TARN Gambling Casino's Player Database Editor Credits: ",
              CreditsText(e));
  RestoreCursor(*e.console);
  return 0;
}
