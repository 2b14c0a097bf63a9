#pragma once
// A program, or a function in a child process, run under a pseudo-terminal
// of 80 by 25 as a sysop would run it at the console: keys go in as a
// terminal sends them, and what the program draws is read back from a real
// terminal emulator. Waits have deadlines; nothing sleeps a fixed time.
#include <sys/types.h>

#include <functional>
#include <string>
#include <vector>

#include "tests/support/vterm_terminal.h"

struct Finished {
  int exitCode = -1;  // -1: killed, or ended by a signal
  std::string output;
};

class PtyRun {
 public:
  // utf8 sets the child's locale (LC_ALL) to a UTF-8 or to the plain one,
  // and the emulator to match. workingDir, when not empty, is the child's.
  PtyRun(const std::string& program, const std::vector<std::string>& args, bool utf8 = true,
         const std::string& workingDir = "");
  // body runs in the child; its result is the child's exit code.
  PtyRun(const std::function<int()>& body, bool utf8 = true);
  ~PtyRun();
  PtyRun(const PtyRun&) = delete;
  PtyRun& operator=(const PtyRun&) = delete;

  bool Started() const { return pid_ > 0; }
  pid_t Pid() const { return pid_; }

  // Reads until text has appeared in the output, or the program has closed
  // the terminal, or the deadline.
  bool WaitFor(const std::string& text, int seconds = 20);
  // Reads until a row of the screen shows text (UTF-8).
  bool WaitForScreen(const std::string& text, int seconds = 20);
  // Waits for text on the screen, then types keys; false if it never came.
  bool Answer(const std::string& text, const std::string& keys, int seconds = 20);
  void Send(const std::string& keys);

  Terminal& Screen() { return terminal_; }
  // The whole screen, row by row.
  std::string ScreenText() const;
  const std::string& Output() const { return output_; }

  // Reads to the end and reaps the child (killing it at the deadline).
  Finished Finish(int seconds = 20);

 private:
  void Start(const std::function<void()>& child, bool utf8);
  bool ReadSome(int timeoutMs);

  pid_t pid_ = -1;
  int master_ = -1;
  int exitCode_ = -1;
  bool reaped_ = false;
  std::string output_;
  Terminal terminal_;
};
