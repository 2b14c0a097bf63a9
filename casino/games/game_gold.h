#pragma once
// The gold the games move: wins are credited to the gold in hand through
// UpdateTally under the gold ceiling, and every change to the gold in hand
// is mirrored in GoldWonLost, the day's net at the games.
#include <cstdint>
#include <string>

#include "casino/core/casino.h"

// Credits a payout formed in 64 bits; returns what was credited, which is
// less than the payout only at the ceiling.
int32_t CreditGold(Casino& c, int64_t payout);

// Takes an amount the caller has checked against the gold in hand.
void TakeGold(Casino& c, int32_t amount);

// A day's loss as a positive figure with thousands commas, formed wide so
// the 32-bit minimum cannot overflow.
std::string GroupedLoss(int32_t wonLost);

// The tables' "won or lost so far today" line (menu key V), with its
// empty line and 3 s pause.
void ShowGoldWonLost(Casino& c);
