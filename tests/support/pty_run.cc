#include "tests/support/pty_run.h"

#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>

namespace {

using SteadyClock = std::chrono::steady_clock;

int MsLeft(SteadyClock::time_point deadline) {
  auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - SteadyClock::now());
  return static_cast<int>(std::max<int64_t>(left.count(), 0));
}

SteadyClock::time_point After(int seconds) { return SteadyClock::now() + std::chrono::seconds(seconds); }

}  // namespace

PtyRun::PtyRun(const std::string& program, const std::vector<std::string>& args, bool utf8,
               const std::string& workingDir)
    : terminal_(utf8) {
  Start(
      [&] {
        if (!workingDir.empty() && chdir(workingDir.c_str()) != 0) _exit(126);
        std::vector<char*> argv;
        argv.push_back(const_cast<char*>(program.c_str()));
        for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        execv(program.c_str(), argv.data());
        _exit(127);
      },
      utf8);
}

PtyRun::PtyRun(const std::function<int()>& body, bool utf8) : terminal_(utf8) {
  Start([&] { _exit(body()); }, utf8);
}

void PtyRun::Start(const std::function<void()>& child, bool utf8) {
  winsize size{};
  size.ws_row = 25;
  size.ws_col = 80;
  pid_ = forkpty(&master_, nullptr, nullptr, &size);
  if (pid_ == 0) {
    setenv("LC_ALL", utf8 ? "C.UTF-8" : "C", 1);
    setenv("TERM", "xterm", 1);
    child();
    _exit(127);
  }
}

PtyRun::~PtyRun() {
  if (pid_ > 0 && !reaped_) {
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
  }
  if (master_ >= 0) close(master_);
}

bool PtyRun::ReadSome(int timeoutMs) {
  pollfd p{master_, POLLIN, 0};
  if (poll(&p, 1, timeoutMs) <= 0) return false;
  char buffer[4096];
  ssize_t n = read(master_, buffer, sizeof buffer);
  if (n <= 0) return false;  // EIO once the program has ended
  output_.append(buffer, static_cast<size_t>(n));
  terminal_.Feed(std::string_view(buffer, static_cast<size_t>(n)));
  return true;
}

bool PtyRun::WaitFor(const std::string& text, int seconds) {
  auto deadline = After(seconds);
  while (output_.find(text) == std::string::npos) {
    if (!ReadSome(MsLeft(deadline))) return false;
  }
  return true;
}

bool PtyRun::WaitForScreen(const std::string& text, int seconds) {
  auto deadline = After(seconds);
  while (ScreenText().find(text) == std::string::npos) {
    if (!ReadSome(MsLeft(deadline))) return false;
  }
  return true;
}

bool PtyRun::Answer(const std::string& text, const std::string& keys, int seconds) {
  if (!WaitForScreen(text, seconds)) return false;
  Send(keys);
  return true;
}

void PtyRun::Send(const std::string& keys) { (void)!write(master_, keys.data(), keys.size()); }

std::string PtyRun::ScreenText() const {
  std::string text;
  for (int r = 1; r <= 25; ++r) text += terminal_.Utf8Row(r) + "\n";
  return text;
}

Finished PtyRun::Finish(int seconds) {
  auto deadline = After(seconds);
  while (MsLeft(deadline) > 0 && ReadSome(MsLeft(deadline))) {
  }
  // A program still running at the deadline has hung: stop it, so the
  // test fails now rather than at ctest's time-out.
  int status = 0;
  pid_t done = 0;
  while ((done = waitpid(pid_, &status, WNOHANG)) == 0 && MsLeft(deadline) > 0) {
    pollfd none{-1, 0, 0};
    poll(&none, 0, 5);
  }
  if (done == 0) {
    kill(pid_, SIGKILL);
    done = waitpid(pid_, &status, 0);
  }
  if (done == pid_) {
    reaped_ = true;
    if (WIFEXITED(status)) exitCode_ = WEXITSTATUS(status);
  }
  return {exitCode_, output_};
}
