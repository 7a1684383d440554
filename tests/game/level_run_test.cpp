/*
 * Checks the score and kill counters a LevelRun keeps for its world: a creature's death raises
 * them without passing the limits of int, and they outlast scene loads without reaching another
 * world.
 */
#include <gtest/gtest.h>

#include <limits>

#include "core/World.h"
#include "fps/HealthUnit.h"
#include "game/LevelRun.h"
#include "physics/RigidBodyPart.h"

namespace {

using hunt::LevelRun;

// A creature of the level run whose animated death counts: a body of two rigid-body parts.
engine::HealthUnit& countedCreature(engine::World& world) {
  engine::GameObject& root = world.createObject("creature");
  root.addComponent<engine::RigidBodyPart>();
  world.createObject("limb", &root.transform()).addComponent<engine::RigidBodyPart>();
  engine::HealthUnit& health = root.addComponent<engine::HealthUnit>();
  // Ties the creature to this world's counters, the ones the test reads after its death.
  health.run = &LevelRun::of(world);
  return health;
}

TEST(LevelRunCounters, ACountedKillNearTheLimitsSaturatesAsTheStoredCoinsDo) {
  // The first two rows would overflow an int if simply added, so the score must stop at the limit,
  // as must a kill count already at its maximum. The last row is plain addition: 1000 + 200 =
  // 1200.
  const struct {
    int score, scorePerKill, scoreAfter;
    int kills, killsAfter;
  } cases[] = {
      {std::numeric_limits<int>::max() - 50, 200, std::numeric_limits<int>::max(),
       std::numeric_limits<int>::max(), std::numeric_limits<int>::max()},
      {std::numeric_limits<int>::min() + 10, -200, std::numeric_limits<int>::min(), 0, 1},
      {1000, 200, 1200, 3, 4},
  };
  for (const auto& c : cases) {
    engine::World world;
    LevelRun& run = LevelRun::of(world);
    run.score = c.score;
    run.Killed = c.kills;
    engine::HealthUnit& health = countedCreature(world);
    health.scorePerKill = c.scorePerKill;
    EXPECT_TRUE(health.applyDamage(100.0f, nullptr));
    EXPECT_EQ(run.score, c.scoreAfter) << "from " << c.score;
    EXPECT_EQ(run.Killed, c.killsAfter) << "from " << c.kills;
  }
}

TEST(LevelRunCounters, SurviveSceneLoadsAndBelongToTheirOwnWorld) {
  engine::World world;
  world.scenes().add(1, [](engine::World& w) { w.createObject("scene"); });
  LevelRun::of(world).Level = 7;
  LevelRun::of(world).Killed = 3;
  world.loadScene(1);
  // The load takes effect during a frame, so the counters are read only after one has run.
  world.runFrame();
  EXPECT_EQ(LevelRun::of(world).Level, 7);
  EXPECT_EQ(LevelRun::of(world).Killed, 3);

  engine::World other;
  EXPECT_EQ(LevelRun::of(other).Level, 0);
  EXPECT_EQ(LevelRun::of(other).Killed, 0);
}

}  // namespace
