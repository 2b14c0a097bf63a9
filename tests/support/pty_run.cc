/*
 * Runs a child on a pseudo-terminal and follows what it draws. Start forks it and returns once the
 * child runs; from then on the waits and Finish loop on ReadSome, which adds each chunk to
 * output_, feeds it to terminal_ and sends the emulator's replies back. Raw text is therefore
 * searched in output_, and the picture in terminal_. Finish reads before it reaps, since a child
 * blocked on a full terminal would never end.
 */
#include "tests/support/pty_run.h"

#include <fcntl.h>
#include <grp.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <termios.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <stdexcept>

long long SteadyMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

void ApplyChildOptions(const PtyOptions& options) {
  // Clears close-on-exec, so the descriptor is still open under its number after execv.
  for (int fd : options.Inherit) fcntl(fd, F_SETFD, 0);
  if (!options.WorkingDirectory.empty() && chdir(options.WorkingDirectory.c_str()) != 0) _exit(126);
  // putenv keeps the pointer and copies nothing, so options must outlive the exec or the body.
  for (const std::string& e : options.Environment) putenv(const_cast<char*>(e.c_str()));
  if (options.Utf8) setenv("LC_ALL", "C.UTF-8", 1);
  // Comes after Utf8, so with both set the LC_ALL just added is removed again.
  if (options.NoLocale) {
    for (const char* name : {"LC_ALL", "LC_CTYPE", "LANG"}) unsetenv(name);
  }
  if (options.Unprivileged && geteuid() == 0) {
    // The order matters: once setuid has given up root, the groups can no longer be changed.
    if (setgroups(0, nullptr) != 0 || setgid(UnprivilegedId) != 0 || setuid(UnprivilegedId) != 0)
      _exit(125);
  }
}

