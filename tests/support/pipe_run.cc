#include "tests/support/pipe_run.h"

#include <fcntl.h>
#include <grp.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>

namespace {

long long NowMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

}  // namespace

bool ByteReader::WaitForNext(const std::string& text, int seconds) {
  long long deadline = NowMs() + seconds * 1000LL;
  bool closed = false;
  for (;;) {
    size_t at = output_.find(text, matched_);
    if (at != std::string::npos) {
      matched_ = at + text.size();
      return true;
    }
    if (!ReadSome(deadline, closed)) return false;
  }
}

bool ByteReader::ReadToEnd(int seconds) {
  long long deadline = NowMs() + seconds * 1000LL;
  bool closed = false;
  while (ReadSome(deadline, closed)) {
  }
  return closed;
}

void ByteReader::Send(const std::string& bytes) {
  (void)!write(fd_, bytes.data(), bytes.size());
}

bool ByteReader::ReadSome(long long deadlineMs, bool& closed) {
  pollfd p{fd_, POLLIN, 0};
  int left = static_cast<int>(std::max(deadlineMs - NowMs(), 0LL));
  if (poll(&p, 1, left) <= 0) return false;
  char buffer[4096];
  ssize_t n = read(fd_, buffer, sizeof buffer);
  if (n <= 0) {
    closed = true;
    return false;
  }
  output_.append(buffer, static_cast<size_t>(n));
  return true;
}

PipeRun::PipeRun(const std::string& program, const std::vector<std::string>& args,
                 const PtyOptions& options) {
  int fds[2];
  if (pipe2(fds, O_CLOEXEC) != 0) return;
  pid_ = fork();
  if (pid_ == 0) {
    int in = open("/dev/null", O_RDONLY);
    dup2(in, 0);
    dup2(fds[1], 1);
    dup2(fds[1], 2);
    setsid();  // no controlling terminal, as under a BBS's door server
    for (int fd : options.Inherit) fcntl(fd, F_SETFD, 0);
    for (const std::string& e : options.Environment) putenv(const_cast<char*>(e.c_str()));
    if (options.Unprivileged && geteuid() == 0) {
      if (setgroups(0, nullptr) != 0 || setgid(UnprivilegedId) != 0 ||
          setuid(UnprivilegedId) != 0)
        _exit(125);
    }
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    execv(program.c_str(), argv.data());
    _exit(127);
  }
  close(fds[1]);
  out_ = fds[0];
  reader_ = ByteReader(out_);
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
  int status = 0;
  pid_t done = 0;
  while ((done = waitpid(pid_, &status, WNOHANG)) == 0 && NowMs() < deadline) usleep(5000);
  if (done == 0) {
    kill(pid_, SIGKILL);
    done = waitpid(pid_, &status, 0);
  }
  reaped_ = true;
  return {done == pid_ && WIFEXITED(status) ? WEXITSTATUS(status) : -1, reader_.Output()};
}
