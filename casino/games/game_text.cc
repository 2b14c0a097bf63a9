/*
 * Shapes plain strings for the games' screens and keeps no state between calls. Each function
 * returns new text and leaves the printing to its caller; lengths are counted in bytes, so colour
 * codes use up width too.
 */
#include "casino/games/game_text.h"

#include <limits>

#include "common/format.h"
#include "platform/system/ascii.h"
#include "platform/terminal/cp437.h"

WrappedLine WrapLine(std::string_view text, int width) {
  if (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  if (width < 1) width = 1;
  if (text.size() <= static_cast<size_t>(width)) return {std::string(text), ""};
  size_t blank = text.substr(0, static_cast<size_t>(width)).rfind(' ');
  if (blank == std::string_view::npos) {
    return {std::string(text.substr(0, width)), std::string(text.substr(width))};
  }
  // The blank goes into both halves, and the next call drops it from the front of Rest: "ab cd" at
  // width 4 gives "ab " and " cd".
  return {std::string(text.substr(0, blank + 1)), std::string(text.substr(blank))};
}

std::string WithArticle(std::string_view word) {
  size_t first = word.find_first_not_of(' ');
  word = first == std::string_view::npos ? std::string_view() : word.substr(first);
  char lead = word.empty() ? ' ' : AsciiUpper(word.front());
  bool vowel = lead == 'A' || lead == 'E' || lead == 'I' || lead == 'O' || lead == 'U';
  return (vowel ? "an " : "a ") + std::string(word);
}

std::string CentrePad(std::string_view text, int width) {
  std::string padded(text);
  while (padded.size() / 2 < static_cast<size_t>(width / 2)) padded = " " + padded + " ";
  // "ab" at width 5 reaches 4 characters after one pass of the loop, and this last blank makes it
  // 5.
  if (padded.size() < static_cast<size_t>(width)) padded += ' ';
  return padded;
}

std::string Cp437(std::string_view utf8) {
  std::string bytes;
  Utf8ToCp437 decoder;
  char ch;
  for (char byte : utf8) {
    if (decoder.Feed(static_cast<unsigned char>(byte), ch)) bytes += ch;
  }
  return bytes;
}

std::string FormatGroupedWide(int64_t n) {
  if (n >= std::numeric_limits<int32_t>::min() && n <= std::numeric_limits<int32_t>::max()) {
    return FormatGrouped(static_cast<int32_t>(n));
  }
  // Beyond 32 bits the head still fits FormatGrouped after dropping three digits.
  int64_t low = n % 1000;
  // A negative amount has a negative remainder, but the head alone carries the sign. 5,000,000,007
  // splits into 5,000,000 and 7, and the 7 is padded to 007.
  if (low < 0) low = -low;
  std::string tail = std::to_string(low);
  return FormatGroupedWide(n / 1000) + "," + std::string(3 - tail.size(), '0') + tail;
}

std::string KeyText(char key) {
  auto code = static_cast<unsigned char>(key);
  if (code < 32 || code == 127 || key == '`' || key == '~') return "";
  return std::string(1, key);
}
