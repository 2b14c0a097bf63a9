/*
 * Runs modal dialogs on the console: messages and questions answered with buttons, and prompts
 * with a text field. The public prompts and questions choose the buttons, the limits and the
 * answer that Escape stands for, then leave the work to RunButtons or RunPrompt. Both wrap the
 * text, size a DialogFrame round it, and loop over drawing and ReadEvent until a key decides. The
 * frame is a local object, so a return from the loop puts the screen back before the caller has
 * its answer.
 */
#include "platform/dialogs/dialogs.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "platform/dialogs/dialog_frame.h"
#include "platform/dialogs/edit_field.h"
#include "platform/system/ascii.h"

namespace {

constexpr char kEnter = '\r';
constexpr char kTab = '\t';
constexpr size_t kFieldWindow = 30;
// A field that takes more than this ignores the capitals flag.
constexpr size_t kCapitalsUpTo = 30;
constexpr size_t kNumberLength = 11;  // "-2147483648"
// Rows a dialog's text may take beside its other rows on the 25-row screen.
constexpr int kMessageTextRows = 19;
// 17 rows of text, then a blank row, the field, the message and the buttons make 21; the frame's 4
// bring it to 25.
constexpr int kPromptTextRows = 17;
// The scroll marks beside a field with more text than it shows.
constexpr char kMoreLeft = '\xAE', kMoreRight = '\xAF';  // « »

const DialogButton OkButton{"   ~O~K   "};
const DialogButton CancelButton{" ~C~ancel "};
const DialogButton YesButton{"   ~Y~es   "};
const DialogButton NoButton{"   ~N~o   "};

int LongestLine(const std::vector<std::string>& lines) {
  size_t longest = 0;
  for (const std::string& l : lines) longest = std::max(longest, l.size());
  return static_cast<int>(longest);
}

std::vector<std::string> TextLines(std::string_view text, int maxRows) {
  std::vector<std::string> lines = WrapDialogText(text);
  // Rows past the limit are dropped, so that the rows below the text keep their place in the box.
  if (static_cast<int>(lines.size()) > maxRows) lines.resize(static_cast<size_t>(maxRows));
  return lines;
}

// Buttons under a text; the index of the one pressed, escapeIndex for
// Escape.
size_t RunButtons(Console& console, std::string_view title, std::string_view text,
                  const std::vector<DialogButton>& buttons, size_t escapeIndex) {
  std::vector<std::string> lines = TextLines(text, kMessageTextRows);
  int rows = static_cast<int>(lines.size());
  DialogFrame frame(console, title, std::max(LongestLine(lines), ButtonRowWidth(buttons)),
                    rows + 2);
  for (int i = 0; i < rows; ++i) frame.CentreText(i, lines[static_cast<size_t>(i)]);
  const int count = static_cast<int>(buttons.size());
  // The first button starts with the focus, so Enter alone picks it.
  int focus = 0;
  for (;;) {
    frame.DrawButtons(rows + 1, buttons, focus);
    KeyEvent e = console.ReadEvent();
    if (e.Kind == KeyKind::Escape) return escapeIndex;
    if (e.Kind == KeyKind::Char && (e.Ch == kEnter || e.Ch == ' ')) return static_cast<size_t>(focus);
    if ((e.Kind == KeyKind::Char && e.Ch == kTab) ||
        (e.Kind == KeyKind::Cursor && e.Number == KeyRight)) {
      focus = (focus + 1) % count;
    } else if (e.Kind == KeyKind::Cursor && e.Number == KeyLeft) {
      // Adding count keeps the remainder from going negative: with two buttons, a step left from 0
      // gives (0 + 2 - 1) % 2 = 1.
      focus = (focus + count - 1) % count;
    } else if (e.Kind == KeyKind::Char || e.Kind == KeyKind::Alt) {
      // A hot letter answers at once, with or without Alt, wherever the focus is; if two buttons
      // shared a letter, the first would win.
      for (size_t i = 0; i < buttons.size(); ++i)
        if (AsciiUpper(e.Ch) == ButtonKey(buttons[i])) return i;
    }
  }
}

// A number as a sysop types it: blanks around it, a sign, digits.
std::optional<int32_t> ParseTypedNumber(std::string_view text) {
  size_t first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return std::nullopt;
  text = text.substr(first, text.find_last_not_of(' ') - first + 1);
  bool negative = text[0] == '-';
  // One sign at most is taken off: in "+-5" the second fails as a digit, and a sign alone leaves
  // nothing and is refused.
  if (text[0] == '-' || text[0] == '+') text.remove_prefix(1);
  if (text.empty()) return std::nullopt;
  int64_t value = 0;
  for (char ch : text) {
    if (ch < '0' || ch > '9') return std::nullopt;
    value = value * 10 + (ch - '0');
    // Keeps value far inside int64_t however many digits follow. One above INT32_MAX passes here
    // so that "-2147483648" can be negated; a plain "2147483648" is refused after the loop.
    if (value > int64_t{INT32_MAX} + 1) return std::nullopt;
  }
  if (negative) value = -value;
  if (value > INT32_MAX || value < INT32_MIN) return std::nullopt;
  return static_cast<int32_t>(value);
}

// What a prompt takes: every text, or only numbers in a range.
struct PromptRule {
  // Minimum and Maximum count only when this is set; without it any text is accepted.
  bool Number = false;
  int32_t Minimum = 0;
  int32_t Maximum = 0;
  // Also the reply to digits beyond int32_t, which ParseTypedNumber refuses just as it does
  // letters.
  std::string NotANumber() const {
    return "Type a number from " + std::to_string(Minimum) + " to " + std::to_string(Maximum) + ".";
  }
  std::string OutOfRange() const {
    return "The number must be from " + std::to_string(Minimum) + " to " +
           std::to_string(Maximum) + ".";
  }
};

// The prompt itself: the text accepted, or nothing for Cancel.
std::optional<std::string> RunPrompt(Console& console, std::string_view label,
                                     std::string_view title, std::string_view defaultText,
                                     size_t maxLength, bool capitals, const PromptRule& rule) {
  const std::vector<DialogButton> buttons = {OkButton, CancelButton};
  std::vector<std::string> lines = TextLines(label, kPromptTextRows);
  const int rows = static_cast<int>(lines.size());
  // A short field has a cell for the cursor after its longest text; a long
  // one scrolls in its window.
  const int cells = static_cast<int>(maxLength <= kFieldWindow ? maxLength + 1 : kFieldWindow);
  // The 2 is a column for a scroll mark on each side of the field. A maxLength of 11 gives 12
  // cells and 30 gives 31, while 31 and up give the window of 30.
  int width = std::max({LongestLine(lines), cells + 2, ButtonRowWidth(buttons)});
  // Of the two refusals OutOfRange is the longer, by 5 letters for the same limits, so a box that
  // holds it holds both.
  if (rule.Number) width = std::max(width, static_cast<int>(rule.OutOfRange().size()));
  DialogFrame frame(console, title, width, rows + 4);
  for (int i = 0; i < rows; ++i) frame.CentreText(i, lines[static_cast<size_t>(i)]);
  const int fieldRow = frame.Top() + rows + 1;
  const int fieldLeft = frame.Left() + (frame.Width() - cells) / 2;
  const int messageRow = rows + 2;
  const int buttonRow = rows + 3;

  EditField field =
      EditField::Showing(std::string(defaultText), maxLength, static_cast<size_t>(cells),
                         capitals && maxLength <= kCapitalsUpTo);
  // In Tab order; a button's index in buttons is its value here less 1, and the field's -1 leaves
  // both buttons plain.
  enum Focus { OnField, OnOk, OnCancel };
  int focus = OnField;
  std::string message;

  auto drawField = [&] {
    frame.Put(fieldLeft - 1, fieldRow, std::string(1, field.First > 0 ? kMoreLeft : ' '),
              DialogColours::FrameFg, DialogColours::BodyBg);
    // The bound matters: substr throws when its start lies past the end of the text.
    std::string shown = field.Text.substr(std::min(field.First, field.Text.size()));
    shown.resize(static_cast<size_t>(cells), ' ');
    // Counts the text from First on, so the blanks that pad the field are not highlighted.
    size_t selected = field.Selected ? std::min(shown.size(), field.Text.size() - field.First) : 0;
    frame.Paint(shown.substr(0, selected), DialogColours::SelectedFg, DialogColours::SelectedBg);
    frame.Paint(shown.substr(selected), DialogColours::FieldFg, DialogColours::FieldBg);
    bool more = field.First + static_cast<size_t>(cells) < field.Text.size();
    frame.Paint(std::string(1, more ? kMoreRight : ' '), DialogColours::FrameFg,
                DialogColours::BodyBg);
  };
  // An entry the rule refuses keeps the dialog open, the text selected.
  auto accept = [&]() -> bool {
    if (!rule.Number) return true;
    std::optional<int32_t> value = ParseTypedNumber(field.Text);
    if (value && *value >= rule.Minimum && *value <= rule.Maximum) return true;
    // Drawn by the loop's next pass and cleared by the key after that.
    message = value ? rule.OutOfRange() : rule.NotANumber();
    field.SelectAll();
    focus = OnField;
    return false;
  };

  for (;;) {
    // Painting drags the cursor across the dialog, so it is hidden first and placed in the field
    // once all is drawn.
    console.SetCursorVisible(false);
    drawField();
    // Drawn even when empty, as that is what wipes an earlier refusal from the row.
    frame.CentreText(messageRow, message, DialogColours::WarningFg);
    frame.DrawButtons(buttonRow, buttons, focus == OnField ? -1 : focus - 1);
    if (focus == OnField) {
      console.MoveCursor(fieldLeft + static_cast<int>(field.Cursor - field.First), fieldRow);
      console.SetCursorVisible(true);
    }
    KeyEvent e = console.ReadEvent();
    message.clear();
    if (e.Kind == KeyKind::Escape) return std::nullopt;
    // Alt with the letter works from the field as well, where a plain O or C is text to type.
    if (e.Kind == KeyKind::Alt && AsciiUpper(e.Ch) == 'O') {
      if (accept()) return field.Text;
      continue;
    }
    if (e.Kind == KeyKind::Alt && AsciiUpper(e.Ch) == 'C') return std::nullopt;
    // Taken before the field sees the key, so a Tab cannot be typed into the text.
    if (e.Kind == KeyKind::Char && e.Ch == kTab) {
      focus = (focus + 1) % 3;
      continue;
    }
    if (focus == OnField) {
      if (e.Kind == KeyKind::Char && e.Ch == kEnter) {
        if (accept()) return field.Text;
      } else {
        field.Apply(e);
      }
      continue;
    }
    // Reached with the focus on a button, so a blank presses it here, while in the field it is
    // typed.
    bool press = e.Kind == KeyKind::Char && (e.Ch == kEnter || e.Ch == ' ');
    if ((press && focus == OnCancel) || (e.Kind == KeyKind::Char && AsciiUpper(e.Ch) == 'C'))
      return std::nullopt;
    if ((press && focus == OnOk) || (e.Kind == KeyKind::Char && AsciiUpper(e.Ch) == 'O')) {
      if (accept()) return field.Text;
    } else if (e.Kind == KeyKind::Cursor && (e.Number == KeyLeft || e.Number == KeyRight)) {
      // With two buttons, either arrow just changes to the other one.
      focus = focus == OnOk ? OnCancel : OnOk;
    }
  }
}

}  // namespace

