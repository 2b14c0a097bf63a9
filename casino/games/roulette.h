#pragma once
// The Roulette wheel (hall key 1): numbers 1 to 100; each spin settles an
// odd/even wager at even money and a number wager at 25 to 1, both of the
// same bet.
#include <cstdint>

#include "casino/core/casino.h"
#include "platform/system/random.h"

void PlayRoulette(Casino& c);

// One spin of the wheel: a fresh seed, then 1 to 100 uniformly.
int32_t SpinWheel(Random& random);
