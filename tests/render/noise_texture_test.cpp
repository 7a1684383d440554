#include <gtest/gtest.h>

#include <cstdlib>

#include "render/NoiseTexture.h"

namespace engine {
namespace {

// Mean step between neighbouring texels along x, over the rows, from column `from` to `from + 1`
// (wrapping round).
double stepAt(const NoiseTexture& t, int from, int channel) {
  double sum = 0.0;
  for (int y = 0; y < t.size; ++y)
    sum += std::abs(t.at(from, y, channel) - t.at((from + 1) % t.size, y, channel));
  return sum / t.size;
}

// Laid side by side, the texture shows no seam: crossing its edge steps no more than crossing
// its middle. It spans the full range, and the same seed gives the same texels.
TEST(NoiseTexture, TilesWithoutASeamSpansItsRangeAndRepeatsForItsSeed) {
  const NoiseLayer layers[] = {{8, 4}, {64, 3}};
  NoiseTexture t = tilingNoise(128, layers, 7U);
  ASSERT_EQ(t.channels, 2);
  ASSERT_EQ(t.texels.size(), 128u * 128u * 2u);
  for (int channel = 0; channel < 2; ++channel) {
    SCOPED_TRACE(channel);
    double seam = stepAt(t, 127, channel), inside = 0.0;
    for (int x = 0; x < 127; ++x) inside += stepAt(t, x, channel) / 127.0;
    EXPECT_LT(seam, inside * 2.0 + 1.0);
    int lo = 255, hi = 0;
    for (int y = 0; y < t.size; ++y) {
      for (int x = 0; x < t.size; ++x) {
        lo = std::min<int>(lo, t.at(x, y, channel));
        hi = std::max<int>(hi, t.at(x, y, channel));
      }
    }
    EXPECT_EQ(lo, 0);
    EXPECT_EQ(hi, 255);
  }
  // The coarse channel changes more slowly than the fine one.
  EXPECT_LT(stepAt(t, 40, 1) + stepAt(t, 90, 1), stepAt(t, 40, 0) + stepAt(t, 90, 0));
  EXPECT_EQ(tilingNoise(128, layers, 7U).texels, t.texels);
  EXPECT_NE(tilingNoise(128, layers, 8U).texels, t.texels);
}

}  // namespace
}  // namespace engine
