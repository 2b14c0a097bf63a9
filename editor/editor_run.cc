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
  return o;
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
        current = count == 0 || current + 1 > count - 1 ? 0 : current + 1;
        LoadAndDrawRecord(e);
        break;
      }
      case '[': {
        uint32_t count = CountRecords(e);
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
