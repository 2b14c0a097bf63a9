// The dialog toolkit on a real terminal emulator fed the console's bytes:
// how each dialog looks, what every key gives, and the screen under a
// dialog put back when it closes.
#include "common/input.h"
#include "common/output.h"
#include "common/screen.h"
#include "platform/dialogs/dialogs.h"
#include "platform/system/program_end.h"
#include "tests/support/fakes.h"
#include "tests/support/scripted_console.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace keys;

// The order of the members matters: the console is built on the clock, and con refers to the
// console inside sc. The flag true selects UTF-8 output, which the box characters in the expected
// rows need. Each test gets its own set of these.
struct Dialogs : ::testing::Test {
  FakeClock clock;
  ScriptedConsole sc{clock, true};
  Console& con = sc.console();

  // The rows from..to as a reader sees them.
  std::vector<std::string> Rows(int from, int to) {
    // Both ends are included and rows count from 1. The expected rows stop at the right-hand
    // frame, and an empty row is "", so trailing blanks are not part of a row.
    std::vector<std::string> rows;
    for (int r = from; r <= to; ++r) rows.push_back(sc.Screen().Utf8Row(r));
    return rows;
  }
};

// Each dialog is read as it waits for a key: the script's end then ends
// the program and leaves it on the screen.
TEST_F(Dialogs, AMessageIsFramedTitledAndCentredWithItsLinesBrokenAndWrapped) {
  sc.Type({"x"});  // ignored
  EXPECT_EQ(EndCodeOf([&] {
              ShowMessage(con, " Notice:",
                          "A new 3RDPARTY.DAT file has been created, using |this file:  "
                          "/bbs/tarn/3RDPARTY.DAT");
            }),
            1);
  // 47 columns of text, 2 of margin and 1 of frame each side; 8 rows in
  // the middle of 25.
  EXPECT_EQ(Rows(8, 17), (std::vector<std::string>{
                      "",
                      "             ╔═════════════════════ Notice:══════════════════════╗",
                      "             ║                                                   ║",
                      "             ║  A new 3RDPARTY.DAT file has been created, using  ║",
                      "             ║        this file:  /bbs/tarn/3RDPARTY.DAT         ║",
                      "             ║                                                   ║",
                      "             ║                    [   OK   ]                     ║",
                      "             ║                                                   ║",
                      "             ╚═══════════════════════════════════════════════════╝",
                      "",
                  }));
  Terminal& t = sc.Screen();
  // The frame is 47 + 4 + 2 = 53 wide and starts at column 14. The title, with its leading blank,
  // takes 8 of the 51 cells between the corners. Half of the other 43 is 21, rounded down, so the
  // blank is at column 36 and the N at 37, and the odd cell goes to the right.
  EXPECT_EQ(Find(t, "Notice:").Column, 37);
  EXPECT_EQ(t.Foreground(14, 9), 11) << "frame";
  EXPECT_EQ(t.Background(14, 9), 1);
  EXPECT_EQ(t.Foreground(37, 9), 14) << "title";
  EXPECT_EQ(t.Foreground(17, 11), 15) << "text";
  EXPECT_EQ(t.Background(17, 11), 1);
  // The button "[   OK   ]" is 10 cells wide and centred in the same 51, so it covers columns 35
  // to 44, with its O at 39. Column 45 is the first cell after it.
  EXPECT_EQ(t.Background(35, 14), 2) << "the focused button";
  EXPECT_EQ(t.Foreground(39, 14), 14) << "its hot letter O";
  EXPECT_EQ(t.Foreground(40, 14), 15) << "the rest of its label";
  EXPECT_EQ(t.Background(45, 14), 1) << "the body after it";
}

