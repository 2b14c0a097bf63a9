/*
 * Checks the in-memory screen's cursor, wrapping, scrolling and cell colours, with columns and
 * rows counted from 1.
 */
#include "common/output.h"
#include "platform/terminal/virtual_screen.h"

#include <gtest/gtest.h>

TEST(VirtualScreen, WrapsAfterColumn80AndScrollsPastTheLastRow) {
  VirtualScreen s;
  s.Write(std::string(80, 'a'));
  EXPECT_EQ(s.CursorRow(), 1);  // resting on column 80
  s.Write("b");
  EXPECT_EQ(s.RowText(2), "b");
  s.MoveCursor(1, 25);
  // The line feed on row 25 scrolls everything up one: "last" goes to 24, "b" from 2 to 1.
  s.Write("last\r\nnext");
  EXPECT_EQ(s.RowText(24), "last");
  EXPECT_EQ(s.RowText(25), "next");
  EXPECT_EQ(s.RowText(1), "b");
}

TEST(VirtualScreen, KeepsColoursPerCell) {
  VirtualScreen s;
  s.SetForeground(15);
  s.SetBackground(1);
  s.Write("X");
  s.SetForeground(12);
  s.Write("Y");
  EXPECT_EQ(s.At(1, 1).Fg, 15);
  EXPECT_EQ(s.At(1, 1).Bg, 1);
  EXPECT_EQ(s.At(2, 1).Fg, 12);
  s.MoveCursor(2, 1);
  // The cursor's own cell is cleared too, so Y goes.
  s.ClearToEndOfLine();
  EXPECT_EQ(s.RowText(1), "X");
}
