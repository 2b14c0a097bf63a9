// How much of a processor a node burns while it waits out a lock left behind
// by another node: LockFile on the real clock against a lock nobody removes,
// until it breaks it after 55 ticks (about 3 s).
#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "common/locks.h"
#include "platform/system/clock.h"

namespace {

int64_t CpuMicros() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  auto micros = [](const timeval& t) { return int64_t{t.tv_sec} * 1'000'000 + t.tv_usec; };
  return micros(usage.ru_utime) + micros(usage.ru_stime);
}

}  // namespace

int main() {
  std::string dir = (std::filesystem::temp_directory_path() / "tgc-lockbench-XXXXXX").string();
  if (!mkdtemp(dir.data())) {
    std::perror("mkdtemp");
    return 1;
  }
  const std::string data = dir + "/CASINO.DAT";
  std::FILE* stale = std::fopen(LockName(data).c_str(), "w");  // left behind, never removed
  if (!stale) {
    std::perror("lock file");
    return 1;
  }
  std::fclose(stale);

  Clock& clock = SystemClock();
  const int64_t wallStart = clock.MonotonicMs();
  const int64_t cpuStart = CpuMicros();
  LockFile(clock, data);
  const int64_t cpu = CpuMicros() - cpuStart;
  const int64_t wall = clock.MonotonicMs() - wallStart;
  UnlockFile(data);
  std::filesystem::remove_all(dir);

  std::printf("lock wait: %lld ms wall, %.3f ms CPU, %.3f%% of one core (goal: under 2%%)\n",
              static_cast<long long>(wall), cpu / 1000.0, wall > 0 ? cpu / 10.0 / wall : 0.0);
  return 0;
}
