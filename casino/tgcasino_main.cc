// TGCASINO: the casino module for TARN, and the sysop's tool.
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>
#include <vector>

#include "casino/core/casino.h"
#include "casino/core/entry.h"
#include "common/paths.h"
#include "platform/system/clock.h"
#include "platform/system/random.h"

// The clock and the random source are set before RunProgram gets the Casino. A std::exception that
// escapes it ends as one line on stderr and a failure exit code.
int main(int argc, char** argv) {
  Casino c;
  c.screen.clock = &SystemClock();
  c.random = &SystemRandom();
  std::vector<std::string> args(argv + 1, argv + argc);
  try {
    return RunProgram(c, OwnProgramPath(argc > 0 ? argv[0] : nullptr), args);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "TGCASINO: %s\n", e.what());
    return EXIT_FAILURE;
  }
}
