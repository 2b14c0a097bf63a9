#pragma once
// The character facts every layer shares. Only a to z have a case here:
// the code page 437 letters above 127 stay as they are, whatever the locale.
#include <string>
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

// Whether a byte would act on a terminal instead of showing: below 32, or
// DEL. The code page 437 letters at 0x80 to 0x9F are no controls here.
constexpr bool IsControlByte(char c) {
  return static_cast<unsigned char>(c) < 32 || static_cast<unsigned char>(c) == 127;
}

// Text that came from a file or a caller, as it may be shown: each control
// byte becomes standIn (a blank on a terminal, a visible '?' in a report
// file), every other byte stays. So a name can neither drive a terminal
// (escape sequences, a title or clipboard write, BEL, a clear, a cursor
// move) nor break a line, and its backtick colour codes still colour it.
// The program's own line ends, sequences and glyphs never pass through it.
std::string WithControlBytesBlanked(std::string_view text, char standIn = ' ');
