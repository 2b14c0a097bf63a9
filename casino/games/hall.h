#pragma once
// The hall menu, the player's home screen for the whole visit.
#include "casino/core/casino.h"

// How the player left the hall: 8 or Q, or X for the fast exit.
enum class HallExit { Leave, FastExit };

// Runs the hall until the player leaves it, and says how; the farewell
// texts of the two ways out are already shown.
HallExit CasinoHall(Casino& c);
