// The games' draws through the real generator over a million draws each:
// the share of every reel symbol, every slot outcome and every roulette
// number against its probability, in standard deviations.
#include <array>
#include <chrono>
#include <cmath>
#include <cstdio>

#include "casino/games/roulette.h"
#include "casino/games/slots.h"

namespace {

// The sample size behind every expected value and spread printed here, so a change to it rescales
// them all.
constexpr int Draws = 1'000'000;

// The signed distance of a count from its expected value, in binomial standard deviations. With p
// = 0.1 the expected count is 100,000 and one deviation is 300, so a count of 100,600 gives +2.0.
// p must lie strictly between 0 and 1, or the divisor is zero.
double Deviations(int64_t count, double p) {
  return (count - Draws * p) / std::sqrt(Draws * p * (1 - p));
}

}  // namespace

int main() {
  Random& random = SystemRandom();
  auto start = std::chrono::steady_clock::now();

  std::array<std::array<int64_t, 10>, 4> symbols{};
  std::array<int64_t, 5> outcomes{};
  for (int i = 0; i < Draws; ++i) {
    Reels reels = SpinReels(random);
    // The symbol itself is the index, so it has to be 0 to 9.
    for (int reel = 0; reel < 4; ++reel) ++symbols[reel][reels[reel]];
    // The enumerator's value picks the cell, so names and odds below must keep the enumeration's
    // order.
    ++outcomes[static_cast<int>(ClassifyReels(reels))];
  }
  std::printf("Reel symbols, %d pulls (expected share 10%%):\n", Draws);
  double worst = 0;
  for (int reel = 0; reel < 4; ++reel) {
    std::printf("  reel %d:", reel + 1);
    for (int symbol = 0; symbol < 10; ++symbol) {
      std::printf(" %6.3f%%", 100.0 * symbols[reel][symbol] / Draws);
      // This is the largest of 40 deviations, so a value near 3 turns up now and then even with
      // fair reels.
      worst = std::fmax(worst, std::fabs(Deviations(symbols[reel][symbol], 0.1)));
    }
    std::printf("\n");
  }
  std::printf("  largest deviation %.2f sd\n", worst);

  static const char* names[5] = {"nothing", "400%", "2,000%", "4,000%", "jackpot"};
  // The five shares add up to 1. The jackpot's 0.0001 means about 100 hits with a deviation of
  // about 10, so 120 hits show as +2.0.
  static const double odds[5] = {0.9, 0.09, 0.009, 0.0009, 0.0001};
  std::printf("Slot outcomes, %d pulls:\n", Draws);
  for (int k = 0; k < 5; ++k) {
    std::printf("  %-8s %8lld  %8.4f%%  (stated %7.4f%%, %+.2f sd)\n", names[k],
                static_cast<long long>(outcomes[k]), 100.0 * outcomes[k] / Draws, 100 * odds[k],
                Deviations(outcomes[k], odds[k]));
  }

  // One cell more than the wheel has numbers lets 1 to 100 index directly; cell 0 is left out of
  // the figures.
  std::array<int64_t, 101> numbers{};
  for (int i = 0; i < Draws; ++i) ++numbers[SpinWheel(random)];
  worst = 0;
  int64_t low = Draws, high = 0;
  for (int n = 1; n <= 100; ++n) {
    worst = std::fmax(worst, std::fabs(Deviations(numbers[n], 0.01)));
    low = std::min(low, numbers[n]);
    high = std::max(high, numbers[n]);
  }
  std::printf("Roulette, %d spins, each re-seeded (expected %d per number):\n", Draws, Draws / 100);
  std::printf("  fewest %lld, most %lld, largest deviation %.2f sd\n", static_cast<long long>(low),
              static_cast<long long>(high), worst);

  double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  std::printf("%.1f s\n", seconds);
  return 0;
}
