#include <gtest/gtest.h>

#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

#include "render/ShadowFrustum.h"
#include "render/ViewVolume.h"

namespace engine {
namespace {

constexpr Vec3 kSun{-0.35f, -0.8f, 0.45f};
constexpr int kTexels = 1024;

// Where a world point falls on the map, in texels.
Vec2 texelOf(const ShadowFrustum& frustum, Vec3 point) {
  Vec4 p = frustum.textureMatrix() * Vec4(point, 1.0f);
  return Vec2(p.x, p.y) * static_cast<float>(kTexels);
}

// As the box follows a walking camera, a still point keeps its place within its texel: the
// window moved by whole texels, so shadow edges stay put instead of crawling.
TEST(ShadowFrustum, FollowingTheCameraMovesTheMapByWholeTexels) {
  const Vec3 post{12.3f, 0.7f, 31.9f};
  const ShadowFrustum first(kSun, {10.0f, 1.7f, 30.0f}, 40.0f, 150.0f, kTexels);
  const Vec2 start = texelOf(first, post);
  for (float step : {0.013f, 0.21f, 0.5f, 3.77f}) {
    SCOPED_TRACE(step);
    const ShadowFrustum moved(kSun, Vec3{10.0f + step, 1.7f, 30.0f - step * 0.6f}, 40.0f, 150.0f, kTexels);
    Vec2 now = texelOf(moved, post);
    EXPECT_NEAR(now.x - std::round(now.x - start.x), start.x, 2.0e-3f);
    EXPECT_NEAR(now.y - std::round(now.y - start.y), start.y, 2.0e-3f);
  }
}

TEST(ShadowFrustum, CoversItsSquareRoundThePointAndOnlyThat) {
  const Vec3 around{50.0f, 0.0f, -20.0f};
  const ShadowFrustum frustum(kSun, around, 40.0f, 150.0f, kTexels);
  Vec4 centre = frustum.textureMatrix() * Vec4(around, 1.0f);
  EXPECT_NEAR(centre.x, 0.5f, 0.01f);
  EXPECT_NEAR(centre.y, 0.5f, 0.01f);
  EXPECT_GT(centre.z, 0.0f);
  EXPECT_LT(centre.z, 1.0f);
  EXPECT_NEAR(frustum.texelSize(), 80.0f / kTexels, 1.0e-6f);
  // A point higher up the light's ray lies nearer the sun: smaller depth on the same texel.
  Vec4 higher = frustum.textureMatrix() * Vec4(around - kSun * 10.0f, 1.0f);
  EXPECT_NEAR(higher.x, centre.x, 1.0e-4f);
  EXPECT_LT(higher.z, centre.z);

  const struct {
    Vec3 centre;
    float radius;
    bool touches;
  } cases[] = {
      {around, 0.5f, true},
      {around + Vec3{30.0f, 0.0f, 0.0f}, 1.0f, true},
      {around + Vec3{0.0f, 20.0f, 0.0f}, 1.0f, true},    // a tall tree's crown over the ground
      {around + Vec3{200.0f, 0.0f, 0.0f}, 5.0f, false},  // far off to the side
      {around + Vec3{0.0f, 0.0f, -90.0f}, 3.0f, false},
  };
  for (const auto& c : cases) EXPECT_EQ(frustum.touches(c.centre, c.radius), c.touches);
}

TEST(ViewVolume, KeepsWhatIsInFrontAndDropsWhatIsBehindOrAside) {
  // Looking along +Z from the origin, 90 degrees each way, depth 1 to 100.
  Mat4 projection = glm::perspectiveLH_NO(glm::radians(90.0f), 1.0f, 1.0f, 100.0f);
  const ViewVolume volume(projection);
  const struct {
    Vec3 centre;
    float radius;
    bool touches;
  } cases[] = {
      {{0, 0, 10}, 0.5f, true},   {{0, 0, -10}, 0.5f, false}, {{0, 0, -10}, 11.0f, true},
      {{30, 0, 10}, 1.0f, false}, {{30, 0, 10}, 15.0f, true}, {{0, 0, 150}, 10.0f, false},
  };
  for (const auto& c : cases) EXPECT_EQ(volume.touches(c.centre, c.radius), c.touches);
}

}  // namespace
}  // namespace engine
