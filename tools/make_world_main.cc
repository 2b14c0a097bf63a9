// make_world [--refresh] DIR [TGCASINO]: makes the sample TARN world under
// DIR, or with --refresh readies one made before for another visit, and
// copies the program into its casino directory.
#include <cstdio>
#include <cstring>
#include <exception>
#include <string>

#include "tools/sample_world.h"

int main(int argc, char** argv) {
  bool refresh = argc > 1 && std::strcmp(argv[1], "--refresh") == 0;
  int first = refresh ? 2 : 1;
  if (argc <= first) {
    std::fprintf(stderr, "usage: make_world [--refresh] DIR [path to TGCASINO]\n");
    return 2;
  }
  try {
    std::string program = argc > first + 1 ? argv[first + 1] : "";
    SampleWorld w = refresh ? RefreshSampleWorld(argv[first], program)
                            : MakeSampleWorld(argv[first], program);
    std::printf("Sample world in %s\n  TARN:   %s\n  casino: %s\n", w.Root.c_str(),
                w.TarnDir.c_str(), w.CasinoDir.c_str());
  } catch (const std::exception& e) {
    std::fprintf(stderr, "make_world: %s\n", e.what());
    return 1;
  }
  return 0;
}