std::string PromptString(Console& console, std::string_view label, std::string_view title,
                         std::string_view defaultText, int maxLength, bool capitals) {
  // A length of 0 or less becomes 1, and a large one is held to MaxPromptLength.
  size_t length = static_cast<size_t>(std::clamp(maxLength, 1, MaxPromptLength));
  std::optional<std::string> typed =
      RunPrompt(console, label, title, defaultText, length, capitals, PromptRule{});
  // Cancel gives back the default in full, not cut to length; an emptied field that is accepted
  // gives an empty string instead.
  return typed ? *typed : std::string(defaultText);
}

int32_t PromptNumber(Console& console, std::string_view label, std::string_view title,
                     int32_t defaultValue, int32_t minimum, int32_t maximum) {
  PromptRule rule{true, minimum, maximum};
  std::optional<std::string> typed = RunPrompt(console, label, title, std::to_string(defaultValue),
                                               kNumberLength, false, rule);
  // The text can be parsed again without a test, since RunPrompt returns it only after accept has
  // parsed it and found it in range. Cancel returns defaultValue without holding it to the range.
  return typed ? *ParseTypedNumber(*typed) : defaultValue;
}

void ShowMessage(Console& console, std::string_view title, std::string_view text) {
  // With one button every way out gives index 0, so the result is not needed.
  RunButtons(console, title, text, {OkButton}, 0);
}

YesNo AskYesNo(Console& console, std::string_view title, std::string_view text) {
  // Escape counts as index 1, the No button.
  return RunButtons(console, title, text, {YesButton, NoButton}, 1) == 0 ? YesNo::Yes : YesNo::No;
}

OkCancel AskOkCancel(Console& console, std::string_view title, std::string_view text) {
  return RunButtons(console, title, text, {OkButton, CancelButton}, 1) == 0 ? OkCancel::Ok
                                                                            : OkCancel::Cancel;
}

void HideCursor(Console& console) { console.SetCursorVisible(false); }

// Shows the cursor whatever its state was before HideCursor, unlike DialogFrame, which puts back
// the state it found.
void RestoreCursor(Console& console) { console.SetCursorVisible(true); }
