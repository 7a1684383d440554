/*
 * Covers the player's pause toggle, the request that ends the zoomed view, and the damage rules.
 * Pausing sets the world's time scale to 0 and keeps the old scale for the resume. The zoom
 * request is a flag in the shared KitRun, which the player reads in its frame step and then
 * clears. Damage takes effect at once, without a frame, and a refused hit leaves no trace in the
 * hit points, the hit count or the last attacker.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "fps/PlayerCore.h"
#include "tests/core/TestWorld.h"
#include "tests/support/KitRun.h"

using namespace engine;
using engine::test::TestWorld;

namespace {
struct PlayerFixture {
  TestWorld t;
  GameObject& body = t.world->createObject("player");
  PlayerCore& player = body.addComponent<PlayerCore>();
};
}  // namespace

class PlayerCorePause : public ::testing::TestWithParam<float> {};

TEST_P(PlayerCorePause, ToggleStopsTimeThenRestoresTheRememberedScale) {
  PlayerFixture f;
  const float scale = GetParam();
  // Scales other than 1 matter here: a resume that simply set 1 would pass for 1.0 but fail for
  // 0.5 and 2.0.
  f.t.world->setTimeScale(scale);
  f.t.frames(1);

  f.player.togglePause();
  EXPECT_EQ(f.t.world->timeScale(), 0.0f);
  EXPECT_TRUE(f.player.paused());
  const float pausedAt = f.t.world->time().now;
  f.t.frames(3);
  EXPECT_EQ(f.t.world->time().now, pausedAt);  // the game clock really stands still

  f.player.togglePause();
  EXPECT_EQ(f.t.world->timeScale(), scale);
  EXPECT_FALSE(f.player.paused());
  f.t.frames(1);
  // Complements the standstill check: the clock must run on from where it stopped once the scale
  // is back.
  EXPECT_GT(f.t.world->time().now, pausedAt);
}

INSTANTIATE_TEST_SUITE_P(Scales, PlayerCorePause, ::testing::Values(0.5f, 1.0f, 2.0f));

TEST(PlayerCorePauseMemory, ResumingAfterSomeoneElseStoppedTimeBringsBackTheLastPausedScale) {
  PlayerFixture f;
  f.t.world->setTimeScale(0.5f);
  // Pausing and resuming once makes the player remember 0.5, the value expected at the end.
  f.player.togglePause();
  f.player.togglePause();
  // A cut scene or menu stops time behind the player's back; the toggle then resumes.
  f.t.world->setTimeScale(0.0f);
  // Time already stands still, so the toggle must act as a resume. Treating it as a new pause
  // would store 0 as the scale to return to, and time could not be started again this way.
  f.player.togglePause();
  EXPECT_FALSE(f.player.paused());
  EXPECT_EQ(f.t.world->timeScale(), 0.5f);
}

TEST(PlayerCoreZoom, ARaisedRequestLeavesTheZoomedViewInTheNextFrameStepAndIsCleared) {
  PlayerFixture f;
  engine::test::KitRun run;
  bool& request = run.zoomBlock;
  f.player.run = &run;
  f.player.setZoomed(true);
  f.t.frames(2);
  EXPECT_TRUE(f.player.zoomed()) << "no request raised: the view stays";

  // The flag is raised between frames, so the check before the next frame proves that nothing
  // watches it directly.
  request = true;
  EXPECT_TRUE(f.player.zoomed()) << "acts in its frame step, not at once";
  f.t.frames(1);
  EXPECT_FALSE(f.player.zoomed());
  EXPECT_FALSE(request);

  // Zooming in again afterwards is not undone by the spent request.
  f.player.setZoomed(true);
  f.t.frames(2);
  EXPECT_TRUE(f.player.zoomed());
}

TEST(PlayerCoreZoom, WithoutTheFlagNothingHappens) {
  PlayerFixture f;
  // The player's run pointer is not set in this test, so its frame step has no request flag to
  // read and the view must stay zoomed.
  f.player.setZoomed(true);
  f.t.frames(3);
  EXPECT_TRUE(f.player.zoomed());
}

namespace {
struct DamageCase {
  const char* name;
  float damage;
  float hitPointsAfter;
  bool counts;
};

constexpr float kInf = std::numeric_limits<float>::infinity();

// Damage beyond the 100 hit points stops at 0, so 150 and 100 end alike. The fraction 0.25 is
// exact in binary, which allows the plain equality check on 99.75.
const DamageCase kDamageCases[] = {
    {"Positive", 30.0f, 70.0f, true},
    {"Fraction", 0.25f, 99.75f, true},
    {"Overkill", 150.0f, 0.0f, true},
    {"ExactlyAll", 100.0f, 0.0f, true},
    {"Zero", 0.0f, 100.0f, false},
    {"Negative", -5.0f, 100.0f, false},
    {"NaN", std::numeric_limits<float>::quiet_NaN(), 100.0f, false},
    {"Infinity", kInf, 100.0f, false},
    {"MinusInfinity", -kInf, 100.0f, false},
};
}  // namespace

class PlayerCoreDamage : public ::testing::TestWithParam<DamageCase> {};

TEST_P(PlayerCoreDamage, OnlyPositiveFiniteDamageHurtsAndNeverBelowZero) {
  const DamageCase& c = GetParam();
  PlayerFixture f;
  GameObject& enemy = f.t.world->createObject("enemy");
  f.player.applyDamage(c.damage, &enemy, false);
  EXPECT_EQ(f.player.hitPoints, c.hitPointsAfter);
  EXPECT_FALSE(std::isnan(f.player.hitPoints));
  EXPECT_EQ(f.player.hitsTaken(), c.counts ? 1 : 0);
  // The attacker is recorded only together with a counted hit; a refused amount leaves it null
  // although an enemy was passed.
  EXPECT_EQ(f.player.lastAttacker().get(), c.counts ? &enemy : nullptr);
  EXPECT_EQ(f.player.dead(), c.hitPointsAfter == 0.0f);
}

INSTANTIATE_TEST_SUITE_P(Amounts, PlayerCoreDamage, ::testing::ValuesIn(kDamageCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(PlayerCoreDamageFlow, LastAttackerFollowsAcceptedHitsAndADeadPlayerIgnoresAll) {
  PlayerFixture f;
  GameObject& wolf = f.t.world->createObject("wolf");
  GameObject& bear = f.t.world->createObject("bear");

  f.player.applyDamage(10.0f, &wolf, true);
  f.player.applyDamage(20.0f, &bear, false);
  EXPECT_EQ(f.player.lastAttacker().get(), &bear);
  f.player.applyDamage(0.0f, &wolf, true);  // refused: the attacker is not recorded either
  EXPECT_EQ(f.player.lastAttacker().get(), &bear);
  EXPECT_FLOAT_EQ(f.player.hitPoints, 70.0f);

  // 10 and 20 have left 70, so this hit ends exactly at 0.
  f.player.applyDamage(70.0f, &bear, true);
  ASSERT_TRUE(f.player.dead());
  f.player.applyDamage(5.0f, &wolf, true);
  EXPECT_EQ(f.player.hitPoints, 0.0f);
  // Counts the hits of 10, 20 and 70. The zero hit and the hit after death are missing from it,
  // and the wolf does not become the last attacker.
  EXPECT_EQ(f.player.hitsTaken(), 3);
  EXPECT_EQ(f.player.lastAttacker().get(), &bear);
}
