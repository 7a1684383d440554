/*
 * Runs whole levels through LevelRig and checks the creatures that roam them beside the hunted
 * ones. Roamers are looked up by component, moved or shot directly, and then judged after a number
 * of frames by hit points, clip names, positions and recorded sounds. The helpers find a
 * creature's bite collider and fire the player's own weapon at it, so the shots go through the
 * real weapon code. A recurring rule is that roamers can bite and die without touching the run's
 * kill count or ending the level.
 */
#include <gtest/gtest.h>

#include <vector>

#include "anim/ClipPlayer.h"
#include "audio/AudioSystem.h"
#include "audio/SoundSource.h"
#include "content/SoundClips.h"
#include "creatures/Dinohit.h"
#include "creatures/Enemy.h"
#include "creatures/EnemyPlayer.h"
#include "fps/PlayerArsenal.h"
#include "fps/WeaponUnit.h"
#include "physics/Collider.h"
#include "tests/game/LevelRig.h"

using hunt::test::LevelRig;

namespace {
// Gives null both when there is no child named Jaw and when that child has no collider; isBite
// takes the null, so callers need no check of their own.
engine::Collider* jawOf(engine::GameObject& dino) {
  engine::Transform* jaw = dino.transform().find("Jaw");
  return jaw ? jaw->gameObject().getComponent<engine::Collider>() : nullptr;
}
bool isBite(engine::Collider* c) {
  // The collider must be a trigger and also carry the bite tag; either one alone does not count as
  // a bite.
  return c && c->isTrigger() && c->gameObject().compareTag(hunt::Dinohit::kBiteTag);
}
// Takes shots, but outside the level's kill count.
bool shootableOutsideTheCount(engine::GameObject& dino) {
  // A null run is what marks a creature as outside the count here, while the health unit itself
  // makes it a target.
  auto* health = dino.getComponent<engine::HealthUnit>();
  return health && !health->dead() && !health->run;
}

// The player's weapon fired from 6 m behind a creature at its middle, as the fire control would,
// after the weapon is ready again.
engine::WeaponUnit::Shot shootAt(LevelRig& rig, engine::GameObject& dino, float height) {
  engine::WeaponUnit* gun = rig.world->findObjectOfType<engine::PlayerArsenal>()->currentWeapon();
  EXPECT_NE(gun, nullptr);
  if (!gun) return {};
  // The wait is capped at 100 frames so that a weapon that never becomes ready cannot hang the
  // test.
  for (int i = 0; i < 100 && !gun->canFire(); ++i) rig.frames(1);  // past the rate of fire and any reload
  // The aim point is lifted by height from the creature's position, and the muzzle is put 6 m back
  // along its facing. The direction at - from is therefore the creature's own forward, six units
  // long.
  const engine::Vec3 at = dino.transform().position() + engine::Vec3(0.0f, height, 0.0f);
  const engine::Vec3 from = at - dino.transform().forward() * 6.0f;
  // A full magazine and no spread, set after the wait, leave the aim alone to decide what is
  // struck, however many shots came before.
  gun->ammo = gun->magazineSize;
  gun->spread = 0.0f;
  return gun->Fire(from, at - from);
}
std::string clipOf(engine::GameObject& dino) {
  return std::string(dino.getComponent<engine::ClipPlayer>()->currentClipName());
}
}  // namespace

TEST(RoamingLifeTest, EveryLevelHasBothKindsOfRoamersWithBitesOutsideTheKillCount) {
  // One level from each block of ten, so every mode is covered.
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
      EXPECT_TRUE(shootableOutsideTheCount(e->gameObject())) << e->gameObject().name();
    }
    for (hunt::EnemyPlayer* w : walkers) {
      EXPECT_TRUE(isBite(jawOf(w->gameObject()))) << w->gameObject().name();
      EXPECT_TRUE(shootableOutsideTheCount(w->gameObject())) << w->gameObject().name();
    }
    // The level's enemy count equals its kill target exactly, so the roamers present have not been
    // added to it.
    EXPECT_EQ(rig.manager().Enemies, hunt::GameManager::killTarget(level));
  }
}

