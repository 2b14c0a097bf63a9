#pragma once
// The screens of the hall's information keys: the credits and the
// statistics screen, and the maker's lines they share with the greeting.
#include <string>

#include "casino/core/casino.h"
#include "common/screen.h"

// A rule line of the information screens.
inline constexpr const char* InfoRule =
    "  `@=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-";

void ShowMakerLines(Screen& s);
void ShowCredits(Casino& c);
void ShowPlayerStats(Casino& c);
