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
#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "tools/sample_world.h"

namespace {

using Clock = std::chrono::steady_clock;

double MsSince(Clock::time_point t) {
  return std::chrono::duration<double, std::milli>(Clock::now() - t).count();
}

// What ends a screen: the hall's prompt, or a MORE prompt with the cursor
// moved back after it. Searched from where the screen began.
bool HallDrawn(const std::string& out, size_t from) {
  size_t at = out.find("What is your choice?", from);
  return at != std::string::npos && out.find("] ", at) != std::string::npos;
}

bool MoreDrawn(const std::string& out, size_t from) {
  size_t at = out.find("MORE", from);
  if (at == std::string::npos) return false;
  at = out.find("\x1b[", at);
  while (at != std::string::npos) {
    size_t i = at + 2;
    while (i < out.size() && (isdigit(static_cast<unsigned char>(out[i])) || out[i] == ';')) ++i;
    if (i < out.size() && out[i] == 'f') return true;
    at = out.find("\x1b[", at + 1);
  }
  return false;
}

// The slot menu's prompt ends in a colour and a blank.
bool SlotMenuDrawn(const std::string& out, size_t from) {
  size_t at = out.find("Choose a Slot Menu option", from);
  if (at == std::string::npos) return false;
  size_t bracket = out.find("] ", at);
  return bracket != std::string::npos && out.size() > bracket + 2 &&
         out.compare(out.size() - 2, 2, "m ") == 0;
}

long WriteCalls(pid_t pid) {
  std::ifstream io("/proc/" + std::to_string(pid) + "/io");
  std::string key;
  long value = 0;
  while (io >> key >> value)
    if (key == "syscw:") return value;
  return -1;
}

enum class Line { Telnet, Raw, Pty };

// The program on one end of a loopback connection (or a pseudo-terminal on
// its standard input and output), the bench on the other.
class Visit {
 public:
  Visit(const std::string& root, bool coalesce, Line line) {
    SampleWorld w = MakeSampleWorld(root, TGC_BINARY_DIR "/TGCASINO");
    WriteSampleInfo(w, 1, 0, false);
    std::vector<std::string> args = {w.Program, "/N1", "/G" + w.TarnDir, "/P0"};
    if (line == Line::Pty) {
      started_ = Clock::now();
      pid_ = forkpty(&fd_, nullptr, nullptr, nullptr);
      if (pid_ == 0) Exec(args, coalesce);
      return;
    }
    int listener = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof addr;
    if (listener < 0 || bind(listener, reinterpret_cast<sockaddr*>(&addr), len) != 0 ||
        listen(listener, 1) != 0 || getsockname(listener, reinterpret_cast<sockaddr*>(&addr), &len) != 0)
      Fail("no loopback listener");
    fd_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (connect(fd_, reinterpret_cast<sockaddr*>(&addr), len) != 0) Fail("no connection");
    // The caller's side sends its keys at once, as a telnet client does.
    int on = 1;
    setsockopt(fd_, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
    int kit = accept(listener, nullptr, nullptr);  // inherited by the program
    close(listener);
    args.push_back("/H" + std::to_string(kit));
    if (line == Line::Telnet) args.push_back("/T");
    started_ = Clock::now();
    pid_ = fork();
    if (pid_ == 0) {
      // No terminal of the bench's for a sysop's console.
      int null = open("/dev/null", O_RDWR);
      dup2(null, 0);
      dup2(null, 1);
      dup2(null, 2);
      setsid();
      Exec(args, coalesce);
    }
    close(kit);
  }
  ~Visit() {
    close(fd_);
    kill(pid_, SIGTERM);
    waitpid(pid_, nullptr, 0);
  }

  // Reads until the screen that began at from is drawn.
  template <typename Drawn>
  void ReadScreen(size_t from, Drawn drawn) {
    while (!drawn(out_, from)) {
      pollfd p{fd_, POLLIN, 0};
      if (poll(&p, 1, 10'000) <= 0) {
        std::fwrite(out_.data() + from, 1, out_.size() - from, stderr);
        Fail("the screen never came");
      }
      char buf[65536];
      ssize_t n = read(fd_, buf, sizeof buf);
      if (n <= 0) Fail("the program hung up");
      out_.append(buf, static_cast<size_t>(n));
    }
  }
  // Sends a key and times the screen it draws; counts the writes.
  template <typename Drawn>
  double Step(char key, Drawn drawn, long* writes = nullptr) {
    size_t from = out_.size();
    long before = WriteCalls(pid_);
    Clock::time_point t = Clock::now();
    if (write(fd_, &key, 1) != 1) Fail("key not sent");
    ReadScreen(from, drawn);
    double ms = MsSince(t);
    if (writes) *writes = WriteCalls(pid_) - before;
    return ms;
  }
  // From the start through the three MORE prompts to the hall's prompt.
  double ToTheHall() {
    for (int i = 0; i < 3; ++i) {
      size_t from = out_.size();
      ReadScreen(from, MoreDrawn);
      if (write(fd_, "\r", 1) != 1) Fail("key not sent");
    }
    ReadScreen(out_.size(), HallDrawn);
    return MsSince(started_);
  }

 private:
  [[noreturn]] static void Exec(std::vector<std::string>& args, bool coalesce) {
    if (coalesce) unsetenv("TGC_BENCH_NO_COALESCING");
    else setenv("TGC_BENCH_NO_COALESCING", "1", 1);
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    execv(argv[0], argv.data());
    _exit(127);
  }

  [[noreturn]] static void Fail(const char* what) {
    std::fprintf(stderr, "caller_line_bench: %s\n", what);
    std::exit(2);
  }
  int fd_ = -1;
  pid_t pid_ = -1;
  Clock::time_point started_;
  std::string out_;
};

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

std::string TempRoot(const char* base) {
  std::string pattern = std::string(base) + "/tgc-bench-XXXXXX";
  if (!mkdtemp(pattern.data())) {
    std::fprintf(stderr, "caller_line_bench: no directory under %s\n", base);
    std::exit(2);
  }
  return pattern;
}

void Remove(const std::string& root) {
  std::string rm = "rm -rf " + root;
  if (std::system(rm.c_str()) != 0) std::fprintf(stderr, "could not remove %s\n", root.c_str());
}

Figures Measure(bool coalesce, int cycles) {
  Figures f;
  const char* memory = access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp";
  std::string root = TempRoot(memory);
  {
    Visit v(std::string(root) + "/key/", coalesce, Line::Telnet);
    v.ToTheHall();
    for (int i = 0; i < cycles; ++i) {
      f.keyToScreen.push_back(v.Step('2', MoreDrawn));    // the credits
      f.keyToScreen.push_back(v.Step('\r', HallDrawn));  // the hall
    }
  }
  {
    Visit v(std::string(root) + "/writes/", coalesce, Line::Pty);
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
  std::string disk = TempRoot("/var/tmp");
  for (int i = 0; i < std::max(10, cycles / 5); ++i) {
    std::string n = std::to_string(i);
    f.startTelnet.push_back(Visit(root + "/t" + n + "/", coalesce, Line::Telnet).ToTheHall());
    f.startRaw.push_back(Visit(root + "/r" + n + "/", coalesce, Line::Raw).ToTheHall());
    f.startOnDisk.push_back(Visit(disk + "/t" + n + "/", coalesce, Line::Telnet).ToTheHall());
  }
  Remove(root);
  Remove(disk);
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
