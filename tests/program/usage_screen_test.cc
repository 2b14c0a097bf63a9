// The help screen of a missing command line, on the local console.
#include <gtest/gtest.h>

#include "casino/program/entry.h"
#include "common/screen.h"
#include "tests/support/fakes.h"

namespace {

// Runs the whole program against the fake door. The arguments exclude the program's own path,
// which is passed separately and lies in the test's temporary module directory, so an empty list
// stands for a bare command line.
int RunTgcasino(TestCasino& t, const std::vector<std::string>& args) {
  return RunProgram(t.c, t.module.file("TGCASINO"), args, FakeDoors(t.door));
}

// Every line as written, "\n" for each line end; empty lines hold a blank.
const char* const UsageText =
    " \n"
    "  You are using TGCASINO v2.30.\n"
    " \n"
    "  TGCASINO ERROR:  Invalid command line usage!\n"
    " \n"
    "    Valid Command Lines: \n"
    "  TGCASINO INSTALL - (First time setup/config)\n"
    "  TGCASINO CONFIG  - (Change Sysop Handle )\n"
    "  TGCASINO REMOVE  - (Remove/Uninstall program\n"
    "  TGCASINO REPORT  - (Create/Update Customer Activity Report)\n"
    "  Note: The IGM will automatically display the report on-screen.\n"
    " \n"
    "  TGCASINO /N(node#) /G(path to TARN) \n"
    "  ----------------------------------- \n"
    "  -- (IGM Mode - see 3rdParty.dat)\n"
    " \n"
    "    Example Usage:\n"
    "  TGCASINO Install\n"
    "  /home/bbs/tarn/casino/TGCASINO /N1 /G/home/bbs/tarn\n"
    " \n"
    "  WARNING:  Do NOT try to run this IGM outside of a TARN Game!!\n"
    "  You can ONLY do that with commands like REPORT!!\n"
    " \n"
    "  Press any key to carry onward\n";

TEST(CommandUsage, ShowsTheScreenInItsColoursAndWaitsForAKeyBeforeThePause) {
  TestCasino t;
  // No key scripted: the program stops at the key wait, with the screen as
  // the sysop sees it then.
  EXPECT_THROW(RunTgcasino(t, {}), OutOfKeys);
  EXPECT_EQ(t.door.transcript, UsageText);
  EXPECT_EQ(t.door.clears, 1);
  // Nothing has slept yet, so the three-second pause belongs after the key and not before it.
  EXPECT_EQ(t.clock.SleptMs(), 0);
  // The same 24 lines as they stand on the screen, where blanks at the end of a row are not
  // reported. All of them fit with the cursor on row 25, so nothing has scrolled off yet.
  EXPECT_EQ(t.door.screen.Text(),
            "\n"
            "  You are using TGCASINO v2.30.\n"
            "\n"
            "  TGCASINO ERROR:  Invalid command line usage!\n"
            "\n"
            "    Valid Command Lines:\n"
            "  TGCASINO INSTALL - (First time setup/config)\n"
            "  TGCASINO CONFIG  - (Change Sysop Handle )\n"
            "  TGCASINO REMOVE  - (Remove/Uninstall program\n"
            "  TGCASINO REPORT  - (Create/Update Customer Activity Report)\n"
            "  Note: The IGM will automatically display the report on-screen.\n"
            "\n"
            "  TGCASINO /N(node#) /G(path to TARN)\n"
            "  -----------------------------------\n"
            "  -- (IGM Mode - see 3rdParty.dat)\n"
            "\n"
            "    Example Usage:\n"
            "  TGCASINO Install\n"
            "  /home/bbs/tarn/casino/TGCASINO /N1 /G/home/bbs/tarn\n"
            "\n"
            "  WARNING:  Do NOT try to run this IGM outside of a TARN Game!!\n"
            "  You can ONLY do that with commands like REPORT!!\n"
            "\n"
            "  Press any key to carry onward");

  struct RowColour {
    int row;
    int colour;
  };
  // Only rows with visible text are listed; the blank rows between them have no expected colour.
  const RowColour colours[] = {
      {2, LightCyan},  {4, LightRed},   {6, LightGreen}, {7, Yellow},     {8, Yellow},
      {9, Yellow},     {10, Yellow},    {11, Yellow},    {13, Yellow},    {14, Yellow},
      {15, Yellow},    {17, LightGreen}, {18, Yellow},   {19, Yellow},    {21, LightRed},
      {22, LightCyan}, {24, Yellow},
  };
  for (const RowColour& rc : colours) {
    // Column 3 is where most rows start, after two blanks. Rows 6 and 17 are indented by four, so
    // there the test reads the colour of a blank cell, which is that of the text written along
    // with it.
    EXPECT_EQ(t.door.screen.At(3, rc.row).Fg, rc.colour) << "row " << rc.row;
  }
}

// Any key will do, here a letter that stands for nothing. A missing command line still ends with
// code zero, although the screen calls it an error.
TEST(CommandUsage, AfterTheKeyPausesThreeSecondsAndEndsWithCodeZero) {
  TestCasino t;
  t.door.Type("q");
  EXPECT_EQ(RunTgcasino(t, {}), 0);
  // The key was taken from the queue, so the program did wait for it and did not run past the
  // prompt.
  EXPECT_TRUE(t.door.keys.empty());
  EXPECT_EQ(t.clock.SleptMs(), 3000);
  EXPECT_EQ(t.door.transcript,
            std::string(UsageText) +
                " \n"
                "  Returning you to the shell prompt in 3 seconds.\n");
  EXPECT_EQ(t.door.screen.RowText(24),
            "  Returning you to the shell prompt in 3 seconds.");
  EXPECT_EQ(t.door.screen.At(3, 24).Fg, Yellow);
}

}  // namespace