int ReapBy(int pid, long long deadlineMs, int* signal) {
  int status = 0;
  pid_t done = 0;
  while ((done = waitpid(pid, &status, WNOHANG)) == 0 && SteadyMs() < deadlineMs) usleep(5000);
  // Zero means still running at the deadline. A child that ends just before the kill still yields
  // its own exit code, because the signal does nothing to an ended process.
  if (done == 0) {
    kill(pid, SIGKILL);
    done = waitpid(pid, &status, 0);
  }
  if (signal) *signal = done == pid && WIFSIGNALED(status) ? WTERMSIG(status) : 0;
  return done == pid && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

namespace {

long long NowMs() { return SteadyMs(); }

}  // namespace

PtyRun::PtyRun(const std::string& program, const std::vector<std::string>& args,
               const PtyOptions& options)
    : terminal_(options.Utf8, options.Rows, options.Columns) {
  Start(options, [&] {
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    execv(program.c_str(), argv.data());
  }, true);
}

PtyRun::PtyRun(const std::function<int()>& body, const PtyOptions& options)
    : terminal_(options.Utf8, options.Rows, options.Columns) {
  Start(options, [&] { _exit(body()); }, false);
}

void PtyRun::Start(const PtyOptions& options, const std::function<void()>& child, bool execs) {
  winsize size{};
  size.ws_row = static_cast<unsigned short>(options.Rows);
  size.ws_col = static_cast<unsigned short>(options.Columns);
  // Closed on exec (or at once by a child that does not exec): its end of
  // file tells that the child runs.
  int started[2];
  if (pipe2(started, O_CLOEXEC) != 0) throw std::runtime_error("no pipe");
  pid_ = forkpty(&master_, nullptr, nullptr, &size);
  if (pid_ != 0) {
    // The parent's copy of the write end must go first, or the read below would never see the end
    // of file.
    close(started[1]);
    char b;
    while (pid_ > 0 && read(started[0], &b, 1) < 0 && errno == EINTR) {
    }
    close(started[0]);
    return;
  }
  close(started[0]);
  if (!execs) close(started[1]);
  ApplyChildOptions(options);
  child();
  _exit(127);
}

PtyRun::~PtyRun() {
  // After reaping, the number may belong to another process, so it must not be signalled.
  if (pid_ > 0 && !reaped_) {
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
  }
  if (master_ >= 0) close(master_);
}

bool PtyRun::WaitFor(const std::string& text, int seconds) {
  long long deadline = NowMs() + seconds * 1000LL;
  // Searches from the start of the output, so text that came long ago matches at once; matched_ is
  // neither used nor moved.
  while (output_.find(text) == std::string::npos) {
    if (NowMs() > deadline || !ReadSome(deadline)) return false;
  }
  return true;
}

bool PtyRun::WaitForNext(const std::string& text, int seconds) {
  long long deadline = NowMs() + seconds * 1000LL;
  for (;;) {
    size_t at = output_.find(text, matched_);
    if (at != std::string::npos) {
      // With "MORE..MORE" the first call leaves matched_ at 4; the next finds the text at 6 and
      // leaves it at 10. A failed wait leaves it as it was.
      matched_ = at + text.size();
      return true;
    }
    if (NowMs() > deadline || !ReadSome(deadline)) return false;
  }
}

bool PtyRun::WaitForScreen(const std::string& text, int seconds) {
  long long deadline = NowMs() + seconds * 1000LL;
  // Rows are joined with line ends, so text that wraps onto the next row does not match.
  while (ScreenText().find(text) == std::string::npos) {
    if (NowMs() > deadline || !ReadSome(deadline)) return false;
  }
  return true;
}

bool PtyRun::Answer(const std::string& text, const std::string& keys, int seconds) {
  if (!WaitForScreen(text, seconds)) return false;
  Send(keys);
  return true;
}

void PtyRun::Send(const std::string& keys) { (void)!write(master_, keys.data(), keys.size()); }

void PtyRun::SendIfRoom(const std::string& keys) {
  pollfd p{master_, POLLOUT, 0};
  if (poll(&p, 1, 0) == 1 && (p.revents & POLLOUT)) Send(keys);
}

void PtyRun::HangUp() {
  if (master_ >= 0) close(master_);
  // Makes ReadSome give up at once and keeps the destructor from closing the number a second time.
  master_ = -1;
}

void PtyRun::ReadFor(int ms) {
  long long deadline = NowMs() + ms;
  while (ReadSome(deadline)) {
  }
}

bool PtyRun::SignalKeysOn() const {
  termios t{};
  return tcgetattr(master_, &t) == 0 && (t.c_lflag & ISIG) != 0;
}

bool PtyRun::Ended() const {
  siginfo_t info{};
  // WNOWAIT leaves the exit status for ReapBy. waitid also returns 0 when nothing has ended, and
  // si_pid then stays 0.
  return waitid(P_PID, pid_, &info, WEXITED | WNOHANG | WNOWAIT) == 0 && info.si_pid == pid_;
}

bool PtyRun::Holds(int signal) const {
  std::ifstream status("/proc/" + std::to_string(pid_) + "/status");
  uint64_t held = 0;
  for (std::string line; std::getline(status, line);) {
    if (line.starts_with("SigBlk:") || line.starts_with("SigIgn:"))
      held |= std::stoull(line.substr(7), nullptr, 16);
  }
  // The masks are hexadecimal with signal n at bit n - 1: SIGINT, 2, is held when the mask has
  // 0x2. With no status file to read the answer is false.
  return (held >> (signal - 1)) & 1;
}

std::string PtyRun::ScreenText() const {
  std::string text;
  for (int r = 1; r <= terminal_.Rows(); ++r) text += terminal_.Utf8Row(r) + "\n";
  return text;
}

Finished PtyRun::Finish(int seconds) {
  long long deadline = NowMs() + seconds * 1000LL;
  while (NowMs() < deadline && ReadSome(deadline)) {
  }
  // Shares the deadline with the reading above, so a program that closes its terminal but runs on
  // gets just the time left.
  exitCode_ = ReapBy(pid_, deadline, &signal_);
  reaped_ = true;
  return {exitCode_, output_, signal_};
}

bool PtyRun::ReadSome(long long deadlineMs) {
  if (master_ < 0) return false;  // hung up
  pollfd p{master_, POLLIN, 0};
  // Never below 0, as poll takes a negative timeout to mean no limit; at 0 it still reports bytes
  // already there.
  int left = static_cast<int>(std::max(deadlineMs - NowMs(), 0LL));
  if (poll(&p, 1, left) <= 0) return false;
  char buffer[4096];
  ssize_t n = read(master_, buffer, sizeof buffer);
  if (n <= 0) return false;  // EIO once the program has ended
  output_.append(buffer, static_cast<size_t>(n));
  terminal_.Feed(std::string_view(buffer, static_cast<size_t>(n)));
  // A terminal answers what it is asked, as a real one does.
  std::string replies = terminal_.TakeReplies();
  if (!replies.empty()) Send(replies);
  return true;
}

void GiveToUnprivileged(const std::string& path) {
  if (geteuid() != 0) return;
  namespace fs = std::filesystem;
  auto give = [](const fs::path& p) {
    // lchown changes a symbolic link itself, not the file it leads to.
    if (lchown(p.c_str(), UnprivilegedId, UnprivilegedId) != 0)
      throw std::runtime_error("cannot hand " + p.string() + " over");
  };
  // The iterator below leaves out the directory it starts from, so path is handed over here.
  give(path);
  if (!fs::is_directory(path)) return;
  for (const auto& entry : fs::recursive_directory_iterator(path)) give(entry.path());
}
