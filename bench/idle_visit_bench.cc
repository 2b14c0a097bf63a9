// CPU used by a visit that sits at a prompt: the kit waits in poll() and
// wakes only at its deadlines (the status line's minute, the limits). Goal: under 0.1 %
// of one core. Usage: idle_visit_bench [seconds]   (default 60)
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

#include "common/input.h"
#include "platform/door/door.h"
#include "platform/door/door_kit.h"
#include "platform/system/program_end.h"

namespace {

double CpuSeconds() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return u.ru_utime.tv_sec + u.ru_stime.tv_sec + (u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

}  // namespace

int main(int argc, char** argv) {
  int seconds = argc > 1 ? std::atoi(argv[1]) : 60;
  int keys[2];
  if (pipe(keys) != 0) return 2;
  FILE* screen = std::tmpfile();
  if (!screen) return 2;

  // A caller on a pipe and a local console with its status line, as in a
  // remote visit watched by the sysop.
  DoorStreams st;
  st.CallerIn = keys[0];
  st.CallerOut = fileno(screen);
  st.LocalOut = fileno(screen);
  DoorSession session;
  session.ProgramName = "TARN Gambling Casino v2.30";
  session.CallerName = "Idle Caller";
  session.Port = 1;
  session.MinutesAtEntry = 180;
  session.InactivityMinutes = 60;
  auto door = OpenDoorStreams(st, session, SystemClock());

  pid_t child = fork();
  if (child == 0) {
    sleep(static_cast<unsigned>(seconds));
    [[maybe_unused]] ssize_t n = write(keys[1], "q", 1);
    _exit(0);
  }
  int64_t wallStart = SystemClock().MonotonicMs();
  double cpuStart = CpuSeconds();
  char key = door->ReadKey();
  double cpu = CpuSeconds() - cpuStart;
  double wall = (SystemClock().MonotonicMs() - wallStart) / 1000.0;
  waitpid(child, nullptr, 0);

  std::printf("idle visit at a prompt: key '%c' after %.1f s wall\n", key, wall);
  std::printf("CPU used: %.4f s = %.4f %% of one core (goal < 0.1 %%)\n", cpu,
              wall > 0 ? 100.0 * cpu / wall : 0.0);
  return 0;
}
