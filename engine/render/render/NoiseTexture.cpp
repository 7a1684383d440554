/*
 * Fills a square texture with one independent noise pattern per channel, each repeating without a
 * seam. A texel's value sums octaves of smoothed lattice noise, each at half the weight of the one
 * before. The sums are kept as floats until the channel is complete, because its lowest and
 * highest values are needed to stretch it over the full byte range.
 */
#include "render/NoiseTexture.h"

#include <algorithm>
#include <cmath>

#include "core/Assert.h"

namespace engine {

namespace {
float lattice(std::uint32_t x, std::uint32_t y, std::uint32_t seed) {
  std::uint32_t h = x * 0x8da6b343U ^ y * 0xd8163841U ^ seed * 0xcb1ab31fU;
  h ^= h >> 16;
  h *= 0x7feb352dU;
  h ^= h >> 15;
  h *= 0x846ca68bU;
  h ^= h >> 16;
  return static_cast<float>(h & 0xffffffU) / static_cast<float>(0xffffffU);
}

// Flat at 0 and 1, so the slope does not jump where one lattice cell meets the next.
float smooth(float t) { return t * t * (3.0f - 2.0f * t); }

// Bilinear value noise on a lattice of `cells` a side that wraps round.
float valueNoise(float u, float v, int cells, std::uint32_t seed) {
  float fx = u * static_cast<float>(cells), fy = v * static_cast<float>(cells);
  int x0 = static_cast<int>(std::floor(fx)), y0 = static_cast<int>(std::floor(fy));
  float tx = smooth(fx - static_cast<float>(x0)), ty = smooth(fy - static_cast<float>(y0));
  // The point after the last is the first again, which makes opposite edges meet. Adding cells
  // before the second remainder brings negative indices into range too.
  auto wrap = [cells](int i) { return static_cast<std::uint32_t>(((i % cells) + cells) % cells); };
  float a = lattice(wrap(x0), wrap(y0), seed), b = lattice(wrap(x0 + 1), wrap(y0), seed);
  float c = lattice(wrap(x0), wrap(y0 + 1), seed), d = lattice(wrap(x0 + 1), wrap(y0 + 1), seed);
  return (a + (b - a) * tx) + ((c + (d - c) * tx) - (a + (b - a) * tx)) * ty;
}
}  // namespace

NoiseTexture tilingNoise(int size, std::span<const NoiseLayer> layers, std::uint32_t seed) {
  ENGINE_ASSERT(size > 0 && (size & (size - 1)) == 0, "a noise texture's size must be a power of two");
  ENGINE_ASSERT(!layers.empty() && layers.size() <= 4, "a noise texture has one to four channels");
  NoiseTexture texture;
  texture.size = size;
  texture.channels = static_cast<int>(layers.size());
  const std::size_t count = static_cast<std::size_t>(size) * static_cast<std::size_t>(size);
  texture.texels.resize(count * layers.size());
  std::vector<float> values(count);
  for (std::size_t channel = 0; channel < layers.size(); ++channel) {
    const NoiseLayer& layer = layers[channel];
    ENGINE_ASSERT(layer.period > 0 && size % layer.period == 0 && layer.octaves > 0,
                  "every noise period must divide the texture's size");
    float lo = 1.0e9f, hi = -1.0e9f;
    for (int y = 0; y < size; ++y) {
      for (int x = 0; x < size; ++x) {
        float u = (static_cast<float>(x) + 0.5f) / static_cast<float>(size);
        float v = (static_cast<float>(y) + 0.5f) / static_cast<float>(size);
        float sum = 0.0f, weight = 1.0f;
        // The period is in texels: size 256 and period 32 give 8 cells a side, then 16, 32 and so
        // on for later octaves.
        int cells = size / layer.period;
        for (int o = 0; o < layer.octaves; ++o) {
          // Each octave and channel hashes with its own seed, as long as a layer has no more than
          // 16 octaves.
          sum += weight * valueNoise(u, v, cells, seed + static_cast<std::uint32_t>(channel * 16 + o));
          weight *= 0.5f;
          // Stops at one cell per texel, as a finer lattice could not be resolved.
          cells = std::min(cells * 2, size);
        }
        values[static_cast<std::size_t>(y) * static_cast<std::size_t>(size) + static_cast<std::size_t>(x)] =
            sum;
        lo = std::min(lo, sum);
        hi = std::max(hi, sum);
      }
    }
    // A channel with a single value throughout gets span 1 and becomes 0. Otherwise sums from 0.5
    // to 1.5 would turn 1.0 into 127.5, rounded to 128.
    const float span = hi > lo ? hi - lo : 1.0f;
    for (std::size_t i = 0; i < count; ++i) {
      // Channels are interleaved: with three of them, channel 1 of texel 2 is byte 7.
      texture.texels[i * layers.size() + channel] =
          static_cast<std::uint8_t>(std::lround((values[i] - lo) / span * 255.0f));
    }
  }
  return texture;
}

}  // namespace engine
