/*
 * Turns one key at a time into a change of text, cursor or selection, then shifts the window of
 * shown characters after the cursor. A selection covers the whole text or nothing, so the first
 * edit under it empties the field.
 */
#include "platform/dialogs/edit_field.h"

#include <algorithm>

#include "platform/system/ascii.h"

namespace {

constexpr char kBackspace = 8;

bool Printable(char ch) {
  // Code page 437 letters above 127 would be negative in a signed char and fail the range test.
  auto b = static_cast<unsigned char>(ch);
  return b >= 32 && b != 127;
}

}  // namespace

EditField EditField::Showing(std::string text, size_t maxLength, size_t cells, bool capitals) {
  EditField f;
  f.MaxLength = std::max<size_t>(maxLength, 1);
  f.Text = text.substr(0, f.MaxLength);
  f.Cells = std::max<size_t>(cells, 2);
  f.Capitals = capitals;
  f.SelectAll();
  return f;
}

void EditField::SelectAll() {
  Selected = !Text.empty();
  Cursor = Text.size();
  Scroll();
}

bool EditField::Apply(const KeyEvent& key) {
  auto clearSelection = [&] {
    if (!Selected) return false;
    Text.clear();
    Cursor = 0;
    Selected = false;
    return true;
  };
  if (key.Kind == KeyKind::Char && Printable(key.Ch)) {
    // Clearing comes before the length test, so a full field that is still selected takes the
    // character.
    clearSelection();
    if (Text.size() < MaxLength) {
      Text.insert(Cursor++, 1, Capitals ? AsciiUpper(key.Ch) : key.Ch);
    }
  } else if (key.Kind == KeyKind::Char && key.Ch == kBackspace) {
    // With a selection, emptying the field is all the key does.
    if (!clearSelection() && Cursor > 0) Text.erase(--Cursor, 1);
  } else if (key.Kind == KeyKind::Cursor && key.Number == KeyDelete) {
    if (!clearSelection() && Cursor < Text.size()) Text.erase(Cursor, 1);
  } else if (key.Kind == KeyKind::Cursor &&
             (key.Number == KeyLeft || key.Number == KeyRight || key.Number == KeyHome ||
              key.Number == KeyEnd)) {
    Selected = false;
    if (key.Number == KeyLeft && Cursor > 0) --Cursor;
    if (key.Number == KeyRight && Cursor < Text.size()) ++Cursor;
    if (key.Number == KeyHome) Cursor = 0;
    if (key.Number == KeyEnd) Cursor = Text.size();
  } else {
    return false;
  }
  Scroll();
  return true;
}

void EditField::Scroll() {
  // The cursor stays on the field, which shows as much text as it can; at
  // the end of the text the cursor takes a cell of its own.
  size_t fullFirst = Text.size() + 1 > Cells ? Text.size() + 1 - Cells : 0;
  // Pulls the window back after text shrinks: 40 characters in 30 cells give 41 - 30, so First is
  // at most 11.
  First = std::min(First, fullFirst);
  if (Cursor < First) First = Cursor;
  if (Cursor >= First + Cells) First = Cursor + 1 - Cells;
}
