/*
 * Starts a program in a forked child, on a pseudo-terminal or a pipe, and collects what it prints
 * up to a deadline. Each run object owns one descriptor and lends it to its ByteReader. Finish
 * reads before it reaps, both against one deadline, so a program blocked on a full output buffer
 * is drained and can end. The destructors kill and reap a child that Finish has not.
 */
#include "tests/support/program_run.h"

#include <fcntl.h>
#include <grp.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <stdexcept>

namespace {

long long NowMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

// In the child, after its standard descriptors are in place.
[[noreturn]] void Exec(const std::string& program, const std::vector<std::string>& args,
                       const RunOptions& options) {
  for (int fd : options.Inherit) fcntl(fd, F_SETFD, 0);
  // putenv keeps the pointer it is given, so the strings in options have to live until execv has
  // copied the environment.
  for (const std::string& e : options.Environment) putenv(const_cast<char*>(e.c_str()));
  if (options.Unprivileged && geteuid() == 0) {
    // Groups go first and the user last: once setuid has given up root, the other two calls would
    // be refused.
    if (setgroups(0, nullptr) != 0 || setgid(UnprivilegedId) != 0 || setuid(UnprivilegedId) != 0)
      _exit(125);
  }
  std::vector<char*> argv;
  argv.push_back(const_cast<char*>(program.c_str()));
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  execv(program.c_str(), argv.data());
  // Reached only when execv fails. _exit skips the exit handlers and unflushed stdio buffers the
  // child copied from the test.
  _exit(127);
}

// Waits for the program up to the deadline, then kills it: a program still
// running then has hung. -1 unless it exited by itself.
int Reap(int pid, long long deadlineMs) {
  int status = 0;
  // waitpid with WNOHANG gives 0 while the program runs. It is asked before the clock is, so a
  // program that has already ended keeps its own exit code even when the deadline is past.
  pid_t done = 0;
  while ((done = waitpid(pid, &status, WNOHANG)) == 0 && NowMs() < deadlineMs) usleep(5000);
  if (done == 0) {
    kill(pid, SIGKILL);
    done = waitpid(pid, &status, 0);
  }
  return done == pid && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace

bool ByteReader::WaitFor(const std::string& text, int seconds) {
  long long deadline = NowMs() + seconds * 1000LL;
  for (;;) {
    // Each search starts again from matched_, so text split over two reads is found when its
    // second part arrives. "MORE" found at 10 moves matched_ to 14, and the next wait needs
    // another one.
    size_t at = output_.find(text, matched_);
    if (at != std::string::npos) {
      matched_ = at + text.size();
      return true;
    }
    if (NowMs() > deadline || !ReadSome(deadline)) return false;
  }
}

bool ByteReader::ReadToEnd(int seconds) {
  long long deadline = NowMs() + seconds * 1000LL;
  while (NowMs() < deadline) {
    // ReadSome returns false both at the end and on a timeout; the clock tells them apart.
    if (!ReadSome(deadline)) return NowMs() < deadline;
  }
  return false;
}

void ByteReader::Send(const std::string& bytes) {
  (void)!write(fd_, bytes.data(), bytes.size());
}

bool ByteReader::ReadSome(long long deadlineMs) {
  pollfd p{fd_, POLLIN, 0};
  // Kept at 0 or above, because poll takes a negative timeout as no limit.
  int left = static_cast<int>(std::max(deadlineMs - NowMs(), 0LL));
  if (poll(&p, 1, left) <= 0) return false;
  char buffer[4096];
  ssize_t n = read(fd_, buffer, sizeof buffer);
  if (n <= 0) return false;  // the end, or EIO once a terminal's program has ended
  output_.append(buffer, static_cast<size_t>(n));
  return true;
}

PtyRun::PtyRun(const std::string& program, const std::vector<std::string>& args,
               const RunOptions& options) {
  winsize size{};
  size.ws_row = static_cast<unsigned short>(options.Rows);
  size.ws_col = static_cast<unsigned short>(options.Columns);
  pid_ = forkpty(&master_, nullptr, nullptr, &size);
  if (pid_ == 0) Exec(program, args, options);
  reader_.Attach(master_);
}

PtyRun::~PtyRun() {
  if (pid_ > 0 && !reaped_) {
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
  }
  if (master_ >= 0) close(master_);
}

void PtyRun::HangUp() {
  close(master_);
  // Keeps Finish from reading, and the destructor from closing a number that may by then belong to
  // another file.
  master_ = -1;
  reader_.Attach(-1);
}

Finished PtyRun::Finish(int seconds) {
  long long deadline = NowMs() + seconds * 1000LL;
  if (master_ >= 0) reader_.ReadToEnd(seconds);
  reaped_ = true;
  return {Reap(pid_, deadline), reader_.Output()};
}

PipeRun::PipeRun(const std::string& program, const std::vector<std::string>& args,
                 const RunOptions& options) {
  int fds[2];
  // The copies dup2 makes on 1 and 2 lose the close-on-exec flag, so the program keeps those and
  // not the pipe's original ends.
  if (pipe2(fds, O_CLOEXEC) != 0) return;
  pid_ = fork();
  if (pid_ == 0) {
    int in = open("/dev/null", O_RDONLY);
    dup2(in, 0);
    dup2(fds[1], 1);
    dup2(fds[1], 2);
    setsid();  // no controlling terminal, as under a BBS's door server
    Exec(program, args, options);
  }
  // While the parent held a write end, reading would never come to the end of the file.
  close(fds[1]);
  out_ = fds[0];
  reader_.Attach(out_);
}

PipeRun::~PipeRun() {
  if (pid_ > 0 && !reaped_) {
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
  }
  if (out_ >= 0) close(out_);
}

Finished PipeRun::Finish(int seconds) {
  long long deadline = NowMs() + seconds * 1000LL;
  reader_.ReadToEnd(seconds);
  reaped_ = true;
  return {Reap(pid_, deadline), reader_.Output()};
}

void GiveToUnprivileged(const std::string& path) {
  if (geteuid() != 0) return;
  namespace fs = std::filesystem;
  auto give = [](const fs::path& p) {
    // lchown changes a symbolic link itself, not the file it points to.
    if (lchown(p.c_str(), UnprivilegedId, UnprivilegedId) != 0)
      throw std::runtime_error("cannot hand " + p.string() + " over");
  };
  give(path);
  if (!fs::is_directory(path)) return;
  for (const auto& entry : fs::recursive_directory_iterator(path)) give(entry.path());
}
