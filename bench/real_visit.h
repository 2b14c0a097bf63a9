#pragma once
// The real TGCASINO as the benchmarks run it: one node of a world started
// on a chosen transport, with the bench on the caller's (or the console's)
// end, reading its screens and sending its keys. Always /P0.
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

#include <cctype>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

namespace bench {

using Clock = std::chrono::steady_clock;

inline double MsSince(Clock::time_point t) {
  return std::chrono::duration<double, std::milli>(Clock::now() - t).count();
}

[[noreturn]] inline void Fail(const std::string& what) {
  std::fprintf(stderr, "bench: %s\n", what.c_str());
  std::exit(2);
}

// What ends a screen: the hall's prompt, or a MORE prompt with the cursor
// moved back after it. Searched from where the screen began.
inline bool HallDrawn(const std::string& out, size_t from) {
  size_t at = out.find("What is your choice?", from);
  return at != std::string::npos && out.find("] ", at) != std::string::npos;
}

inline bool MoreDrawn(const std::string& out, size_t from) {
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

// A prompt that ends in a colour and a blank after text, such as the slot
// menu's or the bank's.
inline auto PromptDrawn(const char* text) {
  return [text](const std::string& out, size_t from) {
    size_t at = out.find(text, from);
    if (at == std::string::npos) return false;
    size_t bracket = out.find("] ", at);
    return bracket != std::string::npos && out.size() > bracket + 2 &&
           out.compare(out.size() - 2, 2, "m ") == 0;
  };
}

// Text anywhere after the screen's start.
inline auto TextDrawn(const char* text) {
  return [text](const std::string& out, size_t from) {
    return out.find(text, from) != std::string::npos;
  };
}

// A field of /proc/<pid>/status or /proc/<pid>/io ("voluntary_ctxt_switches:"),
// -1 when the process has none.
inline long ProcField(pid_t pid, const char* file, const std::string& key) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/" + file);
  std::string word;
  while (in >> word) {
    if (word == key) {
      long value = -1;
      in >> value;
      return value;
    }
  }
  return -1;
}

// The transports of a visit.
enum class Line {
  Local,   // /L on a pseudo-terminal: the sysop's console with its status line
  Stdio,   // a caller on standard input and output (a pseudo-terminal)
  Raw,     // /H on a loopback TCP socket
  Telnet,  // /H /T on a loopback TCP socket
  Serial,  // /H<device>: a pseudo-terminal's far end opened as a serial line
};

inline const char* LineName(Line line) {
  switch (line) {
    case Line::Local: return "local console";
    case Line::Stdio: return "stdin/stdout";
    case Line::Raw: return "raw socket";
    case Line::Telnet: return "telnet socket";
    case Line::Serial: return "serial line";
  }
  return "?";
}

struct VisitStart {
  std::string Program;                // TGCASINO in the world's casino directory
  std::string TarnDir;                // the world's TARN directory, INFO.<node> written
  int Node = 1;
  Line On = Line::Telnet;
  bool Coalesce = true;               // false: TGC_BENCH_NO_COALESCING=1
  std::vector<std::string> Prefix;    // run under this, e.g. strace and its options
  std::vector<std::string> Extra;     // words after the module's own
};

// The program on one end of the line, the bench on the other. Ended with
// SIGTERM when it goes, unless it has ended already.
class RealVisit {
 public:
  explicit RealVisit(const VisitStart& s) {
    std::vector<std::string> args = s.Prefix;
    args.insert(args.end(), {s.Program, "/N" + std::to_string(s.Node), "/G" + s.TarnDir, "/P0"});
    args.insert(args.end(), s.Extra.begin(), s.Extra.end());
    switch (s.On) {
      case Line::Local:
        args.push_back("/L");
        [[fallthrough]];
      case Line::Stdio:
        started_ = Clock::now();
        pid_ = forkpty(&fd_, nullptr, nullptr, nullptr);
        if (pid_ < 0) Fail("no pseudo-terminal");
        if (pid_ == 0) Exec(args, s.Coalesce, s.On == Line::Local);
        break;
      case Line::Serial: {
        int far = -1;
        char name[64];
        if (openpty(&fd_, &far, name, nullptr, nullptr) != 0) Fail("no pseudo-terminal");
        fcntl(fd_, F_SETFD, FD_CLOEXEC);
        fcntl(far, F_SETFD, FD_CLOEXEC);
        args.push_back(std::string("/H") + name);
        Start(args, s.Coalesce);
        keptOpen_ = far;  // the line stays up while the program opens it
        break;
      }
      case Line::Raw:
      case Line::Telnet: {
        int kit = Connect();
        args.push_back("/H" + std::to_string(kit));
        if (s.On == Line::Telnet) args.push_back("/T");
        Start(args, s.Coalesce);
        close(kit);
        break;
      }
    }
  }
  ~RealVisit() {
    if (keptOpen_ >= 0) close(keptOpen_);
    close(fd_);
    if (!ended_) {
      kill(pid_, SIGTERM);
      waitpid(pid_, nullptr, 0);
    }
  }
  RealVisit(const RealVisit&) = delete;
  RealVisit& operator=(const RealVisit&) = delete;

