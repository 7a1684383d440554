#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "anim/AnimationClip.h"
#include "anim/ClipPlayer.h"
#include "creatures/EnemyPlayer.h"
#include "tests/physics/PhysicsRig.h"

using namespace engine;
using engine::test::PhysicsRig;
using hunt::EnemyPlayer;

namespace {
constexpr float kDt = 1.0f / 60.0f;

std::shared_ptr<const AnimationClip> clip(const char* name, float seconds, WrapMode wrap) {
  return std::make_shared<const AnimationClip>(AnimationClip{name, seconds, wrap});
}

// A walker on flat ground, its feet at its object's origin, with a route of waypoints along +X.
struct WalkerRig : PhysicsRig {
  BoxCollider& ground = groundBox(0.0f);
  GameObject& dino = object("walker", {0, 0.02f, 0});
  CharacterMover& mover = dino.addComponent<CharacterMover>();
  ClipPlayer& clips = dino.addComponent<ClipPlayer>();
  EnemyPlayer& walker = dino.addComponent<EnemyPlayer>();

  explicit WalkerRig(std::vector<float> route) {
    mover.setCentre({0, 0.9f, 0});
    walker.idleAnim = clip("idle", 2.0f, WrapMode::Loop);
    walker.walkAnim = clip("walk", 1.0f, WrapMode::Loop);
    walker.deathAnim = clip("death", 1.5f, WrapMode::Once);
    for (const auto& c : {walker.idleAnim, walker.walkAnim, walker.deathAnim}) clips.addClip(*c);
    for (std::size_t i = 0; i < route.size(); ++i) {
      // Waypoints stand above the ground: only their horizontal place counts.
      GameObject& point = object("wp" + std::to_string(i), {route[i], 5.0f, 0});
      walker.waypoint.emplace_back(point);
    }
  }
  Vec3 feet() const { return dino.transform().position(); }

  // Runs frames, noting currentWaypoint each time it changes, with where the walker stood.
  struct Change {
    int waypoint;
    float x;
  };
  std::vector<Change> run(int frames) {
    std::vector<Change> changes;
    int last = walker.currentWaypoint;
    for (int i = 0; i < frames; ++i) {
      t.frames(1);
      if (walker.currentWaypoint != last) {
        last = walker.currentWaypoint;
        changes.push_back({last, feet().x});
      }
    }
    return changes;
  }
};

std::vector<int> indices(const std::vector<WalkerRig::Change>& changes) {
  std::vector<int> out;
  for (const auto& c : changes) out.push_back(c.waypoint);
  return out;
}
}  // namespace

TEST(EnemyPlayerTest, WalksAFourPointRouteAndTurnsBackAtBothEnds) {
  WalkerRig rig({0.0f, 2.0f, 4.0f, 6.0f});
  const auto changes = rig.run(1200);
  // The far end is visited twice (the turn-back heads for the last point where it stands); the
  // near end once (the turn-back heads for point 1 straight away).
  const std::vector<int> expected{1, 2, 3, 4, 3, 2, 1, 0, -1, 1, 2, 3, 4, 3, 2};
  std::vector<int> seen = indices(changes);
  ASSERT_GE(seen.size(), expected.size());
  seen.resize(expected.size());
  EXPECT_EQ(seen, expected);
  const float route[] = {0.0f, 2.0f, 4.0f, 6.0f};
  for (std::size_t i = 0; i < expected.size(); ++i) {
    const int from = i == 0 ? 0 : expected[i - 1];
    const bool turnBack = from == 4 || from == -1;
    if (turnBack) continue;  // set by the route step, not by reaching a point
    EXPECT_NEAR(changes[i].x, route[from], 0.5f) << "left point " << from << " only once there";
  }
}

TEST(EnemyPlayerTest, StepsPatrolSpeedPerFrameWithGravityOnlyOnTheVertical) {
  WalkerRig rig({0.0f, 10.0f});
  rig.walker.currentWaypoint = 1;
  rig.t.frames(5);  // settles on the ground
  ASSERT_TRUE(rig.walker.IsGrounded());
  EXPECT_EQ(rig.walker.verticalSpeed, 0.0f);
  const float x0 = rig.feet().x;
  rig.t.frames(10);
  EXPECT_NEAR(rig.feet().x - x0, 10 * 0.03f, 1e-3f);
  EXPECT_TRUE(rig.clips.isPlaying("walk"));
}

// At the failed panel's tiny time scale the per-frame step still runs in full; at 0 nothing runs.
TEST(EnemyPlayerTest, TimeScaleZeroStandsStillAndATinyScaleKeepsTheFullStep) {
  struct Case {
    float scale;
    float expectedStep;
  };
  for (const Case c : {Case{0.0f, 0.0f}, Case{0.0001f, 0.03f}, Case{2.0f, 0.03f}}) {
    WalkerRig rig({0.0f, 10.0f});
    rig.walker.currentWaypoint = 1;
    rig.t.frames(5);
    rig.t.world->setTimeScale(c.scale);
    const float x0 = rig.feet().x;
    const float vy = rig.walker.verticalSpeed;
    rig.t.frames(10);
    EXPECT_NEAR(rig.feet().x - x0, 10 * c.expectedStep, 2e-3f) << "scale " << c.scale;
    if (c.scale == 0.0f) {
      EXPECT_EQ(rig.walker.verticalSpeed, vy);
    }
  }
}

