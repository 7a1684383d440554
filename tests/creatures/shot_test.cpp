/*
 * Takes shots from the bare damage rule up to whole shots in a stepped world. The rule is looped
 * by itself over the levels first; after that RangeRig sets up a player, a weapon and a creature
 * ahead, and tests fire, let time pass and read hit points, animator speed, time scale and kill
 * count. Two delayed effects are followed: a long shot, whose damage waits for the bullet's
 * arrival, and the kill-shot view, which slows the time scale after the last creature's death.
 * Later tests disturb either one midway by switching, destroying, pausing or unloading. Run state
 * such as lastDino is set before the shot.
 */
#include <gtest/gtest.h>

#include <vector>

#include "fps/PlayerCore.h"
#include "fps/ShotRules.h"
#include "fps/WeaponUnit.h"
#include "tests/creatures/CreatureRig.h"

using namespace hunt;
using namespace hunt::test;
using engine::Vec3;

// Plays out whole kills instead of checking single damage values. At level 1 a body shot takes 10
// of 500 points, so 50 are needed; at level 21 the third hit ends it, head or body alike.
TEST(ShotRules, HeadShotsAndThreeBodyShotsByLevel) {
  struct Case {
    int level;
    bool headRule;
    bool bodyPath;
    int bodyHitsToKill;  // a 500-point creature hit for 10 a shot on the body
    int headHitsToKill;
  };
  const Case cases[] = {
      {1, true, false, 50, 1}, {20, true, false, 50, 1}, {21, false, true, 3, 3},  {23, true, false, 50, 1},
      {25, false, true, 3, 3}, {29, false, true, 3, 3},  {30, true, false, 50, 1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(engine::ShotRules::headShotRuleFor(c.level), c.headRule) << c.level;
    EXPECT_EQ(engine::ShotRules::bodyShotPathFor(c.level), c.bodyPath) << c.level;
    for (bool head : {false, true}) {
      float hp = 500.0f;
      int shots = 0;
      int bodyShots = 0;
      // The cap ends the loop if a rule deals no damage, so the test fails with a count of 100
      // instead of hanging. It must stay above 50, the highest count expected.
      while (hp > 0.0f && shots < 100) {
        hp -= engine::ShotRules::damageFor(10.0f, hp, head, c.headRule, c.bodyPath, bodyShots);
        // Counted after the damage, so damageFor sees only the earlier hits: 0 for the first shot
        // and 2 for the one that kills. Head hits count as well, which is why both columns say 3
        // on the path.
        if (c.bodyPath) ++bodyShots;
        ++shots;
      }
      EXPECT_EQ(shots, head ? c.headHitsToKill : c.bodyHitsToKill)
          << "level " << c.level << (head ? " head" : " body");
    }
  }
}

namespace {
// A player with a weapon, facing +z, and a creature ahead of it.
struct RangeRig : CreatureRig {
  engine::PlayerCore& core = player.addComponent<engine::PlayerCore>();
  // Declared before gun, because members are initialised in order and the gun's object is created
  // as a child of this one.
  engine::GameObject& weapons = t.world->createObject("Weapons");
  engine::WeaponUnit& gun =
      t.world->createObject("Gun", &weapons.transform()).addComponent<engine::WeaponUnit>();
  // A reference into the run state, not a copy: a test that assigns rig.level changes what the
  // weapon reads through gun.run, even after construction.
  int& level = run().Level;

  RangeRig() {
    core.weaponObj = weapons;
    level = 1;
    gun.run = &run();
    // Both spreads are zero so that a shot goes exactly where fireAt points it and no test depends
    // on chance.
    gun.spread = 0.0f;
    gun.aimSpread = 0.0f;
    gun.readyTime = 0.0f;
    // The expected hit points rest on this figure: 100 becomes 70, and a creature with 20 dies
    // from one body hit at level 1.
    gun.damage = 30.0f;
    // Five metres behind the origin, so a target at z = 10 is about 15 m away and one at z = 50
    // about 55 m.
    player.transform().setPosition({0.0f, 0.0f, -5.0f});
  }
  AI& target(float z, float hitPoints) {
    AI& brain = creature("target", {0.0f, 0.0f, z}, [](AI& b) {
      b.standWatch = true;
      b.factionNum = 1;  // leaves the player alone
    });
    // Set once the creature exists, so this value replaces the one it was created with.
    brain.HealthUnitComponent->hitPoints = hitPoints;
    return brain;
  }
  // Fires at the creature's body part from the player's side.
  engine::WeaponUnit::Shot fireAt(AI& brain, const char* part) {
    // The part must exist and carry a collider, since neither lookup is checked.
    engine::Transform* p = brain.transform().find(part);
    Vec3 aim = p->gameObject().getComponent<engine::Collider>()->worldCentre();
    // Sharing x and y with the aim point keeps the shot level and straight along +z. For a
    // collider centred at z = 10 the direction passed is (0, 0, 15), so it is not of unit length.
    Vec3 from{aim.x, aim.y, -5.0f};
    return gun.Fire(from, aim - from);
  }
};
}  // namespace

TEST(WeaponShots, FireRateMagazineAndReload) {
  RangeRig rig;
  // Enough hit points to outlive every shot here, so that the damage can be added up at the end.
  AI& brain = rig.target(10.0f, 10000.0f);
  rig.gun.magazineSize = 3;
  rig.gun.ammo = 3;
  rig.gun.fireRate = 0.5f;
  rig.gun.reloadSeconds = 1.0f;
  rig.frames(2);
  EXPECT_TRUE(rig.fireAt(brain, "Body").hit);
  EXPECT_FALSE(rig.fireAt(brain, "Body").fired) << "inside the fire-rate window";
  rig.seconds(0.5f);
  EXPECT_TRUE(rig.fireAt(brain, "Body").fired);
  rig.seconds(0.5f);
  EXPECT_TRUE(rig.fireAt(brain, "Body").fired);
  EXPECT_EQ(rig.gun.ammo, 0);
  EXPECT_TRUE(rig.gun.reloading());
  // Longer than the 0.5 s fire-rate window but shorter than the 1 s reload, so only the reload can
  // be what refuses the next shot. The further 0.5 s brings the wait to 1.1 s, and the magazine is
  // full again.
  rig.seconds(0.6f);
  EXPECT_FALSE(rig.fireAt(brain, "Body").fired) << "reloading";
  rig.seconds(0.5f);
  EXPECT_EQ(rig.gun.ammo, 3);
  EXPECT_TRUE(rig.fireAt(brain, "Body").fired);
  EXPECT_FLOAT_EQ(rig.gun.shootStartTime, rig.now());
  // Three shots from the first magazine and one after the reload: 10000 - 120 = 9880. The two
  // refused pulls of the trigger cost the creature nothing.
  EXPECT_FLOAT_EQ(brain.HealthUnitComponent->hitPoints, 10000.0f - 4 * 30.0f);
  EXPECT_TRUE(brain.huntPlayer) << "every hit makes it hunt";
}

// A reload fills the magazine from the rounds carried besides it, as far as they go; with none
// left the weapon stays empty and its trigger only clicks.
TEST(WeaponShots, AReloadDrawsFromTheReserveAsFarAsItGoes) {
  const struct {
    int ammo, reserve;
    bool reloads;
    int ammoAfter, reserveAfter;
  } cases[] = {
      {0, 12, true, 5, 7},   // a full magazine
      {3, 12, true, 5, 10},  // only what is missing
      {1, 2, true, 3, 0},    // the last rounds
      {0, 0, false, 0, 0},   // nothing left to load
      {5, 9, false, 5, 9},   // already full
  };
  // Each row moves the smaller of the gap in the magazine and the reserve. With 3 + 12 the gap is
  // 5 - 3 = 2, leaving 10 in reserve; with 1 + 2 the gap is 4 but only 2 rounds are there, giving
  // 3 + 0.
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.ammo << " + " << c.reserve);
    RangeRig rig;
    AI& brain = rig.target(10.0f, 10000.0f);
    rig.gun.magazineSize = 5;
    rig.gun.ammo = c.ammo;
    rig.gun.reserveAmmo = c.reserve;
    rig.gun.reloadSeconds = 1.0f;
    rig.frames(2);
    rig.gun.Reload();
    EXPECT_EQ(rig.gun.reloading(), c.reloads);
    // Just past the 1 s reload. Rows that start no reload wait as well, which shows that their
    // counts stay as they were.
    rig.seconds(1.1f);
    EXPECT_EQ(rig.gun.ammo, c.ammoAfter);
    EXPECT_EQ(rig.gun.reserveAmmo, c.reserveAfter);
    EXPECT_EQ(rig.fireAt(brain, "Body").fired, c.ammoAfter > 0);
  }
}

