// Many callers at once on one world: N real TGCASINO processes (240 by
// default, at most 254), each played by the host simulator through the
// bank, the slot machine and roulette and back to TARN, then every file
// checked against what each visit's screens said. Prints how long the load
// took and what the checks found.
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "tools/load_visits.h"

int main(int argc, char** argv) {
  int callers = argc > 1 ? std::atoi(argv[1]) : 240;
  int rounds = argc > 2 ? std::atoi(argv[2]) : 3;
  if (callers < 1 || callers > 254 || rounds < 1) {
    std::fprintf(stderr, "usage: load_bench [callers 1..254] [rounds]\n");
    return 2;
  }
  int failed = 0;
  for (int round = 1; round <= rounds; ++round) {
    std::string root = (std::filesystem::temp_directory_path() / "tgc-loadbench-XXXXXX").string();
    if (!mkdtemp(root.data())) {
      std::perror("mkdtemp");
      return 1;
    }
    LoadWorld world = MakeLoadWorld(root + "/", TGC_BINARY_DIR "/TGCASINO", callers);
    const DayStamp day = LocalToday();
    auto start = std::chrono::steady_clock::now();
    std::vector<HostResult> results = RunLoadVisits(world, callers);
    double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    LoadReport report = CheckLoadWorld(world, results, day);
    std::printf("round %d: %d visits at once in %.2f s (%.0f visits/s); %d coins fed, jackpot +%lld%s;"
                " %zu problems\n",
                round, callers, seconds, callers / seconds, report.CoinsFed,
                static_cast<long long>(report.JackpotGrowth), report.JackpotHit ? " (hit)" : "",
                report.Problems.size());
    for (const std::string& p : report.Problems) std::printf("  %s\n", p.c_str());
    if (!report.Problems.empty()) ++failed;
    std::filesystem::remove_all(root);
  }
  return failed == 0 ? 0 : 1;
}
