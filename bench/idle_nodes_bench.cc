// A BBS's worth of idle nodes on one machine: N real TGCASINO processes,
// each a telnet caller on a loopback socket brought to the hall and left
// there, on worlds of 250 players (one player a node). Over the window: the
// nodes' total CPU (the scheduler's run time, /proc/<pid>/schedstat) as a
// share of one core, their wakeups (voluntary context switches), and the
// memory a node costs (/proc/<pid>/smaps_rollup: Pss, the node's share of
// every page it maps, shared pages split among the processes mapping them).
// Goal for 1,000 nodes: under 0.2 % of a core and 150 kB a node.
// Usage: idle_nodes_bench [nodes] [seconds] [program]   (default 1000, 10,
//        build/TGCASINO)
#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "bench/real_visit.h"
#include "tools/host_sim.h"
#include "tools/load_visits.h"

namespace {

constexpr int kNodesAWorld = 250;

long long RunNs(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/schedstat");
  long long ns = -1;
  in >> ns;
  return ns;
}

// The kB figures of smaps_rollup, by name ("Pss:", "Pss_Anon:", ...).
std::map<std::string, long> Rollup(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/smaps_rollup");
  std::map<std::string, long> kb;
  std::string line;
  while (std::getline(in, line)) {
    size_t colon = line.find(':');
    if (colon == std::string::npos || line.find(" kB") == std::string::npos) continue;
    kb[line.substr(0, colon + 1)] = std::atol(line.c_str() + colon + 1);
  }
  return kb;
}

}  // namespace

int main(int argc, char** argv) {
  int nodes = argc > 1 ? std::atoi(argv[1]) : 1000;
  int seconds = argc > 2 ? std::atoi(argv[2]) : 10;
  std::string program = argc > 3 ? argv[3] : TGC_BINARY_DIR "/TGCASINO";
  if (nodes < 1 || seconds < 1) {
    std::fprintf(stderr, "usage: idle_nodes_bench [nodes] [seconds] [program]\n");
    return 2;
  }
  rlimit files{};
  getrlimit(RLIMIT_NOFILE, &files);
  files.rlim_cur = files.rlim_max;
  setrlimit(RLIMIT_NOFILE, &files);

  std::string root = bench::TempRoot(bench::MemoryDir());
  std::vector<LoadWorld> worlds;
  std::vector<std::unique_ptr<bench::RealVisit>> visits;
  bench::Clock::time_point started = bench::Clock::now();
  for (int i = 0; i < nodes; ++i) {
    int node = i % kNodesAWorld + 1;
    if (node == 1) {
      int players = std::min(kNodesAWorld, nodes - i);
      worlds.push_back(MakeLoadWorld(root + "/w" + std::to_string(worlds.size()) + "/", program, players));
    }
    const SampleWorld& w = worlds.back().World;
    WriteHostInfo(w.TarnDir, LoadVisit(worlds.back(), node));
    visits.push_back(std::make_unique<bench::RealVisit>(
        bench::VisitStart{w.Program, w.TarnDir, node, bench::Line::Telnet, true, {}, {}}));
    visits.back()->ToTheHall();
  }
  double startSeconds = bench::MsSince(started) / 1000;
  sleep(1);  // settled at the prompt

  long long ns = 0;
  long switches = 0;
  for (auto& v : visits) {
    ns -= RunNs(v->Pid());
    switches -= bench::ProcField(v->Pid(), "status", "voluntary_ctxt_switches:");
  }
  sleep(static_cast<unsigned>(seconds));
  std::map<std::string, long> kb;
  for (auto& v : visits) {
    ns += RunNs(v->Pid());
    switches += bench::ProcField(v->Pid(), "status", "voluntary_ctxt_switches:");
    for (const auto& [name, value] : Rollup(v->Pid())) kb[name] += value;
  }
  auto perNode = [&](const char* name) { return static_cast<double>(kb[name]) / nodes; };

  std::printf("%s: %d idle telnet nodes at the hall (all started in %.1f s), %d s\n",
              program.c_str(), nodes, startSeconds, seconds);
  std::printf("CPU of all nodes:   %.4f %% of one core (%.1f ms)\n",
              100.0 * ns / 1e9 / seconds, ns / 1e6);
  std::printf("wakeups:            %.2f a second, all nodes\n", static_cast<double>(switches) / seconds);
  std::printf("Pss a node:         %.1f kB (anonymous %.1f, file %.1f, shmem %.1f)\n",
              perNode("Pss:"), perNode("Pss_Anon:"), perNode("Pss_File:"), perNode("Pss_Shmem:"));
  std::printf("Rss a node:         %.1f kB (private clean %.1f, private dirty %.1f)\n",
              perNode("Rss:"), perNode("Private_Clean:"), perNode("Private_Dirty:"));
  std::printf("all nodes:          %.1f MB Pss\n", kb["Pss:"] / 1024.0);

  for (auto& v : visits) v->Stop();
  visits.clear();
  bench::Remove(root);
  return 0;
}
