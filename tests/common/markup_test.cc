/*
 * Checks text markup made of backtick colours and tilde codes: TranslateColourCodes rewrites the
 * former as the latter, RenderMarkup acts on codes, and StripMarkup returns just the visible text.
 * The render tests write through a Screen to a FakeDoor, then read characters and colours back
 * from its virtual screen, whose cells are addressed as column, row from 1. ColourCodesOn decides
 * whether backticks act; tilde codes work either way.
 */
#include <gtest/gtest.h>

#include <string>

#include "common/markup.h"
#include "common/output.h"
#include "common/screen.h"
#include "tests/support/fakes.h"

namespace {

// One FakeDoor serves as the first three parts of the Screen, so what is rendered through s can be
// read back from door. Keep the field order: members are initialised as declared, and each one
// takes the address of those above it.
struct MarkupScreen {
  FakeClock clock;
  FakeDoor door{&clock};
  Screen s{&door, &door, &door, &clock, true, 100};
};

// A colour becomes ~C, a background digit 0 and a hex foreground digit: 1 to 9 keep their value, 0
// gives A, and ! to % run on from B to F.
TEST(TranslateColourCodes, ReplacesEachColourCharacter) {
  const struct {
    const char* in;
    const char* out;
  } cases[] = {
      {"`1", "~C01"}, {"`2", "~C02"}, {"`3", "~C03"}, {"`4", "~C04"}, {"`5", "~C05"},
      {"`6", "~C06"}, {"`7", "~C07"}, {"`8", "~C08"}, {"`9", "~C09"}, {"`0", "~C0A"},
      {"`!", "~C0B"}, {"`@", "~C0C"}, {"`#", "~C0D"}, {"`$", "~C0E"}, {"`%", "~C0F"},
      {"a`Bb", "ab"},      // B removes both characters
      {"a`bb", "ab"},      // in either case
      {"`q", "q"},         // any other character stays as text
      {"``%The", "~C0FThe"},  // the first backtick goes, the second still works
      {"```!", "~C0B"},
      {"`", ""},           // a last lone backtick
      {"x`", "x"},
      {"no codes", "no codes"},
      {"`~", "~"},
  };
  for (const auto& c : cases) EXPECT_EQ(TranslateColourCodes(c.in), c.out) << "text: " << c.in;
}

TEST(TranslateColourCodes, KeepsTheFirst255Characters) {
  std::string many;
  for (int i = 0; i < 100; ++i) many += "`%";
  std::string out = TranslateColourCodes(many);
  // 100 codes of 4 characters would make 400. 255 holds 63 whole codes (252 characters) plus 3
  // characters of the next, so the cut can fall inside a code.
  ASSERT_EQ(out.size(), 255u);
  EXPECT_EQ(out.substr(0, 8), "~C0F~C0F");
  EXPECT_EQ(out.substr(252), "~C0");
}

TEST(RenderMarkup, DoubledBacktickBeforeAColourStillSwitchesToWhite) {
  MarkupScreen m;
  RenderMarkup(m.s, "`2ab``%The");
  EXPECT_EQ(m.door.screen.RowText(1), "abThe");
  EXPECT_EQ(m.door.screen.At(1, 1).Fg, Green);
  for (int col = 3; col <= 5; ++col) {
    EXPECT_EQ(m.door.screen.At(col, 1).Fg, White) << "column " << col;
    EXPECT_EQ(m.door.screen.At(col, 1).Bg, Black) << "column " << col;
  }
}

TEST(RenderMarkup, BacktickBVanishesAndOtherCharactersStay) {
  MarkupScreen m;
  // Red is set first so that a colour change by any of the three codes would show on the last
  // character.
  m.door.SetForeground(Red);
  RenderMarkup(m.s, "x`By`bz`qw");
  EXPECT_EQ(m.door.screen.RowText(1), "xyzqw");
  EXPECT_EQ(m.door.screen.At(5, 1).Fg, Red);  // no colour change
}

TEST(RenderMarkup, ColourSetsBlackBackground) {
  MarkupScreen m;
  m.door.SetBackground(Blue);
  RenderMarkup(m.s, "`$Y");
  EXPECT_EQ(m.door.screen.At(1, 1).Fg, Yellow);
  EXPECT_EQ(m.door.screen.At(1, 1).Bg, Black);
}

TEST(RenderMarkup, TextWithoutCodesReachesTheKitInOneWrite) {
  MarkupScreen m;
  RenderMarkup(m.s, "The Zeruve'd Ovider Gambling Hall");
  EXPECT_EQ(m.door.writes, 1);
  EXPECT_EQ(m.door.screen.RowText(1), "The Zeruve'd Ovider Gambling Hall");
}

TEST(RenderMarkup, SwitchOffShowsBackticksAsText) {
  MarkupScreen m;
  m.s.ColourCodesOn = false;
  RenderMarkup(m.s, "`%Hi~F4!");
  EXPECT_EQ(m.door.screen.RowText(1), "`%Hi!");
  EXPECT_EQ(m.door.screen.At(1, 1).Fg, LightGray);
  EXPECT_EQ(m.door.screen.At(5, 1).Fg, Red);  // tilde codes still act
  EXPECT_EQ(StripMarkup(m.s, "`%Hi~F4!"), "`%Hi!");
}

TEST(RenderMarkup, TildeBeforeANonCodeLetterLosesOnlyTheTilde) {
  MarkupScreen m;
  EXPECT_EQ(StripMarkup(m.s, "~Qx"), "Qx");
  RenderMarkup(m.s, "~Qx");
  EXPECT_EQ(m.door.screen.RowText(1), "Qx");
}

TEST(RenderMarkup, ColourPairSetsForegroundAndBackground) {
  MarkupScreen m;
  // The first digit is the background, the second the foreground: 1E is Yellow on Blue. Letters
  // work in either case.
  RenderMarkup(m.s, "~C1EA~c4fB");
  EXPECT_EQ(m.door.screen.RowText(1), "AB");
  EXPECT_EQ(m.door.screen.At(1, 1).Fg, Yellow);
  EXPECT_EQ(m.door.screen.At(1, 1).Bg, Blue);
  EXPECT_EQ(m.door.screen.At(2, 1).Fg, White);
  EXPECT_EQ(m.door.screen.At(2, 1).Bg, Red);

  // Backgrounds stop at 7: a digit of 8 or more drops its blink bit.
  RenderMarkup(m.s, "~C9FC");
  // 9 is binary 1001; without its top bit 1 is left, which is Blue.
  EXPECT_EQ(m.door.screen.At(3, 1).Bg, Blue);
}

TEST(RenderMarkup, ForegroundAndBackgroundCodes) {
  MarkupScreen m;
  RenderMarkup(m.s, "~FcA~B3B~F0C~fxD");
  EXPECT_EQ(m.door.screen.RowText(1), "ABCD");
  EXPECT_EQ(m.door.screen.At(1, 1).Fg, LightRed);
  EXPECT_EQ(m.door.screen.At(1, 1).Bg, Black);
  EXPECT_EQ(m.door.screen.At(2, 1).Fg, LightRed);
  EXPECT_EQ(m.door.screen.At(2, 1).Bg, Cyan);
  EXPECT_EQ(m.door.screen.At(3, 1).Fg, Black);   // digit 0 is 0
  EXPECT_EQ(m.door.screen.At(4, 1).Fg, Black);   // so is every non-hex character
}

TEST(RenderMarkup, CursorCodesMoveOneCoordinateEach) {
  MarkupScreen m;
  m.door.MoveCursor(7, 3);
  // Writing a at 20,3 leaves the cursor at 21,3, and ~Y05 changes only the row, so b lands at
  // 21,5. A $ makes the argument hexadecimal: $A is column 10.
  RenderMarkup(m.s, "~X20a~Y05b~x$Ac");
  EXPECT_EQ(m.door.screen.At(20, 3).Ch, 'a');
  EXPECT_EQ(m.door.screen.At(21, 5).Ch, 'b');
  EXPECT_EQ(m.door.screen.At(10, 5).Ch, 'c');
}

TEST(RenderMarkup, ClearScreenAndClearToEndOfLine) {
  MarkupScreen m;
  m.door.Write("old text on row one");
  m.door.MoveCursor(1, 2);
  m.door.Write("keep this tail");
  m.door.SetBackground(Blue);
  // ~W clears to Black even though ~B4 has just chosen another background, and the text after it
  // is on Black too.
  RenderMarkup(m.s, "~B4~Wtop");
  EXPECT_EQ(m.door.screen.Text(), "top");
  EXPECT_EQ(m.door.screen.At(1, 1).Bg, Black);
  EXPECT_EQ(m.door.screen.At(40, 10).Bg, Black);

  m.door.Write(" and more");
  m.door.SetBackground(Magenta);
  // The row holds "top and more". ~X05 moves to the a, and ~z blanks from there to the line's end
  // in Black, not Magenta.
  RenderMarkup(m.s, "~X05~z!");
  EXPECT_EQ(m.door.screen.RowText(1), "top !");
  EXPECT_EQ(m.door.screen.At(5, 1).Bg, Black);
  EXPECT_EQ(m.door.screen.At(30, 1).Bg, Black);
}

// Whatever the text, StripMarkup gives exactly the characters RenderMarkup
// writes, and neither hangs on broken codes.
TEST(StripMarkup, MatchesWhatRenderWrites) {
  const char* texts[] = {
      "plain", "`!TARN Gambling Casino`0 v2.30", "~Qx", "~~C0Fz", "a~", "a~C0", "a~X",
      "~Z~W~F", "``%The", "`", "~X05~Y10at", "~x~y~c~b~f~w~z", "~C0E`B`q~Tail",
  };
  for (const char* text : texts) {
    MarkupScreen m;
    RenderMarkup(m.s, text);
    EXPECT_EQ(m.door.transcript, StripMarkup(m.s, text)) << "text: " << text;
  }
}

TEST(StripMarkup, RemovesCodesWithTheirArguments) {
  MarkupScreen m;
  const struct {
    const char* in;
    const char* out;
  } cases[] = {
      {" `!ROULETTE", " ROULETTE"},
      {"~C0Fa~F1b~B2c~X10d~Y05e~Wf~Zg", "abcdefg"},
      {"~~Fxy", "y"},        // the first tilde goes, the second starts a code
      {"a~C0", "a"},         // a code cut short drops the rest
      {"~", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(StripMarkup(m.s, c.in), c.out) << "text: " << c.in;
}

}  // namespace
