/*
 * Builds the sysop's status line as plain text, wraps it in the escape sequences that draw it, and
 * picks its row from the terminal's size. Nothing here writes to a terminal or keeps state: the
 * functions return strings and a LocalFit for the caller to use.
 */
#include "platform/door/status_line.h"

#include <algorithm>
#include <string>

#include "platform/system/ascii.h"
#include "platform/terminal/ansi.h"
#include "platform/terminal/cp437.h"

namespace {

constexpr int kScreenColumns = 80;
constexpr int kScreenRows = 25;
constexpr int kSmallestRows = 24;

}  // namespace

std::string StatusLineText(const DoorSession& s, StatusMode mode, const VisitMinutes& minutes) {
  // The caller's names come from TARN's INFO file: shown, never obeyed.
  const std::string name = WithControlBytesBlanked(s.CallerName);
  const std::string alias = WithControlBytesBlanked(s.CallerAlias);
  std::string text;
  switch (mode) {
    case StatusMode::Normal: {
      // The caller's name gives way, so the time left and the hint stay.
      std::string head = " " + s.ProgramName + " | ";
      std::string tail = " | Node " + std::to_string(s.Node) + " | Time left " +
                         std::to_string(minutes.Left) + " | F1 Help";
      // The sizes are unsigned, so the test keeps the subtraction from wrapping. A five-letter
      // program, node 1 and 30 minutes left give 80 - 9 - 34 = 37 characters for the name.
      size_t room = head.size() + tail.size() < 80 ? 80 - head.size() - tail.size() : 0;
      text = head + name.substr(0, room) + tail;
      break;
    }
    case StatusMode::Help:
      text = " F2 Caller  F3 Program  F5 Chat  F7 +5 min  F8 -5 min  F10 Throw out";
      break;
    case StatusMode::Caller:
      // to_string writes a minus itself, so only the plus is added: 5 shows as +5.
      text = " " + name + " (" + alias + ")  " +
             (s.Local ? std::string("local") : "port " + std::to_string(s.Port) + " at " +
                                                   std::to_string(s.PortRate)) +
             "  entry " + std::to_string(minutes.AtEntry) + " min  sysop " +
             (minutes.Adjusted >= 0 ? "+" : "") + std::to_string(minutes.Adjusted);
      break;
    case StatusMode::Program:
      text = " " + s.ProgramName + " by " + s.Author + "  idle limit " +
             std::to_string(s.InactivityMinutes) + " min";
      break;
  }
  // Pads a short text, so it covers the line before it, and cuts a long one.
  text.resize(80, ' ');
  return text;
}

std::string StatusLineBytes(const std::string& text, int row, bool utf8) {
  // The literals are split because a hex escape would swallow the digit after it. Text becomes
  // UTF-8 only here, after it was sized at one byte a column.
  return "\x1b" "7" + AnsiCursor(1, row) + "\x1b[0;30;47m" + (utf8 ? Cp437ToUtf8(text) : text) +
         "\x1b" "8";
}

LocalFit FitLocalTerminal(int columns, int rows, const std::string& needing) {
  columns = columns > 0 ? columns : kScreenColumns;
  rows = rows > 0 ? rows : kScreenRows;
  // 24 rows give status row 24; 25 or 50 give row 25.
  if (columns >= kScreenColumns && rows >= kSmallestRows) return {std::min(rows, kScreenRows), ""};
  return {kScreenRows, "This terminal has " + std::to_string(columns) + " columns and " +
                           std::to_string(rows) + " rows; " + needing + " needs at least " +
                           std::to_string(kScreenColumns) + " columns and " +
                           std::to_string(kSmallestRows) + " rows."};
}
