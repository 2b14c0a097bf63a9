#pragma once
// The ANSI sequences a caller's terminal is sent, in the byte forms the
// door kits of the BBS world use (colour numbers are the PC's 0..15).
#include <string>

// Escape "[" ";" then "1;" for colours 8..15, then 30..37, then "m". The empty
// first parameter resets the attributes, so a dark colour also drops bold.
std::string AnsiForeground(int colour);
// Escape "[" 40..47 "m"; Escape "[0m" when the pair is LightGray on Black.
std::string AnsiBackground(int foreground, int background);
// Escape "[" row ";" column "f".
std::string AnsiCursor(int column, int row);
// Escape "[" n "A" / "B" for rows up / down, then "C" / "D" for columns
// right / left; nothing for a zero.
std::string AnsiCursorBy(int columns, int rows);
inline constexpr const char* AnsiClear = "\x1b[2J";
inline constexpr const char* AnsiClearToEnd = "\x1b[K";

// The ANSI colour digit (0..7) of a PC colour: the PC orders blue, green,
// red; ANSI orders red, green, blue.
int AnsiColourDigit(int colour);
