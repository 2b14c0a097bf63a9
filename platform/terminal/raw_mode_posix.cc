/*
 * Switches a terminal to raw mode and puts the old mode back by three routes: the guard's
 * destructor, an exit handler and handlers for crash signals. All three go through one saved mode
 * and descriptor, where -1 means there is nothing to restore. The locale checks stand apart and
 * read only the environment.
 */
#include "platform/terminal/raw_mode.h"

#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <cctype>
#include <cstdlib>
#include <string>

namespace {

// One terminal is raw at a time; its old mode is kept where a signal
// handler can reach it.
volatile sig_atomic_t gSavedFd = -1;
termios gSaved{};

void RestoreSaved() {
  int fd = gSavedFd;
  if (fd >= 0) tcsetattr(fd, TCSAFLUSH, &gSaved);
}

// The default action is set back before the raise, so the program still ends with the status of
// the signal that hit it.
void RestoreAndReraise(int sig) {
  RestoreSaved();
  signal(sig, SIG_DFL);
  raise(sig);
}

void InstallCrashRestore() {
  static bool installed = false;
  if (installed) return;
  installed = true;
  std::atexit(RestoreSaved);
  for (int sig : {SIGSEGV, SIGABRT, SIGBUS, SIGFPE, SIGILL, SIGQUIT}) {
    struct sigaction sa {};
    sa.sa_handler = RestoreAndReraise;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = SA_RESETHAND;
    sigaction(sig, &sa, nullptr);
  }
}

}  // namespace

RawMode::RawMode(int fd) : fd_(fd) {
  termios old{};
  if (!isatty(fd) || tcgetattr(fd, &old) != 0) return;
  InstallCrashRestore();
  // The mode is stored before gSavedFd names the terminal, since RestoreSaved takes a descriptor
  // of 0 or more to mean that gSaved is filled.
  gSaved = old;
  gSavedFd = fd;
  termios raw = old;
  cfmakeraw(&raw);  // output untouched too: the caller gets exactly our bytes
  raw.c_cc[VMIN] = 1;
  raw.c_cc[VTIME] = 0;
  active_ = tcsetattr(fd, TCSAFLUSH, &raw) == 0;
  if (!active_) gSavedFd = -1;
}

RawMode::~RawMode() {
  if (!active_) return;
  RestoreSaved();
  gSavedFd = -1;
}

bool LocaleIsSet() {
  for (const char* name : {"LC_ALL", "LC_CTYPE", "LANG"}) {
    const char* v = std::getenv(name);
    if (v && *v) return true;
  }
  return false;
}

bool LocaleIsUtf8() {
  // The first variable that is set and not empty decides alone: LC_ALL=C gives false even beside
  // LANG=en_US.UTF-8.
  const char* value = nullptr;
  for (const char* name : {"LC_ALL", "LC_CTYPE", "LANG"}) {
    const char* v = std::getenv(name);
    if (v && *v) {
      value = v;
      break;
    }
  }
  if (!value) return false;
  std::string s;
  // Case and hyphens are dropped, so en_US.UTF-8 becomes en_us.utf8 and matches as en_US.utf8
  // does.
  for (const char* p = value; *p; ++p) {
    if (*p != '-') s += static_cast<char>(std::tolower(static_cast<unsigned char>(*p)));
  }
  return s.find("utf8") != std::string::npos;
}