TEST_F(Dialogs, LongTextWrapsAtBlanksAndEmptyPiecesLeaveEmptyLines) {
  sc.Type({"x"});
  // A '|' ends a line of the text and two in a row leave an empty line. The blanks before a '|'
  // are dropped before the line is centred.
  EndCodeOf([&] {
    AskYesNo(con, " TGCASINO CleanUp Query: ",
             "Do you wish to SKIP deleting IGM data files? ||The data files used by T.G. "
             "Casino IGM are TGCPLAY.DAT, TGCBACK.DAT,  |TGCTIME.DAT, TGCUSAGE.TXT, "
             "CASINO.DAT, and TGCEDIT.CFG. ||Select YES to SKIP process, or NO to START "
             "files deletion process.");
  });
  // The longest line, 68 columns, sets the width; the text's own blanks at
  // the ends of its lines do not count.
  EXPECT_EQ(Rows(7, 19), (std::vector<std::string>{
      "   ╔═══════════════════════ TGCASINO CleanUp Query: ════════════════════════╗",
      "   ║                                                                        ║",
      "   ║              Do you wish to SKIP deleting IGM data files?              ║",
      "   ║                                                                        ║",
      "   ║  The data files used by T.G. Casino IGM are TGCPLAY.DAT, TGCBACK.DAT,  ║",
      "   ║        TGCTIME.DAT, TGCUSAGE.TXT, CASINO.DAT, and TGCEDIT.CFG.         ║",
      "   ║                                                                        ║",
      "   ║   Select YES to SKIP process, or NO to START files deletion process.   ║",
      "   ║                                                                        ║",
      "   ║                        [   Yes   ]      No                             ║",
      "   ║                                                                        ║",
      "   ╚════════════════════════════════════════════════════════════════════════╝",
      "",
  }));
  // The rows alone do not show where an unselected button begins, because its brackets are drawn
  // as blanks. Yes covers columns 29 to 39, two cells separate the buttons, and No starts at 42
  // with its N at 46.
  EXPECT_EQ(sc.Screen().Background(29, 16), 2) << "Yes selected";
  EXPECT_EQ(sc.Screen().Background(42, 16), 3) << "No not";
  EXPECT_EQ(sc.Screen().Foreground(46, 16), 4) << "its hot letter";
}

TEST_F(Dialogs, ALineLongerThanTheDialogWrapsAtItsLastBlankOrIsCut) {
  sc.Type({"x"});
  // A line holds at most 70 columns. The words up to "twelve" take 62 and "thirteen" would make it
  // 71, so the break comes before it. The run of 75 x has no blank to break at and is cut into 70
  // and 5.
  EndCodeOf([&] {
    ShowMessage(con, " T ",
                "one two three four five six seven eight nine ten eleven twelve thirteen "
                "fourteen|" + std::string(75, 'x'));
  });
  EXPECT_EQ(Rows(9, 13), (std::vector<std::string>{
      "  ║                                                                          ║",
      "  ║      one two three four five six seven eight nine ten eleven twelve      ║",
      "  ║                            thirteen fourteen                             ║",
      "  ║  xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx  ║",
      "  ║                                  xxxxx                                   ║",
  }));

}

TEST_F(Dialogs, ControlBytesOfATextReachTheTerminalAsBlanks) {
  // A path or a name read from a damaged file, holding a clear-screen.
  sc.Type({"x"});
  // Each control byte becomes one blank, in the title as in the text. The carriage return and line
  // feed therefore give two blanks on the same line and no line break.
  EndCodeOf([&] { ShowMessage(con, " T\x07 ", "a\x1b[2Jb\r\nc"); });
  // The search covers all bytes sent, so the dialog may not clear the screen for its own purposes
  // either.
  EXPECT_EQ(sc.Output().find("\x1b[2J"), std::string::npos);
  EXPECT_EQ(sc.Output().find('\x07'), std::string::npos);
  // Find reports row 0 for a text that is not on the screen, since real rows start at 1.
  EXPECT_NE(Find(sc.Screen(), "a [2Jb  c").Row, 0) << sc.Screen().Utf8Row(12);
}

