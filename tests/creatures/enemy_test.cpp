#include "creatures/Enemy.h"

#include <gtest/gtest.h>

#include <cmath>

#include "anim/ClipPlayer.h"
#include "core/Random.h"
#include "physics/BoxCollider.h"
#include "tests/core/TestWorld.h"

using namespace engine;
using engine::test::TestWorld;
using hunt::Enemy;

namespace {
constexpr float kDt = 1.0f / 60.0f;

struct EnemyRig {
  TestWorld t;
  GameObject& dino = t.world->createObject("dino");
  ClipPlayer& clips = dino.addComponent<ClipPlayer>();
  Enemy* enemy = nullptr;

  explicit EnemyRig(std::uint32_t seed = 7) {
    t.world->random().reseed(seed);
    clips.addClip("Run", 0.8f, WrapMode::Loop);
    clips.addClip("Bite", 0.5f);
    enemy = &dino.addComponent<Enemy>();
  }
  // A fixed target that holds for `frames` more frames, so no random pick interferes.
  void aim(Vec3 target, int frames = 1000) {
    enemy->targetPosition = target;
    enemy->timethink = frames;
  }
};

// The draws an Enemy makes for one pick, from a generator in the same state.
struct Pick {
  int x, z, frames;
};
Pick draw(Random& r) {
  Pick p{};
  p.x = r.range(-200, 200);
  p.z = r.range(-200, 200);
  p.frames = r.range(100, 500);
  return p;
}
}  // namespace

TEST(EnemyTest, PicksSeededTargetsInTheSquareAndHoldsEachForItsFrameCount) {
  EnemyRig rig(1234);
  Random replica(1234);
  for (int pick = 0; pick < 6; ++pick) {
    const Pick expected = draw(replica);
    rig.t.frames(1);  // the pick
    ASSERT_EQ(rig.enemy->targetPosition.x, static_cast<float>(expected.x)) << "pick " << pick;
    ASSERT_EQ(rig.enemy->targetPosition.z, static_cast<float>(expected.z)) << "pick " << pick;
    ASSERT_EQ(rig.enemy->timethink, expected.frames);
    EXPECT_GE(expected.x, -200);
    EXPECT_LE(expected.x, 199);
    EXPECT_GE(expected.frames, 100);
    EXPECT_LE(expected.frames, 499);
    // Counted down one a frame; the target does not change until the count has run out.
    const Vec3 held = rig.enemy->targetPosition;
    for (int f = 0; f < expected.frames; ++f) {
      rig.t.frames(1);
      ASSERT_EQ(rig.enemy->targetPosition.x, held.x);
      ASSERT_EQ(rig.enemy->targetPosition.z, held.z);
    }
    ASSERT_EQ(rig.enemy->timethink, 0);
  }
}

TEST(EnemyTest, ATargetFartherThanItsFrameBudgetIsReplacedBeforeArrival) {
  EnemyRig rig(99);
  rig.t.frames(1);
  const int budget = rig.enemy->timethink;
  // At 3 m/s for at most 500 frames a creature covers 25 m; push the target well beyond that.
  rig.enemy->targetPosition = {190.0f, 0.0f, 190.0f};
  rig.dino.transform().setPosition({-190.0f, 0.0f, -190.0f});
  rig.t.frames(budget + 1);
  EXPECT_NE(rig.enemy->targetPosition.x, 190.0f) << "a new target was picked";
  EXPECT_GT(math::distance(rig.dino.transform().position(), Vec3(190.0f, 0.0f, 190.0f)), 400.0f);
}

TEST(EnemyTest, RunsStraightAtItsSpeedOnItsOwnHeightAndStopsOnThePoint) {
  EnemyRig rig;
  rig.enemy->Speed = 6.0f;
  rig.dino.transform().setPosition({0.0f, 4.0f, 0.0f});
  rig.aim({0.0f, -50.0f, 3.0f});  // the target's height does not matter
  rig.t.frames(1);
  EXPECT_FLOAT_EQ(rig.enemy->targetPosition.y, 4.0f);
  Vec3 p = rig.dino.transform().position();
  EXPECT_NEAR(p.z, 6.0f * kDt, 1e-5f);
  EXPECT_FLOAT_EQ(p.y, 4.0f);
  rig.t.frames(60);
  p = rig.dino.transform().position();
  EXPECT_NEAR(p.z, 3.0f, 1e-5f) << "stops on the point, does not overshoot";
  EXPECT_NEAR(p.x, 0.0f, 1e-5f);
}

TEST(EnemyTest, TurnsTowardTheTargetByALinearBlendOfFivePerSecond) {
  EnemyRig rig;
  rig.aim({10.0f, 0.0f, 0.0f});  // along +X; it starts facing +Z
  const Quat start = rig.dino.transform().rotation();
  rig.t.frames(1);
  const Quat expected = math::nlerp(start, math::lookRotation({1, 0, 0}), 5.0f * kDt);
  EXPECT_NEAR(math::angle(rig.dino.transform().rotation(), expected), 0.0f, 0.05f);
  rig.t.frames(60);
  EXPECT_NEAR(math::angle(rig.dino.transform().forward(), Vec3(1, 0, 0)), 0.0f, 1.0f);
}