TEST(EnemyPlayerTest, PausesAtEachPointForItsDurationStandingStillWithTheIdleClip) {
  WalkerRig rig({0.0f, 3.0f});
  rig.walker.pauseDuration = 0.5f;
  rig.walker.loop = false;
  rig.t.frames(40);  // paused at point 0, then left
  ASSERT_EQ(rig.walker.currentWaypoint, 1);
  EXPECT_TRUE(rig.clips.isPlaying("walk"));
  // Walk until within reach of point 1, then watch the pause.
  int guard = 0;
  while (rig.walker.curTime == 0.0f && ++guard < 400) rig.t.frames(1);
  ASSERT_LT(guard, 400);
  const float began = rig.t.world->time().now;
  const Vec3 standing = rig.feet();
  EXPECT_TRUE(rig.clips.isPlaying("idle"));
  EXPECT_LT(std::abs(standing.x - 3.0f), 0.5f);
  while (rig.walker.currentWaypoint == 1 && ++guard < 800) {
    rig.t.frames(1);
    EXPECT_EQ(rig.feet().x, standing.x) << "no move while pausing";
  }
  const float waited = rig.t.world->time().now - began;
  EXPECT_GE(waited, 0.5f - 1e-4f);
  EXPECT_LT(waited, 0.5f + 2 * kDt);
  EXPECT_EQ(rig.walker.curTime, 0.0f);
  // Without loop the route ends there, the creature standing with its idle clip.
  rig.t.frames(120);
  EXPECT_EQ(rig.walker.currentWaypoint, 2);
  EXPECT_EQ(rig.feet().x, standing.x);
  EXPECT_TRUE(rig.clips.isPlaying("idle"));
}

TEST(EnemyPlayerTest, WithNoPauseItStepsOnTheFrameItComesWithinReach) {
  WalkerRig rig({0.0f, 3.0f, 6.0f});
  rig.walker.currentWaypoint = 1;
  const auto changes = rig.run(200);
  ASSERT_FALSE(changes.empty());
  EXPECT_EQ(changes[0].waypoint, 2);
  EXPECT_GT(std::abs(changes[0].x - 3.0f), 0.5f - 0.03f - 1e-3f) << "the first frame within 0.5 of the point";
  EXPECT_LT(std::abs(changes[0].x - 3.0f), 0.5f);
}

TEST(EnemyPlayerTest, AOnePointRouteWalksThereAndPausesAgainAndAgain) {
  WalkerRig rig({2.0f});
  rig.walker.pauseDuration = 0.25f;
  const auto changes = rig.run(600);
  EXPECT_LT(std::abs(rig.feet().x - 2.0f), 0.5f);
  EXPECT_TRUE(rig.clips.isPlaying("idle"));
  // Each end's turn-back sends it to the same point: pause (0 -> -1 or 1), turn back, pause ...
  int pauses = 0;
  for (const auto& c : changes) pauses += c.waypoint == 1 || c.waypoint == -1;
  EXPECT_GE(pauses, 10) << "a pause of 0.25 s over about 9 s of standing";
}

TEST(EnemyPlayerTest, FallsUnderGravityThroughTheMover) {
  WalkerRig rig({0.0f, 10.0f});
  rig.dino.transform().setPosition({0.0f, 3.0f, 0.0f});
  rig.walker.currentWaypoint = 1;
  rig.t.frames(1);
  EXPECT_NEAR(rig.walker.verticalSpeed, -20.0f * kDt, 1e-5f);
  EXPECT_NEAR(rig.feet().y, 3.0f - 20.0f * kDt * kDt, 1e-4f);
  EXPECT_FALSE(rig.walker.IsGrounded());
  rig.t.frames(60);
  EXPECT_TRUE(rig.walker.IsGrounded());
  EXPECT_LT(rig.feet().y, 0.05f);
  EXPECT_GT(rig.feet().y, -0.01f);
}

TEST(EnemyPlayerTest, OneDamageCallKillsItWhereItStandsWithTheDeathClip) {
  WalkerRig rig({0.0f, 10.0f});
  rig.walker.currentWaypoint = 1;
  rig.t.frames(20);
  rig.walker.ApplyDamageToEnemy(0);  // the amount does not matter
  EXPECT_TRUE(rig.walker.dead);
  EXPECT_TRUE(rig.clips.isPlaying("death"));
  const Vec3 at = rig.feet();
  const Quat facing = rig.dino.transform().rotation();
  rig.t.frames(30);
  EXPECT_EQ(rig.feet(), at);
  EXPECT_EQ(rig.dino.transform().rotation(), facing);
  EXPECT_TRUE(rig.clips.isPlaying("death"));
  rig.t.frames(120);
  EXPECT_FALSE(rig.clips.isPlaying("walk"));
  EXPECT_FALSE(rig.clips.isPlaying("idle"));
}

TEST(EnemyPlayerTest, MissingMoverOrWaypointStandsStillWithAWarning) {
  PhysicsRig rig;
  LogCapture log;
  GameObject& dino = rig.object("bare", {0, 0, 0});
  auto& walker = dino.addComponent<EnemyPlayer>();
  GameObject& point = rig.object("wp", {5, 0, 0});
  walker.waypoint.emplace_back(point);
  walker.waypoint.emplace_back();  // a reference left empty
  rig.t.frames(10);
  EXPECT_EQ(dino.transform().position(), Vec3(0, 0, 0));
  walker.currentWaypoint = 1;
  rig.t.frames(10);
  EXPECT_EQ(dino.transform().position(), Vec3(0, 0, 0));
  EXPECT_EQ(log.count(LogLevel::Warning), 2u);
}
