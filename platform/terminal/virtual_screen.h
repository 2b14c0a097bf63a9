#pragma once
// An 80 by 25 text screen of cells with colours, driven by the same
// operations as the door kit's output. The kit keeps one to know its cursor
// and colours; tests read what a caller would see from one.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

// Three bytes: the kit keeps a screen of them for every node.
struct Cell {
  char Ch = ' ';
  uint8_t Fg = 7;
  uint8_t Bg = 0;
};

class VirtualScreen {
 public:
  static constexpr int Columns = 80;
  static constexpr int Rows = 25;  // the most rows a screen has

  // A screen of rows lines (at most Rows): 24 where a status line takes
  // the bottom row of a terminal.
  explicit VirtualScreen(int rows = Rows) : rows_(rows < 1 || rows > Rows ? Rows : rows) {}
  int RowCount() const { return rows_; }

  // Characters at the cursor; CR, LF and BS act as on a terminal, the
  // cursor wraps after column 80 and the screen scrolls past the last row.
  void Write(std::string_view text);
  void NewLine() { Write("\r\n"); }
  void SetForeground(int colour) { fg_ = static_cast<uint8_t>(colour & 15); }
  void SetBackground(int colour) { bg_ = static_cast<uint8_t>(colour & 7); }
  void MoveCursor(int column, int row);
  void Clear();
  void ClearToEndOfLine();

  int Foreground() const { return fg_; }
  int Background() const { return bg_; }
  int CursorColumn() const { return col_; }
  int CursorRow() const { return row_; }

  const Cell& At(int column, int row) const { return cells_[row - 1][column - 1]; }
  // One row as text, trailing blanks removed.
  std::string RowText(int row) const;
  // Every row up to the last non-blank one, joined with "\n".
  std::string Text() const;

 private:
  void Put(char ch);
  void LineFeed();

  std::array<std::array<Cell, Columns>, Rows> cells_{};
  int rows_ = Rows;
  int col_ = 1;
  int row_ = 1;
  uint8_t fg_ = 7;
  uint8_t bg_ = 0;
  bool pendingWrap_ = false;
};
