#pragma once
// Text shaping shared by the games: line wrapping of card lists, the
// indefinite article, the slot machine's centring, and grouped amounts
// wider than 32 bits (payouts are formed in 64 bits before the cap).
#include <cstdint>
#include <string>
#include <string_view>

struct WrappedLine {
  std::string Head;
  std::string Rest;  // starts with the blank the line was broken at
};

// Drops one leading blank, then breaks after the last blank at or before
// width. A text with no blank in reach is cut at width so callers that loop
// on Rest always make progress.
WrappedLine WrapLine(std::string_view text, int width);

// "an " before A, E, I, O, U (either case), "a " otherwise; leading blanks go.
std::string WithArticle(std::string_view word);

// Blanks on both sides until half the length reaches half the width, then
// one more at the end while still short. Colour codes count as characters.
std::string CentrePad(std::string_view text, int width);

// A literal written readably in UTF-8, as the code page 437 bytes the
// screens work in.
std::string Cp437(std::string_view utf8);

// FormatGrouped for amounts that may not fit 32 bits.
std::string FormatGroupedWide(int64_t n);

// A key shown back as a line of its own; control keys and the markup's own
// lead characters are shown as nothing.
std::string KeyText(char key);
