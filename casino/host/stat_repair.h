#pragma once
// Puts the visiting player's host statistics back into range, with notices.
#include "casino/core/casino.h"

void RepairNegativeStats(Casino& c);
void RepairOverRangeStats(Casino& c);
