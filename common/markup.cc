// The backtick colour codes and the tilde screen codes. Rendering and
// stripping share one walk over the screen codes, so StripMarkup yields
// exactly the characters RenderMarkup writes.
#include "common/markup.h"

#include <string>

#include "common/parse_number.h"
#include "common/screen.h"
#include "platform/system/ascii.h"

namespace {

// The screen code a colour character stands for, or nullptr.
const char* ColourCode(char ch) {
  switch (AsciiUpper(ch)) {
    case '1': return "~C01";
    case '2': return "~C02";
    case '3': return "~C03";
    case '4': return "~C04";
    case '5': return "~C05";
    case '6': return "~C06";
    case '7': return "~C07";
    case '8': return "~C08";
    case '9': return "~C09";
    case '0': return "~C0A";
    case '!': return "~C0B";
    case '@': return "~C0C";
    case '#': return "~C0D";
    case '$': return "~C0E";
    case '%': return "~C0F";
    default: return nullptr;
  }
}

// 1-9 and A-F in either case; every other character, 0 included, is 0.
int HexValue(char ch) {
  if (ch >= '1' && ch <= '9') return ch - '0';
  ch = AsciiUpper(ch);
  if (ch >= 'A' && ch <= 'F') return ch - 'A' + 10;
  return 0;
}

// Characters a screen code takes, tilde included; 0 when the letter is none.
std::size_t CodeLength(char letter) {
  switch (AsciiUpper(letter)) {
    case 'C': case 'X': case 'Y': return 4;
    case 'F': case 'B': return 3;
    case 'W': case 'Z': return 2;
    default: return 0;
  }
}

// Hands plain runs to `plain` and whole screen codes to `code`. A tilde
// before a letter that is no code is dropped and the next character read
// afresh; a code cut short by the end of the text is dropped with the rest.
template <class Plain, class Code>
void WalkScreenCodes(std::string_view text, Plain plain, Code code) {
  std::size_t run = 0;
  std::size_t i = 0;
  while (i < text.size()) {
    if (text[i] != '~') {
      ++i;
      continue;
    }
    if (i > run) plain(text.substr(run, i - run));
    std::size_t length = i + 1 < text.size() ? CodeLength(text[i + 1]) : 0;
    if (length == 0) {
      i += 1;
    } else if (i + length > text.size()) {
      i = text.size();
    } else {
      code(text.substr(i, length));
      i += length;
    }
    run = i;
  }
  if (run < text.size()) plain(text.substr(run));
}

void ApplyScreenCode(Screen& s, std::string_view code) {
  DoorOutput& out = *s.out;
  switch (AsciiUpper(code[1])) {
    case 'C':
      // Backgrounds are 0..7; a higher digit meant blinking, which is not kept.
      out.SetForeground(HexValue(code[3]));
      out.SetBackground(HexValue(code[2]) % 8);
      break;
    case 'F':
      out.SetForeground(HexValue(code[2]));
      break;
    case 'B':
      out.SetBackground(HexValue(code[2]) % 8);
      break;
    case 'X':
      out.MoveCursor(ParseNumber(code.substr(2)), out.CursorRow());
      break;
    case 'Y':
      out.MoveCursor(out.CursorColumn(), ParseNumber(code.substr(2)));
      break;
    case 'W':
      // As ClearScreen: the cleared screen is black.
      out.SetBackground(Black);
      out.ClearScreen();
      break;
    case 'Z':
      out.SetBackground(Black);
      out.ClearToEndOfLine();
      break;
  }
}

std::string Translated(const Screen& s, std::string_view text) {
  return s.ColourCodesOn ? TranslateColourCodes(text) : std::string(text);
}

}  // namespace

// One left-to-right pass does what "replace the first backtick until none is
// left" does: nothing a replacement inserts holds a backtick.
std::string TranslateColourCodes(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  std::size_t i = 0;
  while (i < text.size() && out.size() < MaxTextLength) {
    if (text[i] != '`') {
      out += text[i++];
      continue;
    }
    if (i + 1 == text.size()) break;  // a last lone backtick just goes
    char next = text[i + 1];
    if (const char* code = ColourCode(next)) {
      out += code;
      i += 2;
    } else if (AsciiUpper(next) == 'B') {
      i += 2;
    } else {
      i += 1;  // the character stays and is read afresh
    }
  }
  if (out.size() > MaxTextLength) out.resize(MaxTextLength);
  return out;
}

void RenderMarkup(Screen& s, std::string_view text) {
  std::string shown = Translated(s, text);
  WalkScreenCodes(
      shown, [&](std::string_view plain) { s.out->Write(plain); },
      [&](std::string_view code) { ApplyScreenCode(s, code); });
}

std::string StripMarkup(const Screen& s, std::string_view text) {
  std::string out;
  WalkScreenCodes(
      Translated(s, text), [&](std::string_view plain) { out.append(plain); },
      [](std::string_view) {});
  return out;
}