TEST_F(Dialogs, WhatLayUnderADialogIsDrawnAgainWhenItCloses) {
  // A screen of coloured rows, the cursor left in the middle of it.
  for (int r = 1; r <= 25; ++r) {
    // Colours change from row to row and the letters shift by one, so row 1 starts with B and row
    // 2 with C. A cell put back in the wrong place or colour then differs from what was there.
    con.MoveCursor(1, r);
    con.SetForeground(r % 16);
    con.SetBackground(r % 8);
    std::string row;
    for (int c = 0; c < 80; ++c) row += static_cast<char>('A' + (r + c) % 26);
    // The last cell of the screen stays unwritten, because a character there can make a terminal
    // scroll and would shift the whole picture.
    con.Write(r == 25 ? row.substr(0, 79) : row);
  }
  con.MoveCursor(33, 12);
  con.SetForeground(12);
  con.SetBackground(4);
  Terminal& t = sc.Screen();
  // The picture and its colours are taken before the first dialog opens, and from the terminal, so
  // they record what a user would see.
  std::vector<std::string> before = Rows(1, 25);
  std::vector<std::vector<int>> colours;
  for (int r = 1; r <= 25; ++r)
    for (int c = 1; c <= 80; ++c) colours.push_back({t.Foreground(c, r), t.Background(c, r)});

  // The keys for both dialogs are queued together: "y" closes the question without an Enter, which
  // leaves "Sam" and Enter for the prompt.
  sc.Type({"y", "Sam", Enter});
  EXPECT_EQ(AskYesNo(con, " Title ", "A question"), YesNo::Yes);
  EXPECT_EQ(PromptString(con, "Name:", "", "", 20, false), "Sam");

  EXPECT_EQ(Rows(1, 25), before);
  size_t i = 0;
  for (int r = 1; r <= 25; ++r)
    for (int c = 1; c <= 80; ++c, ++i)
      ASSERT_EQ((std::vector<int>{t.Foreground(c, r), t.Background(c, r)}), colours[i])
          << "column " << c << " row " << r;
  EXPECT_EQ(t.Cursor(), std::make_pair(33, 12));
  // These two ask the console for the colours it believes are set. The text written below shows
  // that the terminal agrees with it.
  EXPECT_EQ(con.Foreground(), 12);
  EXPECT_EQ(con.Background(), 4);
  // The next text goes on in the colours set before the dialogs.
  con.Write("Z");
  EXPECT_EQ(sc.Screen().Foreground(33, 12), 12);
  EXPECT_EQ(sc.Screen().Background(33, 12), 4);
}

// One string in keys is one thing sent to the console: a key, a piece of typed text or an escape
// sequence. "\x1bn" in one string is Alt with N, not Escape followed by N.
template <typename Answer>
struct KeyCase {
  std::vector<std::string> keys;
  Answer result;
};

TEST_F(Dialogs, AskYesNoKeys) {
  constexpr YesNo Y = YesNo::Yes, N = YesNo::No;
  // Yes has the focus at the start, and Enter and the space bar press the focused button. Tab and
  // the arrows go round, so Left from Yes reaches No and two Tabs come back to Yes. Letters that
  // belong to no button here, such as "o" and "c", and the up arrow leave the dialog open.
  const std::vector<KeyCase<YesNo>> cases = {
      {{"y"}, Y},           {{"Y"}, Y},           {{"n"}, N},
      {{"N"}, N},           {{Enter}, Y},         {{" "}, Y},
      {{Esc}, N},           {{Tab, Enter}, N},    {{Right, Enter}, N},
      {{Tab, Tab, Enter}, Y}, {{Right, Left, Enter}, Y}, {{Left, " "}, N},
      {{"\x1bn"}, N},       {{"x", "o", "c", "y"}, Y},  {{"\x1b[A", "n"}, N},
  };
  for (const KeyCase<YesNo>& k : cases) {
    // A new clock and console for each case keep leftover keys and an old screen out of the next
    // one. This clock hides the one in the fixture.
    FakeClock clock;
    ScriptedConsole one(clock);
    for (const std::string& key : k.keys) one.Type({key});
    EXPECT_EQ(AskYesNo(one.console(), " T ", "Text"), k.result) << ::testing::PrintToString(k.keys);
    // An answer alone could be right by chance: if "x" closed the dialog with Yes, the case "x",
    // "o", "c", "y" would still match. That no keys are left shows the dialog waited for the last
    // one.
    EXPECT_EQ(one.KeysLeft(), 0u) << ::testing::PrintToString(k.keys);
  }
}

