#include "tools/door_process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>

namespace {

// What a caller's keys raise on a terminal whose signal keys are on.
sigset_t KeySignals() {
  sigset_t set;
  sigemptyset(&set);
  for (int sig : {SIGINT, SIGQUIT, SIGTSTP}) sigaddset(&set, sig);
  return set;
}

// What the waits read.
sigset_t WaitedSignals() {
  sigset_t set;
  sigemptyset(&set);
  for (int sig : {SIGHUP, SIGTERM, SIGCHLD}) sigaddset(&set, sig);
  return set;
}

void WriteAll(int fd, const std::string& bytes) {
  for (size_t at = 0; at < bytes.size();) {
    ssize_t n = ::write(fd, bytes.data() + at, bytes.size() - at);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    at += static_cast<size_t>(n);
  }
}

// In the child: the caller's socket and standard streams as the module
// needs them, the waited signals let through again, then the module. An
// exec that fails reports its errno on report.
[[noreturn]] void StartInChild(const std::vector<std::string>& args, int callerFd, int report) {
  if (callerFd >= 0) {
    fcntl(callerFd, F_SETFD, 0);
    int null = ::open("/dev/null", O_RDWR);
    if (null >= 0) {
      dup2(null, STDIN_FILENO);
      dup2(null, STDOUT_FILENO);
      if (null > STDERR_FILENO && null != callerFd) ::close(null);
    }
  }
  sigset_t waited = WaitedSignals();
  sigprocmask(SIG_UNBLOCK, &waited, nullptr);
  std::vector<char*> argv;
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  execv(argv[0], argv.data());
  int error = errno;
  (void)!::write(report, &error, sizeof error);
  _exit(127);
}

}  // namespace

void HoldDoorSignals() {
  signal(SIGCHLD, SIG_DFL);
  sigset_t keys = KeySignals();
  sigset_t waited = WaitedSignals();
  sigprocmask(SIG_BLOCK, &keys, nullptr);
  sigprocmask(SIG_BLOCK, &waited, nullptr);
}

ModuleEnd RunModule(const std::vector<std::string>& args, int callerFd) {
  int report[2];
  if (pipe2(report, O_CLOEXEC) != 0)
    throw std::runtime_error(std::string("cannot start the module: ") + std::strerror(errno));
  pid_t pid = fork();
  if (pid < 0) {
    int error = errno;
    ::close(report[0]);
    ::close(report[1]);
    throw std::runtime_error("cannot start " + args[0] + ": " + std::strerror(error));
  }
  if (pid == 0) StartInChild(args, callerFd, report[1]);
  ::close(report[1]);
  // The report closes unread when the exec has happened.
  int error = 0;
  ssize_t n;
  do n = ::read(report[0], &error, sizeof error);
  while (n < 0 && errno == EINTR);
  ::close(report[0]);
  if (n == static_cast<ssize_t>(sizeof error)) {
    waitpid(pid, nullptr, 0);
    throw std::runtime_error("cannot start " + args[0] + ": " + std::strerror(error));
  }
  if (callerFd >= 0) ::close(callerFd);

  sigset_t waited = WaitedSignals();
  int status = 0;
  for (;;) {
    int sig = sigwaitinfo(&waited, nullptr);
    if (sig == SIGCHLD) {
      pid_t done = waitpid(pid, &status, WNOHANG);
      if (done == pid || (done < 0 && errno == ECHILD)) break;
    } else if (sig > 0) {
      kill(pid, sig);
    }
  }
  ModuleEnd end;
  if (WIFEXITED(status)) end.ExitCode = WEXITSTATUS(status);
  if (WIFSIGNALED(status)) end.Signal = WTERMSIG(status);
  return end;
}

void TellCaller(int outFd, int inFd, const std::string& line) {
  signal(SIGPIPE, SIG_IGN);  // a caller gone already is no error of tarn_door's
  WriteAll(outFd, line + "\r\n");
  sigset_t during;
  sigprocmask(SIG_SETMASK, nullptr, &during);
  sigdelset(&during, SIGHUP);
  sigdelset(&during, SIGTERM);
  pollfd in{inFd, POLLIN, 0};
  timespec hold{3, 0};
  ppoll(&in, 1, &hold, &during);
}
