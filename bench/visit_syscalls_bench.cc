// The system calls of a typical visit, from exec to exit: the real TGCASINO
// under strace, a telnet caller who enters, deposits in the bank once,
// feeds the slot machine a coin and pulls once, and leaves; the day's
// second visit, so the day book is there (the first, untraced, made it). Prints the
// calls by name, the opens, directory scans, stats and lock-file removals,
// and every fsync and fdatasync with the file it synced. Goal: under 300
// calls. Needs strace.
// Usage: visit_syscalls_bench [program] [trace file]   (default build/TGCASINO,
//        a temporary file)
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <regex>
#include <string>
#include <vector>

#include "bench/real_visit.h"
#include "tools/sample_world.h"

namespace {

struct Trace {
  std::map<std::string, int> calls;          // by name
  std::vector<std::string> syncs;            // "fsync /path"
  std::map<std::string, int> opened;         // openat by path
  int total = 0;
};

// strace -f -y: "<pid> name(args) = result", or the two halves of a call
// another process cut into ("... <unfinished ...>" and "<... name resumed>").
Trace ReadTrace(const std::string& path) {
  std::ifstream in(path);
  Trace t;
  static const std::regex call(R"(^\d+\s+([a-z0-9_]+)\((.*))");
  static const std::regex fdPath(R"(^\d+<([^>]*)>)");
  static const std::regex openPath(R"(^[A-Z_]+(?:<[^>]*>)?, \"([^\"]*)\")");
  std::string line;
  while (std::getline(in, line)) {
    std::smatch m;
    if (!std::regex_search(line, m, call)) continue;  // resumed halves, exits, signals
    std::string name = m[1], args = m[2];
    ++t.total;
    ++t.calls[name];
    std::smatch p;
    if ((name == "fsync" || name == "fdatasync") && std::regex_search(args, p, fdPath))
      t.syncs.push_back(name + " " + p[1].str());
    if (name == "openat" && std::regex_search(args, p, openPath)) ++t.opened[p[1].str()];
  }
  return t;
}

int Of(const Trace& t, std::initializer_list<const char*> names) {
  int n = 0;
  for (const char* name : names) {
    auto it = t.calls.find(name);
    if (it != t.calls.end()) n += it->second;
  }
  return n;
}

}  // namespace

int main(int argc, char** argv) {
  std::string program = argc > 1 ? argv[1] : TGC_BINARY_DIR "/TGCASINO";
  if (std::system("strace -V >/dev/null 2>&1") != 0) {
    std::fprintf(stderr, "visit_syscalls_bench needs strace\n");
    return 2;
  }
  std::string root = bench::TempRoot("/var/tmp");
  std::string tracePath = argc > 2 ? argv[2] : root + "/trace";
  SampleWorld w = MakeSampleWorld(root + "/world/", program);
  // The day's first visit starts the day book; the typical one finds it.
  for (bool traced : {false, true}) {
    WriteSampleInfo(w, 1, 0, false);
    std::vector<std::string> strace = {"strace", "-f", "-qq", "-y", "-o", tracePath};
    bench::RealVisit v({w.Program, w.TarnDir, 1, bench::Line::Telnet, true,
                        traced ? strace : std::vector<std::string>{}, {}});
    v.ToTheHall();
    const auto bank = bench::TextDrawn("ATM Service:");
    const auto slots = bench::PromptDrawn("Choose a Slot Menu option");
    v.Step('6', bank);
    v.Step('D', bench::TextDrawn("Deposit how much"));
    v.Send("100");
    v.Step('\r', bench::MoreDrawn);
    v.Step('\r', bank);
    v.Step('Q', bench::MoreDrawn);
    v.Step('\r', bench::HallDrawn);
    v.Step('3', slots);
    v.Step('I', slots);
    v.Step('P', slots);
    v.Step('Q', bench::HallDrawn);
    v.Send("Q");
    int code = v.WaitForEnd();
    if (code != 0) std::fprintf(stderr, "the visit ended with %d\n", code);
  }
  Trace t = ReadTrace(tracePath);
  std::printf("%s: a visit (enter, one deposit, one slot pull, leave)\n", program.c_str());
  std::printf("system calls:        %d\n", t.total);
  std::printf("opens:               %d (%zu files)\n", Of(t, {"openat", "open"}), t.opened.size());
  std::printf("directory scans:     %d getdents64\n", Of(t, {"getdents64"}));
  std::printf("stats:               %d (newfstatat %d, fstat %d, statx %d)\n",
              Of(t, {"newfstatat", "fstat", "statx", "lstat", "stat"}), Of(t, {"newfstatat"}),
              Of(t, {"fstat"}), Of(t, {"statx"}));
  std::printf("removals:            %d unlink\n", Of(t, {"unlink", "unlinkat"}));
  std::printf("syncs:               %zu\n", t.syncs.size());
  for (const std::string& s : t.syncs) std::printf("  %s\n", s.c_str());
  std::vector<std::pair<int, std::string>> byCount;
  for (const auto& [name, n] : t.calls) byCount.push_back({n, name});
  std::sort(byCount.rbegin(), byCount.rend());
  std::printf("by call:");
  for (const auto& [n, name] : byCount) std::printf(" %s %d,", name.c_str(), n);
  std::printf("\nopened most:");
  byCount.clear();
  for (const auto& [path, n] : t.opened) byCount.push_back({n, path});
  std::sort(byCount.rbegin(), byCount.rend());
  for (size_t i = 0; i < byCount.size() && i < 12; ++i) {
    std::string path = byCount[i].second;
    if (path.size() > 1 && path.back() == '/') path.pop_back();  // a directory
    std::printf(" %s %d,", path.substr(path.rfind('/') + 1).c_str(), byCount[i].first);
  }
  std::printf("\n");
  if (argc <= 2) bench::Remove(root);
  return 0;
}