  pid_t Pid() const { return pid_; }
  // Tells the program to end (SIGTERM) without waiting for it: many visits
  // then end at once, and each is waited for as it goes.
  void Stop() const { kill(pid_, SIGTERM); }
  const std::string& Output() const { return out_; }

  // Reads until the screen that began at from is drawn.
  template <typename Drawn>
  void ReadScreen(size_t from, Drawn drawn) {
    while (!drawn(out_, from)) {
      if (!ReadSome(10'000)) {
        std::fwrite(out_.data() + from, 1, out_.size() - from, stderr);
        Fail("the screen never came");
      }
    }
  }
  // Sends a key and times the screen it draws; counts the write calls.
  template <typename Drawn>
  double Step(char key, Drawn drawn, long* writes = nullptr) {
    size_t from = out_.size();
    long before = ProcField(pid_, "io", "syscw:");
    Clock::time_point t = Clock::now();
    Send(std::string(1, key));
    ReadScreen(from, drawn);
    double ms = MsSince(t);
    if (writes) *writes = ProcField(pid_, "io", "syscw:") - before;
    return ms;
  }
  void Send(const std::string& keys) {
    if (write(fd_, keys.data(), keys.size()) != static_cast<ssize_t>(keys.size())) Fail("key not sent");
  }
  // From the start through the three MORE prompts to the hall's prompt: the
  // milliseconds since the start. screens, when given, gets each screen's
  // bytes as they came.
  double ToTheHall(std::vector<std::string>* screens = nullptr) {
    for (int i = 0; i < 3; ++i) {
      size_t from = out_.size();
      ReadScreen(from, MoreDrawn);
      if (screens) screens->push_back(out_.substr(from));
      Send("\r");
    }
    size_t from = out_.size();
    ReadScreen(from, HallDrawn);
    if (screens) screens->push_back(out_.substr(from));
    return MsSince(started_);
  }
  // Reads until the program ends; its exit code (-1: killed).
  int WaitForEnd() {
    while (ReadSome(10'000)) {
    }
    int status = 0;
    waitpid(pid_, &status, 0);
    ended_ = true;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

 private:
  // False at the end of the line or after timeoutMs without a byte.
  bool ReadSome(int timeoutMs) {
    pollfd p{fd_, POLLIN, 0};
    if (poll(&p, 1, timeoutMs) <= 0) return false;
    char buf[65536];
    ssize_t n = read(fd_, buf, sizeof buf);
    if (n <= 0) return false;
    out_.append(buf, static_cast<size_t>(n));
    return true;
  }

  // A loopback connection: the bench keeps its end in fd_, the program's is
  // returned, to be inherited.
  int Connect() {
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
    int kit = accept(listener, nullptr, nullptr);
    close(listener);
    if (kit < 0) Fail("no connection accepted");
    return kit;
  }

  // Starts the program without a terminal of the bench's, so it has no
  // sysop's console.
  void Start(std::vector<std::string>& args, bool coalesce) {
    started_ = Clock::now();
    pid_ = fork();
    if (pid_ < 0) Fail("no fork");
    if (pid_ == 0) {
      int null = open("/dev/null", O_RDWR);
      dup2(null, 0);
      dup2(null, 1);
      dup2(null, 2);
      setsid();
      Exec(args, coalesce, false);
    }
  }

  [[noreturn]] static void Exec(std::vector<std::string>& args, bool coalesce, bool console) {
    if (coalesce) unsetenv("TGC_BENCH_NO_COALESCING");
    else setenv("TGC_BENCH_NO_COALESCING", "1", 1);
    // A console whose locale says UTF-8 is not asked what it draws.
    if (console) setenv("LANG", "C.UTF-8", 1);
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    execvp(argv[0], argv.data());
    _exit(127);
  }

  int fd_ = -1;
  int keptOpen_ = -1;
  pid_t pid_ = -1;
  bool ended_ = false;
  Clock::time_point started_;
  std::string out_;
};

// A directory made for a run; removed with rm -rf by Remove.
inline std::string TempRoot(const char* base) {
  std::string pattern = std::string(base) + "/tgc-bench-XXXXXX";
  if (!mkdtemp(pattern.data())) Fail(std::string("no directory under ") + base);
  return pattern;
}

inline void Remove(const std::string& root) {
  std::string rm = "rm -rf '" + root + "'";
  if (std::system(rm.c_str()) != 0) std::fprintf(stderr, "could not remove %s\n", root.c_str());
}

// In memory where the machine has a tmpfs, else /tmp.
inline const char* MemoryDir() { return access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp"; }

}  // namespace bench
