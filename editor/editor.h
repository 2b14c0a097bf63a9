#pragma once
// TGCEDIT, the sysop's editor of the day book TGCPLAY.DAT: the state of one
// run, shared by its start-up, record screen, changes and search.
#include <cstdint>
#include <string>

#include "common/file_system.h"
#include "common/records.h"
#include "common/screen.h"
#include "platform/dialogs/console.h"

inline constexpr const char* EditorVersion = "v1.10";

struct Editor {
  Console* console = nullptr;
  FileSystem* disk = nullptr;    // every file the editor reads or writes
  Screen screen;                 // the helpers draw on the console
  std::string ProgramDirectory;  // where TGCEDIT lives, with its trailing "/"
  std::string DataDirectory;     // line 1 of TGCEDIT.CFG, with its trailing "/"
  bool DebugFlag = false;        // started with /DEBUG
  // A 32-bit number, so a day book of any length is paged and searched whole.
  uint32_t CurrentRecordNumber = 0;
  CasinoPlayer CurrentRecord;    // the record on the screen
  CasinoPlayer SearchRecord;     // the record the name search looks at
};

// An editor on a console and a file system: colour codes on, pauses scaled
// by pausePercent.
Editor MakeEditor(Console& console, FileSystem& disk, const std::string& programDirectory,
                  int pausePercent);

// The fixed waits of the editor ("3-second delay"), scaled like every pause;
// a signal ends the program even here.
void WaitSeconds(Editor& e, int seconds);
