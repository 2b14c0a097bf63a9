#pragma once
// Expected screens written as literal rows with their colours: a row of the
// screen, and under it the colour of each character written as the colour
// code that gives it ("0" LightGreen, "!" LightCyan, "@" LightRed, "#"
// LightMagenta, "$" Yellow, "%" White, digits 1 to 9 as themselves); blanks
// under it are not checked.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/terminal/virtual_screen.h"

struct ScreenRow {
  std::string text;
  std::string colours;
};

inline char ColourCodeOf(int foreground) { return "?1234567890!@#$%"[foreground & 15]; }

inline std::string ColoursOn(const VirtualScreen& screen, int row, const std::string& wanted) {
  std::string seen;
  for (size_t i = 0; i < wanted.size() && i < VirtualScreen::Columns; ++i) {
    seen += wanted[i] == ' ' ? ' ' : ColourCodeOf(screen.At(static_cast<int>(i) + 1, row).Fg);
  }
  return seen;
}

// Finds the first row of the block on the screen and checks the block
// there, row by row.
inline void ExpectRows(const VirtualScreen& screen, const std::vector<ScreenRow>& block) {
  int top = 1;
  while (top <= screen.RowCount() && screen.RowText(top) != block[0].text) ++top;
  ASSERT_LE(top + static_cast<int>(block.size()) - 1, screen.RowCount())
      << "not on the screen: \"" << block[0].text << "\"\n" << screen.Text();
  for (size_t i = 0; i < block.size(); ++i) {
    int row = top + static_cast<int>(i);
    EXPECT_EQ(screen.RowText(row), block[i].text) << "row " << row << "\n" << screen.Text();
    EXPECT_EQ(ColoursOn(screen, row, block[i].colours), block[i].colours) << block[i].text;
  }
}
