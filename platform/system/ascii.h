#pragma once
// The character facts every layer shares. Only a to z have a case here:
// the code page 437 letters above 127 stay as they are, whatever the locale.
#include <string_view>

constexpr char AsciiUpper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

constexpr bool IsAsciiDigit(char c) { return c >= '0' && c <= '9'; }

// One digit or more, and nothing else (no sign, no blank).
constexpr bool AllDigits(std::string_view text) {
  if (text.empty()) return false;
  for (char c : text)
    if (!IsAsciiDigit(c)) return false;
  return true;
}

// Whether text is word, which is written in capitals, in any letter case.
constexpr bool IsWordInAnyCase(std::string_view text, std::string_view word) {
  if (text.size() != word.size()) return false;
  for (size_t i = 0; i < text.size(); ++i)
    if (AsciiUpper(text[i]) != word[i]) return false;
  return true;
}
