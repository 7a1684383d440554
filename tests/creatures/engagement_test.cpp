/*
 * Runs a creature's brain against a player, or a goal object, for simulated seconds and checks
 * whether it notices, turns, closes in and attacks. FightRig places the two on the z axis, and
 * each test then changes distance, faction or damage and reads the brain's routine and target, the
 * attack count and the player's hit points. Time matters: the first engagement step waits for the
 * level's first second, so tests that count attacks or deal damage let that pass first.
 */
#include <gtest/gtest.h>

#include "fps/PlayerCore.h"
#include "tests/creatures/CreatureRig.h"

using namespace hunt;
using namespace hunt::test;
using engine::Vec3;

namespace {
// A faction-2 guard at the origin facing +z and a player straight ahead of it.
struct FightRig : CreatureRig {
  engine::PlayerCore& core = player.addComponent<engine::PlayerCore>();
  AI* brain = nullptr;

  FightRig(float playerDistance, const std::function<void(AI&)>& configure = {}) {
    player.transform().setPosition({0.0f, 0.0f, playerDistance});
    brain = &creature("raptor", {0.0f, 0.0f, 0.0f}, [&](AI& b) {
      b.standWatch = true;
      b.factionNum = 2;
      b.eyeHeight = 0.45f;
      b.shootRange = 3.0f;
      // Runs after the defaults above, so a test can override them. The bite settings are written
      // after creature() returns, so a test that wants another bite range must set it once the rig
      // is built.
      if (configure) configure(b);
    });
    engine::NpcAttackUnit& bite = *brain->NpcAttackUnitComponent;
    bite.range = 3.5f;
    bite.damage = 10.0f;
  }
  int attacks() const { return brain->NpcAttackUnitComponent->attacks(); }
};
}  // namespace

TEST(Engagement, ATargetExactlyAtShootRangeIsTurnedToButNotAttacked) {
  // 3-4-5: exactly 5 m, and off both axes (a turn toward a point due north would end at once).
  FightRig rig(30.0f, [](AI& b) { b.shootRange = 5.0f; });
  // The bite reaches 6 m, past the 5 m distance, so only shootRange can be what holds the attack
  // back.
  rig.brain->NpcAttackUnitComponent->range = 6.0f;
  const float y = rig.brain->transform().position().y;
  // Sharing the creature's height keeps the distance purely horizontal: the root of 9 + 16 is
  // exactly 5. The expected yaw is the angle whose tangent is 3/4, about 36.87 degrees.
  rig.player.transform().setPosition({3.0f, y, 4.0f});
  ASSERT_EQ(engine::math::distance(rig.brain->transform().position(), rig.player.transform().position()),
            5.0f);
  rig.seconds(3.0f);
  EXPECT_TRUE(rig.brain->isRunning(AI::RoutineKind::AttackTarget));
  EXPECT_TRUE(rig.brain->targetVisible);
  EXPECT_NEAR(rig.brain->transform().eulerAngles().y, 36.87f, 1.0f) << "turned to face the player";
  EXPECT_EQ(rig.attacks(), 0);
  EXPECT_FLOAT_EQ(rig.core.hitPoints, 100.0f);

  // The root of 2.9² + 3.9² is about 4.86, just under the range of 5, and the bearing hardly
  // changes, so distance alone makes the difference.
  rig.player.transform().setPosition({2.9f, y, 3.9f});
  rig.seconds(1.0f);
  EXPECT_GE(rig.attacks(), 1) << "inside the range and the angle: attacks";
  EXPECT_LT(rig.core.hitPoints, 100.0f);
  EXPECT_FALSE(rig.run().levelFailed);
}

TEST(Engagement, BitesComeOncePerAttackAndTheGuardReturnsOnceThePlayerIsGone) {
  FightRig rig(2.0f);
  rig.seconds(1.4f);  // the first engagement step waits out the level's first second
  const int early = rig.attacks();
  rig.seconds(5.0f);
  // One attack takes 0.7 s to 1.45 s; the bite unit's own rate is 1 s.
  EXPECT_GE(rig.attacks() - early, 3);
  // Five seconds at 0.7 s an attack would allow 7, but the 1 s bite rate brings that down to 5,
  // and one more may fall on the edge of the window. The lower bound comes from 5 / 1.45, about
  // 3.4.
  EXPECT_LE(rig.attacks() - early, 6);
  // Ties the damage to the count: each attack must land, and land once, for the two to agree.
  EXPECT_FLOAT_EQ(rig.core.hitPoints, 100.0f - 10.0f * static_cast<float>(rig.attacks()));

  rig.player.transform().setPosition({500.0f, 0.0f, 500.0f});  // far away and out of sight
  rig.seconds(8.0f);
  EXPECT_FALSE(rig.brain->isRunning(AI::RoutineKind::AttackTarget));
  EXPECT_TRUE(rig.brain->isRunning(AI::RoutineKind::StandWatch));
  EXPECT_FALSE(rig.brain->target);
}

