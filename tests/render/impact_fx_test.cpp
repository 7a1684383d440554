#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "core/GameObject.h"
#include "core/Log.h"
#include "render/MarkRing.h"
#include "render/ParticleField.h"
#include "render/SceneView.h"
#include "tests/core/TestWorld.h"
#include "tests/support/AllocationCounter.h"

using namespace engine;

namespace {

ParticleField::Burst burstAt(Vec3 point, int count) {
  ParticleField::Burst b;
  b.point = point;
  b.count = count;
  b.lifeSeconds = 0.5f;
  return b;
}

}  // namespace

// A burst throws its particles out of the point and up its axis, and they are all gone once
// their longest life (a third over the burst's) has passed.
TEST(ParticleField, ABurstFliesOutOfItsPointAndIsGoneAfterItsLife) {
  test::TestWorld t;
  auto& field = t.world->createObject("Impacts").addComponent<ParticleField>(64);
  field.burst(burstAt({0.0f, 2.0f, 0.0f}, 10));
  EXPECT_EQ(field.liveCount(), 10u);
  SceneView view;
  t.frames(6);
  view.gather(*t.world, 1.0f);
  const auto& boxes = view.instances(MeshKind::Box);
  ASSERT_EQ(boxes.size(), 10u);
  for (const DrawInstance& box : boxes) {
    Vec3 at(box.model[3]);
    EXPECT_GT(at.y, 2.0f) << "thrown up along the axis at first";
    EXPECT_LT(math::distance(at, {0.0f, 2.0f, 0.0f}), 1.0f);
  }
  t.frames(41);  // 0.78 s: past 0.5 s and a third
  EXPECT_EQ(field.liveCount(), 0u);
  view.gather(*t.world, 1.0f);
  EXPECT_TRUE(view.instances(MeshKind::Box).empty());
}

// However many bursts come, no more than the field's capacity live at once: the newest take the
// oldest particles' slots. Drawing them allocates nothing.
TEST(ParticleField, ManyBurstsStayWithinTheCapacityWithoutAllocating) {
  test::TestWorld t;
  auto& field = t.world->createObject("Impacts").addComponent<ParticleField>(40);
  auto& floor = t.world->createObject("Floor").addComponent<ParticleField>(8);
  LogScope game(log(*t.world));  // the bursts are the game's: a full field's warning goes to its log
  ParticleField::Burst down = burstAt({0.0f, 1.0f, 0.0f}, 8);
  down.floorY = 1.0f;
  down.direction = {0.0f, -1.0f, 0.0f};
  floor.burst(down);
  SceneView view;
  view.gather(*t.world, 1.0f);
  const std::size_t before = test::allocationCount();
  for (int shot = 0; shot < 30; ++shot) {
    field.burst(burstAt({static_cast<float>(shot), 0.0f, 0.0f}, 12));
    t.frames(1);
    view.gather(*t.world, 1.0f);
    EXPECT_LE(field.liveCount(), field.capacity());
    EXPECT_LE(view.instances(MeshKind::Box).size(), 48u);
  }
  EXPECT_EQ(test::allocationCount() - before, 0u);
  EXPECT_EQ(field.liveCount(), 40u);
  // The newest burst is all there; the particles thrown down come to rest on their floor.
  std::size_t newest = 0, resting = 0;
  for (const DrawInstance& box : view.instances(MeshKind::Box)) {
    Vec3 at(box.model[3]);
    if (math::distance(at, {29.0f, 0.0f, 0.0f}) < 0.5f) ++newest;
    if (std::fabs(at.x) < 0.9f) {
      ++resting;
      EXPECT_GE(at.y, 1.0f - 1e-4f);
    }
  }
  EXPECT_GT(resting, 0u);
  EXPECT_EQ(newest, 12u);
}

