#pragma once
// A whole visit over a real caller's line: a TCP connection on the loopback
// (raw or telnet) or a pseudo-terminal, with the real kit on one end and the
// test on the other. The program runs on the fake clock and a scripted
// random source, so the bytes the caller receives are the same every run;
// keys are typed one at a time, each when the kit sits waiting for one.
#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <termios.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "casino/program/entry.h"
#include "platform/door/door.h"
#include "platform/door/door_kit.h"
#include "platform/door/door_waiter.h"
#include "tests/support/fakes.h"
#include "tests/visit/visit_world.h"

enum class LineKind { Tcp, Telnet, Pty };

inline const char* NameOf(LineKind k) {
  return k == LineKind::Tcp ? "tcp" : k == LineKind::Telnet ? "telnet" : "pty";
}

// Whether the line keeps each write of the kit apart, for the caller's end
// to count them: a SOCK_SEQPACKET pair holds one record per send, a pipe in
// packet mode one packet per write. The kit's own calls stay the kind's:
// send() on a socket (the telnet codec too), write() in terminal-sized
// pieces for the terminal kind.
enum class Writes { Merged, Kept };

// The two ends of a caller's line.
struct CallerLine {
  explicit CallerLine(LineKind kind, Writes writes = Writes::Merged) {
    if (writes == Writes::Kept) {
      KeepWritesApart(kind);
      return;
    }
    if (kind == LineKind::Pty) {
      if (openpty(&test, &kit, nullptr, nullptr, nullptr) != 0) throw std::runtime_error("openpty");
      // As the kit's raw mode leaves a caller's terminal: bytes unchanged.
      termios t{};
      tcgetattr(kit, &t);
      cfmakeraw(&t);
      tcsetattr(kit, TCSANOW, &t);
      kitOut = kit;
      testIn = test;
      return;
    }
    int listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof addr;
    if (listener < 0 || ::bind(listener, reinterpret_cast<sockaddr*>(&addr), len) != 0 ||
        ::listen(listener, 1) != 0 ||
        ::getsockname(listener, reinterpret_cast<sockaddr*>(&addr), &len) != 0) {
      throw std::runtime_error("no loopback listener");
    }
    test = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (::connect(test, reinterpret_cast<sockaddr*>(&addr), len) != 0)
      throw std::runtime_error("no loopback connection");
    kit = ::accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
    ::close(listener);
    if (kit < 0) throw std::runtime_error("accept failed");
    kitOut = kit;
    testIn = test;
  }
  ~CallerLine() {
    CloseKitEnd();
    CloseTestEnd();
  }
  // The kit's end goes: the caller reads to the end of what was sent.
  void CloseKitEnd() { Close(kit, kitOut); }
  // The caller hangs up; a reader of this end sees its end.
  void HangUp() { ::shutdown(test, SHUT_RDWR); }
  void CloseTestEnd() { Close(test, testIn); }

  int kit = -1;     // the kit's end: the caller's keys arrive here
  int kitOut = -1;  // where the kit writes: kit, or a packet pipe
  int test = -1;    // the caller's end: keys are typed here
  int testIn = -1;  // where the caller reads what the kit wrote: test, or the packet pipe

 private:
  void KeepWritesApart(LineKind kind) {
    if (kind != LineKind::Pty) {
      int pair[2];
      if (::socketpair(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0, pair) != 0)
        throw std::runtime_error("socketpair");
      kit = kitOut = pair[0];
      test = testIn = pair[1];
      return;
    }
    int keys[2], out[2];
    if (::pipe2(keys, O_CLOEXEC) != 0 || ::pipe2(out, O_CLOEXEC | O_DIRECT) != 0)
      throw std::runtime_error("pipe");
    kit = keys[0];
    test = keys[1];
    kitOut = out[1];
    testIn = out[0];
  }
  static void Close(int& a, int& b) {
    if (b >= 0 && b != a) ::close(b);
    if (a >= 0) ::close(a);
    a = b = -1;
  }
};

