#include <gtest/gtest.h>

#include <vector>

#include "creatures/Dinohit.h"
#include "creatures/Enemy.h"
#include "creatures/EnemyPlayer.h"
#include "platform/physics/Collider.h"
#include "tests/game/LevelRig.h"

using hunt::test::LevelRig;

namespace {
engine::Collider* jawOf(engine::GameObject& dino) {
  engine::Transform* jaw = dino.transform().find("Jaw");
  return jaw ? jaw->gameObject().getComponent<engine::Collider>() : nullptr;
}
bool isBite(engine::Collider* c) {
  return c && c->isTrigger() && c->gameObject().compareTag(hunt::Dinohit::kBiteTag);
}
}  // namespace

TEST(RoamingLifeTest, EveryLevelHasBothKindsOfRoamersWithBitesOutsideTheKillCount) {
  for (int level : {1, 15, 30}) {
    LevelRig rig(level);
    std::vector<hunt::Enemy*> wanderers;
    std::vector<hunt::EnemyPlayer*> walkers;
    rig.world->findObjectsOfType(wanderers);
    rig.world->findObjectsOfType(walkers);
    EXPECT_GE(wanderers.size(), 1u) << "level " << level;
    EXPECT_GE(walkers.size(), 1u) << "level " << level;
    for (hunt::Enemy* e : wanderers) {
      EXPECT_TRUE(isBite(jawOf(e->gameObject()))) << e->gameObject().name();
      EXPECT_EQ(e->gameObject().getComponentInChildren<engine::HealthUnit>(), nullptr) << "counts no kill";
    }
    for (hunt::EnemyPlayer* w : walkers) {
      EXPECT_TRUE(isBite(jawOf(w->gameObject()))) << w->gameObject().name();
      EXPECT_EQ(w->gameObject().getComponentInChildren<engine::HealthUnit>(), nullptr) << "counts no kill";
    }
    EXPECT_EQ(rig.manager().Enemies, hunt::GameManager::killTarget(level));
  }
}

TEST(RoamingLifeTest, ThePlayerReceivesBitesAndTheHuntingDinosaursGiveThem) {
  LevelRig rig(4);
  EXPECT_NE(rig.player().gameObject().getComponent<hunt::Dinohit>(), nullptr);
  EXPECT_NE(rig.player().gameObject().getComponent<engine::Collider>(), nullptr);
  engine::GameObject* group = rig.manager().levels[3].get();
  ASSERT_NE(group, nullptr);
  std::vector<engine::HealthUnit*> hunters;
  group->getComponentsInChildren<engine::HealthUnit>(hunters);
  ASSERT_FALSE(hunters.empty());
  for (engine::HealthUnit* h : hunters) EXPECT_TRUE(isBite(jawOf(h->gameObject()))) << h->gameObject().name();
}

TEST(RoamingLifeTest, AWandererThatRunsThroughThePlayerBitesItOnce) {
  LevelRig rig(1);
  std::vector<hunt::Enemy*> wanderers;
  rig.world->findObjectsOfType(wanderers);
  ASSERT_FALSE(wanderers.empty());
  hunt::Enemy& runner = *wanderers.front();
  const engine::Vec3 player = rig.player().transform().position();
  runner.transform().setPosition(player + engine::Vec3(-8.0f, 0.0f, 0.0f));
  runner.targetPosition = player + engine::Vec3(8.0f, 0.0f, 0.0f);
  runner.timethink = 200;
  const float before = rig.player().hitPoints;
  rig.frames(80);  // 16 m at 3 m/s in 0.1 s frames: through the player and out the far side
  EXPECT_NEAR(runner.transform().position().x, player.x + 8.0f, 1e-3f);
  EXPECT_EQ(rig.player().hitPoints, before - 10.0f);
  EXPECT_FALSE(rig.manager().failpanel->activeSelf());
}
