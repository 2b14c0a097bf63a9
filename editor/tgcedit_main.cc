// TGCEDIT: the sysop's editor of the casino's day book, at the local console.
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>
#include <vector>

#include "common/file_system.h"
#include "common/paths.h"
#include "editor/editor_run.h"
#include "platform/dialogs/console.h"
#include "platform/system/clock.h"
#include "platform/system/program_end.h"
#include "platform/system/ascii.h"

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  EditorOptions options = ParseEditorOptions(args);
  if (options.ShowHelp) {
    std::fputs(EditorUsage(), stdout);
    return 0;
  }
  if (!options.Mistake.empty()) {
    std::fprintf(stderr, "TGCEDIT: %s\n", options.Mistake.c_str());
    return 1;
  }
  if (!ConsoleAvailable()) {
    std::fprintf(stderr,
                 "TGCEDIT needs a terminal: run it at the console of the BBS machine, with its "
                 "keyboard and screen.\n");
    return 1;
  }
  // The record screen and the dialogs wrap into garbage on a smaller one.
  std::string tooSmall = ConsoleSizeRefusal("TGCEDIT");
  if (!tooSmall.empty()) {
    std::fprintf(stderr, "TGCEDIT: %s\n", tooSmall.c_str());
    return 1;
  }
  int code = 0;
  std::string error;
  try {
    // The console gives the terminal back when it goes, before any error
    // line is written.
    std::unique_ptr<Console> console = OpenConsole(SystemClock());
    const std::string directory = DirectoryOf(OwnProgramPath(argc > 0 ? argv[0] : nullptr));
    Editor e = MakeEditor(*console, SystemFileSystem(), directory, options.PausePercent);
    e.DebugFlag = options.Debug;
    try {
      code = RunEditor(e);
    } catch (const ProgramEnd& end) {
      code = end.ExitCode;
    } catch (const IoError& failure) {
      code = failure.Code;
      error = failure.what();
    }
  } catch (const std::exception& failure) {
    std::fprintf(stderr, "TGCEDIT: %s\n", WithControlBytesBlanked(failure.what()).c_str());
    return EXIT_FAILURE;
  }
  // The line names a path and may quote a file: it reaches the terminal as
  // text.
  if (!error.empty()) std::fprintf(stderr, "TGCEDIT: %s\n", WithControlBytesBlanked(error).c_str());
  return code;
}
