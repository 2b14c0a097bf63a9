#pragma once
// A real program under a pseudo-terminal, as a sysop or a BBS runs it: its
// standard input, output and error are the terminal's, it may inherit more
// descriptors (a caller's socket), run as an ordinary user, and have a
// terminal of any size. Reads wait on poll() up to a deadline; the programs
// run with /P0, so no test sits through a pause. What the program draws is
// also fed to a real terminal emulator, to be read back as a screen.
#include <functional>
#include <string>
#include <vector>

#include "common/screen.h"
#include "tests/support/vterm_terminal.h"

struct PtyOptions {
  int Rows = 25;
  int Columns = 80;
  // Descriptors the program inherits as they are numbered here.
  std::vector<int> Inherit;
  // As root, run as the unprivileged user 65534, so permission bits hold
  // as they do for a BBS's own user (see GiveToUnprivileged).
  bool Unprivileged = false;
  std::string WorkingDirectory;  // empty: the test's own
  std::vector<std::string> Environment;  // NAME=value added to the test's
  // A UTF-8 locale for the program (LC_ALL=C.UTF-8), and the screen reads
  // UTF-8; otherwise the screen reads bytes as they come.
  bool Utf8 = false;
  // No locale at all for the program (LC_ALL, LC_CTYPE and LANG unset),
  // whatever Utf8 makes of the screen.
  bool NoLocale = false;
};

struct Finished {
  int exitCode = -1;  // -1: killed at the deadline, or ended by a signal
  std::string output;
  int signal = 0;     // the signal that ended the program, if one did
};

class PtyRun {
 public:
  PtyRun(const std::string& program, const std::vector<std::string>& args,
         const PtyOptions& options = {});
  // body runs in a child process; its result is the child's exit code.
  explicit PtyRun(const std::function<int()>& body, const PtyOptions& options = {});
  ~PtyRun();
  PtyRun(const PtyRun&) = delete;
  PtyRun& operator=(const PtyRun&) = delete;

  // True once the child runs: for a program, once its exec has happened.
  bool Started() const { return pid_ > 0; }
  int Pid() const { return pid_; }

  // Reads until text has appeared or the program has closed the terminal.
  bool WaitFor(const std::string& text, int seconds = 20);
  // The same for text after what WaitForNext matched last: for a prompt
  // that comes again, such as MORE.
  bool WaitForNext(const std::string& text, int seconds = 20);
  // Reads until a row of the screen shows text.
  bool WaitForScreen(const std::string& text, int seconds = 20);
  // Waits for text on the screen, then types keys; false if it never came.
  bool Answer(const std::string& text, const std::string& keys, int seconds = 20);
  void Send(const std::string& keys);
  // Sends keys only if the terminal takes them at once (its input queue,
  // which nobody reads once the program has ended, may be full).
  void SendIfRoom(const std::string& keys);
  // Closes the terminal's master side, as a BBS does when its caller hangs
  // up: the program's terminal reads fail and its session gets SIGHUP.
  // Nothing more is read or sent after it.
  void HangUp();
  // Reads what the program has written, and what it writes until ms
  // milliseconds from now (0: only what is there).
  void ReadFor(int ms);
  const std::string& Output() const { return output_; }
  // Whether the terminal's signal keys (Ctrl-C, Ctrl-\) raise signals now,
  // that is, whether the program has it out of raw mode.
  bool SignalKeysOn() const;
  // Whether the program has ended (it is not reaped: Finish does that).
  bool Ended() const;
  // Whether the program has the signal blocked or ignored now.
  bool Holds(int signal) const;
  Terminal& Screen() { return terminal_; }
  // The screen's rows, one a line (UTF-8).
  std::string ScreenText() const;
  // Reads to the end and reaps the program; a program still running at the
  // deadline has hung and is killed, so the test fails now.
  Finished Finish(int seconds = 20);

 private:
  void Start(const PtyOptions& options, const std::function<void()>& child, bool execs);
  bool ReadSome(long long deadlineMs);

  Terminal terminal_;
  int pid_ = -1;
  int master_ = -1;
  int exitCode_ = -1;
  int signal_ = 0;
  bool reaped_ = false;
  std::string output_;
  size_t matched_ = 0;
};

// For every run of a real program (this one and PipeRun): the steady
// clock in milliseconds; in a freshly forked child, the options (inherited
// descriptors, directory, environment, locale, the unprivileged user), or
// _exit(125/126) when one cannot be had; and the wait for the program's end
// up to a deadline, after which a program still running has hung and is
// killed: its exit code, or -1 (with the signal that ended it in signal).
long long SteadyMs();
void ApplyChildOptions(const PtyOptions& options);
int ReapBy(int pid, long long deadlineMs, int* signal = nullptr);

// The uid and gid of PtyOptions::Unprivileged.
inline constexpr int UnprivilegedId = 65534;
// When the tests run as root: hands the tree under path to the unprivileged
// user, so a program run as it can use the files a test made. Elsewhere it
// does nothing: the test's own user owns them already.
void GiveToUnprivileged(const std::string& path);
