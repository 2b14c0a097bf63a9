#pragma once
// The gold the games move: wins are credited to the gold in hand through
// UpdateTally under the gold ceiling, and every change to the gold in hand
// is mirrored in GoldWonLost, the day's net at the games.
#include <cstdint>

#include "casino/core/casino.h"
#include "common/files.h"

// Credits a payout formed in 64 bits; returns what was credited, which is
// less than the payout only at the ceiling.
int32_t CreditGold(Casino& c, int64_t payout);

// Takes an amount the caller has checked against the gold in hand.
void TakeGold(Casino& c, int32_t amount);
