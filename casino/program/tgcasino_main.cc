// TGCASINO: the casino module for TARN, and the sysop's tool.
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>
#include <vector>

#include "casino/core/casino.h"
#include "casino/program/entry.h"
#include "common/file_system.h"
#include "common/paths.h"
#include "platform/door/door_open.h"
#include "platform/door/signal_pipe.h"
#include "platform/system/clock.h"
#include "platform/system/random.h"
#include "platform/terminal/terminal_signals.h"
#include "platform/system/ascii.h"

namespace {

// A caller's Ctrl-C or Ctrl-\, typed while the terminal still has its
// signal keys on, must not end the visit even in the program's first
// milliseconds, and a hang-up (SIGHUP) or SIGTERM then must end it as it
// does later, once its files are safe, never by their default action in the
// middle of one: this runs before any constructor and before main, before
// any file is touched.
void HoldSignalKeysOfAVisit(int argc, char** argv, char**) {
  if (!IsVisitCommand(argc > 1 ? argv[1] : nullptr)) return;
  DoorSignalFd();
  HoldTerminalSignals();
}
[[gnu::section(".preinit_array"), gnu::used]] void (*const HoldSignalKeysFirst)(int, char**, char**) =
    HoldSignalKeysOfAVisit;

}  // namespace

int main(int argc, char** argv) {
  Casino c;
  c.screen.clock = &SystemClock();
  c.random = &SystemRandom();
  c.disk = &SystemFileSystem();
  std::vector<std::string> args(argv + 1, argv + argc);
  try {
    return RunProgram(c, OwnProgramPath(argc > 0 ? argv[0] : nullptr), args, KitDoors());
  } catch (const std::exception& e) {
    std::fprintf(stderr, "TGCASINO: %s\n", WithControlBytesBlanked(e.what()).c_str());
    return EXIT_FAILURE;
  }
}
