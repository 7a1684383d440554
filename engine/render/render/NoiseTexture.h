#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace engine {

// A square texture generated in code: texels row by row, `channels` bytes each.
struct NoiseTexture {
  int size = 0;
  int channels = 0;
  std::vector<std::uint8_t> texels;

  std::uint8_t at(int x, int y, int channel) const {
    return texels[(static_cast<std::size_t>(y) * static_cast<std::size_t>(size) +
                   static_cast<std::size_t>(x)) *
                      static_cast<std::size_t>(channels) +
                  static_cast<std::size_t>(channel)];
  }
};

// One channel of value noise: the coarsest lattice's period in texels, then `octaves` finer ones,
// each half the period and half the weight of the one before.
struct NoiseLayer {
  int period = 32;  // texels [Limit: > 0, dividing the size; tilingNoise asserts]
  int octaves = 4;  // [Limit: >= 1; tilingNoise asserts]
};

// Value noise that tiles (its right edge runs on into its left, its bottom into its top), one
// channel per layer, each stretched to the full 0..255. The same size, layers and seed give the
// same texels. `size` is a power of two, and every period divides it.
NoiseTexture tilingNoise(int size, std::span<const NoiseLayer> layers, std::uint32_t seed);

}  // namespace engine
