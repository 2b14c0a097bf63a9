// A bigger kill campaign than the test command's (tools/kill_campaign.h):
// rounds of six simultaneous real visits, half of them killed with SIGKILL
// at random moments, every cycle ended by a round in which all die and two
// cleaning visits. Prints what the nodes left behind, how often a lock was
// left without its owner written, how long the cleaning and later visits
// took, and every failed check.
//   kill_campaign_bench [cycles] [seed] [TGCASINO]
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>

#include "tools/kill_campaign.h"

int main(int argc, char** argv) {
  CampaignOptions options;
  options.Cycles = argc > 1 ? std::atoi(argv[1]) : 30;
  options.Rounds = 3;
  options.Seed = argc > 2 ? static_cast<uint32_t>(std::strtoul(argv[2], nullptr, 10)) : 1;
  std::string program = argc > 3 ? argv[3] : TGC_BINARY_DIR "/TGCASINO";
  std::string root = (std::filesystem::temp_directory_path() / "tgc-killbench-XXXXXX").string();
  if (!mkdtemp(root.data())) {
    std::perror("mkdtemp");
    return 1;
  }
  auto start = std::chrono::steady_clock::now();
  CampaignReport r = RunKillCampaign(root + "/", program, options);
  double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  std::filesystem::remove_all(root);

  std::printf("cycles %d, seed %u: %d visits, %d killed, %.1f s\n", options.Cycles, options.Seed,
              r.Visits, r.Killed, seconds);
  std::printf("left before the cleaning visits: %d lock files (%d without an owner), %d temporary files\n",
              r.LeftoverLocks, r.OwnerlessLocks, r.LeftoverTemporaries);
  std::printf("slowest cleaning visit %.0f ms, slowest later visit %.0f ms\n", r.CleaningVisitMs,
              r.LaterRoundMs);
  std::printf("visits that waited the lock-break time (3.02 s) or longer: %d\n", r.BreakTimeWaits);
  std::printf("failed checks: %zu\n", r.Faults.size());
  std::map<std::string, int> seen;
  for (const std::string& fault : r.Faults) ++seen[fault];
  for (const auto& [fault, times] : seen) std::printf("  %dx %s\n", times, fault.c_str());
  return r.Faults.empty() ? 0 : 1;
}
