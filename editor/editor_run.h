#pragma once
// TGCEDIT from its start to its end: the command line, the start-up checks,
// the record loop and the credits.
#include <string>
#include <vector>

#include "editor/editor.h"

struct EditorOptions {
  bool Debug = false;      // the first argument is /DEBUG, in any letter case
  int PausePercent = 100;  // /P, as in TGCASINO
  bool ShowHelp = false;   // --help, -h or /?
  std::string Mistake;     // a /P given wrongly, as a line naming it
};
EditorOptions ParseEditorOptions(const std::vector<std::string>& args);
// The usage --help prints.
const char* EditorUsage();

// The key loop of the record screen; returns when Q is pressed.
void RecordLoop(Editor& e);

// Runs the editor on its console. A planned end returns 0 or ends the
// program with ProgramEnd{0}; Ctrl-C or a signal ends it with ProgramEnd{1};
// an unexpected input/output error is an IoError.
int RunEditor(Editor& e);
