// The real TGCASINO, run under a pseudo-terminal as a sysop would run it.
// No test sits through the program's pauses: REPORT takes /P0, and the
// usage screen's last pause (3 s on the fake clock elsewhere) is cut short.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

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
