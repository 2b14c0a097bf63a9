/*
 * Draws the sysop's chat through the door's output and afterwards rebuilds the screen from a copy
 * taken before it. Both ChatKey and Redraw compare colours with those the output reports, so a
 * colour is set only when it changes.
 */
#include "platform/door/door_chat.h"

#include <string>
#include <string_view>

namespace {

constexpr int kLightCyan = 11;
constexpr int kYellow = 14;

}  // namespace

void ShowChatOpening(DoorOutput& out) {
  out.NewLine();
  out.SetForeground(kYellow);
  out.Write("( The SYSOP breaks in for a chat )");
  out.NewLine();
}

bool ChatKey(DoorOutput& out, const KeyEvent& e, bool fromLocal) {
  // The same keys from the caller's side fall through to the next test and draw nothing.
  if (fromLocal && (e.Kind == KeyKind::Escape || (e.Kind == KeyKind::Function && e.Number == 5))) {
    return false;
  }
  if (e.Kind != KeyKind::Char) return true;
  int colour = fromLocal ? kLightCyan : kYellow;
  if (out.Foreground() != colour) out.SetForeground(colour);
  if (e.Ch == '\r') {
    out.NewLine();
  } else if (e.Ch == '\b') {
    // Step back, blank the character, step back again.
    out.Write("\b \b");
  } else if (static_cast<unsigned char>(e.Ch) >= 32) {
    out.Write(std::string_view(&e.Ch, 1));
  }
  return true;
}

void Redraw(DoorOutput& out, const VirtualScreen& shown) {
  // The clear must leave background 0, because blank cells at a row's end are skipped below, not
  // drawn.
  out.SetBackground(0);
  out.ClearScreen();
  for (int row = 1; row <= shown.RowCount(); ++row) {
    int last = VirtualScreen::Columns;
    auto blank = [&](int col) {
      const Cell& cell = shown.At(col, row);
      return cell.Ch == ' ' && cell.Bg == 0;
    };
    while (last > 0 && blank(last)) --last;
    if (last == 0) continue;
    out.MoveCursor(1, row);
    std::string run;
    for (int col = 1; col <= last; ++col) {
      const Cell& cell = shown.At(col, row);
      if (cell.Fg != out.Foreground() || cell.Bg != out.Background()) {
        // The gathered run belongs to the old colours, so it goes out before they change.
        out.Write(run);
        run.clear();
        if (cell.Fg != out.Foreground()) out.SetForeground(cell.Fg);
        if (cell.Bg != out.Background()) out.SetBackground(cell.Bg);
      }
      run += cell.Ch;
    }
    out.Write(run);
  }
  out.SetForeground(shown.Foreground());
  out.SetBackground(shown.Background());
  out.MoveCursor(shown.CursorColumn(), shown.CursorRow());
}
