#pragma once
// The random seam: every draw of the games goes through a Random, so a test
// can script the cards, the reels and the wheel.
#include <cstdint>

class Random {
 public:
  virtual ~Random() = default;
  // Starts a fresh sequence from the clock (the games re-seed before draws).
  virtual void Reseed() = 0;
  // Uniform in 0 .. n-1; n is at least 1.
  virtual uint32_t Below(uint32_t n) = 0;
  // Uniform in [0, 1).
  virtual double Unit() = 0;
};

// A uniform generator seeded from the clock.
Random& SystemRandom();
