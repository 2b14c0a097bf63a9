#pragma once
// A visit from start-up and admission to its two exits.
#include "casino/core/casino.h"
#include "casino/games/hall.h"

// The author text the kit shows on its status line and its closing lines.
inline constexpr const char* AuthorText = "Edwin Carl Morrow";

// Start-up and admission, then the greeting, the hall and the way out the
// player chose. Ends the program.
[[noreturn]] void StartVisit(Casino& c);
// The exit the player chose in the hall. Ends the program.
[[noreturn]] void LeaveCasino(Casino& c, HallExit choice);
[[noreturn]] void NormalExit(Casino& c);
[[noreturn]] void FastExit(Casino& c);
void FinishVisit(Casino& c);
void SayGoodbye(Casino& c);
// The one line of an input/output error that ends a visit, told to the
// caller (whose BBS may throw the program's stderr away) and the console's
// copy of the screen, then the kit's closing screen. Nothing when no door
// is open.
void TellCallerOfError(Casino& c, const IoError& e);