TEST(WeaponShots, AHeadHitKillsAtOnceUnderTheHeadShotRuleAndTheThirdBodyHitKillsOnThePath) {
  for (int level : {1, 21}) {
    RangeRig rig;
    rig.level = level;
    AI& brain = rig.target(10.0f, 500.0f);
    // No fire-rate window, so that shots one frame apart are all accepted.
    rig.gun.fireRate = 0.0f;
    rig.frames(2);
    engine::WeaponUnit::Shot shot = rig.fireAt(brain, "Head");
    EXPECT_TRUE(shot.head);
    EXPECT_EQ(shot.killed, level == 1) << level;
    // The head hit above was the first of the three. At 30 a shot, 500 points would take 17
    // ordinary hits, so a death on the third can only come from the body-shot path.
    if (level == 21) {
      rig.frames(1);
      EXPECT_FALSE(rig.fireAt(brain, "Body").killed);
      rig.frames(1);
      EXPECT_TRUE(rig.fireAt(brain, "Body").killed) << "the third hit on the body-shot path";
    }
    EXPECT_EQ(rig.kills, 1);
  }
}

TEST(WeaponShots, ALongShotSlowsTheCreatureThenRestoresItBeforeTheDamage) {
  RangeRig rig;
  AI& brain = rig.target(50.0f, 100.0f);
  // The 55 m or so take about 1.1 s. The checks fall on either side of that: at 0.5 s the bullet
  // is under way, at 0.5 + 0.7 = 1.2 s it has landed.
  rig.gun.bulletSpeed = 50.0f;  // about a second of flight
  rig.frames(2);
  engine::WeaponUnit::Shot shot = rig.fireAt(brain, "Body");
  EXPECT_TRUE(shot.longShot);
  EXPECT_FALSE(shot.killed) << "nothing is known until the bullet arrives";
  EXPECT_FLOAT_EQ(brain.runSpeed, 0.1f) << "slowed at launch";
  EXPECT_FLOAT_EQ(brain.AnimatorComponent->speed(), 0.2f);
  EXPECT_FLOAT_EQ(brain.HealthUnitComponent->hitPoints, 100.0f);
  rig.seconds(0.5f);
  EXPECT_FLOAT_EQ(brain.HealthUnitComponent->hitPoints, 100.0f) << "still in flight";
  rig.seconds(0.7f);
  EXPECT_FLOAT_EQ(brain.AnimatorComponent->speed(), 1.0f) << "setNormal at arrival";
  EXPECT_FLOAT_EQ(brain.HealthUnitComponent->hitPoints, 70.0f) << "then the damage";
  EXPECT_FLOAT_EQ(brain.runSpeed, 0.1f) << "the speeds stay slowed";

  // Three metres to the side, so the first creature is not in the line of fire, and at the same
  // distance, so that the hit points make the difference.
  AI& big = rig.creature("big", {3.0f, 0.0f, 50.0f}, [](AI& b) {
    b.standWatch = true;
    b.factionNum = 1;
  });
  big.HealthUnitComponent->hitPoints = 600.0f;
  rig.frames(2);
  rig.seconds(1.0f);
  EXPECT_FALSE(rig.fireAt(big, "Body").longShot) << "600 hit points or more: an ordinary shot";
}