TEST(RoamingLifeTest, ThePlayerReceivesBitesAndTheHuntingDinosaursGiveThem) {
  LevelRig rig(4);
  EXPECT_NE(rig.player().gameObject().getComponent<hunt::Dinohit>(), nullptr);
  EXPECT_NE(rig.player().gameObject().getComponent<engine::Collider>(), nullptr);
  // The groups are indexed from zero, so level 4 is at index 3.
  engine::GameObject* group = rig.manager().levels[3].get();
  ASSERT_NE(group, nullptr);
  std::vector<engine::HealthUnit*> hunters;
  // Searching only below the level's group keeps the roamers out of this list.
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
  // Start and target lie 8 m on either side of the player on the same line, so the straight path
  // leads through it.
  runner.transform().setPosition(player + engine::Vec3(-8.0f, 0.0f, 0.0f));
  runner.targetPosition = player + engine::Vec3(8.0f, 0.0f, 0.0f);
  runner.timethink = 200;
  const float before = rig.player().hitPoints;
  // At 0.3 m a frame the 16 m take 54 frames, which leaves 26 to spare for standing at the target.
  rig.frames(80);  // 16 m at 3 m/s in 0.1 s frames: through the player and out the far side
  EXPECT_NEAR(runner.transform().position().x, player.x + 8.0f, 1e-3f);
  // The bodies overlap for several frames, yet the loss is exactly one bite of 10; a bite for each
  // frame of contact would take more.
  EXPECT_EQ(rig.player().hitPoints, before - 10.0f);
  EXPECT_FALSE(rig.manager().failpanel->activeSelf());
}

TEST(RoamingLifeTest, AWalkerFallsToOneShotAndAWandererToItsHitPointsWithoutCountingKills) {
  for (int level : {1, 21}) {  // 21: the body-shot rules, which hold back a hunted creature's first hits
    // The rig opens on level 1 to give access to the saved values; the gun is stored before start
    // opens the level under test.
    LevelRig rig(1);
    rig.prefs().setInt("gun4", 1);  // a rifle, the only weapon carried from level 21 on
    rig.start(level);
    std::vector<hunt::EnemyPlayer*> walkers;
    std::vector<hunt::Enemy*> wanderers;
    rig.world->findObjectsOfType(walkers);
    rig.world->findObjectsOfType(wanderers);
    ASSERT_FALSE(walkers.empty());
    ASSERT_FALSE(wanderers.empty());
    // Taken after start, so the comparison at the end covers only the shots fired here.
    const int killsBefore = rig.run().Killed;

    hunt::EnemyPlayer& walker = *walkers.front();
    engine::WeaponUnit::Shot shot = shootAt(rig, walker.gameObject(), 0.9f);
    EXPECT_TRUE(shot.hit) << "level " << level << ", struck " << shot.struck;
    EXPECT_TRUE(shot.killed);
    EXPECT_TRUE(walker.dead);
    EXPECT_EQ(clipOf(walker.gameObject()), "Death");
    // The place is noted right after the kill, so any walking on in the next 30 frames shows up as
    // distance.
    const engine::Vec3 fell = walker.transform().position();
    rig.frames(30);
    EXPECT_LT(engine::math::distance(walker.transform().position(), fell), 0.05f) << "it stays where it fell";

    hunt::Enemy& wanderer = *wanderers.front();
    auto& health = *wanderer.gameObject().getComponent<engine::HealthUnit>();
    // With 100 hit points, three hits of 30 leave 10 and the fourth kills, which tells plain
    // damage apart from the body-shot rules.
    rig.world->findObjectOfType<engine::PlayerArsenal>()->currentWeapon()->damage = 30.0f;
    int shots = 0;
    // The limit of 20 ends the loop if the wanderer cannot be killed, and the check after it then
    // fails.
    while (!health.dead() && shots < 20) {
      shot = shootAt(rig, wanderer.gameObject(), 0.8f);
      EXPECT_TRUE(shot.hit) << "level " << level << ", shot " << shots << ", struck " << shot.struck;
      ++shots;
    }
    EXPECT_TRUE(health.dead());
    // 100 hit points: four hits of 30, or the third body shot under the body-shot rules.
    EXPECT_EQ(shots, level == 21 ? 3 : 4);
    EXPECT_FALSE(wanderer.isActiveAndEnabled()) << "a dead wanderer wanders no more";
    EXPECT_EQ(clipOf(wanderer.gameObject()), "Death");
    // Unlike the walker, which is allowed 5 cm, the wanderer must not move at all once its
    // component is off.
    const engine::Vec3 lay = wanderer.transform().position();
    rig.frames(30);
    EXPECT_EQ(wanderer.transform().position(), lay);

    // A shot at a body on the ground goes on past it.
    shot = shootAt(rig, walker.gameObject(), 0.9f);
    // The names are compared because the shot may still hit something else behind the body, or
    // nothing.
    EXPECT_NE(shot.struck, walker.gameObject().name());

    // Both kills are done by now, so neither may have raised the count or completed the level.
    EXPECT_EQ(rig.run().Killed, killsBefore) << "level " << level;
    EXPECT_EQ(rig.run().LevelComplete, 0);
  }
}

