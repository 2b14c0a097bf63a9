#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>

#include "common/input.h"
#include "common/output.h"
#include "common/screen.h"
#include "platform/system/program_end.h"
#include "tests/support/fakes.h"

namespace {

// A FakeDoor's keys, with a copy of its screen at the moment a key is
// first asked for (what a waiting caller sees).
class SnapshotKeys final : public DoorKeys {
 public:
  explicit SnapshotKeys(FakeDoor& door) : door_(door) {}
  bool KeyWaiting() override { return door_.KeyWaiting(); }
  char ReadKey() override {
    if (!atRead) atRead = door_.screen;
    return door_.ReadKey();
  }

  std::optional<VirtualScreen> atRead;  // the screen at the first ReadKey

 private:
  FakeDoor& door_;
};

// Row 4 is filled with dots first, so the first dot overwritten shows where
// the text began; "~Z" has no visible character but clears from where it
// stands.
TEST(ShowCentred, StartsWhereHalfTheVisibleTextFallsLeftOfColumn40) {
  const struct {
    std::string text;
    int column;
  } cases[] = {
      {std::string(80, 'x'), 1},
      {std::string(79, 'x'), 1},
      {"~Z", 40},
      {" `!ROULETTE", 36},
      {"`%ab~C0Ecd", 38},  // four visible characters
  };
  for (const auto& c : cases) {
    TestCasino t;
    t.door.MoveCursor(1, 4);
    t.door.Write(std::string(80, '.'));
    t.door.MoveCursor(10, 4);
    ShowCentred(t.c.screen, c.text);
    int start = 1;
    while (start <= 80 && t.door.screen.At(start, 4).Ch == '.') ++start;
    EXPECT_EQ(start, c.column) << "text: " << c.text;
    EXPECT_EQ(t.door.screen.CursorRow(), 5) << "text: " << c.text;  // line ended
  }
  TestCasino t;
  ShowCentred(t.c.screen, " `!ROULETTE");
  EXPECT_EQ(t.door.screen.RowText(1), std::string(36, ' ') + "ROULETTE");
  EXPECT_EQ(t.door.screen.At(37, 1).Fg, LightCyan);
}

TEST(ShowCentred, EmptyTextWritesOnlyTheLineEnd) {
  TestCasino t;
  ShowCentred(t.c.screen, "");
  EXPECT_EQ(t.door.transcript, "\n");
  EXPECT_EQ(t.door.screen.CursorRow(), 2);
}

TEST(ShowLine, EndsTheLineShowTextDoesNot) {
  TestCasino t;
  ShowText(t.c.screen, "one ");
  ShowLine(t.c.screen, "`$two");
  ShowText(t.c.screen, "three");
  EXPECT_EQ(t.door.screen.Text(), "one two\nthree");
  EXPECT_EQ(t.door.screen.At(1, 2).Fg, Yellow);  // colours carry on to the next text
}

TEST(NewLines, WritesNLineEndsAndNothingForZero) {
  TestCasino t;
  NewLines(t.c.screen, 0);
  EXPECT_EQ(t.door.transcript, "");
  EXPECT_EQ(t.door.writes, 0);
  EXPECT_EQ(t.door.screen.CursorRow(), 1);
  NewLines(t.c.screen, 3);
  EXPECT_EQ(t.door.transcript, "\n\n\n");
  EXPECT_EQ(t.door.screen.CursorRow(), 4);
}

TEST(ClearScreen, BlanksOnBlackWithTheCursorHome) {
  TestCasino t;
  t.door.SetBackground(Red);
  t.door.Write("something");
  MoveCursor(t.c.screen, 12, 7);
  EXPECT_EQ(t.door.screen.CursorColumn(), 12);
  EXPECT_EQ(t.door.screen.CursorRow(), 7);
  ClearScreen(t.c.screen);
  EXPECT_EQ(t.door.screen.Text(), "");
  EXPECT_EQ(t.door.screen.At(1, 1).Bg, Black);
  EXPECT_EQ(t.door.screen.CursorColumn(), 1);
  EXPECT_EQ(t.door.screen.CursorRow(), 1);
}

TEST(EchoKey, ShowsTheKeyInYellowAndPauses) {
  TestCasino t;
  EchoKey(t.c.screen, 'B');
  EXPECT_EQ(t.door.screen.RowText(1), "  B");
  EXPECT_EQ(t.door.screen.At(3, 1).Fg, Yellow);
  EXPECT_EQ(t.door.screen.CursorRow(), 2);
  EXPECT_EQ(t.clock.SleptMs(), 1500);
}

TEST(DelayMs, ScalesByThePausePercentage) {
  const struct {
    int percent;
    uint16_t ms;
    int64_t slept;
  } cases[] = {{100, 1500, 1500}, {50, 1500, 750}, {0, 2000, 0}, {100, 65535, 65535}};
  for (const auto& c : cases) {
    TestCasino t;
    t.c.screen.PausePercent = c.percent;
    DelayMs(t.c.screen, c.ms);
    EXPECT_EQ(t.clock.SleptMs(), c.slept) << c.percent << "% of " << c.ms;
  }
}

TEST(DelayMs, KeysTypedMeanwhileStayQueued) {
  TestCasino t;
  t.door.Type("x");
  DelayMs(t.c.screen, 500);
  EXPECT_EQ(ReadKey(t.c.screen), 'x');
}

TEST(MorePrompt, ShowsMoreThenLeavesNoTrace) {
  FakeClock clock;
  FakeDoor fake{&clock};
  SnapshotKeys keys{fake};
  Screen s{&fake, &keys, &fake, &clock, true, 100};
  fake.Write("Page one ends here.");
  fake.SetForeground(Yellow);
  fake.SetBackground(Blue);
  fake.Type("c");  // not typed ahead: the key the prompt waits for

  int refreshes = fake.statusRefreshes;
  MorePrompt(s);

  ASSERT_TRUE(keys.atRead.has_value());
  const VirtualScreen& shown = *keys.atRead;
  EXPECT_EQ(shown.RowText(1), "Page one ends here.  <MORE>");
  EXPECT_EQ(shown.At(22, 1).Fg, Green);          // "<"
  EXPECT_EQ(shown.At(22, 1).Bg, Black);
  EXPECT_EQ(shown.At(23, 1).Fg, LightGreen);     // "MORE"
  EXPECT_EQ(shown.At(26, 1).Fg, LightGreen);
  EXPECT_EQ(shown.At(27, 1).Fg, Green);          // ">"
  EXPECT_EQ(shown.CursorColumn(), 20);           // waiting where the prompt began
  EXPECT_EQ(shown.Foreground(), Yellow);
  EXPECT_EQ(shown.Background(), Blue);
  EXPECT_EQ(fake.statusRefreshes, refreshes + 1);

  EXPECT_EQ(fake.screen.RowText(1), "Page one ends here.");
  EXPECT_EQ(fake.screen.CursorColumn(), 20);
  EXPECT_EQ(fake.screen.CursorRow(), 1);
  EXPECT_EQ(fake.screen.Foreground(), Yellow);
  EXPECT_EQ(fake.screen.Background(), Blue);
  EXPECT_TRUE(fake.keys.empty());
}

TEST(MorePrompt, DiscardsKeysTypedAhead) {
  TestCasino t;
  t.door.Type("xyz");
  t.door.keysWaiting = true;
  // Every queued key counts as typed ahead, so the flush empties the queue
  // and the wait itself finds no key.
  EXPECT_THROW(MorePrompt(t.c.screen), OutOfKeys);
  EXPECT_TRUE(t.door.keys.empty());
}

TEST(FatalError, ShowsTheMessageInWhitePausesAndEndsWithCodeZero) {
  TestCasino t;
  t.door.SetForeground(LightRed);
  t.door.SetBackground(Blue);
  try {
    FatalError(t.c.screen, "CASINO.DAT is missing");
    FAIL() << "FatalError returned";
  } catch (const ProgramEnd& end) {
    EXPECT_EQ(end.ExitCode, 0);
  }
  EXPECT_EQ(t.door.transcript, "ERROR: CASINO.DAT is missing\n");
  EXPECT_EQ(t.door.Foreground(), White);
  EXPECT_EQ(t.door.Background(), Black);
  EXPECT_EQ(t.clock.SleptMs(), 2000);
  EXPECT_EQ(t.door.closingScreens, 1);
}

// The message names a path; a tilde or backtick in it is part of the name,
// not a code, and the whole line stays White on Black.
TEST(FatalError, WritesTheMessageAsItIsWithoutMarkup) {
  const std::string messages[] = {
      "Error1 opening /dosc/PROGRA~1/TARN/INFO.1 File, screaching to program halt!",
      "Error1 opening /bbs/~Wtarn/`%x~C1E/INFO.1 File",
  };
  for (const std::string& message : messages) {
    FakeClock clock;
    FakeDoor fake{&clock};
    // The screen the closing screen is about to clear.
    std::optional<VirtualScreen> atClose;
    fake.AtClosingScreen = [&] { atClose = fake.screen; };
    Screen s{&fake, &fake, &fake, &clock, true, 100};
    fake.SetForeground(LightRed);
    EXPECT_THROW(FatalError(s, message), ProgramEnd);
    ASSERT_TRUE(atClose.has_value());
    const std::string line = "ERROR: " + message;
    EXPECT_EQ(atClose->RowText(1), line.substr(0, 80)) << message;
    for (int col = 1; col <= static_cast<int>(std::min<size_t>(line.size(), 80)); ++col) {
      EXPECT_EQ(atClose->At(col, 1).Fg, White) << message << " column " << col;
      EXPECT_EQ(atClose->At(col, 1).Bg, Black) << message << " column " << col;
    }
    EXPECT_EQ(fake.transcript, line + "\n");
  }
}

// The message may quote a damaged file: its control bytes reach the screen
// as blanks, the line end is the kit's own.
TEST(FatalError, ControlBytesOfTheMessageShowAsBlanks) {
  TestCasino t;
  EXPECT_THROW(FatalError(t.c.screen, "bad line \"\x1b[2J\x07\r\nX\""), ProgramEnd);
  EXPECT_EQ(t.door.transcript, "ERROR: bad line \" [2J   X\"\n");
}

TEST(RestoreVideoMode, BackToLightGrayOnBlack) {
  TestCasino t;
  ShowText(t.c.screen, "~C4E");
  RestoreVideoMode(t.c.screen);
  ShowText(t.c.screen, "x");
  EXPECT_EQ(t.door.screen.At(1, 1).Fg, LightGray);
  EXPECT_EQ(t.door.screen.At(1, 1).Bg, Black);
}

}  // namespace
