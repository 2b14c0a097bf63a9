#pragma once
// The child-for-gems trade (hall key 7): Lady Morwen buys children at 25
// gems each, one offer per call, never carrying gems past 32,000.
#include "casino/core/casino.h"

void TradeKidsForGems(Casino& c);
