// How often an idle node wakes: the real TGCASINO on each transport (the
// local console, a caller on stdin/stdout, a raw and a telnet socket, a
// serial line), all five at once, brought to the hall and left there. The
// wakeups are the process's voluntary context switches (/proc/<pid>/status)
// over the window, its CPU the run time the scheduler counted
// (/proc/<pid>/schedstat). Goal: an idle remote node wakes once in four
// minutes (its inactivity limit), a local one once a minute (its status
// line's minute).
// Usage: idle_wakeups_bench [seconds] [program]   (default 60, build/TGCASINO)
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "bench/real_visit.h"
#include "tools/sample_world.h"

namespace {

// Nanoseconds the process has run.
long long RunNs(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/schedstat");
  long long ns = -1;
  in >> ns;
  return ns;
}

}  // namespace

int main(int argc, char** argv) {
  int seconds = argc > 1 ? std::atoi(argv[1]) : 60;
  std::string program = argc > 2 ? argv[2] : TGC_BINARY_DIR "/TGCASINO";
  if (seconds < 1) {
    std::fprintf(stderr, "usage: idle_wakeups_bench [seconds] [program]\n");
    return 2;
  }
  const bench::Line lines[] = {bench::Line::Local, bench::Line::Stdio, bench::Line::Raw,
                               bench::Line::Telnet, bench::Line::Serial};
  std::string root = bench::TempRoot(bench::MemoryDir());
  std::vector<std::unique_ptr<bench::RealVisit>> visits;
  for (bench::Line line : lines) {
    SampleWorld w = MakeSampleWorld(root + "/" + std::to_string(visits.size()) + "/", program);
    WriteSampleInfo(w, 1, 0, line == bench::Line::Local);
    visits.push_back(std::make_unique<bench::RealVisit>(
        bench::VisitStart{w.Program, w.TarnDir, 1, line, true, {}, {}}));
    visits.back()->ToTheHall();
  }
  // Settled at the prompt: what was drawn has left, nothing is pending.
  usleep(200'000);
  std::vector<long> switches;
  std::vector<long long> ns;
  for (auto& v : visits) {
    switches.push_back(bench::ProcField(v->Pid(), "status", "voluntary_ctxt_switches:"));
    ns.push_back(RunNs(v->Pid()));
  }
  sleep(static_cast<unsigned>(seconds));
  std::printf("%s idle at the hall for %d s\n", program.c_str(), seconds);
  std::printf("%-16s %10s %12s %14s\n", "transport", "wakeups", "wakeups/s", "CPU");
  for (size_t i = 0; i < visits.size(); ++i) {
    long woke = bench::ProcField(visits[i]->Pid(), "status", "voluntary_ctxt_switches:") - switches[i];
    double cpuMs = (RunNs(visits[i]->Pid()) - ns[i]) / 1e6;
    std::printf("%-16s %10ld %12.3f %11.3f ms\n", bench::LineName(lines[i]), woke,
                static_cast<double>(woke) / seconds, cpuMs);
  }
  visits.clear();
  bench::Remove(root);
  return 0;
}