TEST(WeaponShots, TheKillShotViewSlowsTimeOnTheRealClockThenLeavesTheZoomedView) {
  RangeRig rig;
  // Bound by reference, so the assignment below changes the run state itself.
  bool& lastDino = rig.run().lastDino;
  lastDino = true;
  bool& zoomBlock = rig.run().zoomblock;
  AI& brain = rig.target(10.0f, 20.0f);
  rig.frames(2);
  EXPECT_TRUE(rig.fireAt(brain, "Body").killed);
  EXPECT_TRUE(rig.gun.killShotViewActive());
  EXPECT_FLOAT_EQ(rig.t.world->timeScale(), rig.gun.killShotTimeScale);
  // The view ends between 1.0 and 1.3 real seconds. Timed on the slowed clock, at a scale of 0.25,
  // 1.3 real seconds would be only about 0.33 s and the view would still be on.
  rig.seconds(1.0f);
  EXPECT_FALSE(zoomBlock);
  rig.seconds(0.3f);
  EXPECT_TRUE(zoomBlock);
  EXPECT_FLOAT_EQ(rig.t.world->timeScale(), 1.0f);
  EXPECT_FALSE(rig.gun.killShotViewActive());
}

TEST(WeaponShots, APauseDuringTheKillShotViewKeepsThePauseAndTheResumeEndsTheSlowMotion) {
  RangeRig rig;
  bool& lastDino = rig.run().lastDino;
  lastDino = true;
  AI& brain = rig.target(10.0f, 20.0f);
  rig.frames(2);
  EXPECT_TRUE(rig.fireAt(brain, "Body").killed);
  rig.seconds(0.5f);
  rig.core.togglePause();
  // With the 0.5 s before the pause this makes 2.5 real seconds, well past the view's end, so the
  // view runs out while the game is paused.
  rig.seconds(2.0f);
  EXPECT_FLOAT_EQ(rig.t.world->timeScale(), 0.0f) << "the view ending does not unpause";
  // The pause began in slow motion. A resume that simply put back the scale it had found would
  // leave the game at 0.25 for good.
  rig.core.togglePause();
  rig.frames(2);
  EXPECT_FLOAT_EQ(rig.t.world->timeScale(), 1.0f) << "nor leaves the game in slow motion after the resume";
  EXPECT_FALSE(rig.gun.killShotViewActive());
}