TEST_F(Dialogs, AskOkCancelKeys) {
  constexpr OkCancel O = OkCancel::Ok, C = OkCancel::Cancel;
  // "\x1b" "c" is written as two literals because c is a hexadecimal digit and would otherwise be
  // read as part of the escape. The letters "y" and "n" do nothing in this dialog.
  const std::vector<KeyCase<OkCancel>> cases = {
      {{"o"}, O}, {{"O"}, O}, {{"c"}, C}, {{"C"}, C}, {{Enter}, O}, {{Esc}, C},
      {{Tab, Enter}, C}, {{"\x1b" "c"}, C}, {{"y", "n", "O"}, O},
  };
  for (const KeyCase<OkCancel>& k : cases) {
    FakeClock clock;
    ScriptedConsole one(clock);
    for (const std::string& key : k.keys) one.Type({key});
    EXPECT_EQ(AskOkCancel(one.console(), " T ", "Text"), k.result)
        << ::testing::PrintToString(k.keys);
    EXPECT_EQ(one.KeysLeft(), 0u) << ::testing::PrintToString(k.keys);
  }
}

TEST_F(Dialogs, AMessageClosesOnEnterSpaceOAndEscapeOnly) {
  // A message returns no answer, so the key count is the proof. If "x", "1" or Tab closed it, keys
  // would be left over, and if the last key did not, the script would run out and end the program.
  for (std::string key : {Enter, " ", "o", "O", Esc}) {
    FakeClock clock;
    ScriptedConsole one(clock);
    one.Type({"x", "1", Tab, key});
    ShowMessage(one.console(), " T ", "Text");
    EXPECT_EQ(one.KeysLeft(), 0u) << ::testing::PrintToString(key);
  }
}

// The default is "Sysop Sam" in every case, so that result means either that the prompt was
// cancelled or that the text was accepted unchanged.
struct PromptCase {
  std::vector<std::string> keys;
  std::string result;
};

TEST_F(Dialogs, PromptStringKeys) {
  // The default starts out selected: a typed character replaces it, Backspace or Delete empties
  // it, and a cursor key drops the selection and keeps the text. The cursor begins at the end, so
  // Left, Left, Backspace removes the S of "Sam". Tab goes from the field to OK, to Cancel and
  // back to the field, where "d" is then added to "abc". In the field a plain "o" is text and Alt
  // is needed to press OK; on a button the letter alone is enough.
  const std::vector<PromptCase> cases = {
      {{Enter}, "Sysop Sam"},
      {{Esc}, "Sysop Sam"},
      {{"abc", Enter}, "abc"},  // the first key replaces the default
      {{"a", "b", Esc}, "Sysop Sam"},
      {{End, "X", Enter}, "Sysop SamX"},
      {{Home, "X", Enter}, "XSysop Sam"},
      {{Left, Left, Backspace, Enter}, "Sysop am"},
      {{Home, Delete, Right, Delete, Enter}, "yop Sam"},
      {{Home, Right, Right, Right, Right, Right, Right, "X", Enter}, "Sysop XSam"},
      {{Backspace, Enter}, ""},
      {{Delete, "Z", Enter}, "Z"},
      {{End, Backspace, Backspace, Backspace, Backspace, "Bob", Enter}, "SysopBob"},
      {{"abc", Tab, Enter}, "abc"},
      {{"abc", Tab, Tab, Enter}, "Sysop Sam"},
      {{"abc", Tab, " "}, "abc"},
      {{"abc", Tab, Right, Enter}, "Sysop Sam"},
      {{"abc", Tab, Right, Left, Enter}, "abc"},
      {{"abc", Tab, "c"}, "Sysop Sam"},
      {{"abc", Tab, "O"}, "abc"},
      {{"abc", Tab, "x", "o"}, "abc"},
      {{"abc", Tab, Tab, Tab, "d", Enter}, "abcd"},
      {{"abc", "\x1bo"}, "abc"},
      {{"abc", "\x1b" "C"}, "Sysop Sam"},
      {{"\x1b[15~", "\x01", "a", Enter}, "a"},  // F5 and a control key do nothing
  };
  for (const PromptCase& k : cases) {
    FakeClock clock;
    ScriptedConsole one(clock);
    for (const std::string& key : k.keys) one.Type({key});
    EXPECT_EQ(PromptString(one.console(), "Sysop's TARN Name:", "", "Sysop Sam", 20, false),
              k.result)
        << ::testing::PrintToString(k.keys);
    // No keys may be left, or the prompt closed before the case had played out.
    EXPECT_EQ(one.KeysLeft(), 0u) << ::testing::PrintToString(k.keys);
  }
}

