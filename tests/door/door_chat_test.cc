// The sysop's chat, and the screen drawn back after it.
#include <gtest/gtest.h>

#include "platform/door/door_chat.h"
#include "tests/door/door_harness.h"

namespace {

TEST(DoorSysopKeys, F5ChatsUntilF5OrEscapeAndThenTheScreenComesBack) {
  for (const char* end : {kF5, "\x1b"}) {
    Visit v(Visit::Both, TestSession(60, 60));
    // The screen the caller is on: a coloured line, a prompt, the cursor
    // after it.
    v.door->SetForeground(14);
    v.door->SetBackground(1);
    v.door->Write("The Hall");
    v.door->SetForeground(10);
    v.door->SetBackground(0);
    v.door->MoveCursor(3, 5);
    v.door->Write("Your choice? ");
    v.SysopTypes(0, kF5);
    v.CallerTypes(1, "hi\r");
    v.SysopTypes(2, "yo!\x7f");
    v.SysopTypes(3, end);
    v.CallerTypes(4, "k");
    EXPECT_EQ(v.door->ReadKey(), 'k');
    EXPECT_FALSE(v.door->KeyWaiting());  // chat keys never reach the module
    v.door->Write("8");
    for (const MemoryOut* out : {&v.callerScreen, &v.localScreen}) {
      SCOPED_TRACE(out == &v.callerScreen ? "caller" : "sysop");
      std::string bytes = v.Bytes(*out);
      Terminal chat, now;
      chat.Feed(bytes.substr(0, bytes.rfind("\x1b[2J")));
      now.Feed(bytes);
      // The chat was on the screen, then the screen the caller was on.
      Spot hi = Find(chat, "hi");
      ASSERT_NE(hi.Row, 0);
      EXPECT_EQ(chat.Row(hi.Row + 1), "yo");
      EXPECT_EQ(now.Row(1), "The Hall");
      EXPECT_EQ(now.Row(5), "  Your choice? 8");
      for (int r = 2; r <= 24; ++r) {
        if (r == 5) continue;
        EXPECT_EQ(now.Row(r), "") << "row " << r;
      }
      VTermScreenCell title = now.Cell(1, 1), prompt = now.Cell(3, 5), typed = now.Cell(16, 5);
      // Yellow on blue, then LightGreen on black, as they were drawn.
      EXPECT_EQ(title.attrs.bold, 1u);
      EXPECT_GE(now.Rgb(title.bg).rgb.blue, 0x80);
      EXPECT_EQ(prompt.attrs.bold, 1u);
      EXPECT_GE(now.Rgb(prompt.fg).rgb.green, 0x80);
      EXPECT_LT(now.Rgb(prompt.fg).rgb.red, 0x80);
      EXPECT_EQ(typed.attrs.bold, 1u);
      EXPECT_LT(now.Rgb(typed.bg).rgb.blue, 0x80);
    }
    EXPECT_EQ(v.door->CursorColumn(), 17);
    EXPECT_EQ(v.door->CursorRow(), 5);
  }
}

// A screen drawn back on another door: every cell, its colours, the cursor
// and the colours in use as they were.
TEST(Redraw, DrawsTheRememberedScreenBackCellByCell) {
  FakeDoor shown;
  shown.SetForeground(14);
  shown.SetBackground(1);
  shown.Write("Blue");
  shown.MoveCursor(70, 3);
  shown.SetForeground(7);
  shown.SetBackground(0);
  shown.Write("plain text");
  shown.MoveCursor(5, 25);
  shown.SetForeground(10);
  shown.Write("x");
  shown.MoveCursor(12, 7);
  shown.SetBackground(4);

  FakeDoor again;
  again.Write("the chat's lines, all to go");
  Redraw(again, shown.screen);
  for (int row = 1; row <= VirtualScreen::Rows; ++row) {
    EXPECT_EQ(again.screen.RowText(row), shown.screen.RowText(row)) << "row " << row;
    for (int col = 1; col <= VirtualScreen::Columns; ++col) {
      const Cell& want = shown.screen.At(col, row);
      const Cell& got = again.screen.At(col, row);
      if (want.Ch == ' ' && want.Bg == 0) continue;
      EXPECT_EQ(got.Fg, want.Fg) << col << "," << row;
      EXPECT_EQ(got.Bg, want.Bg) << col << "," << row;
    }
  }
  EXPECT_EQ(again.CursorColumn(), 12);
  EXPECT_EQ(again.CursorRow(), 7);
  EXPECT_EQ(again.Foreground(), 10);
  EXPECT_EQ(again.Background(), 4);
}

// The sysop types in light cyan, the caller in yellow; Enter ends the line,
// Backspace takes the last character back, other control bytes and keys
// draw nothing; F5 or Escape from the sysop ends the chat, from the caller
// nothing.
TEST(ChatKey, DrawsEachSidesTypingAndTheSysopEndsIt) {
  auto ch = [](char c) { return KeyEvent{KeyKind::Char, c, 0}; };
  FakeDoor out;
  EXPECT_TRUE(ChatKey(out, ch('h'), true));
  EXPECT_EQ(out.screen.At(1, 1).Fg, 11);
  EXPECT_TRUE(ChatKey(out, ch('i'), false));
  EXPECT_EQ(out.screen.At(2, 1).Fg, 14);
  EXPECT_TRUE(ChatKey(out, ch('\b'), false));
  EXPECT_TRUE(ChatKey(out, ch('\x01'), false));
  EXPECT_TRUE(ChatKey(out, ch('\r'), true));
  EXPECT_EQ(out.transcript, "hi\b \b\n");
  EXPECT_TRUE(ChatKey(out, KeyEvent{KeyKind::Escape, 0, 0}, false));
  EXPECT_TRUE(ChatKey(out, KeyEvent{KeyKind::Function, 0, 5}, false));
  EXPECT_TRUE(ChatKey(out, KeyEvent{KeyKind::Function, 0, 7}, true));
  EXPECT_EQ(out.transcript, "hi\b \b\n");
  EXPECT_FALSE(ChatKey(out, KeyEvent{KeyKind::Function, 0, 5}, true));
  EXPECT_FALSE(ChatKey(out, KeyEvent{KeyKind::Escape, 0, 0}, true));
}

}  // namespace
