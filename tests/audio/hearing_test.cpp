/*
 * Checks how a sound's placement and the listener's position and right-hand direction become a
 * gain and a pan. The listener stays at the origin, so a sound's position is also its offset.
 */
#include "audio/Hearing.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

// Linear gain is 1 - distance / maxDistance, not below 0. Logarithmic gain is 1 / distance, held
// at 1 within a metre and at its last value past maxDistance: 40 m with a reach of 20 gives 1 / 20
// = 0.05. Pan is the sideways share of the direction: (-3, 0, 4) is 5 m away, so -3 / 5 = -0.6.
// The blend mixes both with the flat result: at 0.5, a gain of 0.5 becomes 0.75.
TEST(Hearing, PositionedSoundsFallOffWithDistanceAndPanToTheirSide) {
  // The listener at the origin, its right along +x.
  struct Case {
    const char* what;
    Vec3 at;
    float blend, maxDistance;
    bool logarithmic;
    float gain, pan;
  } cases[] = {
      {"flat: whole and central wherever it is", {8.0f, 0.0f, 0.0f}, 0.0f, 10.0f, false, 1.0f, 0.0f},
      {"linear, half way, hard right", {5.0f, 0.0f, 0.0f}, 1.0f, 10.0f, false, 0.5f, 1.0f},
      {"linear, at its reach: silent", {-10.0f, 0.0f, 0.0f}, 1.0f, 10.0f, false, 0.0f, -1.0f},
      {"linear, beyond its reach: silent", {0.0f, 0.0f, 30.0f}, 1.0f, 10.0f, false, 0.0f, 0.0f},
      {"linear, ahead and to the left", {-3.0f, 0.0f, 4.0f}, 1.0f, 10.0f, false, 0.5f, -0.6f},
      {"half positioned: half the fall, half the pan", {5.0f, 0.0f, 0.0f}, 0.5f, 10.0f, false, 0.75f, 0.5f},
      {"logarithmic, within a metre: whole", {0.5f, 0.0f, 0.0f}, 1.0f, 100.0f, true, 1.0f, 1.0f},
      {"logarithmic, four metres: a quarter", {0.0f, 0.0f, 4.0f}, 1.0f, 100.0f, true, 0.25f, 0.0f},
      {"logarithmic, past its reach: no lower", {0.0f, 0.0f, 40.0f}, 1.0f, 20.0f, true, 0.05f, 0.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    AudioPlacement where;
    where.position = c.at;
    where.spatialBlend = c.blend;
    where.maxDistance = c.maxDistance;
    where.logarithmic = c.logarithmic;
    Heard heard = hear(where, {0.0f, 0.0f, 0.0f}, {1.0f, 0.0f, 0.0f});
    EXPECT_NEAR(heard.gain, c.gain, 1e-4f);
    EXPECT_NEAR(heard.pan, c.pan, 1e-4f);
  }
}

TEST(Hearing, TheListenersTurnDecidesTheSide) {
  AudioPlacement where;
  where.position = {0.0f, 0.0f, 5.0f};
  where.spatialBlend = 1.0f;
  where.logarithmic = false;
  where.maxDistance = 10.0f;
  // Facing +x, the listener's right is -z: a sound at +z is on its left.
  EXPECT_NEAR(hear(where, {0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, -1.0f}).pan, -1.0f, 1e-4f);
  // Turned to face -x, the same sound is on the right.
  EXPECT_NEAR(hear(where, {0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 1.0f}).pan, 1.0f, 1e-4f);
}

}  // namespace
}  // namespace engine
