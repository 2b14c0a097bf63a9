#pragma once
// A real terminal emulator (libvterm) to feed a program's bytes to, and read
// back the rows and cells a screen shows.
#include <vterm.h>

#include "platform/terminal/cp437.h"

#include <string>
#include <utility>
#include <string_view>

// A libvterm terminal, 80 by 25 unless told otherwise.
class Terminal {
 public:
  explicit Terminal(bool utf8 = false, int rows = 25, int columns = 80)
      : vt_(vterm_new(rows, columns)), rows_(rows), columns_(columns) {
    vterm_set_utf8(vt_, utf8);
    screen_ = vterm_obtain_screen(vt_);
    vterm_screen_reset(screen_, 1);
  }
  ~Terminal() { vterm_free(vt_); }

  void Feed(std::string_view bytes) { vterm_input_write(vt_, bytes.data(), bytes.size()); }
  // What the terminal answers the program (a cursor position report, say),
  // to be sent back to it.
  std::string TakeReplies() {
    std::string replies;
    char buf[256];
    for (size_t n; (n = vterm_output_read(vt_, buf, sizeof buf)) > 0;) replies.append(buf, n);
    return replies;
  }
  int Rows() const { return rows_; }
  int Columns() const { return columns_; }

  VTermScreenCell Cell(int column, int row) const {
    VTermScreenCell cell{};
    vterm_screen_get_cell(screen_, VTermPos{row - 1, column - 1}, &cell);
    return cell;
  }
  // One row as text (code points below 256 as bytes), trailing blanks cut.
  std::string Row(int row) const {
    std::string text;
    for (int c = 1; c <= columns_; ++c) {
      uint32_t ch = Cell(c, row).chars[0];
      text += ch == 0 ? ' ' : static_cast<char>(ch < 256 ? ch : '?');
    }
    text.erase(text.find_last_not_of(' ') + 1);
    return text;
  }
  // One row as UTF-8, trailing blanks cut: what a reader sees.
  std::string Utf8Row(int row) const {
    std::string text;
    for (int c = 1; c <= columns_; ++c) {
      uint32_t ch = Cell(c, row).chars[0];
      if (ch == 0) ch = ' ';
      AppendUtf8(text, static_cast<char32_t>(ch));
    }
    text.erase(text.find_last_not_of(' ') + 1);
    return text;
  }
  VTermColor Rgb(VTermColor colour) const {
    vterm_screen_convert_color_to_rgb(screen_, &colour);
    return colour;
  }
  // A cell's colours as the PC numbers them (0..15 and 0..7); the
  // terminal's own default colours read as LightGray on Black.
  int Foreground(int column, int row) const {
    VTermScreenCell cell = Cell(column, row);
    int bright = cell.attrs.bold ? 8 : 0;
    if (VTERM_COLOR_IS_DEFAULT_FG(&cell.fg)) return 7 + bright;
    int idx = cell.fg.indexed.idx;
    return idx >= 8 ? PcColour(idx - 8) + 8 : PcColour(idx) + bright;
  }
  int Background(int column, int row) const {
    VTermScreenCell cell = Cell(column, row);
    if (VTERM_COLOR_IS_DEFAULT_BG(&cell.bg)) return 0;
    return PcColour(cell.bg.indexed.idx & 7);
  }
  // The cursor: {column, row}, from 1.
  std::pair<int, int> Cursor() const {
    VTermPos pos{};
    vterm_state_get_cursorpos(vterm_obtain_state(vt_), &pos);
    return {pos.col + 1, pos.row + 1};
  }

 private:
  // ANSI orders red, green, blue; the PC blue, green, red: the map is its
  // own inverse.
  static int PcColour(int ansi) {
    static constexpr int kMap[8] = {0, 4, 2, 6, 1, 5, 3, 7};
    return kMap[ansi & 7];
  }

  VTerm* vt_;
  VTermScreen* screen_;
  int rows_;
  int columns_;
};

// Where a text stands on a terminal: {column, row}, or {0, 0}.
struct Spot {
  int Column = 0;
  int Row = 0;
};
inline Spot Find(const Terminal& t, const std::string& text) {
  for (int r = 1; r <= t.Rows(); ++r) {
    size_t at = t.Row(r).find(text);
    if (at != std::string::npos) return {static_cast<int>(at) + 1, r};
  }
  return {};
}

