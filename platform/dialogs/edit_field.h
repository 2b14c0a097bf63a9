#pragma once
// The text a prompt's field holds and how its keys change it.
#include <cstddef>
#include <string>

#include "platform/terminal/key_decoder.h"

struct EditField {
  std::string Text;
  size_t Cursor = 0;    // 0 .. Text.size()
  bool Selected = false;  // the whole text, as a default is shown
  size_t First = 0;     // the first character shown
  size_t MaxLength = 1;
  size_t Cells = 2;     // the field's width on the screen
  bool Capitals = false;

  // A field showing text selected, the cursor after it.
  static EditField Showing(std::string text, size_t maxLength, size_t cells, bool capitals);
  // Applies an editing key; false for a key the field does not take.
  bool Apply(const KeyEvent& key);
  // Selects the whole text again, as after a refused entry.
  void SelectAll();

 private:
  void Scroll();
};
