#include "editor/editor.h"

Editor MakeEditor(Console& console, FileSystem& disk, const std::string& programDirectory,
                  int pausePercent) {
  Editor e;
  e.console = &console;
  e.disk = &disk;
  e.screen.out = &console;
  e.screen.keys = &console;
  e.screen.clock = &console.clock();
  e.screen.ColourCodesOn = true;
  e.screen.PausePercent = pausePercent;
  e.ProgramDirectory = programDirectory;
  return e;
}

void WaitSeconds(Editor& e, int seconds) {
  e.console->Pause(int64_t{seconds} * 1000 * e.screen.PausePercent / 100);
}