// Everything that arrives at the caller's end, read as it comes so the
// kit never waits on a full line. On a line that keeps writes apart each
// read takes one write.
class CallerReader {
 public:
  explicit CallerReader(int fd) : fd_(fd), thread_([this] { Run(); }) {}
  ~CallerReader() { Join(); }
  // Waits for the end of the line (the kit's end closed) and returns all.
  std::string Finish() {
    Join();
    return Bytes();
  }
  std::string Bytes() {
    std::lock_guard<std::mutex> lock(mutex_);
    return bytes_;
  }
  // The reads so far, once everything that has arrived is read: on a line
  // that keeps writes apart, the kit's writes up to now.
  long Pieces() {
    for (;;) {
      {
        std::lock_guard<std::mutex> lock(mutex_);
        int unread = 0;
        if (::ioctl(fd_, FIONREAD, &unread) != 0 || unread == 0) return pieces_;
      }
      std::this_thread::yield();
    }
  }
  // Whether text has arrived within a few seconds.
  bool WaitFor(const std::string& text) {
    std::unique_lock<std::mutex> lock(mutex_);
    return arrived_.wait_for(lock, std::chrono::seconds(5),
                             [&] { return bytes_.find(text) != std::string::npos; });
  }

 private:
  void Join() {
    if (thread_.joinable()) thread_.join();
  }
  void Run() {
    char buf[65536];
    for (;;) {
      pollfd p{fd_, POLLIN, 0};
      if (::poll(&p, 1, 30'000) <= 0) return;  // a stuck test gives up
      // Read under the lock, so Pieces never sees a read half counted.
      std::lock_guard<std::mutex> lock(mutex_);
      ssize_t n = ::read(fd_, buf, sizeof buf);
      if (n <= 0) return;  // end of the line (EIO on a pty)
      bytes_.append(buf, static_cast<size_t>(n));
      ++pieces_;
      arrived_.notify_all();
    }
  }
  int fd_;
  std::mutex mutex_;
  std::condition_variable arrived_;
  std::string bytes_;
  long pieces_ = 0;
  std::thread thread_;
};

// Types the next key each time the kit waits for input with nothing to
// read, so keys never arrive ahead of the prompt that takes them (a MORE
// prompt throws typed-ahead keys away). Before typing it calls OnWait.
class TypingWaiter final : public DoorWaiter {
 public:
  TypingWaiter(int keyFd, std::string keys) : keyFd_(keyFd), keys_(keys.begin(), keys.end()) {}

  int Wait(pollfd* fds, int count, int timeoutMs) override {
    int ready = ::poll(fds, static_cast<nfds_t>(count), 0);
    if (ready > 0 || timeoutMs == 0) return ready;
    if (OnWait) OnWait();
    if (keys_.empty()) throw OutOfKeys();
    char key = keys_.front();
    keys_.pop_front();
    ++typed_;
    if (keyFd_ < 0 || ::write(keyFd_, &key, 1) != 1) {
      // The caller has hung up: the kit sees the end of its line.
      return ::poll(fds, static_cast<nfds_t>(count), 0);
    }
    // The key is on its way; it arrives in well under a second.
    ready = ::poll(fds, static_cast<nfds_t>(count), 5'000);
    return ready < 0 ? 0 : ready;
  }

  size_t KeysLeft() const { return keys_.size(); }
  size_t KeysTyped() const { return typed_; }
  std::function<void()> OnWait;

 private:
  int keyFd_;
  std::deque<char> keys_;
  size_t typed_ = 0;
};

// Random values from a script, then zeros (and 0.25 for Unit): every run of
// the same visit draws the same cards, reels and wheel.
class ScriptRandom final : public Random {
 public:
  void Reseed() override {}
  uint32_t Below(uint32_t n) override {
    if (below.empty()) return 0;
    uint32_t v = below.front();
    below.pop_front();
    return v < n ? v : 0;
  }
  double Unit() override {
    if (unit.empty()) return 0.25;
    double v = unit.front();
    unit.pop_front();
    return v;
  }
  std::deque<uint32_t> below;
  std::deque<double> unit;
};

// Gareth's visit, played through the games without the sysop's questions:
// the day book's, the version screen's and the greeting's MORE prompts;
// the credits; two slot pulls (a 2,000 % win, then nothing) and leaving the
// machine; one game of Blackjack at a bet of 10 (an ordered deck: a push)
// and leaving the table; one spin of Roulette at 10 on ODD (the wheel
// gives 1); the stats screen; and back to TARN.
inline const char* const ScriptedVisitKeys =
    "\r\r\r"
    "2\r"
    "3IPIPL"
    "410\rS\rL"
    "110\rSL\r"
    "5\r\r"
    "Q";

inline void ScriptTheVisitsLuck(ScriptRandom& random) {
  random.unit = {0.75, 0.25};
  random.below = {0, 0, 3, 1, 5, 0, 0, 0};
}

// The fake clock, with a look at every pause the program makes.
class WatchedClock final : public Clock {
 public:
  explicit WatchedClock(FakeClock& inner) : inner_(inner) {}
  int64_t MonotonicMs() override { return inner_.MonotonicMs(); }
  DateTime Now() override { return inner_.Now(); }
  void SleepMs(int64_t ms) override {
    if (OnSleep) OnSleep(ms);
    inner_.SleepMs(ms);
  }
  std::function<void(int64_t)> OnSleep;

 private:
  FakeClock& inner_;
};

// One program run of the scripted visit on the real kit over a line.
struct WireVisit {
  explicit WireVisit(LineKind kind, std::string keys = ScriptedVisitKeys,
                     Writes writes = Writes::Merged)
      : kind(kind), line(kind, writes), waiter(line.test, std::move(keys)) {
    clock.SetDateTime(2008, 9, 3, 15, 4, 9);
    ScriptTheVisitsLuck(random);
    c.screen.clock = &watched;
    c.random = &random;
    c.disk = &SystemFileSystem();
  }
  // A test that stopped half-way still lets the reader see the end.
  ~WireVisit() { line.CloseKitEnd(); }

  // Opens the kit on the line and runs the program to its end; the kit's
  // end of the line is closed afterwards, so Received() has every byte.
  // Writes the INFO file first unless told it is in place.
  int Run(VisitWorld& world, std::vector<std::string> extra = {}, bool writeInfo = true) {
    if (writeInfo) WriteSampleInfo(world.w, 1, Gareth, false);
    DoorStreams st;
    st.CallerIn = line.kit;
    st.CallerOut = line.kitOut;
    st.Telnet = kind == LineKind::Telnet;
    st.SignalFd = signalFd;
    // The program opens the kit on the line when its visit needs it, as
    // TGCASINO's own factory would on its descriptors.
    DoorFactory doors;
    doors.OpenVisit = [&](const DoorOptions&, const DoorSession& session, Clock&) {
      return std::shared_ptr<Door>(OpenDoorStreams(st, session, watched, &waiter));
    };
    std::string tarn = world.w.TarnDir.substr(0, world.w.TarnDir.size() - 1);
    std::vector<std::string> args = {"/N1", "/G" + tarn};
    for (std::string& a : extra) args.push_back(std::move(a));
    exitCode = RunProgram(c, world.w.Program, args, doors);
    line.CloseKitEnd();
    received = reader.Finish();
    return exitCode;
  }

  LineKind kind;
  CallerLine line;
  CallerReader reader{line.testIn};
  TypingWaiter waiter;
  FakeClock clock;
  WatchedClock watched{clock};
  ScriptRandom random;
  Casino c;
  int signalFd = -1;  // DoorSignalFd() for a visit that SIGHUP or SIGTERM may end
  int exitCode = -1;
  std::string received;
};
