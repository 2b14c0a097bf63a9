#pragma once
// Code page 437, the program's character set, against Unicode: the local
// console and UTF-8 callers see the same glyphs a DOS screen showed, and keys
// typed on a UTF-8 terminal come back as CP437 bytes.
#include <string>
#include <string_view>

// The glyph of a CP437 byte (0x01..0x1F and 0x7F are the PC's symbols).
char32_t Cp437ToUnicode(unsigned char ch);
// The CP437 byte showing a code point, or -1 when the code page has none.
int UnicodeToCp437(char32_t cp);

// UTF-8 for a terminal. NUL, BEL, BS, TAB, LF, CR and ESC stay controls;
// every other byte becomes its glyph.
std::string Cp437ToUtf8(std::string_view text);
void AppendUtf8(std::string& out, char32_t cp);

// The byte that stands in for 0x7F (the house) on a code page 437 terminal:
// 0xEF, the arch. Many terminals, and BBS software converting CP437 for
// UTF-8 terminals, take 0x7F as DEL and draw nothing, so the cursor would
// not move and everything after it on the line would land one column left.
inline constexpr char Cp437HouseStandIn = '\xEF';
// Code page 437 bytes as a CP437 terminal is sent them: 0x7F becomes the
// stand-in, every other byte is unchanged.
std::string Cp437ForTerminal(std::string_view text);

// Reassembles UTF-8 key bytes into CP437 characters, one byte at a time.
// Malformed bytes and characters CP437 lacks are dropped.
class Utf8ToCp437 {
 public:
  // True when `out` holds a finished character.
  bool Feed(unsigned char byte, char& out);
  void Reset() { need_ = 0; }

 private:
  char32_t cp_ = 0;
  int need_ = 0;
};
