/*
 * Checks that a spawn point builds a creature from a named template, configures it and sends it to
 * a waypoint or at the player, and that the player's use action commands just the creatures it
 * should. SpawnRig registers a factory that returns an inactive creature; Spawn() is then expected
 * to place it and give it its orders. The tests read the creature's state straight after Spawn(),
 * before a frame has run, and then play some seconds to see where it ends up.
 */
#include <gtest/gtest.h>

#include "fps/NpcSpawnPoint.h"
#include "fps/PlayerCore.h"
#include "tests/creatures/CreatureRig.h"

using namespace hunt;
using namespace hunt::test;
using engine::Vec3;

namespace {
// The factory registered in the constructor captures this, so the rig must stay where it was built
// and outlive its Spawn() calls.
struct SpawnRig : CreatureRig {
  engine::GameObject& pointObject = t.world->createObject("SpawnPoint");
  engine::NpcSpawnPoint& point = pointObject.addComponent<engine::NpcSpawnPoint>();
  engine::WaypointSet& set = waypoints({{-20, 0, 0}, {0, 0, 20}, {20, 0, 0}});

  SpawnRig() {
    pointObject.transform().setPosition({0.0f, 0.0f, -20.0f});
    point.npcTemplate = "raptor";
    point.waypointGroup = set;
    // Creature templates give inactive objects: whoever makes one places it first.
    t.world->templates().add("raptor", [this](engine::World&) -> engine::GameObject& {
      // Made at the origin while the point stands at z = -20, so a creature found at the point has
      // been moved there by Spawn().
      AI& brain = creature("raptor", {0.0f, 0.0f, 0.0f});
      brain.gameObject().setActive(false);
      return brain.gameObject();
    });
  }
};
}  // namespace

TEST(SpawnPoint, ConfiguresTheCreatureAndRunsItToItsFirstWaypoint) {
  SpawnRig rig;
  rig.point.firstWaypoint = 2;
  AI* brain = static_cast<AI*>(rig.point.Spawn());
  ASSERT_NE(brain, nullptr);
  EXPECT_TRUE(brain->NpcSpawnPointComponent == &rig.point);
  EXPECT_TRUE(brain->spawned);
  EXPECT_FALSE(brain->huntPlayer);
  EXPECT_TRUE(brain->waypointGroup == &rig.set);
  EXPECT_EQ(brain->firstWaypoint, 2);
  EXPECT_FALSE(brain->standWatch);
  EXPECT_TRUE(brain->orderedMove) << "runs to the waypoint counted from 0";
  EXPECT_EQ(brain->startPosition, rig.set.at(2)->transform().position());
  EXPECT_TRUE(brain->isRunning(AI::RoutineKind::Patrol)) << "first waypoint 2 counted from 1";
  EXPECT_LT(engine::math::distance(brain->transform().position(), {0.0f, 0.0f, -20.0f}), 0.01f);
  EXPECT_EQ(rig.point.spawnedNpcs().size(), 1u);

  // The way from {0, 0, -20} to {20, 0, 0} is about 28.3 units, so ending within 2.6 takes an
  // average of at least 2.6 units a second.
  rig.seconds(10.0f);
  EXPECT_LT(engine::math::distance(brain->transform().position(), rig.set.at(2)->transform().position()),
            2.6f);
  EXPECT_TRUE(brain->isRunning(AI::RoutineKind::StandWatch)) << "an ordered move ends as a guard";

  // No frame runs before the next check, so the creature has to leave the list during the damage
  // call itself.
  brain->HealthUnitComponent->applyDamage(1000.0f, nullptr);
  EXPECT_TRUE(rig.point.spawnedNpcs().empty()) << "the dead leave their spawn point";
}

TEST(SpawnPoint, AHuntingPointSendsItsCreatureAtThePlayer) {
  SpawnRig rig;
  rig.point.huntPlayer = true;
  rig.player.transform().setPosition({0.0f, 1.0f, 20.0f});
  AI* brain = static_cast<AI*>(rig.point.Spawn());
  ASSERT_NE(brain, nullptr);
  EXPECT_TRUE(brain->huntPlayer);
  EXPECT_TRUE(brain->isRunning(AI::RoutineKind::AttackTarget));
  EXPECT_EQ(brain->startPosition, rig.player.transform().position());
  // The player is 40 units away along z; ending within 3 of that spot in 8 s needs about 4.6 units
  // a second.
  rig.seconds(8.0f);
  EXPECT_LT(engine::math::distance(brain->transform().position(), {0.0f, 0.0f, 20.0f}), 3.0f);
}

TEST(SpawnPoint, WithoutAUsableTemplateNothingIsMade) {
  SpawnRig rig;
  rig.point.npcTemplate = "nothing";
  engine::LogCapture log;
  EXPECT_EQ(rig.point.Spawn(), nullptr);
  EXPECT_TRUE(log.contains(engine::LogLevel::Warning, "nothing"));
}

TEST(PlayerUse, CommandsOnlyAnEnabledFriendlyCreatureThatFollowsOnUse) {
  CreatureRig rig;
  auto& core = rig.player.addComponent<engine::PlayerCore>();
  struct Case {
    const char* name;
    int faction;
    bool followOnUse;
    bool enabled;
    bool commanded;
  };
  // The later rows differ from the first in one field each, so a refusal can be put down to that
  // field.
  const Case cases[] = {
      {"friend", 1, true, true, true},
      {"enemy", 2, true, true, false},
      {"not on use", 1, false, true, false},
      {"disabled", 1, true, false, false},
  };
  float x = -30.0f;
  for (const Case& c : cases) {
    x += 10.0f;
    AI& brain = rig.creature(c.name, {x, 0.0f, 0.0f}, [&](AI& b) {
      b.standWatch = true;
      b.factionNum = c.faction;
      b.followOnUse = c.followOnUse;
    });
    rig.seconds(1.0f);
    brain.setEnabled(c.enabled);
    // Aimed at the creature's body from 2 m in front of it.
    bool used = core.Use({x, 0.5f, -2.0f}, {0.0f, 0.0f, 1.0f});
    EXPECT_EQ(used, c.commanded) << c.name;
    EXPECT_EQ(brain.followPlayer, c.commanded) << c.name;
  }
  // The last creature was placed at x = 10, so this ray along z passes 30 units to the side of it.
  EXPECT_FALSE(core.Use({40.0f, 0.5f, -2.0f}, {0.0f, 0.0f, 1.0f})) << "nothing aimed at";
}