// On its point the direction to the point is zero; it keeps its heading rather than swinging to
// face world +Z for the rest of the target's frames.
TEST(EnemyTest, KeepsItsHeadingOnceOnThePoint) {
  EnemyRig rig;
  rig.dino.transform().setPosition({0.0f, 0.0f, 0.0f});
  rig.aim({-2.0f, 0.0f, 0.0f});  // along -X
  rig.t.frames(120);
  ASSERT_NEAR(rig.dino.transform().position().x, -2.0f, 1e-5f);
  const Vec3 facing = rig.dino.transform().forward();
  EXPECT_LT(math::angle(facing, Vec3(-1, 0, 0)), 5.0f) << "turned most of the way while running";
  rig.t.frames(200);
  EXPECT_NEAR(math::angle(rig.dino.transform().forward(), facing), 0.0f, 1e-3f);
}

TEST(EnemyTest, KeepsRunQueuedWithoutGrowingTheQueue) {
  EnemyRig rig;
  rig.aim({0.0f, 0.0f, 100.0f});
  rig.t.frames(1);
  EXPECT_TRUE(rig.clips.isPlaying("Run"));
  rig.clips.play("Bite");
  rig.t.frames(3);
  EXPECT_TRUE(rig.clips.isPlaying("Bite"));
  EXPECT_EQ(rig.clips.queuedCount(), 1u) << "Run waits once, however often it is asked for";
  rig.t.frames(40);
  EXPECT_TRUE(rig.clips.isPlaying("Run")) << "runs again after the bite";
  EXPECT_LE(rig.clips.queuedCount(), 1u);
}

TEST(EnemyTest, MyselfOnlyPlaysTheClipWhileTheOwnObjectMoves) {
  TestWorld t;
  GameObject& dino = t.world->createObject("dino");
  GameObject& body = t.world->createObject("body");
  auto& bodyClips = body.addComponent<ClipPlayer>();
  bodyClips.addClip("Run", 1.0f, WrapMode::Loop);
  auto& enemy = dino.addComponent<Enemy>();
  enemy.Myself = body;
  enemy.targetPosition = {0.0f, 0.0f, 30.0f};
  enemy.timethink = 100;
  t.frames(30);
  EXPECT_TRUE(bodyClips.isPlaying("Run"));
  EXPECT_GT(dino.transform().position().z, 1.0f);
  EXPECT_EQ(body.transform().position(), Vec3(0.0f, 0.0f, 0.0f));
}

TEST(EnemyTest, WithoutAClipPlayerItStillRunsAndWarnsOnce) {
  TestWorld t;
  LogCapture log;
  GameObject& dino = t.world->createObject("bare");
  auto& enemy = dino.addComponent<Enemy>();
  enemy.targetPosition = {0.0f, 0.0f, 30.0f};
  enemy.timethink = 100;
  t.frames(10);
  EXPECT_GT(dino.transform().position().z, 0.1f);
  EXPECT_EQ(log.count(LogLevel::Warning), 1u);
}

// Over a hill its own height would leave it floating on the way down and buried on the way up:
// each step sets its feet on the ground of its ground layers under it, and only those.
TEST(EnemyTest, KeepsItsFeetOnTheGroundOfItsGroundLayersOverASlope) {
  EnemyRig rig;
  constexpr int kGround = 9;
  GameObject& ramp = rig.t.world->createObject("ramp");
  ramp.setLayer(kGround);
  ramp.transform().setEulerAngles({-10.0f, 0.0f, 0.0f});  // rises toward +Z
  ramp.addComponent<BoxCollider>().setSize({20.0f, 1.0f, 200.0f});
  GameObject& roof = rig.t.world->createObject("roof");  // another layer, over part of the way
  roof.transform().setPosition({0.0f, 4.0f, 10.0f});
  roof.addComponent<BoxCollider>().setSize({20.0f, 0.5f, 6.0f});
  const float slope = std::tan(10.0f * 3.14159265f / 180.0f);
  auto surface = [&](float z) { return z * slope + 0.5f / std::cos(10.0f * 3.14159265f / 180.0f); };

  rig.enemy->groundLayers = layerBit(kGround);
  rig.enemy->Speed = 6.0f;
  rig.dino.transform().setPosition({0.0f, surface(-30.0f), -30.0f});
  rig.aim({0.0f, 0.0f, 30.0f});
  for (int f = 0; f < 600; ++f) {
    rig.t.frames(1);
    const Vec3 p = rig.dino.transform().position();
    ASSERT_NEAR(p.y, surface(p.z), 5e-3f) << "frame " << f << " at z " << p.z;
  }
  EXPECT_NEAR(rig.dino.transform().position().z, 30.0f, 1e-4f);

  // Off the ground's edge (or with no ground layers) it keeps its own height.
  rig.aim({0.0f, 0.0f, 130.0f}, 2000);
  rig.t.frames(1200);
  const Vec3 off = rig.dino.transform().position();
  EXPECT_NEAR(off.z, 130.0f, 1e-3f);
  EXPECT_NEAR(off.y, surface(30.0f) + (98.0f - 30.0f) * slope, 0.5f) << "the last ground it stood on";
}
