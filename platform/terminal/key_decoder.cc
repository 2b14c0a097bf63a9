#include "platform/terminal/key_decoder.h"

#include <algorithm>

namespace {

// A runaway "sequence" longer than this is garbage, not a key.
constexpr size_t kMaxParams = 16;

KeyEvent Fn(int n) { return {KeyKind::Function, 0, n}; }
KeyEvent CursorEvent(int k) { return {KeyKind::Cursor, 0, k}; }
KeyEvent OtherEvent() { return {KeyKind::Other, 0, 0}; }

// Final letters shared by CSI and SS3 forms: arrows, Home, End, F1..F4.
bool LetterKey(char final, KeyEvent& key) {
  switch (final) {
    case 'A': key = CursorEvent(KeyUp); return true;
    case 'B': key = CursorEvent(KeyDown); return true;
    case 'C': key = CursorEvent(KeyRight); return true;
    case 'D': key = CursorEvent(KeyLeft); return true;
    case 'H': key = CursorEvent(KeyHome); return true;
    case 'F': key = CursorEvent(KeyEnd); return true;
    case 'P': key = Fn(1); return true;
    case 'Q': key = Fn(2); return true;
    case 'R': key = Fn(3); return true;
    case 'S': key = Fn(4); return true;
    default: return false;
  }
}

// ESC [ n ~ forms (xterm and rxvt).
KeyEvent TildeKey(int n) {
  if (n >= 11 && n <= 15) return Fn(n - 10);
  if (n >= 17 && n <= 21) return Fn(n - 11);
  if (n == 23 || n == 24) return Fn(n - 12);
  switch (n) {
    case 1: case 7: return CursorEvent(KeyHome);
    case 4: case 8: return CursorEvent(KeyEnd);
    case 2: return CursorEvent(KeyInsert);
    case 3: return CursorEvent(KeyDelete);
    case 5: return CursorEvent(KeyPageUp);
    case 6: return CursorEvent(KeyPageDown);
    default: return OtherEvent();
  }
}

}  // namespace

void KeyDecoder::Feed(unsigned char byte, std::vector<KeyEvent>& out) {
  switch (state_) {
    case State::Ground:
      if (byte == 27) {
        state_ = State::Escape;
        return;
      }
      if (byte == 127) byte = 8;
      if (utf8_) {
        char ch;
        // A character of several bytes is never a control key, though code
        // page 437 draws glyphs for those bytes (U+2190, an arrow, is ESC's).
        if (utf8Keys_.Feed(byte, ch)) {
          bool control = static_cast<unsigned char>(ch) < 32 || ch == 127;
          if (byte < 0x80 || !control) out.push_back({KeyKind::Char, ch, 0});
        }
      } else {
        out.push_back({KeyKind::Char, static_cast<char>(byte), 0});
      }
      return;

    case State::Escape:
      if (byte == '[') {
        state_ = State::Csi;
        params_.clear();
      } else if (byte == 'O') {
        state_ = State::Ss3;
      } else if (byte == 27) {
        out.push_back({KeyKind::Escape, 0, 0});
      } else if (byte >= 32 && byte < 127) {
        out.push_back({KeyKind::Alt, static_cast<char>(byte), 0});
        state_ = State::Ground;
      } else {
        // Escape then a control key: both are keys of their own.
        out.push_back({KeyKind::Escape, 0, 0});
        state_ = State::Ground;
        Feed(byte, out);
      }
      return;

    case State::Csi:
      if (byte == '[' && params_.empty()) {
        state_ = State::LinuxFunction;
      } else if (byte >= 0x20 && byte <= 0x3F) {
        params_ += static_cast<char>(byte);
        if (params_.size() > kMaxParams) {
          out.push_back(OtherEvent());
          state_ = State::Ground;
        }
      } else if (byte >= 0x40 && byte <= 0x7E) {
        state_ = State::Ground;
        FinishCsi(static_cast<char>(byte), out);
      } else {
        // A control byte cannot be inside a sequence: the sequence was cut.
        out.push_back(OtherEvent());
        state_ = State::Ground;
        Feed(byte, out);
      }
      return;

    case State::Ss3: {
      state_ = State::Ground;
      KeyEvent key;
      out.push_back(LetterKey(static_cast<char>(byte), key) ? key : OtherEvent());
      return;
    }

    case State::LinuxFunction:
      state_ = State::Ground;
      out.push_back(byte >= 'A' && byte <= 'E' ? Fn(byte - 'A' + 1) : OtherEvent());
      return;
  }
}

namespace {

// The first number of a sequence's parameters, read without overflow: the
// caller controls these bytes, and no key's number has more than two digits.
int FirstParameter(const std::string& params) {
  int value = 0;
  for (char ch : params) {
    if (ch < '0' || ch > '9') break;
    value = std::min(value * 10 + (ch - '0'), 10000);
  }
  return value;
}

}  // namespace

void KeyDecoder::FinishCsi(char final, std::vector<KeyEvent>& out) {
  if (final == '~') {
    out.push_back(TildeKey(FirstParameter(params_)));
    return;
  }
  KeyEvent key;
  out.push_back(LetterKey(final, key) ? key : OtherEvent());
}

void KeyDecoder::Timeout(std::vector<KeyEvent>& out) {
  if (state_ == State::Escape) {
    out.push_back({KeyKind::Escape, 0, 0});
  } else if (state_ != State::Ground) {
    out.push_back(OtherEvent());
  }
  state_ = State::Ground;
}
