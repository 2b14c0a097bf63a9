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

  bool Started() const { return pid_ > 0; }
  int Pid() const { return pid_; }

  // Reads until text has appeared or the program has closed the terminal.
  bool WaitFor(const std::string& text, int seconds = 20);
  // The same, for text's nth appearance in the output (from 1).
  bool WaitForNth(const std::string& text, int n, int seconds = 20);
  // Reads until a row of the screen shows text.
  bool WaitForScreen(const std::string& text, int seconds = 20);
  // Waits for text on the screen, then types keys; false if it never came.
  bool Answer(const std::string& text, const std::string& keys, int seconds = 20);
  void Send(const std::string& keys);
  const std::string& Output() const { return output_; }
  Terminal& Screen() { return terminal_; }
  // The screen's rows, one a line (UTF-8).
  std::string ScreenText() const;
  // Reads to the end and reaps the program; a program still running at the
  // deadline has hung and is killed, so the test fails now.
  Finished Finish(int seconds = 20);

 private:
  void Start(const PtyOptions& options, const std::function<void()>& child);
  bool ReadSome(long long deadlineMs);

  Terminal terminal_;
  int pid_ = -1;
  int master_ = -1;
  int exitCode_ = -1;
  bool reaped_ = false;
  std::string output_;
};

// The uid and gid of PtyOptions::Unprivileged.
inline constexpr int UnprivilegedId = 65534;
// When the tests run as root: hands the tree under path to the unprivileged
// user, so a program run as it can use the files a test made. Elsewhere it
// does nothing: the test's own user owns them already.
void GiveToUnprivileged(const std::string& path);
