#pragma once
// Bounded updates: the tallies and stores of gold, gems and points never
// pass their ceilings.
#include <cstdint>

// How much of gain may be added to current without passing ceiling. The
// caller adds the result itself.
int32_t UpdateTally(int32_t current, int32_t gain, int32_t ceiling);

// The ceilings the games, the services and the repairs share.
inline constexpr int32_t GoldCeiling = 2'000'000'000;  // gold in hand, gold in the bank
inline constexpr int32_t PointsCeiling = 32'000;       // gems, strength, defence
