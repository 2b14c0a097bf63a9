// The real TGCASINO for a local visit (/L) on pseudo-terminals of several
// sizes, read through a terminal emulator of the same size.
#include <gtest/gtest.h>

#include <filesystem>

#include "common/screen.h"
#include "tests/support/pty_run.h"
#include "tests/visit/visit_world.h"

namespace {

// The row where text stands on the screen, 0 if nowhere.
int RowOf(const Terminal& t, const std::string& text) { return Find(t, text).Row; }

// In the three cases the status line stands on the last row of the terminal, but no lower than row
// 25: 80x24 gives 24, 80x25 gives 25, and 132x43 gives 25, leaving rows 26 to 43 without it.
TEST(LocalTerminalSize, PromptsAndTheStatusLineEachWhereTheyBelong) {
  struct Case {
    int columns, rows, statusRow;
  } cases[] = {{80, 24, 24}, {80, 25, 25}, {132, 43, 25}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.columns) + "x" + std::to_string(c.rows));
    TempDir root;
    SampleWorld w = MakeSampleWorld(root.str(), TGC_BINARY_DIR "/TGCASINO");
    WriteSampleInfo(w, 1, Gareth, true);
    PtyOptions options;
    options.Columns = c.columns;
    options.Rows = c.rows;
    PtyRun run(w.Program, {"/N1", "/G" + w.TarnDir, "/L", "/P0"}, options);
    // Three MORE pages come before the hall's menu. Each is awaited before its key is sent, so
    // that no key arrives ahead of its prompt.
    for (int i = 1; i <= 3; ++i) {
      ASSERT_TRUE(run.WaitForNext("MORE")) << run.ScreenText();
      run.Send("\r");
    }
    ASSERT_TRUE(run.WaitForScreen("What is your choice?")) << run.ScreenText();
    // A reference, not a copy: the checks after the credits read the same terminal as it stands by
    // then.
    Terminal& t = run.Screen();
    auto statusShown = [&] {
      EXPECT_NE(t.Row(c.statusRow).find("| Time left "), std::string::npos) << run.ScreenText();
      // The status line must stand on its one row and nowhere else; a second copy would mean it
      // had scrolled with the text. The other rows keep to 80 columns even when the terminal has
      // 132.
      for (int r = 1; r <= c.rows; ++r) {
        if (r == c.statusRow) continue;
        EXPECT_EQ(t.Row(r).find("Time left"), std::string::npos) << "row " << r;
        EXPECT_LE(t.Row(r).size(), 80u) << "row " << r;
      }
    };
    // The hall's prompt is the last text row, the cursor after it.
    int prompt = RowOf(t, "What is your choice?");
    EXPECT_EQ(prompt, c.statusRow - 1) << run.ScreenText();
    EXPECT_EQ(t.Cursor().second, prompt);
    statusShown();

    run.Send("2");  // the credits end on a MORE prompt
    ASSERT_TRUE(run.WaitForNext("MORE")) << run.ScreenText();
    ASSERT_TRUE(run.WaitForScreen("<MORE>")) << run.ScreenText();
    int more = RowOf(t, "<MORE>");
    EXPECT_GT(more, 0);
    EXPECT_LT(more, c.statusRow);
    EXPECT_EQ(t.Cursor().second, more);
    statusShown();

    run.Send("\r");
    ASSERT_TRUE(run.WaitForNext("What is your choice?"));
    run.Send("Q");
    Finished f = run.Finish();
    EXPECT_EQ(f.exitCode, 0) << run.ScreenText();
  }
}

// At 60 by 20 both sizes are under the minimum of 80 by 24. The refusal must come before the visit
// touches the player's record or makes a day book.
TEST(LocalTerminalSize, ATerminalTooSmallGetsOneLineAndNoVisit) {
  TempDir root;
  SampleWorld w = MakeSampleWorld(root.str(), TGC_BINARY_DIR "/TGCASINO");
  WriteSampleInfo(w, 1, Gareth, true);
  std::string players = ReadBytes(w.TarnDir + "PLAYER.DAT");
  PtyOptions options;
  options.Columns = 60;
  options.Rows = 20;
  PtyRun run(w.Program, {"/N1", "/G" + w.TarnDir, "/L", "/P0"}, options);
  Finished f = run.Finish();
  EXPECT_EQ(f.exitCode, 1);
  EXPECT_NE(f.output.find("TGCASINO: This terminal has 60 columns and 20 rows; a visit needs at "
                          "least 80 columns and 24 rows."),
            std::string::npos)
      << f.output;
  // An escape sequence in the output would mean that the screen had been set up before the size
  // was refused.
  EXPECT_EQ(f.output.find("\x1b["), std::string::npos) << "nothing drawn";
  EXPECT_EQ(ReadBytes(w.TarnDir + "PLAYER.DAT"), players);
  EXPECT_FALSE(std::filesystem::exists(w.CasinoDir + "TGCPLAY.DAT"));
}

}  // namespace
