/*
 * Wraps text to a width and draws a centred box whose covered cells come back when it closes. The
 * constructor copies the console's cells, colours and cursor before it draws, and the destructor
 * paints the box's area from that copy. Drawing goes through Paint, which sends a colour change
 * when the console's current colour differs. As a frame holds the screen as it found it, nested
 * frames must close in the reverse order of their opening.
 */
#include "platform/dialogs/dialog_frame.h"

#include <algorithm>
#include <exception>

#include "platform/system/ascii.h"

namespace {

// Code page 437's double-line frame.
constexpr char kTopLeft = '\xC9', kTopRight = '\xBB', kBottomLeft = '\xC8',
               kBottomRight = '\xBC', kHorizontal = '\xCD', kVertical = '\xBA';
// The focused button's edges.
constexpr char kFocusLeft = '[', kFocusRight = ']';

std::string_view Trimmed(std::string_view s) {
  size_t first = s.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  return s.substr(first, s.find_last_not_of(' ') - first + 1);
}

// Both ends are trimmed on each pass, so a cut does not land on a leading blank and the rest gets
// shorter every time; width must be at least 1 for that.
void WrapLine(std::string_view line, int width, std::vector<std::string>& out) {
  line = Trimmed(line);
  while (static_cast<int>(line.size()) > width) {
    // The search starts at index width itself, so a word that ends right at the edge stays whole:
    // with width 5, "hello world" is cut at 5 into "hello" and "world".
    size_t cut = line.rfind(' ', static_cast<size_t>(width));
    if (cut == std::string_view::npos || cut == 0) cut = static_cast<size_t>(width);
    out.emplace_back(Trimmed(line.substr(0, cut)));
    line = Trimmed(line.substr(cut));
  }
  // Reached for an empty line too, which keeps it as a blank row.
  out.emplace_back(line);
}

}  // namespace

// "a||b" gives three lines, the middle one empty, and an empty text gives one empty line, so the
// result holds at least one.
std::vector<std::string> WrapDialogText(std::string_view text, int width) {
  std::vector<std::string> lines;
  for (;;) {
    size_t bar = text.find('|');
    WrapLine(text.substr(0, bar), width, lines);
    if (bar == std::string_view::npos) return lines;
    text.remove_prefix(bar + 1);
  }
}

std::string ButtonText(const DialogButton& button) {
  std::string text;
  for (char ch : button.Label)
    if (ch != '~') text += ch;
  return text;
}

// Gives 0 when the label has no tilde or nothing follows it.
char ButtonKey(const DialogButton& button) {
  size_t tilde = button.Label.find('~');
  if (tilde == std::string::npos || tilde + 1 >= button.Label.size()) return 0;
  return AsciiUpper(button.Label[tilde + 1]);
}

// A button has an edge cell on either side and two blanks part neighbours: two labels of 8 columns
// take 10 + 2 + 10 = 22. DrawButtons centres by this count, so the two must change together.
int ButtonRowWidth(const std::vector<DialogButton>& buttons) {
  int width = 0;
  for (const DialogButton& b : buttons) width += static_cast<int>(ButtonText(b).size()) + 2;
  return width + 2 * std::max(0, static_cast<int>(buttons.size()) - 1);
}

DialogFrame::DialogFrame(Console& console, std::string_view title, int contentWidth,
                         int contentRows)
    : console_(console),
      under_(console.Cells()),
      underForeground_(console.Foreground()),
      underBackground_(console.Background()),
      underColumn_(console.CursorColumn()),
      underRow_(console.CursorRow()),
      underCursorVisible_(console.CursorVisible()),
      unwinding_(std::uncaught_exceptions()) {
  const int columns = VirtualScreen::Columns, rows = VirtualScreen::Rows;
  // Two columns of frame and four of margin around the body; a title
  // wants room for a bit of frame on each side.
  contentWidth_ = std::clamp(std::max(contentWidth, static_cast<int>(title.size()) + 2), 1,
                             columns - 6);
  width_ = contentWidth_ + 6;
  // The four extra rows are the two edges and a blank row inside each, which is why Top() is top_
  // + 2.
  height_ = std::clamp(contentRows, 1, rows - 4) + 4;
  // Screen columns count from 1: on 80 columns, content 22 wide makes a box of 28 from column 27
  // to 54, with 26 free on either side.
  left_ = (columns - width_) / 2 + 1;
  top_ = (rows - height_) / 2 + 1;
  // Shortens a title too long even for the widest box, leaving a corner and a piece of edge at
  // each end.
  title = title.substr(0, static_cast<size_t>(width_ - 4));

  console_.SetCursorVisible(false);
  std::string edge(static_cast<size_t>(width_), kHorizontal);
  edge.front() = kTopLeft;
  edge.back() = kTopRight;
  Put(left_, top_, edge, DialogColours::FrameFg, DialogColours::BodyBg);
  if (!title.empty()) {
    Put(left_ + (width_ - static_cast<int>(title.size())) / 2, top_, title, DialogColours::TitleFg,
        DialogColours::BodyBg);
  }
  std::string body(static_cast<size_t>(width_), ' ');
  body.front() = body.back() = kVertical;
  for (int r = top_ + 1; r < top_ + height_ - 1; ++r)
    Put(left_, r, body, DialogColours::FrameFg, DialogColours::BodyBg);
  edge.front() = kBottomLeft;
  edge.back() = kBottomRight;
  Put(left_, top_ + height_ - 1, edge, DialogColours::FrameFg, DialogColours::BodyBg);
}