TEST(WeaponShots, ThePlayersOwnBodyIsNotInTheWay) {
  RangeRig rig;
  AI& brain = rig.target(10.0f, 100.0f);
  rig.frames(2);
  // Brings the player up to the shot's starting point: 0.1 m ahead of its axis is inside the
  // capsule, whereas from z = -5 the ray would start well clear of it.
  rig.player.transform().setPosition({0.0f, 0.0f, 0.0f});
  Vec3 aim = brain.transform().find("Body")->gameObject().getComponent<engine::Collider>()->worldCentre();
  // From inside the player's own capsule.
  EXPECT_TRUE(rig.gun.Fire({0.0f, aim.y, 0.1f}, {0.0f, 0.0f, 1.0f}).hit);
}

namespace {
// What can befall the firing weapon, or the whole game, while its shot is under way. A weapon
// switch deactivates the weapon's object (PlayerArsenal::select).
enum class Upset { Switch, Disable, Destroy, Pause };
const char* nameOf(Upset u) {
  switch (u) {
    case Upset::Switch: return "switch";
    case Upset::Disable: return "disable";
    case Upset::Destroy: return "destroy";
    case Upset::Pause: return "pause";
  }
  // Reached only by a value outside the enumerators, but the function must return something on
  // that path too.
  return "?";
}
// After Destroy the rig's gun reference must be taken as gone, so the tests that pass it read the
// creature, the run state and the world afterwards, not the weapon. Pause is a toggle and needs
// settle to lift it again.
void upset(RangeRig& rig, Upset u) {
  switch (u) {
    case Upset::Switch: rig.gun.gameObject().setActive(false); break;
    case Upset::Disable: rig.gun.setEnabled(false); break;
    case Upset::Destroy: rig.t.world->destroy(rig.gun.gameObject()); break;
    case Upset::Pause: rig.core.togglePause(); break;
  }
}
// Undoes what can be undone: the pause is resumed after two real seconds.
void settle(RangeRig& rig, Upset u) {
  // The other upsets stay in force: the weapon remains off or gone for the rest of the test.
  if (u != Upset::Pause) return;
  rig.seconds(2.0f);
  rig.core.togglePause();
}
}  // namespace

