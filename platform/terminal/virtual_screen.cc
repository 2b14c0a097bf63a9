/*
 * Plays text and cursor operations onto a grid of cells as a terminal would. Write handles CR, LF
 * and BS itself and passes other characters to Put, which stores a cell in the current colours and
 * leaves a wrap at the last column pending until the next character. Cursor positions count from 1
 * while the array counts from 0.
 */
#include "platform/terminal/virtual_screen.h"

#include <algorithm>

void VirtualScreen::Write(std::string_view text) {
  for (char ch : text) {
    switch (ch) {
      case '\r':
        col_ = 1;
        pendingWrap_ = false;
        break;
      case '\n':
        LineFeed();
        pendingWrap_ = false;
        break;
      case '\b':
        if (col_ > 1) --col_;
        pendingWrap_ = false;
        break;
      default:
        Put(ch);
    }
  }
}

void VirtualScreen::Put(char ch) {
  // Like an ANSI terminal, the cursor rests on column 80 after writing there
  // and only the next character wraps.
  if (pendingWrap_) {
    col_ = 1;
    LineFeed();
    pendingWrap_ = false;
  }
  cells_[row_ - 1][col_ - 1] = Cell{ch, fg_, bg_};
  if (col_ == Columns) {
    pendingWrap_ = true;
  } else {
    ++col_;
  }
}

void VirtualScreen::LineFeed() {
  if (row_ < rows_) {
    ++row_;
    return;
  }
  // Rows 2 to rows_ move up by one and the column stays as it is. On a 24-row screen the array's
  // 25th row takes no part.
  std::move(cells_.begin() + 1, cells_.begin() + rows_, cells_.begin());
  cells_[rows_ - 1].fill(Cell{' ', 7, bg_});
}

void VirtualScreen::MoveCursor(int column, int row) {
  col_ = std::clamp(column, 1, Columns);
  row_ = std::clamp(row, 1, rows_);
  pendingWrap_ = false;
}

void VirtualScreen::Clear() {
  for (auto& line : cells_) line.fill(Cell{' ', 7, bg_});
  col_ = 1;
  row_ = 1;
  pendingWrap_ = false;
}

void VirtualScreen::ClearToEndOfLine() {
  for (int c = col_; c <= Columns; ++c) cells_[row_ - 1][c - 1] = Cell{' ', fg_, bg_};
}

std::string VirtualScreen::RowText(int row) const {
  std::string text;
  for (const Cell& cell : cells_[row - 1]) text += cell.Ch;
  // On a blank row the search gives npos, and npos + 1 wraps to 0, so the whole text is erased.
  text.erase(text.find_last_not_of(' ') + 1);
  return text;
}

std::string VirtualScreen::Text() const {
  int last = rows_;
  while (last > 0 && RowText(last).empty()) --last;
  std::string text;
  for (int r = 1; r <= last; ++r) {
    if (r > 1) text += '\n';
    text += RowText(r);
  }
  return text;
}
