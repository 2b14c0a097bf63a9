#pragma once
// Real programs run by a test as a sysop or a BBS runs them: under a
// pseudo-terminal (PtyRun), or with no terminal at all (PipeRun, standard
// input from /dev/null, output and errors collected). Either may inherit
// more descriptors (a caller's socket) and run as an ordinary user. Every
// read waits on poll() up to a deadline; the programs run with /P0, so no
// test sits through a pause.
#include <string>
#include <vector>

struct RunOptions {
  int Rows = 25;  // the pseudo-terminal's size
  int Columns = 80;
  // Descriptors the program inherits as they are numbered here.
  std::vector<int> Inherit;
  // As root, run as the unprivileged user 65534, so permission bits hold
  // as they do for a BBS's own user (see GiveToUnprivileged).
  bool Unprivileged = false;
  std::vector<std::string> Environment;  // NAME=value added to the test's
};
using PtyOptions = RunOptions;

struct Finished {
  int exitCode = -1;  // -1: killed at the deadline, or ended by a signal
  std::string output;
};

// What arrives on a descriptor (a terminal's master side, a socket, a
// pipe), read as it comes; the descriptor stays the owner's.
class ByteReader {
 public:
  explicit ByteReader(int fd = -1) : fd_(fd) {}
  void Attach(int fd) { fd_ = fd; }
  // Reads until text has appeared after what earlier waits matched, or the
  // other side has closed, or the deadline.
  bool WaitFor(const std::string& text, int seconds = 20);
  // Reads until the other side closes or the deadline.
  bool ReadToEnd(int seconds = 20);
  void Send(const std::string& bytes);
  const std::string& Output() const { return output_; }

 private:
  bool ReadSome(long long deadlineMs);
  int fd_;
  size_t matched_ = 0;
  std::string output_;
};

class PtyRun {
 public:
  PtyRun(const std::string& program, const std::vector<std::string>& args,
         const RunOptions& options = {});
  ~PtyRun();
  PtyRun(const PtyRun&) = delete;
  PtyRun& operator=(const PtyRun&) = delete;

  bool Started() const { return pid_ > 0; }
  int Pid() const { return pid_; }

  bool WaitFor(const std::string& text, int seconds = 20) { return reader_.WaitFor(text, seconds); }
  void Send(const std::string& keys) { reader_.Send(keys); }
  const std::string& Output() const { return reader_.Output(); }
  ByteReader& Reader() { return reader_; }
  // The terminal's far side gone, as when a BBS drops the caller's line.
  void HangUp();
  // Reads to the end and reaps the program; a program still running at the
  // deadline has hung and is killed, so the test fails now.
  Finished Finish(int seconds = 20);

 private:
  int pid_ = -1;
  int master_ = -1;
  bool reaped_ = false;
  ByteReader reader_;
};

class PipeRun {
 public:
  PipeRun(const std::string& program, const std::vector<std::string>& args,
          const RunOptions& options = {});
  ~PipeRun();
  PipeRun(const PipeRun&) = delete;
  PipeRun& operator=(const PipeRun&) = delete;

  bool Started() const { return pid_ > 0; }
  int Pid() const { return pid_; }
  // Standard output and error together, to the program's end.
  Finished Finish(int seconds = 20);

 private:
  int pid_ = -1;
  int out_ = -1;
  bool reaped_ = false;
  ByteReader reader_;
};

// The uid and gid of RunOptions::Unprivileged.
inline constexpr int UnprivilegedId = 65534;
// When the tests run as root: hands the tree under path to the unprivileged
// user, so a program run as it can use the files a test made. Elsewhere it
// does nothing: the test's own user owns them already.
void GiveToUnprivileged(const std::string& path);
