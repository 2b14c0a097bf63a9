#pragma once
// Turns the bytes a terminal sends into keys: plain characters, and the
// escape sequences of function keys, cursor keys and the like, decoded so
// that the door kit can swallow them and the dialogs can act on them.
// Knows the xterm, VT100, rxvt and Linux console forms.
#include <string>
#include <vector>

#include "platform/terminal/cp437.h"

enum class KeyKind {
  Char,      // Ch: a CP437 character (Backspace 127 arrives as 8)
  Function,  // Number: F1..F12
  Cursor,    // Number: a CursorKey
  Alt,       // Ch: the key pressed with Alt (Escape and the key)
  Escape,    // a lone Escape
  Other,     // any other escape sequence, already swallowed whole
};

enum CursorKey { KeyUp = 1, KeyDown, KeyRight, KeyLeft, KeyHome, KeyEnd, KeyInsert, KeyDelete,
                 KeyPageUp, KeyPageDown };

struct KeyEvent {
  KeyKind Kind = KeyKind::Char;
  char Ch = 0;
  int Number = 0;
};

class KeyDecoder {
 public:
  // utf8: the terminal sends UTF-8, mapped back to CP437 where it can be.
  explicit KeyDecoder(bool utf8 = false) : utf8_(utf8) {}

  void Feed(unsigned char byte, std::vector<KeyEvent>& out);
  void Feed(const std::string& bytes, std::vector<KeyEvent>& out) {
    for (char c : bytes) Feed(static_cast<unsigned char>(c), out);
  }
  // Inside an escape sequence, waiting for more bytes.
  bool Pending() const { return state_ != State::Ground; }
  // No more bytes came in time: a lone Escape, or a cut-off sequence.
  void Timeout(std::vector<KeyEvent>& out);

 private:
  enum class State { Ground, Escape, Csi, Ss3, LinuxFunction };
  void FinishCsi(char final, std::vector<KeyEvent>& out);

  bool utf8_;
  Utf8ToCp437 utf8Keys_;
  State state_ = State::Ground;
  std::string params_;
};
