#pragma once
// The hall menu, the player's home screen for the whole visit.
#include "casino/core/casino.h"

void CasinoHall(Casino& c);
