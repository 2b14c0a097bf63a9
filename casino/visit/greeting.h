#pragma once
// The first screens of an admitted visit: the version screen, which also
// puts the player's on-line marker back on, and the greeting before the hall.
#include "casino/core/casino.h"

void ShowVersionScreen(Casino& c);
void ShowGreeting(Casino& c);
