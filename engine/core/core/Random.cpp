#include "core/Random.h"

namespace engine {

float Random::value() {
  // 24 bits fill a float's mantissa exactly, and dividing by 2^24 - 1 reaches 1.0 itself.
  return static_cast<float>(engine_() >> 8) / 16777215.0f;
}

float Random::range(float min, float max) { return min + (max - min) * value(); }

int Random::range(int min, int maxExclusive) {
  if (maxExclusive <= min) return min;
  auto span = static_cast<std::uint64_t>(static_cast<std::int64_t>(maxExclusive) - min);
  // Rejection keeps every value equally likely.
  std::uint64_t limit = (std::uint64_t{1} << 32) - ((std::uint64_t{1} << 32) % span);
  std::uint64_t draw;
  do {
    draw = engine_();
  } while (draw >= limit);
  return static_cast<int>(static_cast<std::int64_t>(min) + static_cast<std::int64_t>(draw % span));
}

}  // namespace engine
