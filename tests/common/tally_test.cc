/*
 * Checks the function that works out by how much a statistic really changes when a gain meets a
 * ceiling. A table fixes single results, including losses and values near the 32-bit limits, and a
 * grid then compares gains of zero and up with a simple formula.
 */
#include "common/tally.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>

namespace {

// The result is the change to add, not the new total: 1'999'999'000 plus 5'000 stops at
// 2'000'000'000, so 1'000 is returned. A statistic over its ceiling is brought down to it, even by
// a gain: 32'005 gives -5.
TEST(UpdateTally, CutsGainsAtTheCeiling) {
  struct Case {
    int32_t current, gain, ceiling, expected;
  } cases[] = {
      {1'999'999'000, 5'000, 2'000'000'000, 1'000},
      {32'000, 10, 32'000, 0},
      {32'005, 10, 32'000, -5},
      {100, 50, 32'000, 50},
      {31'990, 10, 32'000, 10},
      {31'991, 10, 32'000, 9},
      // Gains whose 32-bit sum would wrap past INT32_MAX.
      {1'500'000'000, 1'500'000'000, 2'000'000'000, 500'000'000},
      {100, INT32_MAX, 2'000'000'000, 1'999'999'900},
      {INT32_MAX - 5, 100, INT32_MAX, 5},
      {INT32_MAX, INT32_MAX, INT32_MAX, 0},
      // Losses: taken whole while the statistic stays within 32 bits.
      {500, -100, 32'000, -100},
      {100, -200, 32'000, -200},
      {32'005, -3, 32'000, -5},
      {32'000, -10, 32'000, 0},
      {INT32_MIN + 10, -100, 0, -10},
      {-100, 50, 32'000, 50},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(UpdateTally(c.current, c.gain, c.ceiling), c.expected)
        << "current=" << c.current << " gain=" << c.gain << " ceiling=" << c.ceiling;
  }
}

// The values lie below, at and just above both ceilings, and each is used as statistic and as
// gain.
TEST(UpdateTally, APositiveGainEndsAtTheSumOrTheCeilingWhicheverIsLower) {
  const int32_t values[] = {0, 1, 999, 31'999, 32'000, 32'001, 1'000'000'000, 1'999'999'999,
                            2'000'000'000, 2'000'000'001, INT32_MAX};
  for (int32_t ceiling : {int32_t{32'000}, int32_t{2'000'000'000}}) {
    for (int32_t current : values) {
      for (int32_t gain : values) {
        // Summed in 64 bits, since INT32_MAX twice would overflow an int32_t and spoil the check
        // itself.
        int64_t after = int64_t{current} + UpdateTally(current, gain, ceiling);
        EXPECT_EQ(after, std::min<int64_t>(int64_t{current} + gain, ceiling))
            << "current=" << current << " gain=" << gain << " ceiling=" << ceiling;
      }
    }
  }
}

}  // namespace
