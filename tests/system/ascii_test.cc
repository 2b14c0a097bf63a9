/*
 * Checks the ASCII helpers one byte or one short string at a time, with tables that pair each
 * input with its expected result. The inputs crowd the edges of each accepted range, and bytes
 * above 127 must come through as ordinary characters, since code page 437 puts letters and glyphs
 * there.
 */
#include "platform/system/ascii.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(AsciiUpper, OnlyTheLettersAToZ) {
  EXPECT_EQ(AsciiUpper('q'), 'Q');
  EXPECT_EQ(AsciiUpper('\xE4'), '\xE4');
  EXPECT_EQ(AsciiUpper('a'), 'A');
  EXPECT_EQ(AsciiUpper('z'), 'Z');
  // The neighbours of the range, capitals, digits and code page 437.
  for (char c : {'`', '{', '@', '[', 'Q', '7', ' ', '\xE4', '\x84', '\x94', '\x81', '\xFF'})
    EXPECT_EQ(AsciiUpper(c), c) << static_cast<int>(static_cast<unsigned char>(c));
}

TEST(AllDigits, OneDigitOrMoreAndNothingElse) {
  const struct {
    const char* text;
    bool digits;
  } cases[] = {
      {"0", true},  {"0123456789", true}, {"", false},   {"-1", false}, {"+1", false},
      {" 1", false}, {"1 ", false},        {"1a", false}, {"/", false},  {":", false},
      {"\xB3", false},
  };
  // '/' and ':' are the ASCII neighbours of '0' and '9', so a range check off by one fails here;
  // the empty text counts as no number.
  for (const auto& k : cases) EXPECT_EQ(AllDigits(k.text), k.digits) << '"' << k.text << '"';
}

TEST(IsWordInAnyCase, TheWholeWordInAnyLetterCase) {
  const struct {
    const char* text;
    bool same;
  } cases[] = {
      {"REPORT", true}, {"report", true}, {"RePoRt", true}, {"REPORTS", false},
      {"REPOR", false}, {"", false},      {" REPORT", false}, {"R\x8EPORT", false},
  };
  for (const auto& k : cases) EXPECT_EQ(IsWordInAnyCase(k.text, "REPORT"), k.same) << '"' << k.text << '"';
}

TEST(WithControlBytesBlanked, EveryControlByteAndOnlyThoseGoToTheStandIn) {
  for (int byte = 0; byte < 256; ++byte) {
    char ch = static_cast<char>(byte);
    // Bytes 128 to 159 are not control bytes here, though some character sets treat them so.
    bool control = byte < 32 || byte == 127;
    EXPECT_EQ(IsControlByte(ch), control) << byte;
    EXPECT_EQ(WithControlBytesBlanked(std::string(1, ch)), control ? " " : std::string(1, ch)) << byte;
    EXPECT_EQ(WithControlBytesBlanked(std::string(1, ch), '?'), control ? "?" : std::string(1, ch))
        << byte;
  }
}

TEST(WithControlBytesBlanked, ANameKeepsItsLengthItsColourCodesAndItsLetters) {
  // One byte goes in for each byte taken out, so lengths hold. The explicit length 8 keeps the NUL
  // inside the fourth name, and the split literal in the first stops "\x07b" from reading as one
  // hex escape.
  const struct {
    std::string name, shown, inReport;
  } cases[] = {
      {"`$Bo\x1b]0;X\x07" "b", "`$Bo ]0;X b", "`$Bo?]0;X?b"},
      {"\x1b]52;c;SGVsbG8=\x07", " ]52;c;SGVsbG8= ", "?]52;c;SGVsbG8=?"},
      {"\x1b[2J\x1b[1;1f", " [2J [1;1f", "?[2J?[1;1f"},
      {std::string("a\r\nb\b\0c\x7F", 8), "a  b  c ", "a??b??c?"},
      {"\x80\x9A\x9F\xE4`!x", "\x80\x9A\x9F\xE4`!x", "\x80\x9A\x9F\xE4`!x"},
      {"", "", ""},
  };
  for (const auto& k : cases) {
    EXPECT_EQ(WithControlBytesBlanked(k.name), k.shown) << k.name;
    EXPECT_EQ(WithControlBytesBlanked(k.name, '?'), k.inReport) << k.name;
  }
}

}  // namespace