TEST_F(Dialogs, PromptStringCapitalsAndLength) {
  struct Case {
    int maxLength;
    bool capitals;
    std::string typed, result;
  };
  // The lengths 30 and 31 mark the edge: capitals are applied up to 30 and the request is ignored
  // from 31 on. With a length of 5 the letters "fg" are dropped, and Enter still accepts the
  // field.
  const std::vector<Case> cases = {
      {20, true, "sam the 1st", "SAM THE 1ST"},
      {30, true, "abc", "ABC"},
      {31, true, "abc", "abc"},  // capitals only for short fields
      {50, true, "My Board", "My Board"},
      {20, false, "abc", "abc"},
      {5, false, "abcdefg", "abcde"},
      {0, false, "abc", "a"},  // a length below 1 is 1
  };
  for (const Case& k : cases) {
    FakeClock clock;
    ScriptedConsole one(clock);
    one.Type({k.typed, Enter});
    EXPECT_EQ(PromptString(one.console(), "Label", "", "", k.maxLength, k.capitals), k.result)
        << k.maxLength << " " << k.typed;
  }
  // The default keeps its letters; a default longer than the field is cut.
  FakeClock clock;
  ScriptedConsole one(clock), cut(clock);
  // End drops the selection first, or "x" would replace the default. The typed letter becomes a
  // capital while the default keeps its small letters, and the result fills the field's 10
  // characters exactly.
  one.Type({End, "x", Enter});
  EXPECT_EQ(PromptString(one.console(), "Label", "", "Bob Smith", 10, true), "Bob SmithX");
  cut.Type({Enter});
  // The cut applies to the default itself, so it shows even when nothing is typed: 6 characters of
  // "Bob Smith" are "Bob Sm".
  EXPECT_EQ(PromptString(cut.console(), "Label", "", "Bob Smith", 6, true), "Bob Sm");
}

TEST_F(Dialogs, APromptShowsItsDefaultSelectedAndTheCursorInItsField) {
  // No key is scripted, so the prompt stops as it first appears, with the focus in the field.
  EndCodeOf([&] { PromptString(con, "BBS Name:", " Board ", "The Sample Board", 50, false); });
  // A field of 30 cells, two columns for its scroll marks, in the middle.
  EXPECT_EQ(Rows(9, 17), (std::vector<std::string>{
      "                     ╔══════════════ Board ═══════════════╗",
      "                     ║                                    ║",
      "                     ║             BBS Name:              ║",
      "                     ║                                    ║",
      "                     ║   The Sample Board                 ║",
      "                     ║                                    ║",
      "                     ║           OK        Cancel         ║",
      "                     ║                                    ║",
      "                     ╚════════════════════════════════════╝",
  }));
  Terminal& t = sc.Screen();
  // The default is selected; the rest of the field is the field's colour,
  // and no button is focused while the field is.
  EXPECT_EQ(t.Background(26, 13), 7);
  EXPECT_EQ(t.Foreground(26, 13), 0);
  EXPECT_EQ(t.Background(42, 13), 0);
  // The field's 30 cells are columns 26 to 55. Columns 25 and 56 are kept for the scroll marks and
  // have the colour of the dialog.
  EXPECT_EQ(t.Background(55, 13), 0) << "the field's last cell";
  EXPECT_EQ(t.Background(56, 13), 1);
  EXPECT_EQ(t.Background(33, 15), 3);
  // The 16 characters of the default fill columns 26 to 41, so the cursor waits at 42, just after
  // the selection.
  EXPECT_EQ(t.Cursor(), std::make_pair(42, 13));

  FakeClock clock2;
  ScriptedConsole typed(clock2, true);
  // The "x" replaces the selected default and Tab moves the focus to OK, which gains its brackets
  // and the focused colour.
  typed.Type({"x", Tab});
  EndCodeOf([&] { PromptString(typed.console(), "BBS Name:", " Board ", "The Sample Board", 50, false); });
  Terminal& x = typed.Screen();
  // The substring counts bytes, and the frame character takes 3 bytes in UTF-8. The first 26
  // columns are therefore 28 bytes: 21 blanks, 3 for the frame, 3 blanks and the "x".
  EXPECT_EQ(x.Utf8Row(13).substr(0, 26 + 2), std::string(21, ' ') + "║   x");
  EXPECT_NE(x.Utf8Row(15).find("║       [   OK   ]    Cancel"), std::string::npos);
  EXPECT_EQ(x.Background(30, 15), 2);
  EXPECT_EQ(x.Background(26, 13), 0) << "typed text is not selected";
}

