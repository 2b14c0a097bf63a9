#pragma once
// The kit's status line on the local screen of a visit: where it goes on a
// terminal of a given size, its texts, and its bytes.
#include <string>

#include "platform/door/door_limits.h"
#include "platform/door/door_session.h"

enum class StatusMode { Normal, Help, Caller, Program };

// Exactly 80 characters.
std::string StatusLineText(const DoorSession& s, StatusMode mode, const VisitMinutes& minutes);

// The line on the local screen: save the cursor, draw in black on grey on
// row, come back to the screen's cursor and colours. utf8: the terminal
// draws UTF-8.
std::string StatusLineBytes(const std::string& text, int row, bool utf8);

// The module's screen is 80 by 25. The status line goes on row 25, or on
// row 24 of a 24-row terminal; a larger terminal keeps the 80 by 25 picture
// at its top left. A smaller one cannot hold a visit: Refusal says so in
// one line.
struct LocalFit {
  int StatusRow = 25;
  std::string Refusal;  // empty: the terminal fits
};
// columns, rows: 0 when the terminal cannot say (taken as 80 by 25). The
// sysop's programs, on the same screen, name themselves instead of the
// visit in the refusal.
LocalFit FitLocalTerminal(int columns, int rows, const std::string& needing = "a visit");
