#pragma once
// The progressive slot machine (hall key 3): 25 coins an insert, each one
// also feeding the shared jackpot; a pull spins four reels of ten symbols
// and pays a multiple of the coins inserted since the last pull.
#include <array>
#include <cstdint>

#include "casino/core/casino.h"
#include "platform/system/random.h"

// Returns to the hall, which shows its entry text again.
void PlaySlots(Casino& c);

using Reels = std::array<int, 4>;  // symbol indices, reel 1 first

// By symbol index, as code page 437 bytes; only index 0, "$", pays.
extern const char SlotSymbols[10];

// Each reel independently uniform over the ten symbols.
Reels SpinReels(Random& random);

// What a pull pays, by the run of "$" from reel 1.
enum class SlotOutcome { Nothing, Times4, Times20, Times40, Jackpot };
SlotOutcome ClassifyReels(const Reels& reels);

// The payout for the coins in the machine: 4, 20 or 40 times them, and for
// the jackpot the larger of the jackpot and 400 times them.
int64_t SlotPayout(SlotOutcome outcome, int32_t coins, int32_t jackpot);
