#pragma once

#include <cstdint>
#include <random>

namespace engine {

// Seeded, reproducible random numbers. The mapping from the generator's output to ranges is our
// own, so a seed gives the same sequence with every standard library.
class Random {
 public:
  explicit Random(std::uint32_t seed = 1) : engine_(seed) {}
  void reseed(std::uint32_t seed) { engine_.seed(seed); }

  // Uniform in [0, 1], both ends included.
  float value();
  // Uniform in [min, max], both ends included; the bounds may come in either order.
  float range(float min, float max);
  // Uniform in [min, maxExclusive); gives min when the range is empty.
  int range(int min, int maxExclusive);

 private:
  std::mt19937 engine_;
};

}  // namespace engine
