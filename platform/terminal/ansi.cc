/*
 * Builds escape sequences as strings from PC colour numbers and cursor positions; sending them is
 * left to the caller.
 */
#include "platform/terminal/ansi.h"

int AnsiColourDigit(int colour) {
  // Swaps bits 0 and 2: 1 becomes 4, 6 becomes 3. The mask drops the brightness bit, so 9 maps
  // like 1.
  static constexpr int kDigits[8] = {0, 4, 2, 6, 1, 5, 3, 7};
  return kDigits[colour & 7];
}

std::string AnsiForeground(int colour) {
  std::string s = "\x1b[;";
  if ((colour & 15) >= 8) s += "1;";
  s += std::to_string(30 + AnsiColourDigit(colour));
  s += 'm';
  return s;
}

std::string AnsiBackground(int foreground, int background) {
  // The reset would also drop bold, so bright 15 on 0 gets 40 instead.
  if ((foreground & 15) == 7 && (background & 7) == 0) return "\x1b[0m";
  return "\x1b[" + std::to_string(40 + AnsiColourDigit(background)) + "m";
}

std::string AnsiCursor(int column, int row) {
  return "\x1b[" + std::to_string(row) + ";" + std::to_string(column) + "f";
}

std::string AnsiCursorBy(int columns, int rows) {
  std::string seq;
  if (rows != 0) seq += "\x1b[" + std::to_string(rows < 0 ? -rows : rows) + (rows < 0 ? "A" : "B");
  if (columns != 0)
    seq += "\x1b[" + std::to_string(columns < 0 ? -columns : columns) + (columns < 0 ? "D" : "C");
  return seq;
}
