#pragma once
// A dialog's box on the console: its place, frame, title, text lines and
// buttons, and the cells it covered, drawn back when it closes.
#include <string>
#include <string_view>
#include <vector>

#include "platform/dialogs/console.h"
#include "platform/terminal/virtual_screen.h"

// The widest text line a dialog holds before it wraps.
inline constexpr int DialogTextWidth = 70;

// "|" breaks a line; a line longer than width wraps at its last blank
// before the edge (a word longer than width is cut at the edge). Lines lose
// the blanks at their ends, so that they centre.
std::vector<std::string> WrapDialogText(std::string_view text, int width = DialogTextWidth);

// A button's label with its hot letter between tildes, e.g. "   ~Y~es   ".
struct DialogButton {
  std::string Label;
};
std::string ButtonText(const DialogButton& button);  // without the tildes
char ButtonKey(const DialogButton& button);          // the hot letter in capitals
// Columns a row of buttons takes.
int ButtonRowWidth(const std::vector<DialogButton>& buttons);

// Colours of a dialog (backgrounds 0 to 7).
struct DialogColours {
  static constexpr int BodyBg = 1;       // blue
  static constexpr int TextFg = 15;      // white
  static constexpr int FrameFg = 11;     // light cyan
  static constexpr int TitleFg = 14;     // yellow
  static constexpr int WarningFg = 14;   // a refused entry's message
  static constexpr int FieldFg = 15;
  static constexpr int FieldBg = 0;      // black
  static constexpr int SelectedFg = 0;
  static constexpr int SelectedBg = 7;   // light gray
  static constexpr int ButtonFg = 0;
  static constexpr int ButtonBg = 3;     // cyan
  static constexpr int ButtonKeyFg = 4;  // red
  static constexpr int FocusFg = 15;
  static constexpr int FocusBg = 2;      // green
  static constexpr int FocusKeyFg = 14;
};

// Opening draws the frame with the title in its top edge and an empty body
// of contentWidth columns and contentRows rows, centred on the screen; the
// object's end draws back what lay under it, unless the program is ending.
class DialogFrame {
 public:
  DialogFrame(Console& console, std::string_view title, int contentWidth, int contentRows);
  ~DialogFrame();
  DialogFrame(const DialogFrame&) = delete;
  DialogFrame& operator=(const DialogFrame&) = delete;

  // The body's first column and row on the screen.
  int Left() const { return left_ + 3; }
  int Top() const { return top_ + 2; }
  int Width() const { return contentWidth_; }

  // A text line centred on body row row (0 first).
  void CentreText(int row, std::string_view line, int colour = DialogColours::TextFg);
  // Text at a screen cell, or at the cursor, in the given colours.
  void Put(int column, int row, std::string_view text, int foreground, int background);
  void Paint(std::string_view text, int foreground, int background);
  // The buttons centred on body row row, focus highlighted.
  void DrawButtons(int row, const std::vector<DialogButton>& buttons, int focus);

 private:
  Console& console_;
  VirtualScreen under_;
  int underForeground_, underBackground_, underColumn_, underRow_;
  bool underCursorVisible_;
  int unwinding_;
  int left_, top_, width_, height_, contentWidth_;
};
