#include "common/tally.h"

#include <algorithm>
#include <cstdint>
#include <limits>

int32_t UpdateTally(int32_t current, int32_t gain, int32_t ceiling) {
  constexpr int64_t kMin = std::numeric_limits<int32_t>::min();
  constexpr int64_t kMax = std::numeric_limits<int32_t>::max();
  int64_t r = gain;
  if (current == ceiling) r = 0;
  if (current > ceiling) r = int64_t{ceiling} - current;
  // Summed in 64 bits, a positive gain that would wrap past the 32-bit top
  // simply shows as a sum above the ceiling. A sum below zero without a wrap
  // (a loss) is no reason to fill the statistic up to its ceiling.
  int64_t sum = int64_t{current} + r;
  if (sum > ceiling) r = int64_t{ceiling} - current;
  if (sum < kMin) r = kMin - current;
  return static_cast<int32_t>(std::clamp(r, kMin, kMax));
}
