#pragma once
// The version screen, the greeting, the credits and the statistics screen.
#include "casino/core/casino.h"

void ShowVersionScreen(Casino& c);
void ShowGreeting(Casino& c);
void ShowCredits(Casino& c);
void ShowPlayerStats(Casino& c);