TEST_F(Dialogs, AFieldBeyondThirtyCharactersScrollsInAThirtyCharacterWindow) {
  const std::string path = "/home/bbs/doors/tarn/with/a/long/path/";  // 38 characters
  // The field is two rows below its label. If the label is not on the screen the result is an
  // empty string, and the searches below then fail instead of reading a wrong row.
  auto fieldRow = [](ScriptedConsole& s) {
    for (int r = 1; r <= 25; ++r)
      if (s.Screen().Utf8Row(r).find("Enter path") != std::string::npos) return s.Screen().Utf8Row(r + 2);
    return std::string();
  };
  FakeClock clock;
  ScriptedConsole end(clock, true);
  // The window keeps one cell for the cursor after the text, so 29 of the 38 characters show and
  // the 9 of "/home/bbs" are hidden behind the left mark. The four blanks before the frame are the
  // cursor's cell, the unused right mark and the margin.
  EndCodeOf([&] { PromptString(end.console(), "Enter path to TARN directory:", "", path, 79, true); });
  // The end of the text, marked as going on to the left; the cursor has
  // the last of the 30 cells.
  EXPECT_NE(fieldRow(end).find("«/doors/tarn/with/a/long/path/    ║"), std::string::npos)
      << fieldRow(end);

  ScriptedConsole home(clock, true);
  // Home moves the window to the start: the left mark is blank, all 30 cells hold text, and the
  // right mark shows that more follows.
  home.Type({Home});
  EndCodeOf([&] { PromptString(home.console(), "Enter path to TARN directory:", "", path, 79, true); });
  EXPECT_NE(fieldRow(home).find(" /home/bbs/doors/tarn/with/a/lo»"), std::string::npos)
      << fieldRow(home);

  ScriptedConsole edit(clock);
  // Home also drops the selection, so the X goes in front of the path and does not replace it. The
  // result is the whole text, not just the part in the window, and the path keeps its small
  // letters since the field is longer than 30.
  edit.Type({Home, "X", End, "Y", Enter});
  EXPECT_EQ(PromptString(edit.console(), "Enter path", "", path, 79, true), "X" + path + "Y");
}

struct NumberCase {
  std::vector<std::string> keys;
  int32_t defaultValue, minimum, maximum, result;
  std::string refusal;  // shown in the dialog, or empty
};

