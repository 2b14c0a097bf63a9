#include "platform/system/random.h"

#include <chrono>
#include <random>

namespace {

class ClockSeededRandom final : public Random {
 public:
  ClockSeededRandom() { Reseed(); }

  void Reseed() override {
    // Two quick re-seeds within one clock grain must still differ, so the
    // old state is mixed in as well.
    auto now = std::chrono::high_resolution_clock::now().time_since_epoch().count();
    std::seed_seq seq{static_cast<uint32_t>(now), static_cast<uint32_t>(now >> 32),
                      static_cast<uint32_t>(engine_())};
    engine_.seed(seq);
  }

  uint32_t Below(uint32_t n) override {
    return std::uniform_int_distribution<uint32_t>(0, n - 1)(engine_);
  }

  double Unit() override { return std::uniform_real_distribution<double>(0.0, 1.0)(engine_); }

 private:
  std::mt19937 engine_{std::random_device{}()};
};

}  // namespace

Random& SystemRandom() {
  static ClockSeededRandom random;
  return random;
}
