#pragma once
// A real program with no terminal at all, as a BBS's door server runs a door
// whose caller is on a socket: standard input from /dev/null, output and
// errors collected; and a reader for a caller's side of a socket. Every read
// waits on poll() up to a deadline.
#include <string>
#include <vector>

#include "tests/support/pty_run.h"

// What arrives on a descriptor the owner keeps (a socket's test end).
class ByteReader {
 public:
  explicit ByteReader(int fd) : fd_(fd) {}
  // Reads until text appears after what the last wait matched; false at the
  // deadline or when the other side has closed first.
  bool WaitForNext(const std::string& text, int seconds = 20);
  // Reads until the other side closes; false at the deadline.
  bool ReadToEnd(int seconds = 20);
  void Send(const std::string& bytes);
  const std::string& Output() const { return output_; }

 private:
  // False when nothing more came before the deadline or the other side closed.
  bool ReadSome(long long deadlineMs, bool& closed);
  int fd_;
  size_t matched_ = 0;
  std::string output_;
};

class PipeRun {
 public:
  // Of the options, all but the terminal's size apply.
  PipeRun(const std::string& program, const std::vector<std::string>& args,
          const PtyOptions& options = {});
  ~PipeRun();
  PipeRun(const PipeRun&) = delete;
  PipeRun& operator=(const PipeRun&) = delete;

  bool Started() const { return pid_ > 0; }
  int Pid() const { return pid_; }
  // Standard output and errors to the program's end; a program still
  // running at the deadline has hung and is killed.
  Finished Finish(int seconds = 20);

 private:
  int pid_ = -1;
  int out_ = -1;
  bool reaped_ = false;
  ByteReader reader_{-1};
};
