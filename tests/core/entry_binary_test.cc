// The real TGCASINO, run under a pseudo-terminal as a sysop would run it.
// No test sits through the program's pauses: REPORT takes /P0, and the
// usage screen's last pause (3 s on the fake clock elsewhere) is cut short.
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/fakes.h"

namespace {

struct Finished {
  int exitCode = -1;
  std::string output;
};

class PtyRun {
 public:
  PtyRun(const std::string& program, const std::vector<std::string>& args) {
    pid_ = forkpty(&master_, nullptr, nullptr, nullptr);
    if (pid_ == 0) {
      std::vector<char*> argv;
      argv.push_back(const_cast<char*>(program.c_str()));
      for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
      argv.push_back(nullptr);
      execv(program.c_str(), argv.data());
      _exit(127);
    }
  }
  ~PtyRun() {
    if (pid_ > 0 && !reaped_) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
    if (master_ >= 0) close(master_);
  }

  bool Started() const { return pid_ > 0; }

  // Reads until text has appeared or the program has closed the terminal.
  bool WaitFor(const std::string& text, int seconds = 20) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    while (output_.find(text) == std::string::npos) {
      if (std::chrono::steady_clock::now() > deadline || !ReadSome(deadline)) return false;
    }
    return true;
  }

  void Send(const std::string& keys) { (void)!write(master_, keys.data(), keys.size()); }
  const std::string& Output() const { return output_; }

  Finished Finish(int seconds = 20) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    while (std::chrono::steady_clock::now() < deadline && ReadSome(deadline)) {
    }
    // A program still running at the deadline has hung: stop it, so the
    // test fails now rather than at ctest's time-out.
    int status = 0;
    pid_t done = 0;
    while ((done = waitpid(pid_, &status, WNOHANG)) == 0 &&
           std::chrono::steady_clock::now() < deadline) {
      usleep(5000);
    }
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

 private:
  bool ReadSome(std::chrono::steady_clock::time_point deadline) {
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    pollfd p{master_, POLLIN, 0};
    if (poll(&p, 1, static_cast<int>(std::max<int64_t>(left.count(), 0))) <= 0) return false;
    char buffer[4096];
    ssize_t n = read(master_, buffer, sizeof buffer);
    if (n <= 0) return false;  // EIO once the program has ended
    output_.append(buffer, static_cast<size_t>(n));
    return true;
  }

  pid_t pid_ = -1;
  int master_ = -1;
  int exitCode_ = -1;
  bool reaped_ = false;
  std::string output_;
};

const std::string Binary = std::string(TGC_BINARY_DIR) + "/TGCASINO";

TEST(TgcasinoBinary, WithoutArgumentsShowsTheUsageScreenAndGoesOnAfterAKey) {
  PtyRun run(Binary, {});
  ASSERT_TRUE(run.Started());
  ASSERT_TRUE(run.WaitFor("Press any key to carry onward"));
  run.Send("x");
  // The key was taken: the last line comes, and the program is stopped in
  // its closing pause.
  ASSERT_TRUE(run.WaitFor("  Returning you to the DOS command line prompt in 3 seconds."));
  std::string output = run.Output();
  for (const char* line : {"  You are using TGCASINO.EXE v2.30.",
                           "  TGCASINO ERROR:  Invalid command line usage!",
                           "  TGCASINO REPORT  - (Create/Update Customer Activity Report)",
                           "  TGCASINO.EXE /N1 /GC:\\INTERNET\\TARN"}) {
    EXPECT_NE(output.find(line), std::string::npos) << line << "\n" << output;
  }
}

// The module's directory is where the program file really is: a copy in
// another directory, started through a symbolic link, looks for its data
// beside the copy.
TEST(TgcasinoBinary, ReportLooksForTheDatabaseBesideTheResolvedProgram) {
  TempDir home, elsewhere;
  std::filesystem::copy_file(Binary, home.file("TGCASINO"));
  std::filesystem::create_symlink(home.file("TGCASINO"), elsewhere.file("TGCASINO"));
  PtyRun run(elsewhere.file("TGCASINO"), {"Report", "/P0"});
  ASSERT_TRUE(run.Started());
  Finished f = run.Finish();
  EXPECT_EQ(f.exitCode, 0) << f.output;
  EXPECT_NE(f.output.find("     Creating the IGM Usage Reports file - TGCUSAGE.TXT."),
            std::string::npos) << f.output;
  EXPECT_NE(f.output.find("  File searched for:  " + home.file("TGCPLAY.DAT")), std::string::npos)
      << f.output;
  EXPECT_FALSE(std::filesystem::exists(home.file("TGCUSAGE.TXT")));
}

}  // namespace
