/*
 * Checks which sounds shots, reloads, wounds and bites make, from which source and where, by
 * reading the audio system's event record. SoundRig sets up a player with a gun and two boxes, and
 * the tests add a creature. Most steps clear the record, act, then look up clips by name, so
 * counts cover only what happened since the last clear. Sources are told apart by sourceId, which
 * is how a voice is distinguished from footsteps and a gun from its impacts.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "audio/SoundSource.h"
#include "fps/PlayerCore.h"
#include "fps/WeaponUnit.h"
#include "physics/BoxCollider.h"
#include "tests/creatures/CreatureRig.h"

using namespace hunt;
using namespace hunt::test;
using engine::Vec3;

namespace {
// Used both for the house's layer and in the gun's woodLayers mask; the two must agree for a hit
// on the house to sound like wood.
constexpr int kWoodLayer = 10;

// The sounds heard since the record was last cleared, one-shots and stops, oldest first.
std::vector<engine::AudioEvent> heard(engine::World& world) {
  const engine::AudioSystem& audio = engine::audio(world);
  std::vector<engine::AudioEvent> events;
  for (std::size_t i = 0; i < audio.eventCount(); ++i) events.push_back(audio.event(i));
  return events;
}
// Returns the newest one-shot of that clip, or nullptr if there is none; stops are passed over.
// The pointer leads into the audio system's own record, so look the event up again after
// clearEvents().
const engine::AudioEvent* find(engine::World& world, const std::string& clipName) {
  const engine::AudioSystem& audio = engine::audio(world);
  // The index is unsigned, so it is tested before it is decremented: with 3 events it visits 2, 1,
  // 0, and with none the body never runs.
  for (std::size_t i = audio.eventCount(); i-- > 0;) {
    if (audio.event(i).clip == clipName && audio.event(i).kind == engine::AudioEventKind::OneShot)
      return &audio.event(i);
  }
  return nullptr;
}

// A player with a gun facing +z, a creature ahead of it, a wooden house and a rock to either side.
struct SoundRig : CreatureRig {
  engine::PlayerCore& core = player.addComponent<engine::PlayerCore>();
  engine::SoundSource& playerVoice = player.addComponent<engine::SoundSource>();
  engine::GameObject& weapons = t.world->createObject("Weapons");
  engine::GameObject& gunObject = t.world->createObject("Gun", &weapons.transform());
  engine::SoundSource& gunSource = gunObject.addComponent<engine::SoundSource>();
  engine::WeaponUnit& gun = gunObject.addComponent<engine::WeaponUnit>();
  engine::SoundSource& impacts = t.world->createObject("ShotImpacts").addComponent<engine::SoundSource>();
  int& level = run().Level;

  SoundRig() {
    core.weaponObj = weapons;
    core.hurtSound = clip("PlayerHurt");
    core.deathSound = clip("PlayerDeath");
    level = 1;
    gun.run = &run();
    // With no spread, ready time or fire interval, a shot follows its ray exactly and several can
    // be fired without stepping a frame. Tests rely on both.
    gun.spread = gun.aimSpread = 0.0f;
    gun.readyTime = 0.0f;
    gun.fireRate = 0.0f;
    gun.damage = 30.0f;
    gun.magazineSize = gun.ammo = 3;
    gun.shotSound = clip("GunShot");
    gun.emptySound = clip("GunEmpty");
    gun.reloadSound = clip("GunReload");
    gun.fleshImpactSound = clip("ImpactFlesh");
    gun.groundImpactSound = clip("ImpactGround");
    gun.woodImpactSound = clip("ImpactWood");
    gun.woodLayers = engine::layerBit(kWoodLayer);
    // Impacts play through a source of their own, so their events carry a different id from the
    // shot's and can be placed where the round lands.
    gun.impactFx = impacts;
    impacts.spatialBlend = 1.0f;
    player.transform().setPosition({0.0f, 0.0f, -5.0f});
    box("House", {6.0f, 1.0f, 3.0f}, kWoodLayer);
    box("Rock", {-6.0f, 1.0f, 3.0f}, 0);
  }
  // Sides are 2 m and centred, so a box at z 3 has its near wall at z 2, where the impact tests
  // expect the shot to land. At x 6 and -6 the boxes leave the line to the creature at x 0 clear.
  void box(const char* name, Vec3 at, int layer) {
    engine::GameObject& o = t.world->createObject(name);
    o.setLayer(layer);
    o.transform().setPosition(at);
    o.addComponent<engine::BoxCollider>().setSize({2.0f, 2.0f, 2.0f});
  }
  AI& target(float hitPoints) {
    AI& brain = creature("Raptor", {0.0f, 0.0f, 10.0f}, [](AI& b) {
      b.standWatch = true;
      b.factionNum = 1;  // leaves the player alone
    });
    // Set after creature() has returned, so this value replaces whatever the setup gave the unit.
    brain.HealthUnitComponent->hitPoints = hitPoints;
    brain.HealthUnitComponent->hurtSound = clip("RaptorHurt");
    brain.HealthUnitComponent->deathSound = clip("RaptorDeath");
    return brain;
  }
  // Fires straight along +z from the player's z, bypassing any trigger input. x and y choose what
  // is hit: x 0 the creature, 6 the house, -6 the rock, and y 30 passes over all of them.
  engine::WeaponUnit::Shot fireAlong(float x, float y) { return gun.Fire({x, y, -5.0f}, {0.0f, 0.0f, 1.0f}); }
};
}  // namespace

TEST(KitSounds, AShotIsHeardFromTheWeaponAndItsImpactWhereItLandsOnFleshWoodOrGround) {
  SoundRig rig;
  // Far more than the 30 points a shot takes, so the creature survives and no death sound joins
  // in.
  rig.target(10000.0f);
  rig.frames(2);

  struct Case {
    float x, y;
    const char* impact;
    Vec3 landed;
  } cases[] = {
      {0.0f, 0.5f, "ImpactFlesh", {0.0f, 0.5f, 9.5f}},  // the creature's body, half a metre before its centre
      {6.0f, 1.0f, "ImpactWood", {6.0f, 1.0f, 2.0f}},   // the house's near wall
      {-6.0f, 1.0f, "ImpactGround", {-6.0f, 1.0f, 2.0f}},  // the rock's
  };
  // The three cases use up the three-round magazine with no time passing between them. A fourth
  // would find the gun reloading and fail the fired check unless the rig waited first.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.impact);
    engine::audio(*rig.t.world).clearEvents();
    ASSERT_TRUE(rig.fireAlong(c.x, c.y).fired);
    const engine::AudioEvent* shot = find(*rig.t.world, "GunShot");
    ASSERT_NE(shot, nullptr);
    EXPECT_EQ(shot->source, "Gun");
    EXPECT_EQ(shot->placement.sourceId, rig.gunSource.sourceId());  // taken from its object at start
    const engine::AudioEvent* impact = find(*rig.t.world, c.impact);
    ASSERT_NE(impact, nullptr);
    EXPECT_EQ(impact->placement.sourceId, rig.impacts.sourceId());
    EXPECT_EQ(impact->placement.spatialBlend, 1.0f);
    EXPECT_NEAR(engine::math::distance(impact->placement.position, c.landed), 0.0f, 1e-3f);
    // The sum catches a shot that plays a second surface's sound as well as the right one.
    EXPECT_EQ(timesPlayed(*rig.t.world, "ImpactFlesh") + timesPlayed(*rig.t.world, "ImpactWood") +
                  timesPlayed(*rig.t.world, "ImpactGround"),
              1);
  }
}

TEST(KitSounds, AnEmptyWeaponClicksOncePerPullAndReloadsAudibly) {
  SoundRig rig;
  rig.frames(2);
  for (int i = 0; i < 2; ++i) ASSERT_TRUE(rig.fireAlong(0.0f, 30.0f).fired);
  engine::audio(*rig.t.world).clearEvents();
  ASSERT_TRUE(rig.fireAlong(0.0f, 30.0f).fired);  // the last round: the reload starts with it
  EXPECT_EQ(timesPlayed(*rig.t.world, "GunShot"), 1);
  EXPECT_EQ(timesPlayed(*rig.t.world, "GunReload"), 1);
  EXPECT_EQ(timesPlayed(*rig.t.world, "ImpactGround") + timesPlayed(*rig.t.world, "ImpactWood") +
                timesPlayed(*rig.t.world, "ImpactFlesh"),
            0)
      << "a shot into the sky lands nowhere";

  EXPECT_FALSE(rig.fireAlong(0.0f, 30.0f).fired);
  EXPECT_FALSE(rig.fireAlong(0.0f, 30.0f).fired);
  EXPECT_EQ(timesPlayed(*rig.t.world, "GunEmpty"), 1) << "a held trigger clicks once per dryFireSeconds";
  // Long enough for a second click, but it must stay shorter than reloadSeconds, or the gun would
  // be loaded again and the next call would fire.
  rig.seconds(rig.gun.dryFireSeconds + 0.05f);
  EXPECT_FALSE(rig.fireAlong(0.0f, 30.0f).fired);
  EXPECT_EQ(timesPlayed(*rig.t.world, "GunEmpty"), 2);
  EXPECT_EQ(timesPlayed(*rig.t.world, "GunShot"), 1);

  // Counted on top of the wait above, so the reload that began with the last round has certainly
  // run out.
  rig.seconds(rig.gun.reloadSeconds);
  engine::audio(*rig.t.world).clearEvents();
  EXPECT_TRUE(rig.fireAlong(0.0f, 30.0f).fired);
  EXPECT_EQ(timesPlayed(*rig.t.world, "GunEmpty"), 0);
  EXPECT_EQ(timesPlayed(*rig.t.world, "GunShot"), 1);
}

TEST(KitSounds, ACreatureCriesWhenHurtAndAtDeathThroughItsVoiceAfterTheVoiceIsCut) {
  SoundRig rig;
  // With 30 damage a shot, 50 points drop to 20 on the first and run out on the second, giving one
  // hurt and one death.
  AI& raptor = rig.target(50.0f);
  rig.frames(2);
  engine::audio(*rig.t.world).clearEvents();
  const std::uint32_t voice = raptor.vocalFx->sourceId();
  // Were the two ids equal, matching the cry's id below would not prove that it came from the
  // voice.
  ASSERT_NE(voice, raptor.footstepsFx->sourceId());

  ASSERT_FALSE(rig.fireAlong(0.0f, 0.5f).killed);
  const engine::AudioEvent* hurt = find(*rig.t.world, "RaptorHurt");
  ASSERT_NE(hurt, nullptr);
  EXPECT_EQ(hurt->placement.sourceId, voice);
  EXPECT_EQ(hurt->placement.spatialBlend, 1.0f);
  EXPECT_EQ(hurt->placement.position.z, 10.0f);
  EXPECT_EQ(timesPlayed(*rig.t.world, "RaptorDeath"), 0);

  engine::audio(*rig.t.world).clearEvents();
  ASSERT_TRUE(rig.fireAlong(0.0f, 0.5f).killed);
  std::vector<engine::AudioEvent> events = heard(*rig.t.world);
  // The size of the list stands for "not found", so the asserts below fail cleanly if either event
  // is absent. Comparing the indices gives the order, as the record runs oldest first.
  std::size_t stop = events.size(), death = events.size();
  for (std::size_t i = 0; i < events.size(); ++i) {
    if (events[i].kind == engine::AudioEventKind::Stop && events[i].placement.sourceId == voice) stop = i;
    if (events[i].clip == "RaptorDeath") death = i;
  }
  ASSERT_LT(death, events.size());
  EXPECT_EQ(events[death].placement.sourceId, voice);
  ASSERT_LT(stop, events.size()) << "the animated death cuts the voice";
  EXPECT_LT(stop, death) << "and the death cry comes after the cut";
  // The killing shot brings the death cry alone, not a hurt cry as well.
  EXPECT_EQ(timesPlayed(*rig.t.world, "RaptorHurt"), 0);
}

TEST(KitSounds, ABiteIsHeardFromTheCreaturesBodyAndThePlayerCriesOutThenDies) {
  SoundRig rig;
  // Moves the player from behind the creature to 2 m in front of it, inside its 3 m shootRange.
  rig.player.transform().setPosition({0.0f, 0.0f, 2.0f});
  AI& biter = rig.creature("Rex", {0.0f, 0.0f, 0.0f}, [](AI& b) {
    b.standWatch = true;
    b.factionNum = 2;
    b.eyeHeight = 0.45f;
    b.shootRange = 3.0f;
  });
  engine::NpcAttackUnit& bite = *biter.NpcAttackUnitComponent;
  bite.range = 3.5f;
  // Two bites kill: 100 goes to 40 with a hurt cry, and the second bite exhausts the rest with a
  // death cry. That is why each cry is expected exactly once.
  bite.damage = 60.0f;
  bite.biteSound = clip("RexBite");
  // Leaves time for the level's first second and then two attacks of up to 1.45 s each.
  rig.seconds(4.0f);
  ASSERT_GE(bite.attacks(), 2);
  ASSERT_TRUE(rig.core.dead());

  const engine::AudioEvent* snap = find(*rig.t.world, "RexBite");
  ASSERT_NE(snap, nullptr);
  // The bite uses the same source as the footsteps, not the voice that carries the cries.
  EXPECT_EQ(snap->placement.sourceId, biter.footstepsFx->sourceId());
  EXPECT_EQ(timesPlayed(*rig.t.world, "RexBite"), bite.attacks());
  EXPECT_EQ(timesPlayed(*rig.t.world, "PlayerHurt"), 1);
  EXPECT_EQ(timesPlayed(*rig.t.world, "PlayerDeath"), 1);
  EXPECT_EQ(find(*rig.t.world, "PlayerDeath")->placement.sourceId, rig.playerVoice.sourceId());
  EXPECT_EQ(find(*rig.t.world, "PlayerDeath")->placement.spatialBlend, 0.0f)
      << "the player's own cries are not positioned";
}