TEST(WeaponShots, ALongShotLandsAndTheCreatureRecoversWhateverBefallsTheWeaponInFlight) {
  for (Upset u : {Upset::Switch, Upset::Disable, Upset::Destroy, Upset::Pause}) {
    RangeRig rig;
    AI& brain = rig.target(50.0f, 100.0f);
    rig.gun.bulletSpeed = 50.0f;  // about a second of flight
    rig.frames(2);
    ASSERT_TRUE(rig.fireAt(brain, "Body").longShot) << nameOf(u);
    rig.seconds(0.3f);
    upset(rig, u);
    // The two paused seconds do not count towards the flight. In game time the checks come at 0.3
    // + 0.5 = 0.8 s and at 1.3 s, on either side of the arrival at about 1.1 s.
    settle(rig, u);
    rig.seconds(0.5f);
    EXPECT_FLOAT_EQ(brain.HealthUnitComponent->hitPoints, 100.0f) << nameOf(u) << ": still in flight";
    EXPECT_FLOAT_EQ(brain.AnimatorComponent->speed(), 0.2f) << nameOf(u) << ": still slowed";
    rig.seconds(0.5f);
    EXPECT_FLOAT_EQ(brain.AnimatorComponent->speed(), 1.0f) << nameOf(u);
    EXPECT_FLOAT_EQ(brain.HealthUnitComponent->hitPoints, 70.0f) << nameOf(u) << ": the hit landed";
    // Inactive objects are searched too, since a bullet that was merely switched off would
    // otherwise pass for one that was removed.
    EXPECT_EQ(rig.t.world->findIncludingInactive("SlowBullet"), nullptr)
        << nameOf(u) << ": the bullet is gone";
  }
}

TEST(WeaponShots, TheKillShotViewEndsItsSlowMotionWhateverBefallsTheWeapon) {
  // Pause is left out because it changes the time scale itself; the pause test above covers it.
  for (Upset u : {Upset::Switch, Upset::Disable, Upset::Destroy}) {
    RangeRig rig;
    bool& lastDino = rig.run().lastDino;
    lastDino = true;
    bool& zoomBlock = rig.run().zoomblock;
    AI& brain = rig.target(10.0f, 20.0f);
    rig.frames(2);
    ASSERT_TRUE(rig.fireAt(brain, "Body").killed) << nameOf(u);
    rig.seconds(0.5f);
    upset(rig, u);
    rig.seconds(0.5f);
    EXPECT_FLOAT_EQ(rig.t.world->timeScale(), 0.25f) << nameOf(u) << ": the view goes on";
    rig.seconds(0.3f);
    EXPECT_FLOAT_EQ(rig.t.world->timeScale(), 1.0f) << nameOf(u);
    EXPECT_TRUE(zoomBlock) << nameOf(u);
  }
}

TEST(WeaponShots, AKillByALongShotOnTheLastCreatureIsShownAfterItLandsEvenWithTheWeaponSwitchedOff) {
  RangeRig rig;
  bool& lastDino = rig.run().lastDino;
  lastDino = true;
  bool& zoomBlock = rig.run().zoomblock;
  AI& brain = rig.target(50.0f, 20.0f);
  rig.gun.bulletSpeed = 50.0f;
  rig.frames(2);
  ASSERT_TRUE(rig.fireAt(brain, "Body").longShot);
  EXPECT_FLOAT_EQ(rig.t.world->timeScale(), 1.0f) << "nothing is known until it lands";
  rig.seconds(0.3f);
  upset(rig, Upset::Switch);
  // 0.3 + 0.8 = 1.1 s is about the time of arrival, so the view has only just begun. The next 1.3
  // s are enough for all of it.
  rig.seconds(0.8f);
  EXPECT_TRUE(brain.HealthUnitComponent->dead());
  EXPECT_FLOAT_EQ(rig.t.world->timeScale(), 0.25f);
  rig.seconds(1.3f);
  EXPECT_FLOAT_EQ(rig.t.world->timeScale(), 1.0f);
  EXPECT_TRUE(zoomBlock);
}

