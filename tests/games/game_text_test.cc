/*
 * Pins down the small text helpers of the games by calling them with literal input and comparing
 * the results, with no casino or fakes behind them.
 */
#include "casino/games/game_text.h"

#include <gtest/gtest.h>

namespace {

// One leading blank is dropped first, then the text is cut after the last blank that fits. The
// blank at the cut shows up in both parts: "ab cd ef" at width 6 gives "ab cd " and " ef", and the
// next call drops the extra one.
TEST(WrapLine, BreaksAfterTheLastBlankWithinTheWidth) {
  struct Case {
    std::string text;
    int width;
    std::string head, rest;
  } cases[] = {
      {" short", 40, "short", ""},                   // one leading blank dropped
      {"  two", 40, " two", ""},                     // only one
      {"abcdef", 6, "abcdef", ""},                   // exactly the width
      {"ab cd ef", 6, "ab cd ", " ef"},              // rest keeps its blank
      {"ab cdef gh", 6, "ab ", " cdef gh"},
      {"abcdefgh", 4, "abcd", "efgh"},               // no blank in reach: cut
      {"", 10, "", ""},
  };
  for (const Case& k : cases) {
    WrappedLine line = WrapLine(k.text, k.width);
    EXPECT_EQ(line.Head, k.head) << '"' << k.text << "\" " << k.width;
    EXPECT_EQ(line.Rest, k.rest) << '"' << k.text << "\" " << k.width;
  }
}

TEST(WrapLine, LoopingOnTheRestEnds) {
  std::string text = "  Ace of Hearts   Two of Spades   Three of Diamonds   Four of Clubs ";
  WrappedLine line = WrapLine(text, 40);
  EXPECT_EQ(line.Head, " Ace of Hearts   Two of Spades   Three ");  // 39 long
  int lines = 1;
  std::string joined = line.Head;
  // The cap of 100 lines turns a wrap that never uses up its rest into a failed comparison instead
  // of a hang.
  while (!line.Rest.empty() && lines < 100) {
    line = WrapLine(line.Rest, 20);
    joined += "|" + line.Head;
    ++lines;
  }
  EXPECT_EQ(joined, " Ace of Hearts   Two of Spades   Three |of Diamonds   Four |of Clubs ");
}

TEST(WithArticle, VowelsTakeAn) {
  EXPECT_EQ(WithArticle("Ace"), "an Ace");
  EXPECT_EQ(WithArticle("Eight"), "an Eight");
  EXPECT_EQ(WithArticle("  eight"), "an eight");
  EXPECT_EQ(WithArticle("King"), "a King");
  EXPECT_EQ(WithArticle("Queen"), "a Queen");
  EXPECT_EQ(WithArticle("Two"), "a Two");
}

TEST(CentrePad, PadsBothSidesThenOneAtTheEnd) {
  // Colour codes count towards the width: this text is 15 characters with its two codes, so one
  // blank goes on each side. An odd remainder leaves the extra blank at the end: "ab" gets 7
  // before and 8 after.
  EXPECT_EQ(CentrePad(" `0S O R R Y.`0", 17), "  `0S O R R Y.`0 ");
  EXPECT_EQ(CentrePad("`#300`!", 17), "     `#300`!     ");
  EXPECT_EQ(CentrePad("`$1,000`!", 17), "    `$1,000`!    ");
  EXPECT_EQ(CentrePad("ab", 17), "       ab        ");
  EXPECT_EQ(CentrePad("`@J A C K P O T !`!", 17), "`@J A C K P O T !`!");  // already long enough
  EXPECT_EQ(CentrePad("abcdefghijklmnopqrstu", 17), "abcdefghijklmnopqrstu");
  for (const char* text : {"", "x", "`#7`!", "`#1,000,000`!"}) {
    EXPECT_EQ(CentrePad(text, 17).size(), 17u) << text;
  }
}

TEST(FormatGroupedWide, GroupsBeyond32Bits) {
  EXPECT_EQ(FormatGroupedWide(0), "0");
  EXPECT_EQ(FormatGroupedWide(1234567), "1,234,567");
  EXPECT_EQ(FormatGroupedWide(50'000'000'000), "50,000,000,000");
  EXPECT_EQ(FormatGroupedWide(5'333'333'331), "5,333,333,331");
  // One more than a signed 32-bit integer can hold.
  EXPECT_EQ(FormatGroupedWide(2'147'483'648), "2,147,483,648");
  EXPECT_EQ(FormatGroupedWide(-2'147'483'648LL), "-2,147,483,648");
  EXPECT_EQ(FormatGroupedWide(-3'000'000'005LL), "-3,000,000,005");
}

TEST(Cp437, ReadableLiteralsBecomeCodePageBytes) {
  EXPECT_EQ(Cp437("`!┌──┐ ██"), "`!\xDA\xC4\xC4\xBF \xDB\xDB");
  EXPECT_EQ(Cp437("$ ¿ ¡ Φ ⌂ σ Σ ≡ ¥ ▓"), "$ \xA8 \xAD \xE8 \x7F \xE5 \xE4 \xF0 \x9D \xB2");
  EXPECT_EQ(Cp437("plain"), "plain");
}

TEST(KeyText, ShowsPrintableKeysOnly) {
  EXPECT_EQ(KeyText('Z'), "Z");
  EXPECT_EQ(KeyText('\r'), "");
  // A backtick starts a colour code in marked text, so it must not be echoed as a key.
  EXPECT_EQ(KeyText('`'), "");
  EXPECT_EQ(KeyText('~'), "");
}

}  // namespace
