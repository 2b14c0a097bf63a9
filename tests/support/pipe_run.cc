/*
 * Runs a program with its output on a pipe and collects what arrives until a deadline. ReadSome
 * does one poll and one read, and the two waits of ByteReader loop over it with a deadline fixed
 * at the start. PipeRun forks and executes the program, and Finish drains the pipe before reaping
 * the child.
 */
#include "tests/support/pipe_run.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>

namespace {

long long NowMs() { return SteadyMs(); }

}  // namespace

bool ByteReader::WaitForNext(const std::string& text, int seconds) {
  long long deadline = NowMs() + seconds * 1000LL;
  bool closed = false;
  for (;;) {
    // The search covers everything since the last match, so text split over two reads is still
    // found.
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
  // Held at 0 because poll takes a negative timeout as waiting for ever.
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
  // Close-on-exec drops the original descriptors in the program; the dup2 copies lack the flag and
  // stay open.
  if (pipe2(fds, O_CLOEXEC) != 0) return;
  pid_ = fork();
  if (pid_ == 0) {
    int in = open("/dev/null", O_RDONLY);
    dup2(in, 0);
    dup2(fds[1], 1);
    dup2(fds[1], 2);
    setsid();  // no controlling terminal, as under a BBS's door server
    ApplyChildOptions(options);
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    execv(program.c_str(), argv.data());
    _exit(127);
  }
  // While the parent held this end open, the reader would never see the end of the output.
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
  reaped_ = true;
  return {ReapBy(pid_, deadline), reader_.Output()};
}