TEST(Engagement, ADownCreatureInAttackPositionFailsTheLevelAndNeverAttacks) {
  CreatureRig rig;
  engine::GameObject& goal = rig.t.world->createObject("Goal");
  goal.transform().setPosition({0.0f, 0.0f, 10.0f});
  AI& brain = rig.creature("down", {0.0f, 0.0f, 0.0f}, [&](AI& b) {
    b.downNPC = true;
    b.targetForDownNPCOnly = goal;
    b.huntPlayer = true;
    b.factionNum = 2;
    b.shootRange = 3.0f;
  });
  // Checked before the test steps a frame: for a down creature the goal already takes the player's
  // place as the thing to hunt.
  EXPECT_TRUE(brain.playerTransform == goal);
  rig.seconds(6.0f);
  EXPECT_TRUE(rig.run().levelFailed);
  EXPECT_EQ(brain.NpcAttackUnitComponent->attacks(), 0);
  EXPECT_LT(engine::math::distance(brain.transform().position(), goal.transform().position()), 3.0f);
  rig.run().levelFailed = false;
  rig.seconds(0.5f);
  EXPECT_TRUE(rig.run().levelFailed) << "every step sets it again";
}

TEST(Engagement, AHitCreatureHuntsThePlayerFromAfar) {
  FightRig rig(35.0f);
  rig.seconds(2.0f);
  EXPECT_FALSE(rig.brain->target) << "beyond its range, the guard has not noticed";
  rig.brain->HealthUnitComponent->applyDamage(10.0f, &rig.player);
  rig.seconds(0.4f);
  EXPECT_TRUE(rig.brain->isRunning(AI::RoutineKind::AttackTarget));
  // The hit widens the range far beyond the 35 m between them, which is how a guard that had
  // noticed nothing now takes the player as its target.
  EXPECT_FLOAT_EQ(rig.brain->attackRange, 2048.0f);
  // It must cover roughly 32 m, from 35 m down to its shootRange of 3 m, and still have time to
  // bite.
  rig.seconds(8.0f);
  EXPECT_LT(rig.core.hitPoints, 100.0f) << "it came and bit";
}

// The player's body on a layer of its own, outside the brains' search mask, as in the game.
TEST(Engagement, AHitFriendlyCreatureHuntsButNeitherSeesNorBitesThePlayer) {
  struct Case {
    const char* name;
    int faction;
    bool playerAttacked;
    bool walks;  // runs into the player, where a cast starts inside the player's body
    // Also the expected value of targetVisible: in these cases seeing and biting go together.
    bool bites;
  };
  const Case cases[] = {
      {"friendly, held 2 m off", 1, false, false, false},
      {"friendly, walking into the player", 1, false, true, false},
      {"friendly told the player attacked it", 1, true, false, true},
      {"hostile", 2, false, false, true},
  };
  for (const Case& c : cases) {
    // At 2 m the player is already inside both the 3 m shootRange and the 3.5 m bite, so distance
    // cannot explain a missing bite.
    FightRig rig(2.0f, [&](AI& b) {
      b.factionNum = c.faction;
      b.playerAttacked = c.playerAttacked;
      // Zero speeds pin the creature at 2 m; otherwise hunting would carry it into the player and
      // every case would become the walking one.
      if (!c.walks) b.runSpeed = b.walkSpeed = 0.0f;
    });
    rig.player.setLayer(8);
    rig.seconds(1.4f);
    rig.brain->HealthUnitComponent->applyDamage(10.0f, &rig.player);
    rig.seconds(5.0f);
    EXPECT_TRUE(rig.brain->huntPlayer) << c.name;
    EXPECT_TRUE(rig.brain->target == rig.player) << c.name;
    EXPECT_EQ(rig.brain->targetVisible, c.bites) << c.name;
    EXPECT_EQ(rig.attacks() > 0, c.bites) << c.name;
    EXPECT_EQ(rig.core.hitPoints < 100.0f, c.bites) << c.name;
    if (c.walks) {
      // Without this check the walking case could pass with the creature stopped short, never
      // trying a cast from inside the body.
      EXPECT_LT(rig.brain->targetDistance, 0.3f) << c.name << ": the case needs it inside the body";
    }
  }
}
