#pragma once
// What the door tests share: a waiter that runs on the fake clock and feeds
// scripted bytes at given moments, an in-memory output descriptor, and a
// libvterm terminal to read back what a screen shows.
#include <fcntl.h>
#include <poll.h>
#include <sys/mman.h>
#include <sys/socket.h>
#include <unistd.h>

#include <deque>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/door/door.h"
#include "platform/door/door_kit.h"
#include "platform/door/door_waiter.h"
#include "tests/support/fakes.h"
#include "tests/support/vterm_terminal.h"

// Bytes to write to (or a descriptor to close) at a moment of the fake clock.
struct ScriptedInput {
  int64_t AtMs;
  int Fd;
  std::string Bytes;
  bool Close = false;
};

// Never sleeps: when nothing is ready it moves the fake clock on by the
// timeout, or to the next scripted input if that comes sooner. Each wait's
// deadline is kept (kNoDeadline: none), in the order asked.
class ScriptedWaiter final : public DoorWaiter {
 public:
  explicit ScriptedWaiter(FakeClock& clock) : clock_(clock) {}

  int Wait(pollfd* fds, int count, int timeoutMs) override {
    if (++waits > 2'000'000) throw std::runtime_error("the kit kept waiting");
    wakeAt.push_back(timeoutMs < 0 ? kNoDeadline : clock_.MonotonicMs() + timeoutMs);
    int ready = ::poll(fds, static_cast<nfds_t>(count), 0);
    if (ready > 0) return ready;
    if (timeoutMs < 0 && script.empty()) throw std::runtime_error("the kit waits for nothing");
    int64_t deadline = timeoutMs < 0 ? kNoDeadline : clock_.MonotonicMs() + timeoutMs;
    if (!script.empty() && script.front().AtMs <= deadline) {
      ScriptedInput in = script.front();
      script.pop_front();
      if (in.AtMs > clock_.MonotonicMs()) clock_.Advance(in.AtMs - clock_.MonotonicMs());
      if (in.Close) {
        ::close(in.Fd);
      } else if (::write(in.Fd, in.Bytes.data(), in.Bytes.size()) < 0) {
        throw std::runtime_error("scripted write failed");
      }
      return ::poll(fds, static_cast<nfds_t>(count), 0);
    }
    clock_.Advance(timeoutMs);
    return 0;
  }

  std::deque<ScriptedInput> script;
  long waits = 0;
  std::vector<int64_t> wakeAt;

 private:
  FakeClock& clock_;
};

// An output descriptor that never blocks and can be read back whole.
struct MemoryOut {
  MemoryOut() : fd(memfd_create("door-out", MFD_CLOEXEC)) {}
  ~MemoryOut() { ::close(fd); }
  std::string Bytes() const {
    std::string all;
    char buf[4096];
    off_t at = 0;
    for (ssize_t n; (n = ::pread(fd, buf, sizeof buf, at)) > 0; at += n) all.append(buf, n);
    return all;
  }
  int fd;
};

struct Pipe {
  Pipe() {
    if (::pipe(fds) != 0) throw std::runtime_error("pipe failed");
  }
  ~Pipe() {
    for (int fd : fds) if (fd >= 0) ::close(fd);
  }
  int ReadEnd() const { return fds[0]; }
  int WriteEnd() const { return fds[1]; }
  int fds[2];
};

struct SocketPair {
  SocketPair() {
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, fds) != 0) {
      throw std::runtime_error("socketpair failed");
    }
  }
  ~SocketPair() {
    for (int fd : fds) if (fd >= 0) ::close(fd);
  }
  // The test's end: everything that arrived so far.
  std::string Drain() {
    std::string all;
    char buf[4096];
    for (ssize_t n; (n = ::recv(fds[1], buf, sizeof buf, MSG_DONTWAIT)) > 0;) all.append(buf, n);
    return all;
  }
  void CloseTestEnd() {
    ::close(fds[1]);
    fds[1] = -1;
  }
  int kit() const { return fds[0]; }
  int test() const { return fds[1]; }
  int fds[2];
};

// The bytes a screen got before the closing screen cleared it.
inline std::string BeforeClosingClear(const std::string& bytes) {
  size_t at = bytes.rfind("\x1b[2J");
  return at == std::string::npos ? bytes : bytes.substr(0, at);
}

inline DoorSession TestSession(int minutes = 60, int idle = 4) {
  DoorSession s;
  s.ProgramName = "TARN Gambling Casino v2.30";
  s.Version = " v2.30";
  s.Author = "Edwin Carl Morrow";
  s.CallerName = "Jane Doe";
  s.CallerAlias = "Jane";
  s.Node = 3;
  s.Port = 1;
  s.PortRate = 38400;
  s.MinutesAtEntry = minutes;
  s.InactivityMinutes = idle;
  return s;
}

// The next count keys the reader gives.
inline std::string KeysOf(DoorKeys& door, size_t count) {
  std::string keys;
  while (keys.size() < count) keys += door.ReadKey();
  return keys;
}

// A limit's message stays this long before the closing clear.
inline constexpr double kHold = 2.0;

// The function keys as xterm sends them.
inline constexpr const char* kF1 = "\x1bOP";
inline constexpr const char* kF2 = "\x1bOQ";
inline constexpr const char* kF3 = "\x1bOR";
inline constexpr const char* kF5 = "\x1b[15~";
inline constexpr const char* kF7 = "\x1b[18~";
inline constexpr const char* kF8 = "\x1b[19~";
inline constexpr const char* kF10 = "\x1b[21~";

// A visit on pipes and in-memory screens: a remote caller, a local
// console, or both.
struct Visit {
  enum Sides { RemoteOnly, LocalOnly, Both };
  explicit Visit(Sides sides, DoorSession session = TestSession(), bool localUtf8 = false) {
    start = clock.MonotonicMs();
    DoorStreams st;
    if (sides != LocalOnly) {
      st.CallerIn = callerKeys.ReadEnd();
      st.CallerOut = callerScreen.fd;
    }
    if (sides != RemoteOnly) {
      st.LocalIn = localKeys.ReadEnd();
      st.LocalOut = localScreen.fd;
      st.LocalUtf8 = localUtf8;
    }
    if (sides == LocalOnly) session.Port = 0;
    door = OpenDoorStreams(st, session, clock, &waiter);
  }
  int64_t Ms(double seconds) const { return start + static_cast<int64_t>(seconds * 1000); }
  void CallerTypes(double atSeconds, const std::string& bytes) {
    waiter.script.push_back({Ms(atSeconds), callerKeys.WriteEnd(), bytes});
  }
  void SysopTypes(double atSeconds, const std::string& bytes) {
    waiter.script.push_back({Ms(atSeconds), localKeys.WriteEnd(), bytes});
  }
  double Elapsed() { return (clock.MonotonicMs() - start) / 1000.0; }
  // What a screen holds once the kit has sent what it gathered.
  std::string Bytes(const MemoryOut& out) {
    door->Flush();
    return out.Bytes();
  }
  // What each screen showed before the closing screen cleared it.
  void Show(Terminal& t, const MemoryOut& out) { t.Feed(BeforeClosingClear(Bytes(out))); }

  FakeClock clock;
  ScriptedWaiter waiter{clock};
  Pipe callerKeys, localKeys;
  MemoryOut callerScreen, localScreen;
  int64_t start = 0;
  std::unique_ptr<Door> door;
};