TEST_F(Dialogs, PromptNumberTakesOnlyANumberInItsRange) {
  // Blanks around the number and a leading sign are accepted. A number too big for 32 bits gets
  // the message for something that is no number, not the one for the range. A refusal keeps the
  // dialog open, so those cases go on with another answer or Escape, which returns the default.
  // The new digits replace the refused ones: "25" and then "7" gives 7, not 257.
  const std::vector<NumberCase> cases = {
      {{Enter}, 10, 1, 20, 10, ""},
      {{"15", Enter}, 10, 1, 20, 15, ""},
      {{" 7 ", Enter}, 10, 1, 20, 7, ""},
      {{"+20", Enter}, 10, 1, 20, 20, ""},
      {{Esc}, 10, 1, 20, 10, ""},
      {{"25", Enter, "7", Enter}, 10, 1, 20, 7, "The number must be from 1 to 20."},
      {{"0", Enter, Esc}, 10, 1, 20, 10, "The number must be from 1 to 20."},
      {{"abc", Enter, Esc}, 10, 1, 20, 10, "Type a number from 1 to 20."},
      {{"1x", Enter, "3", Enter}, 10, 1, 20, 3, "Type a number from 1 to 20."},
      {{Backspace, Enter, Esc}, 10, 1, 20, 10, "Type a number from 1 to 20."},
      {{"99999999999", Enter, Esc}, 100, 1, 500, 100, "Type a number from 1 to 500."},
      {{"-5", Enter}, 0, -10, 10, -5, ""},
      {{"15", Tab, Enter}, 10, 1, 20, 15, ""},
      {{"25", Tab, Enter, "4", Enter}, 10, 1, 20, 4, "The number must be from 1 to 20."},
      // A default outside the range is refused too, and kept by Escape.
      {{Enter, Esc}, 250000, 1, 100000, 250000, "The number must be from 1 to 100000."},
  };
  for (const NumberCase& k : cases) {
    FakeClock clock;
    ScriptedConsole one(clock, true);
    for (const std::string& key : k.keys) one.Type({key});
    EXPECT_EQ(PromptNumber(one.console(), "Max Visits per Day allowed (MAX(20)", " Enter Number ",
                           k.defaultValue, k.minimum, k.maximum),
              k.result)
        << ::testing::PrintToString(k.keys);
    EXPECT_EQ(one.KeysLeft(), 0u) << ::testing::PrintToString(k.keys);
    if (k.refusal.empty()) {
      // The search works because the label has no "number" and the title writes it with a capital
      // N. Both refusals contain it in small letters, so a change to the label or title could
      // break this check.
      EXPECT_EQ(one.Output().find("number"), std::string::npos) << "no refusal";
    } else {
      // The output keeps everything sent, so the message is found even though the dialog has
      // closed by now.
      EXPECT_NE(one.Output().find(k.refusal), std::string::npos) << k.refusal;
    }
  }
}

TEST_F(Dialogs, ARefusedNumberStaysInTheOpenDialogWithItsMessage) {
  sc.Type({"25", Enter});
  EndCodeOf([&] { PromptNumber(con, "Max Visits per Day allowed (MAX(20)", " Enter Number ", 10, 1, 20); });
  Terminal& t = sc.Screen();
  // The script has no keys after the refusal, so the screen still shows the open dialog with its
  // message.
  Spot message = Find(t, "The number must be from 1 to 20.");
  ASSERT_NE(message.Row, 0) << t.Utf8Row(12);
  EXPECT_EQ(t.Foreground(message.Column, message.Row), 14);
  // Still the number typed, selected for the next try.
  Spot typed = Find(t, "25");
  // The text "25" occurs nowhere else in the dialog, as the label and the message mention only 1
  // and 20, so the match is the field. The message stands in the row right under it.
  EXPECT_EQ(typed.Row, message.Row - 1);
  EXPECT_EQ(t.Background(typed.Column, typed.Row), 7);
  EXPECT_NE(Find(t, "Max Visits per Day allowed (MAX(20)").Row, 0);
}

TEST_F(Dialogs, CtrlCASignalOrTheEndOfTheKeyboardEndTheProgramWithOne) {
  {
    FakeClock clock;
    ScriptedConsole one(clock);
    // The interrupt comes while there is text in the field and before Enter, so the prompt must
    // end the program and not return "ab".
    one.Type({"ab", CtrlC, Enter});
    EXPECT_EQ(EndCodeOf([&] { PromptString(one.console(), "L", "", "", 20, false); }), 1);
  }
  {
    FakeClock clock;
    ScriptedConsole one(clock);
    one.Type({"ab"});
    one.Signal();
    EXPECT_EQ(EndCodeOf([&] { AskYesNo(one.console(), "T", "Q"); }), 1);
  }
  {
    FakeClock clock;
    ScriptedConsole one(clock);
    // With no key scripted at all, the first read finds the end of the keyboard.
    EXPECT_EQ(EndCodeOf([&] { ShowMessage(one.console(), "T", "M"); }), 1);
  }
  {
    // A signal in a pause ends it at once; the clock shows it never slept.
    FakeClock clock;
    ScriptedConsole one(clock);
    one.Signal();
    EXPECT_EQ(EndCodeOf([&] { one.console().Pause(3000); }), 1);
    EXPECT_EQ(clock.SleptMs(), 0);
  }
}

