#pragma once
// Plain lines for the sysop at the local console: no colour markup, only the
// console's own text colours. The usage screen, the text-file pager and the
// REPORT command write through these.
#include <string_view>

#include "common/screen.h"

// The text and a line end, in the current colour.
void ConsoleLine(Screen& s, std::string_view text);
// The text and a line end, in the given colour (0 to 15).
void ConsoleLine(Screen& s, int colour, std::string_view text);
// "An empty line" on the console holds a single blank.
void ConsoleEmptyLine(Screen& s);
// One key from the keyboard, whatever it is.
void WaitForConsoleKey(Screen& s);
