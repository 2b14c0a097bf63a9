// The real TGCASINO, run under a pseudo-terminal as a sysop would run it.
// No test sits through the program's pauses: REPORT takes /P0, and the
// usage screen's last pause (3 s on the fake clock elsewhere) is cut short.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "common/records.h"
#include "tests/support/fakes.h"
#include "tests/support/pty_run.h"

namespace {

const std::string Binary = std::string(TGC_BINARY_DIR) + "/TGCASINO";

TEST(TgcasinoBinary, WithoutArgumentsShowsTheUsageScreenAndGoesOnAfterAKey) {
  PtyRun run(Binary, {});
  ASSERT_TRUE(run.Started());
  ASSERT_TRUE(run.WaitFor("Press any key to carry onward"));
  run.Send("x");
  // The key was taken: the last line comes, and the program is stopped in
  // its closing pause.
  ASSERT_TRUE(run.WaitFor("  Returning you to the shell prompt in 3 seconds."));
  std::string output = run.Output();
  for (const char* line : {"  You are using TGCASINO v2.30.",
                           "  TGCASINO ERROR:  Invalid command line usage!",
                           "  TGCASINO REPORT  - (Create/Update Customer Activity Report)",
                           "  /home/bbs/tarn/casino/TGCASINO /N1 /G/home/bbs/tarn"}) {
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

namespace {

// Runs the program with no terminal at all: keyboard from /dev/null, its
// output and errors into a pipe, as a cron job or a script runs it.
Finished RunWithoutTerminal(const std::string& program, const std::vector<std::string>& args) {
  int out[2];
  if (pipe(out) != 0) return {};
  pid_t pid = fork();
  if (pid == 0) {
    int null = open("/dev/null", O_RDONLY);
    dup2(null, 0);
    dup2(out[1], 1);
    dup2(out[1], 2);
    close(out[0]);
    setsid();  // no controlling terminal either
    std::vector<char*> argv{const_cast<char*>(program.c_str())};
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    execv(program.c_str(), argv.data());
    _exit(127);
  }
  close(out[1]);
  Finished f;
  char buf[4096];
  for (;;) {
    pollfd p{out[0], POLLIN, 0};
    if (poll(&p, 1, 20'000) <= 0) break;  // a hung program fails the test
    ssize_t n = read(out[0], buf, sizeof buf);
    if (n <= 0) break;
    f.output.append(buf, static_cast<size_t>(n));
  }
  close(out[0]);
  int status = 0;
  if (waitpid(pid, &status, WNOHANG) == 0) kill(pid, SIGKILL);
  waitpid(pid, &status, 0);
  if (WIFEXITED(status)) f.exitCode = WEXITSTATUS(status);
  return f;
}

// REPORT into a file or a pipe: the report's lines with plain line ends,
// none of the screen's control sequences.
TEST(TgcasinoBinary, ReportWithoutATerminalWritesPlainLines) {
  TempDir home;
  std::filesystem::copy_file(Binary, home.file("TGCASINO"));
  CasinoPlayer p;
  p.RealName = "John Smith";
  p.PlayerName = "Gareth the Bold";
  p.VisitsToday = 2;
  p.GoldWonLost = 1500;
  WriteBytes(home.file("TGCPLAY.DAT"), EncodeCasinoPlayer(p));
  Finished f = RunWithoutTerminal(home.file("TGCASINO"), {"REPORT", "/P0"});
  EXPECT_EQ(f.exitCode, 0) << f.output;
  for (const char* line : {"     Finished writing TARN Gambling Casino's IGM Usage Reports.\n",
                           "\n Gareth the Bold        1,500           2 ",
                           "  Ending execution of TGCASINO REPORT process in 2 seconds.\n"}) {
    EXPECT_NE(f.output.find(line), std::string::npos) << line << "\n" << f.output;
  }
  EXPECT_EQ(f.output.find('\x1b'), std::string::npos) << f.output;
  EXPECT_EQ(f.output.find('\r'), std::string::npos) << f.output;
}

}  // namespace