TEST_F(Dialogs, APauseWaitsOnTheClockAndLeavesTypedKeysQueued) {
  sc.Type({"n"});
  // The key is already queued when the pause begins. It neither shortens the three seconds nor is
  // used up by them, and the question after it reads the same "n".
  con.Pause(3000);
  EXPECT_EQ(clock.SleptMs(), 3000);
  EXPECT_EQ(AskYesNo(con, "T", "Q"), YesNo::No);
}

TEST_F(Dialogs, AsADoorTheConsoleGivesCharacterKeysAndSwallowsTheRest) {
  // ReadKey passes over Escape, the arrow and the function key to reach 'a', and over the Delete
  // sequence to reach 'b'. Once the script is used up, the next read ends the program with 1.
  sc.Type({Esc, Left, "\x1bOP", "a", "\x1b[3~", "b"});
  EXPECT_EQ(con.ReadKey(), 'a');
  EXPECT_FALSE(con.KeyWaiting()) << "keys are not typed ahead in a script";
  EXPECT_EQ(con.ReadKey(), 'b');
  EXPECT_EQ(EndCodeOf([&] { con.ReadKey(); }), 1);
}

TEST_F(Dialogs, TheCursorHiddenByTheEditorStaysHiddenAfterADialog) {
  HideCursor(con);
  EXPECT_NE(sc.Output().find("\x1b[?25l"), std::string::npos);
  sc.Type({"abc", Enter});
  PromptString(con, "L", "", "", 20, false);
  // Shown in the field while typing, hidden again when the prompt closed.
  size_t shown = sc.Output().rfind("\x1b[?25h");
  size_t hidden = sc.Output().rfind("\x1b[?25l");
  EXPECT_NE(shown, std::string::npos);
  EXPECT_GT(hidden, shown);
  EXPECT_FALSE(con.CursorVisible());
  RestoreCursor(con);
  EXPECT_TRUE(con.CursorVisible());
  // The sequence is 6 bytes long, so this checks that showing the cursor is the last thing sent.
  EXPECT_EQ(sc.Output().substr(sc.Output().size() - 6), "\x1b[?25h");
}

TEST(Console, ACodePage437TerminalGetsTheBytesThemselves) {
  FakeClock clock;
  // With the flag false the frame goes out as single code page 437 bytes, C9 for the corner and CD
  // for the line. In UTF-8 these characters begin with E2 95, which must not appear. The title is
  // empty, so the line runs on unbroken from the corner.
  ScriptedConsole one(clock, false);
  one.Type({Enter});
  ShowMessage(one.console(), "", "Hi");
  EXPECT_NE(one.Output().find("\xC9\xCD\xCD"), std::string::npos);
  EXPECT_EQ(one.Output().find("\xE2\x95"), std::string::npos) << "no UTF-8";
}

TEST(Console, ItsEndGivesTheTerminalPlainColoursAndItsCursor) {
  FakeClock clock;
  ScriptedConsole one(clock);
  one.console().SetForeground(14);
  HideCursor(one.console());
  // The console is closed by hand, so that what it sends at its end can still be read from the
  // script.
  one.Close();
  // Hiding the cursor was the last output before the close, and its sequence is 6 bytes long, so
  // the rest is what the close sent. The order is fixed: plain colours, the cursor shown, then a
  // move to the start of row 25 and a new line.
  EXPECT_EQ(one.Output().substr(one.Output().find("\x1b[?25l") + 6),
            "\x1b[0m\x1b[?25h\x1b[25;1f\r\n");
}

}  // namespace