TEST(WeaponShots, AnUnloadMidFlightOrMidViewLeavesNoSlowMotionAndNoBullet) {
  // One loop covers both delays: a near creature with 20 points dies at once and starts the view,
  // a far one with 100 leaves a bullet in the air.
  for (bool inView : {false, true}) {
    RangeRig rig;
    bool& lastDino = rig.run().lastDino;
    lastDino = inView;
    rig.gun.bulletSpeed = 50.0f;
    // The scene builds nothing, so any object counted after the load is a leftover from the old
    // one.
    rig.t.world->scenes().add(7, [](engine::World&) {});
    AI& brain = rig.target(inView ? 10.0f : 50.0f, inView ? 20.0f : 100.0f);
    rig.frames(2);
    engine::WeaponUnit::Shot shot = rig.fireAt(brain, "Body");
    ASSERT_EQ(shot.killed, inView);
    ASSERT_EQ(shot.longShot, !inView);
    rig.seconds(0.3f);
    rig.t.world->loadScene(7);
    rig.frames(1);
    EXPECT_FLOAT_EQ(rig.t.world->timeScale(), 1.0f) << (inView ? "view" : "flight");
    // Outlasts what remained of the flight or the view, so a timer that survived the unload would
    // show in the time scale. From the load on, the rig's references to the creature and the gun
    // must not be used.
    rig.seconds(2.0f);
    EXPECT_FLOAT_EQ(rig.t.world->timeScale(), 1.0f) << (inView ? "view" : "flight");
    EXPECT_EQ(rig.t.world->objectCount(), 0u) << (inView ? "view" : "flight");
  }
}

TEST(WeaponShots, ALongShotWhoseCreatureDiesOrGoesInFlightIsDroppedCleanly) {
  for (bool removed : {false, true}) {
    RangeRig rig;
    AI& brain = rig.target(50.0f, 100.0f);
    rig.gun.bulletSpeed = 50.0f;
    rig.gun.fireRate = 0.0f;
    rig.frames(2);
    ASSERT_TRUE(rig.fireAt(brain, "Body").longShot);
    rig.seconds(0.3f);
    engine::HealthUnit& health = *brain.HealthUnitComponent;
    if (removed) {
      rig.t.world->destroy(brain.gameObject());
    } else {
      // Hit points are not stopped at zero: 100 - 1000 = -900. Had the bullet still done its
      // damage, the check below would find -930.
      ASSERT_TRUE(health.applyDamage(1000.0f, nullptr));
    }
    rig.seconds(1.0f);
    // Removing the creature is not a kill; only the death by damage counts.
    EXPECT_EQ(rig.kills, removed ? 0 : 1) << "counted once";
    if (!removed) {
      EXPECT_FLOAT_EQ(health.hitPoints, -900.0f) << "the bullet's hit was dropped";
      EXPECT_FLOAT_EQ(brain.AnimatorComponent->speed(), 1.0f) << "set back at arrival";
    }
    EXPECT_EQ(rig.t.world->findIncludingInactive("SlowBullet"), nullptr);
  }
}

TEST(WeaponShots, ALastKillWhileTimeIsStoppedOrNearlySoShowsNoViewAndKeepsThatTimeScale) {
  // The second value matters because a check for exactly zero would let it through, and the view
  // would then overwrite the scale.
  for (float scale : {0.0f, 0.0001f}) {  // paused; behind the failed panel
    RangeRig rig;
    bool& lastDino = rig.run().lastDino;
    lastDino = true;
    AI& brain = rig.target(10.0f, 20.0f);
    rig.frames(2);
    // Set only after the frames above, so that the creature has had its first frames at normal
    // speed.
    rig.t.world->setTimeScale(scale);
    EXPECT_TRUE(rig.fireAt(brain, "Body").killed) << scale;
    EXPECT_FALSE(rig.gun.killShotViewActive()) << scale;
    rig.seconds(2.0f);
    EXPECT_FLOAT_EQ(rig.t.world->timeScale(), scale);
  }
}
