// make_world DIR [TGCASINO]: makes the sample TARN world under DIR and
// copies the program into its casino directory.
#include <cstdio>
#include <exception>
#include <string>

#include "tools/sample_world.h"

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: make_world DIR [path to TGCASINO]\n");
    return 2;
  }
  try {
    SampleWorld w = MakeSampleWorld(argv[1], argc > 2 ? argv[2] : "");
    std::printf("Sample world in %s\n  TARN:   %s\n  casino: %s\n", w.Root.c_str(),
                w.TarnDir.c_str(), w.CasinoDir.c_str());
  } catch (const std::exception& e) {
    std::fprintf(stderr, "make_world: %s\n", e.what());
    return 1;
  }
  return 0;
}
