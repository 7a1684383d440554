/*
 * Moves an object once per frame and reads the trail's points after the frame has run. Points
 * leave by age, by a cap on their number, or all at once on disabling, and a step that is too
 * short adds none.
 */
#include <gtest/gtest.h>

#include "core/GameObject.h"
#include "render/TrailRenderer.h"
#include "tests/core/TestWorld.h"

using namespace engine;

TEST(TrailRenderer, KeepsThePointsOfItsLifetimeWhileEnabled) {
  engine::test::TestWorld t;
  GameObject& o = t.world->createObject("Bullet");
  TrailRenderer& trail = o.addComponent<TrailRenderer>();
  trail.time = 0.09f;  // five and a bit frames: six points
  trail.minVertexDistance = 0.5f;
  for (int i = 0; i < 10; ++i) {
    o.transform().setPosition({static_cast<float>(i), 0.0f, 0.0f});
    t.frames(1);
  }
  // The point at x = 4 is five frames older than the one at x = 9, so it is still within the
  // lifetime; x = 3 is not.
  auto points = trail.points();
  ASSERT_EQ(points.size(), 6u);
  EXPECT_EQ(points.front().position, Vec3(4.0f, 0.0f, 0.0f));
  EXPECT_EQ(points.back().position, Vec3(9.0f, 0.0f, 0.0f));

  o.transform().setPosition({9.2f, 0.0f, 0.0f});  // closer than minVertexDistance: no point
  t.frames(1);
  EXPECT_EQ(trail.points().back().position, Vec3(9.0f, 0.0f, 0.0f));

  trail.setEnabled(false);
  EXPECT_TRUE(trail.points().empty());
  o.transform().setPosition({20.0f, 0.0f, 0.0f});
  t.frames(1);
  EXPECT_TRUE(trail.points().empty());
}

TEST(TrailRenderer, DropsTheOldestPointWhenFull) {
  engine::test::TestWorld t;
  GameObject& o = t.world->createObject("Bullet");
  TrailRenderer& trail = o.addComponent<TrailRenderer>();
  trail.time = 100.0f;
  // Adds x = 0 to kMaxPoints + 4, so the five oldest, 0 to 4, give way; the long lifetime rules
  // out removal by age.
  for (std::size_t i = 0; i < TrailRenderer::kMaxPoints + 5; ++i) {
    o.transform().setPosition({static_cast<float>(i), 0.0f, 0.0f});
    t.frames(1);
  }
  ASSERT_EQ(trail.points().size(), TrailRenderer::kMaxPoints);
  EXPECT_EQ(trail.points().front().position.x, 5.0f);
}