namespace {
// The one-shots of a clip since the record was cleared.
std::vector<engine::AudioEvent> oneShotsOf(engine::World& world, const std::string& clipName) {
  // Matches both the kind of event and the clip name, so a loop or another sound does not count.
  // The events come back in the order they were recorded.
  const engine::AudioSystem& audio = engine::audio(world);
  std::vector<engine::AudioEvent> found;
  for (std::size_t i = 0; i < audio.eventCount(); ++i) {
    if (audio.event(i).kind == engine::AudioEventKind::OneShot && audio.event(i).clip == clipName) {
      found.push_back(audio.event(i));
    }
  }
  return found;
}
}  // namespace

TEST(RoamingLifeTest, ARoamersBiteAndCriesAreHeardFromWhereItIs) {
  LevelRig rig(1);
  std::vector<hunt::Enemy*> wanderers;
  std::vector<hunt::EnemyPlayer*> walkers;
  rig.world->findObjectsOfType(wanderers);
  rig.world->findObjectsOfType(walkers);
  ASSERT_FALSE(wanderers.empty());
  ASSERT_FALSE(walkers.empty());
  hunt::Enemy& runner = *wanderers.front();
  const engine::Vec3 player = rig.player().transform().position();
  runner.transform().setPosition(player + engine::Vec3(-8.0f, 0.0f, 0.0f));
  runner.targetPosition = player + engine::Vec3(8.0f, 0.0f, 0.0f);
  runner.timethink = 200;
  // Cleared after the level is up, so sounds made while it started cannot be mistaken for the
  // bite.
  engine::audio(*rig.world).clearEvents();
  rig.frames(80);  // through the player and out the far side: one bite
  const std::string bite = content::creatureSoundName(content::kRoamerSoundKind, "Bite");
  std::vector<engine::AudioEvent> bites = oneShotsOf(*rig.world, bite);
  ASSERT_EQ(bites.size(), 1u);
  // The source must be the runner's own, since another roamer could bite with the same clip.
  EXPECT_EQ(bites[0].placement.sourceId, runner.gameObject().getComponent<engine::SoundSource>()->sourceId());
  EXPECT_EQ(bites[0].placement.spatialBlend, 1.0f);
  EXPECT_LT(engine::math::distance(bites[0].placement.position, player), 3.0f)
      << "where it bit, not elsewhere";
  // One bite gives one cry of pain from the player, in step with the single bite sound.
  EXPECT_EQ(oneShotsOf(*rig.world, content::kPlayerHurtSound).size(), 1u);

  engine::GameObject& walker = walkers.front()->gameObject();
  // The record is emptied again so that the counts below belong to the shot alone.
  engine::audio(*rig.world).clearEvents();
  ASSERT_TRUE(shootAt(rig, walker, 0.9f).hit);
  std::vector<engine::AudioEvent> deaths =
      oneShotsOf(*rig.world, content::creatureSoundName(content::kRoamerSoundKind, "Death"));
  ASSERT_EQ(deaths.size(), 1u);
  EXPECT_EQ(deaths[0].source, walker.name());
  // A killing shot is still heard as a hit: the impact plays once beside the death cry.
  EXPECT_EQ(oneShotsOf(*rig.world, content::kImpactFleshSound).size(), 1u);
}
