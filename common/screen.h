#pragma once
// The colour markup and the screen and input helpers every screen uses.
// Texts are code page 437 bytes with backtick colour codes and tilde screen
// codes; the helpers hand plain characters, colours and cursor moves to the
// door kit (DoorIO).
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/door/door_io.h"
#include "platform/system/clock.h"

// What the helpers write to and read from.
struct Screen {
  DoorIO* io = nullptr;
  Clock* clock = nullptr;
  bool ColourCodesOn = false;  // the translation switch
  int PausePercent = 100;      // scales every fixed pause (/P)
};

// Colour numbers.
enum : int {
  Black, Blue, Green, Cyan, Red, Magenta, Brown, LightGray,
  DarkGray, LightBlue, LightGreen, LightCyan, LightRed, LightMagenta, Yellow, White
};

// A text holds at most this many characters; an operation that would make
// it longer keeps the first ones.
inline constexpr std::size_t MaxTextLength = 255;

// Markup.
std::string TranslateColourCodes(std::string_view text);
void RenderMarkup(Screen& s, std::string_view text);
std::string StripMarkup(const Screen& s, std::string_view text);

// Output.
void ShowText(Screen& s, std::string_view text);
void ShowLine(Screen& s, std::string_view text);
void ShowCentred(Screen& s, std::string_view text);
void NewLines(Screen& s, uint8_t n);
void MoveCursor(Screen& s, uint8_t column, uint8_t row);
void ClearScreen(Screen& s);
void EchoKey(Screen& s, char key);
void MorePrompt(Screen& s);
void DelayMs(Screen& s, uint16_t ms);

// Input.
char ReadKey(Screen& s);
void FlushInput(Screen& s);
bool ReadYesNo(Screen& s);
char ReadMenuKey(Screen& s, std::string_view allowed);
int32_t ReadNumber(Screen& s);
int32_t ParseNumber(std::string_view text);

// Formatting.
std::string IntToText(int32_t n);
std::string FormatGrouped(int32_t n);
std::string AlignLeft(std::string_view text, uint8_t width, char fill);
std::string AlignRight(std::string_view text, uint8_t width, char fill);
std::string UpperCase(std::string_view text);
std::string YesNoText(bool flag);
std::string TimeText(Clock& clock);
std::string DateText(Clock& clock);

// Program control.
[[noreturn]] void FatalError(Screen& s, std::string_view message);
void RestoreVideoMode(Screen& s);
