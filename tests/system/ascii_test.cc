#include "platform/system/ascii.h"

#include <gtest/gtest.h>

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

}  // namespace
