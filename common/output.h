#pragma once
// What every screen writes: marked-up text and lines, cursor moves, the
// MORE prompt, the fixed pauses and the fatal-error end.
#include <cstdint>
#include <string_view>

#include "common/screen.h"

void ShowText(Screen& s, std::string_view text);
void ShowLine(Screen& s, std::string_view text);
void ShowCentred(Screen& s, std::string_view text);
void NewLines(Screen& s, uint8_t n);
void MoveCursor(Screen& s, uint8_t column, uint8_t row);
void ClearScreen(Screen& s);
void EchoKey(Screen& s, char key);
void MorePrompt(Screen& s);
void DelayMs(Screen& s, uint16_t ms);

// Shows message in white, pauses, and ends the program with exitCode; the
// message goes with the end, to be logged.
[[noreturn]] void FatalError(Screen& s, std::string_view message, int exitCode = 0);
void RestoreVideoMode(Screen& s);