// A mark stays at full strength, then fades over its last seconds and is gone at the end of its
// life.
TEST(MarkRing, AMarkFadesOverTheEndOfItsLife) {
  test::TestWorld t;
  auto& ring = t.world->createObject("Marks").addComponent<MarkRing>(4);
  ring.lifeSeconds = 2.0f;
  ring.fadeSeconds = 1.0f;
  ring.add({0.0f, 0.0f, 5.0f}, {0.0f, 1.0f, 0.0f}, 0.2f, {0.1f, 0.1f, 0.1f, 1.0f});
  const struct {
    int frames;  // from the mark's making
    float opacity;
  } cases[] = {{30, 1.0f}, {60, 1.0f}, {90, 0.5f}, {114, 0.1f}, {121, 0.0f}};
  int ran = 0;
  SceneView view;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.frames);
    t.frames(c.frames - ran);
    ran = c.frames;
    EXPECT_NEAR(ring.opacity(0), c.opacity, 0.02f);
    view.gather(*t.world, 1.0f);
    ASSERT_EQ(view.decals().size(), c.opacity > 0.0f ? 1u : 0u);
    if (c.opacity > 0.0f) {
      EXPECT_NEAR(view.decals()[0].colour.a, c.opacity, 0.02f);
      // Lying on the surface, just off it, its size across.
      EXPECT_NEAR(view.decals()[0].model[3].y, ring.lift, 1e-4f);
      EXPECT_NEAR(math::magnitude(Vec3(view.decals()[0].model[0])), 0.2f, 1e-4f);
      EXPECT_NEAR(math::magnitude(Vec3(view.decals()[0].model[1])), 1.0f, 1e-4f);
    }
  }
  EXPECT_EQ(ring.liveCount(), 0u);
}

// A full ring gives the oldest mark's place to the newest, so the count never passes the
// capacity, and a wall's mark lies across the wall.
TEST(MarkRing, TheNewestMarkTakesTheOldestsPlace) {
  test::TestWorld t;
  auto& ring = t.world->createObject("Marks").addComponent<MarkRing>(5);
  SceneView view;
  view.gather(*t.world, 1.0f);
  std::size_t before = test::allocationCount();
  for (int i = 0; i < 12; ++i) {
    ring.add({static_cast<float>(i), 1.0f, 0.0f}, {0.0f, 0.0f, -1.0f}, 0.1f, {0.0f, 0.0f, 0.0f, 1.0f});
    // The first mark past the room logs the capacity's one warning, which may allocate.
    if (i == 5) before = test::allocationCount();
    t.frames(1);
    view.gather(*t.world, 1.0f);
    EXPECT_EQ(ring.liveCount(), std::min<std::size_t>(static_cast<std::size_t>(i) + 1u, 5u));
    EXPECT_EQ(view.decals().size(), ring.liveCount());
  }
  EXPECT_EQ(test::allocationCount() - before, 0u);
  EXPECT_EQ(t.world->limitHits()[static_cast<std::size_t>(Capacity::Marks)], 7u);
  float oldest = 1.0e9f;
  for (const DrawInstance& mark : view.decals()) {
    oldest = std::min(oldest, mark.model[3].x);
    // The disc's face (+Y) turned to the wall's normal.
    EXPECT_NEAR(math::normalized(Vec3(mark.model[1])).z, -1.0f, 1e-4f);
    EXPECT_NEAR(mark.model[3].z, -ring.lift, 1e-4f);
  }
  EXPECT_EQ(oldest, 7.0f);
}

TEST(ParticleField, ABurstThatTakesLiveParticlesIsCountedByTheWorldsProbe) {
  engine::test::TestWorld t;
  auto& field = t.world->createObject("Impacts").addComponent<ParticleField>(4);
  ParticleField::Burst burst;
  burst.count = 3;
  burst.lifeSeconds = 10.0f;
  LogCapture log;
  field.burst(burst);
  EXPECT_EQ(t.world->limitHits()[static_cast<std::size_t>(Capacity::Particles)], 0u) << "room enough";
  field.burst(burst);
  field.burst(burst);
  EXPECT_EQ(field.liveCount(), 4u);
  EXPECT_EQ(t.world->limitHits()[static_cast<std::size_t>(Capacity::Particles)], 2u);
  EXPECT_EQ(log.count(LogLevel::Warning), 1u);
}
