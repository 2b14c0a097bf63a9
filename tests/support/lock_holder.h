#pragma once
// Another node inside a lock: a real process that holds a lock file, taken
// on the real clock, for as long as a test wants.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <stdexcept>
#include <string>

#include "common/locks.h"

// A child process that takes a lock on the real clock and holds it until
// told to go (Release) or killed (Kill).
class LockHolder {
 public:
  explicit LockHolder(const std::string& name) {
    int ready[2], go[2];
    if (pipe(ready) != 0 || pipe(go) != 0) throw std::runtime_error("no pipe");
    pid_ = fork();
    if (pid_ < 0) throw std::runtime_error("no process");
    if (pid_ == 0) {
      close(ready[0]);
      close(go[1]);
      LockFile(SystemClock(), name);
      (void)!write(ready[1], "r", 1);
      char b;
      (void)!read(go[0], &b, 1);
      UnlockFile(name);
      _exit(0);
    }
    close(ready[1]);
    close(go[0]);
    go_ = go[1];
    char b;
    if (read(ready[0], &b, 1) != 1) throw std::runtime_error("the holder did not take the lock");
    close(ready[0]);
  }
  ~LockHolder() {
    if (pid_ > 0) Kill();
  }
  pid_t Pid() const { return pid_; }
  void Release() { End(false); }
  void Kill() { End(true); }

 private:
  void End(bool kill9) {
    if (kill9) kill(pid_, SIGKILL);
    close(go_);
    waitpid(pid_, nullptr, 0);
    pid_ = -1;
  }
  pid_t pid_ = -1;
  int go_ = -1;
};