// The count is compared with the one taken at opening, so a frame opened while another exception
// was already in flight still restores its cells.
DialogFrame::~DialogFrame() {
  // A dialog the end of the program closes stays as it is: nothing more is
  // drawn then.
  if (std::uncaught_exceptions() > unwinding_) return;
  // Cell runs of one colour pair go back in one write each.
  for (int r = top_; r < top_ + height_; ++r) {
    int c = left_;
    while (c < left_ + width_) {
      const Cell& first = under_.At(c, r);
      std::string run;
      int start = c;
      while (c < left_ + width_ && under_.At(c, r).Fg == first.Fg && under_.At(c, r).Bg == first.Bg)
        run += under_.At(c++, r).Ch;
      Put(start, r, run, first.Fg, first.Bg);
    }
  }
  // Painting the cells has changed the colours and moved the cursor, so these are put back last.
  console_.SetForeground(underForeground_);
  console_.SetBackground(underBackground_);
  console_.MoveCursor(underColumn_, underRow_);
  console_.SetCursorVisible(underCursorVisible_);
}

void DialogFrame::Put(int column, int row, std::string_view text, int foreground,
                      int background) {
  console_.MoveCursor(column, row);
  Paint(text, foreground, background);
}

// Writes at the cursor, so calls in a row continue one another.
void DialogFrame::Paint(std::string_view text, int foreground, int background) {
  if (text.empty()) return;
  if (console_.Foreground() != foreground) console_.SetForeground(foreground);
  if (console_.Background() != background) console_.SetBackground(background);
  // Texts may come from files.
  console_.Write(WithControlBytesBlanked(text));
}

void DialogFrame::CentreText(int row, std::string_view line, int colour) {
  line = line.substr(0, static_cast<size_t>(contentWidth_));
  // The whole row, so a shorter text replaces a longer one.
  std::string cells(static_cast<size_t>(contentWidth_), ' ');
  // An odd blank goes to the right: 5 letters in 10 columns have 2 blanks before them and 3 after.
  cells.replace(static_cast<size_t>(contentWidth_ - static_cast<int>(line.size())) / 2, line.size(),
                line);
  Put(Left(), Top() + row, cells, colour, DialogColours::BodyBg);
}

// A focus that is no button's index, such as -1, highlights nothing. Unfocused buttons get blanks
// where the focused one has brackets, so the row keeps its width as the focus moves.
void DialogFrame::DrawButtons(int row, const std::vector<DialogButton>& buttons, int focus) {
  console_.MoveCursor(Left() + (contentWidth_ - ButtonRowWidth(buttons)) / 2, Top() + row);
  for (size_t i = 0; i < buttons.size(); ++i) {
    bool focused = static_cast<int>(i) == focus;
    int fg = focused ? DialogColours::FocusFg : DialogColours::ButtonFg;
    int bg = focused ? DialogColours::FocusBg : DialogColours::ButtonBg;
    int keyFg = focused ? DialogColours::FocusKeyFg : DialogColours::ButtonKeyFg;
    if (i > 0) Paint("  ", DialogColours::TextFg, DialogColours::BodyBg);
    Paint(std::string(1, focused ? kFocusLeft : ' '), fg, bg);
    // The letter between the tildes in its own colour.
    const std::string& label = buttons[i].Label;
    // "   ~O~K   " has its tildes at 3 and 5 and is painted as "   ", "O" and "K   ".
    size_t open = label.find('~'), close = label.find('~', open + 1);
    if (open == std::string::npos || close == std::string::npos) {
      Paint(label, fg, bg);
    } else {
      Paint(label.substr(0, open), fg, bg);
      Paint(label.substr(open + 1, close - open - 1), keyFg, bg);
      Paint(label.substr(close + 1), fg, bg);
    }
    Paint(std::string(1, focused ? kFocusRight : ' '), fg, bg);
  }
}
