// make_world [--refresh | --new-day] DIR [TGCASINO]: makes the sample TARN
// world under DIR, or readies one made before for another visit (--new-day
// also starts a new day, so the visit limit counts afresh), and copies the
// program into its casino directory.
// make_world --note DIR: prints what a newcomer should know once the sample
// player has used up today's visits, and nothing before that.
#include <cstdio>
#include <cstring>
#include <exception>
#include <string>

#include "tools/sample_world.h"

namespace {

constexpr const char* kUsage =
    "usage: make_world [--refresh | --new-day] DIR [path to TGCASINO]\n"
    "       make_world --note DIR\n";

}  // namespace

int main(int argc, char** argv) {
  std::string mode = argc > 1 && std::strncmp(argv[1], "--", 2) == 0 ? argv[1] : "";
  if (mode == "--help") {
    std::fputs(kUsage, stdout);
    return 0;
  }
  int first = mode.empty() ? 1 : 2;
  if (argc <= first ||
      (mode != "" && mode != "--refresh" && mode != "--new-day" && mode != "--note")) {
    std::fputs(kUsage, stderr);
    return 2;
  }
  try {
    if (mode == "--note") {
      SampleWorld w = SampleWorldPaths(argv[first]);
      std::fputs(SampleVisitLimitNote(w, SystemClock().Now()).c_str(), stdout);
      return 0;
    }
    std::string program = argc > first + 1 ? argv[first + 1] : "";
    SampleWorld w = mode.empty() ? MakeSampleWorld(argv[first], program)
                                 : RefreshSampleWorld(argv[first], program);
    if (mode == "--new-day") StartSampleDay(w);
    std::printf("Sample world in %s\n  TARN:   %s\n  casino: %s\n", w.Root.c_str(),
                w.TarnDir.c_str(), w.CasinoDir.c_str());
  } catch (const std::exception& e) {
    std::fprintf(stderr, "make_world: %s\n", e.what());
    return 1;
  }
  return 0;
}
