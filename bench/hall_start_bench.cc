// Exec to the hall: from starting the real TGCASINO (a telnet caller on a
// loopback socket, /P0) to its hall's prompt drawn, the three MORE prompts
// of the way answered at once; with the world in memory (tmpfs) and on
// disk. Side by side, the floor (hall_floor): a program that only opens the
// files the visit opened on its way there and writes the screens it sent.
// The files and screens are recorded from a real visit under strace. Goal:
// the module within 2x of the floor. Visits of the day's later kind: the
// world has had its first visit, and each timed visit is another player's.
// Usage: hall_start_bench [visits] [program]   (default 40, build/TGCASINO)
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "bench/real_visit.h"
#include "tools/sample_world.h"

namespace {

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0 : v[v.size() / 2];
}

// The files a traced run opened, each once, in the order first opened;
// not the shared libraries a dynamic build loads, which the floor's own
// start does as it is linked.
std::vector<std::string> OpenedFiles(const std::string& tracePath) {
  std::ifstream in(tracePath);
  static const std::regex opened(R"(openat\([A-Z_]+, \"([^\"]*)\", [^)]*\) = \d+)");
  std::vector<std::string> files;
  std::set<std::string> seen;
  std::string line;
  std::smatch m;
  while (std::getline(in, line)) {
    if (!std::regex_search(line, m, opened)) continue;
    std::string path = m[1];
    bool loader = path.find("/lib/") != std::string::npos || path.find(".so") != std::string::npos;
    if (!loader && seen.insert(path).second) files.push_back(path);
  }
  return files;
}

// The floor's plan: the files, then the screens.
void WritePlan(const std::string& path, const std::vector<std::string>& files,
               const std::vector<std::string>& screens) {
  std::ofstream out(path, std::ios::binary);
  out << files.size() << "\n";
  for (const std::string& f : files) out << f << "\n";
  out << screens.size() << "\n";
  for (const std::string& s : screens) out << s.size() << "\n" << s;
}

struct Place {
  const char* name;
  std::string root;
  SampleWorld world;
  std::string plan;
  std::vector<double> module, floor;
};

}  // namespace

int main(int argc, char** argv) {
  int visits = argc > 1 ? std::max(1, std::atoi(argv[1])) : 40;
  std::string program = argc > 2 ? argv[2] : TGC_BINARY_DIR "/TGCASINO";
  if (std::system("strace -V >/dev/null 2>&1") != 0) {
    std::fprintf(stderr, "hall_start_bench needs strace to record the floor's files\n");
    return 2;
  }
  std::vector<Place> places;
  places.push_back({"in memory", bench::TempRoot(bench::MemoryDir()), {}, {}, {}, {}});
  places.push_back({"on disk", bench::TempRoot("/var/tmp"), {}, {}, {}, {}});
  for (Place& p : places) {
    p.world = MakeSampleWorld(p.root + "/world/", program);
    // The day's first visit starts the day book; then one traced, whose
    // files and screens make the floor's plan.
    for (int run = 0; run < 2; ++run) {
      WriteSampleInfo(p.world, 1, 0, false);
      std::string trace = p.root + "/trace";
      std::vector<std::string> strace = {"strace", "-f", "-qq", "-e", "trace=openat", "-o", trace};
      bench::RealVisit v({p.world.Program, p.world.TarnDir, 1, bench::Line::Telnet, true,
                          run == 1 ? strace : std::vector<std::string>{}, {}});
      std::vector<std::string> screens;
      v.ToTheHall(&screens);
      if (run == 1) {
        p.plan = p.root + "/plan";
        WritePlan(p.plan, OpenedFiles(trace), screens);
      }
    }
  }
  // Interleaved, so both meet the same machine.
  for (int i = 0; i < visits; ++i) {
    uint8_t record = static_cast<uint8_t>(1 + i % 7);  // not the traced player
    for (Place& p : places) {
      WriteSampleInfo(p.world, 1, record, false);
      p.module.push_back(
          bench::RealVisit({p.world.Program, p.world.TarnDir, 1, bench::Line::Telnet, true, {}, {}})
              .ToTheHall());
      p.floor.push_back(bench::RealVisit({TGC_HALL_FLOOR, p.world.TarnDir, 1, bench::Line::Telnet,
                                          true, {}, {"plan=" + p.plan}})
                            .ToTheHall());
    }
  }
  std::printf("%s: exec to the hall's prompt, telnet, /P0, median of %d\n", program.c_str(), visits);
  std::printf("%-10s %12s %12s %8s\n", "world", "module", "floor", "ratio");
  for (Place& p : places) {
    double m = Median(p.module), f = Median(p.floor);
    std::printf("%-10s %9.2f ms %9.2f ms %7.2fx\n", p.name, m, f, f > 0 ? m / f : 0);
    bench::Remove(p.root);
  }
  return 0;
}
