// The games' draws through the real generator. Tolerances are seven
// standard deviations of each count, so a correct generator fails about
// once in 10^11 runs, while a missing or doubled outcome, an off-by-one
// range or a biased reel is far outside them.
#include <gtest/gtest.h>

#include <array>
#include <cmath>

#include "casino/games/roulette.h"
#include "casino/games/slots.h"

namespace {

constexpr int Draws = 1'000'000;

void ExpectShare(int64_t count, int64_t draws, double p, const std::string& what) {
  double expected = draws * p;
  double sd = std::sqrt(draws * p * (1 - p));
  EXPECT_NEAR(static_cast<double>(count), expected, 7 * sd) << what;
}

TEST(RandomDistribution, EachReelSymbolComesUpATenthOfTheTime) {
  Random& random = SystemRandom();
  std::array<std::array<int64_t, 10>, 4> counts{};
  for (int i = 0; i < Draws; ++i) {
    Reels reels = SpinReels(random);
    for (int reel = 0; reel < 4; ++reel) {
      ASSERT_GE(reels[reel], 0);
      ASSERT_LE(reels[reel], 9);
      ++counts[reel][reels[reel]];
    }
  }
  for (int reel = 0; reel < 4; ++reel) {
    for (int symbol = 0; symbol < 10; ++symbol) {
      ExpectShare(counts[reel][symbol], Draws, 0.1,
                  "reel " + std::to_string(reel + 1) + " symbol " + std::to_string(symbol));
    }
  }
}

TEST(RandomDistribution, SlotOutcomesHaveTheirStatedOdds) {
  Random& random = SystemRandom();
  std::array<int64_t, 5> counts{};
  for (int i = 0; i < Draws; ++i) ++counts[static_cast<int>(ClassifyReels(SpinReels(random)))];
  ExpectShare(counts[0], Draws, 0.9, "nothing");
  ExpectShare(counts[1], Draws, 0.09, "400%");
  ExpectShare(counts[2], Draws, 0.009, "2,000%");
  ExpectShare(counts[3], Draws, 0.0009, "4,000%");
  ExpectShare(counts[4], Draws, 0.0001, "jackpot");
}

TEST(RandomDistribution, EachRouletteNumberComesUpOnceInAHundred) {
  // Every spin re-seeds from the clock first, as the wheel does; re-seeding
  // is slow, so fewer spins here (bench/games_distribution_bench.cc runs a
  // million).
  constexpr int Spins = 200'000;
  Random& random = SystemRandom();
  std::array<int64_t, 101> counts{};
  for (int i = 0; i < Spins; ++i) {
    int32_t n = SpinWheel(random);
    ASSERT_GE(n, 1);
    ASSERT_LE(n, 100);
    ++counts[n];
  }
  for (int n = 1; n <= 100; ++n) ExpectShare(counts[n], Spins, 0.01, "number " + std::to_string(n));
  int64_t odd = 0;
  for (int n = 1; n <= 100; n += 2) odd += counts[n];
  ExpectShare(odd, Spins, 0.5, "odd");
}

}  // namespace
