#include "tests/support/pty_run.h"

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
  });
}

PtyRun::PtyRun(const std::function<int()>& body, const PtyOptions& options)
    : terminal_(options.Utf8, options.Rows, options.Columns) {
  Start(options, [&] { _exit(body()); });
}

void PtyRun::Start(const PtyOptions& options, const std::function<void()>& child) {
  winsize size{};
  size.ws_row = static_cast<unsigned short>(options.Rows);
  size.ws_col = static_cast<unsigned short>(options.Columns);
  pid_ = forkpty(&master_, nullptr, nullptr, &size);
  if (pid_ != 0) return;
  for (int fd : options.Inherit) fcntl(fd, F_SETFD, 0);
  if (!options.WorkingDirectory.empty() && chdir(options.WorkingDirectory.c_str()) != 0) _exit(126);
  for (const std::string& e : options.Environment) putenv(const_cast<char*>(e.c_str()));
  if (options.Utf8) setenv("LC_ALL", "C.UTF-8", 1);
  if (options.NoLocale) {
    for (const char* name : {"LC_ALL", "LC_CTYPE", "LANG"}) unsetenv(name);
  }
  if (options.Unprivileged && geteuid() == 0) {
    if (setgroups(0, nullptr) != 0 || setgid(UnprivilegedId) != 0 || setuid(UnprivilegedId) != 0)
      _exit(125);
  }
  child();
  _exit(127);
}

PtyRun::~PtyRun() {
  if (pid_ > 0 && !reaped_) {
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
  }
  if (master_ >= 0) close(master_);
}

bool PtyRun::WaitFor(const std::string& text, int seconds) {
  long long deadline = NowMs() + seconds * 1000LL;
  while (output_.find(text) == std::string::npos) {
    if (NowMs() > deadline || !ReadSome(deadline)) return false;
  }
  return true;
}

bool PtyRun::WaitForNth(const std::string& text, int n, int seconds) {
  long long deadline = NowMs() + seconds * 1000LL;
  auto count = [&] {
    int found = 0;
    for (size_t at = output_.find(text); at != std::string::npos; at = output_.find(text, at + 1))
      ++found;
    return found;
  };
  while (count() < n) {
    if (NowMs() > deadline || !ReadSome(deadline)) return false;
  }
  return true;
}

bool PtyRun::WaitForScreen(const std::string& text, int seconds) {
  long long deadline = NowMs() + seconds * 1000LL;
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

std::string PtyRun::ScreenText() const {
  std::string text;
  for (int r = 1; r <= terminal_.Rows(); ++r) text += terminal_.Utf8Row(r) + "\n";
  return text;
}

Finished PtyRun::Finish(int seconds) {
  long long deadline = NowMs() + seconds * 1000LL;
  while (NowMs() < deadline && ReadSome(deadline)) {
  }
  int status = 0;
  pid_t done = 0;
  while ((done = waitpid(pid_, &status, WNOHANG)) == 0 && NowMs() < deadline) usleep(5000);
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

bool PtyRun::ReadSome(long long deadlineMs) {
  pollfd p{master_, POLLIN, 0};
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
    if (lchown(p.c_str(), UnprivilegedId, UnprivilegedId) != 0)
      throw std::runtime_error("cannot hand " + p.string() + " over");
  };
  give(path);
  if (!fs::is_directory(path)) return;
  for (const auto& entry : fs::recursive_directory_iterator(path)) give(entry.path());
}
