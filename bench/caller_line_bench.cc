// A caller on a loopback TCP connection handed to the real TGCASINO with
// /H (telnet with /T, as most BBS callers come), measured side by side with
// the kit's output gathered into whole screens and, through the benchmarks'
// switch TGC_BENCH_NO_COALESCING=1, sent a piece at a time as it used to be:
//   key to screen: from a key sent to the last byte of the screen it draws
//                  (goal: median under 2 ms),
//   writes per screen: the program's write calls for one screen, counted by
//                  the kernel in /proc/<pid>/io, on a pseudo-terminal (the
//                  kernel counts write() there, not a socket's send())
//                  (goal: a few),
//   start to hall: from starting the program to the hall's prompt, the
//                  three MORE prompts of the way answered at once (goal:
//                  under 10 ms); with the sample world in memory (tmpfs),
//                  and on disk, where the start-up's synced file writes
//                  add their own time.
// Usage: caller_line_bench [cycles]   (default 100)
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "bench/real_visit.h"
#include "tools/sample_world.h"

namespace {

using bench::HallDrawn;
using bench::Line;
using bench::MoreDrawn;

const auto SlotMenuDrawn = bench::PromptDrawn("Choose a Slot Menu option");

// Node 1 of a sample world of its own under root.
std::unique_ptr<bench::RealVisit> Visit(const std::string& root, bool coalesce, Line line) {
  SampleWorld w = MakeSampleWorld(root, TGC_BINARY_DIR "/TGCASINO");
  WriteSampleInfo(w, 1, 0, false);
  return std::make_unique<bench::RealVisit>(bench::VisitStart{w.Program, w.TarnDir, 1, line, coalesce, {}, {}});
}

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0 : v[v.size() / 2];
}
double Percentile90(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0 : v[v.size() * 9 / 10];
}
long Median(std::vector<long> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0 : v[v.size() / 2];
}

struct Figures {
  std::vector<double> keyToScreen;  // credits and hall screens
  std::vector<long> creditsWrites, hallWrites, pullWrites;
  std::vector<double> startTelnet, startRaw, startOnDisk;
};

Figures Measure(bool coalesce, int cycles) {
  Figures f;
  std::string root = bench::TempRoot(bench::MemoryDir());
  {
    auto visit = Visit(std::string(root) + "/key/", coalesce, Line::Telnet);
    bench::RealVisit& v = *visit;
    v.ToTheHall();
    for (int i = 0; i < cycles; ++i) {
      f.keyToScreen.push_back(v.Step('2', MoreDrawn));    // the credits
      f.keyToScreen.push_back(v.Step('\r', HallDrawn));  // the hall
    }
  }
  {
    auto visit = Visit(std::string(root) + "/writes/", coalesce, Line::Stdio);
    bench::RealVisit& v = *visit;
    v.ToTheHall();
    for (int i = 0; i < cycles; ++i) {
      long w = 0;
      v.Step('2', MoreDrawn, &w);
      f.creditsWrites.push_back(w);
      v.Step('\r', HallDrawn, &w);
      f.hallWrites.push_back(w);
    }
    v.Step('3', SlotMenuDrawn);
    for (int i = 0; i < cycles; ++i) {
      long w = 0;
      v.Step('I', SlotMenuDrawn);
      v.Step('P', SlotMenuDrawn, &w);
      f.pullWrites.push_back(w);
    }
  }
  std::string disk = bench::TempRoot("/var/tmp");
  for (int i = 0; i < std::max(10, cycles / 5); ++i) {
    std::string n = std::to_string(i);
    f.startTelnet.push_back(Visit(root + "/t" + n + "/", coalesce, Line::Telnet)->ToTheHall());
    f.startRaw.push_back(Visit(root + "/r" + n + "/", coalesce, Line::Raw)->ToTheHall());
    f.startOnDisk.push_back(Visit(disk + "/t" + n + "/", coalesce, Line::Telnet)->ToTheHall());
  }
  bench::Remove(root);
  bench::Remove(disk);
  return f;
}

}  // namespace

int main(int argc, char** argv) {
  int cycles = argc > 1 ? std::max(1, std::atoi(argv[1])) : 100;
  signal(SIGPIPE, SIG_IGN);
  std::printf("TGCASINO with /P0, %d cycles of each screen\n\n", cycles);
  std::printf("%-24s %18s %18s\n", "", "one write a piece", "whole screens");
  Figures off = Measure(false, cycles);
  Figures on = Measure(true, cycles);
  std::printf("%-24s %15.2f ms %15.2f ms\n", "key to screen, telnet", Median(off.keyToScreen),
              Median(on.keyToScreen));
  std::printf("%-24s %15.2f ms %15.2f ms\n", "  the same, 90th pct", Percentile90(off.keyToScreen),
              Percentile90(on.keyToScreen));
  std::printf("%-24s %18ld %18ld\n", "writes: credits (pty)", Median(off.creditsWrites),
              Median(on.creditsWrites));
  std::printf("%-24s %18ld %18ld\n", "writes: hall menu (pty)", Median(off.hallWrites),
              Median(on.hallWrites));
  std::printf("%-24s %18ld %18ld\n", "writes: slot pull (pty)", Median(off.pullWrites),
              Median(on.pullWrites));
  std::printf("%-24s %15.2f ms %15.2f ms\n", "start to hall, telnet", Median(off.startTelnet),
              Median(on.startTelnet));
  std::printf("%-24s %15.2f ms %15.2f ms\n", "start to hall, raw", Median(off.startRaw),
              Median(on.startRaw));
  std::printf("%-24s %15.2f ms %15.2f ms\n", "  telnet, world on disk", Median(off.startOnDisk),
              Median(on.startOnDisk));
  return 0;
}
