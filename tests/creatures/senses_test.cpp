#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "fps/PlayerArsenal.h"
#include "fps/WeaponUnit.h"
#include "physics/BoxCollider.h"
#include "tests/creatures/CreatureRig.h"

using namespace hunt;
using namespace hunt::test;
using engine::Vec3;

namespace {
// A creature of faction 2 at the origin facing +z, and a player whose body point sits at the
// creature's eye height (eye 0.45 m; the player's capsule is 1.8 m, a quarter of it 0.45 m), so
// that distances are plain horizontal ones.
struct SenseRig : CreatureRig {
  engine::PlayerArsenal& arsenal = player.addComponent<engine::PlayerArsenal>();
  engine::WeaponUnit& gun =
      t.world->createObject("Gun", &player.transform()).addComponent<engine::WeaponUnit>();
  AI* brain = nullptr;

  explicit SenseRig(const std::function<void(AI&)>& configure = {}) {
    brain = &creature("raptor", {0.0f, 0.0f, 0.0f}, [&](AI& b) {
      b.standWatch = true;
      b.factionNum = 2;
      b.eyeHeight = 0.45f;
      if (configure) configure(b);
    });
    placePlayer(0.0f, 20.0f);
    frames(2);
    // Past the grace second, with the brain's own routines out of the way.
    seconds(1.0f);
    brain->stopAllRoutines();
    brain->target.reset();
    brain->targetVisible = false;
  }
  void placePlayer(float x, float z) { player.transform().setPosition({x, 0.0f, z}); }
  // The player at `degrees` off the creature's facing, `metres` from its eye.
  void placePlayerAt(float degrees, float metres) {
    float r = degrees * 3.14159265f / 180.0f;
    placePlayer(metres * std::sin(r), metres * std::cos(r));
  }
  void targetPlayer() {
    brain->target = player;
    brain->targetEyeHeight = 0.45f;
  }
  // As the weapon records a shot fired `ago` seconds back.
  void shoot(bool silenced = false, float ago = 0.0f) {
    gun.shootStartTime = now() - ago;
    gun.silentShots = silenced;
    if (!silenced) gun.loudShotTime = gun.shootStartTime;
  }
};
}  // namespace

TEST(Factions, HostilityTable) {
  // Rows: own faction 1..4; columns: other faction 1..4.
  const bool table[4][4] = {
      {false, true, true, false},
      {true, false, true, false},
      {true, true, false, true},
      {false, false, false, false},
  };
  for (int own = 1; own <= 4; ++own) {
    for (int other = 1; other <= 4; ++other) {
      EXPECT_EQ(engine::NpcRoster::IsHostile(own, other), table[own - 1][other - 1])
          << own << " vs " << other;
    }
  }
}

TEST(Sight, GraceSecondAfterSpawningChangesNothing) {
  CreatureRig rig;
  rig.player.transform().setPosition({0.0f, 0.0f, 5.0f});
  AI& brain = rig.creature("raptor", {0.0f, 0.0f, 0.0f}, [](AI& b) {
    b.standWatch = true;
    b.factionNum = 2;
  });
  brain.stopAllRoutines();
  brain.target = rig.player;
  brain.targetVisible = true;  // stale
  brain.attackRangeAmt = 0.0f;
  rig.seconds(0.9f);
  brain.CanSeeTarget();
  EXPECT_TRUE(brain.targetVisible);
  EXPECT_FALSE(brain.sightBlocked);
  rig.seconds(0.2f);
  brain.CanSeeTarget();
  EXPECT_FALSE(brain.targetVisible);
  EXPECT_TRUE(brain.sightBlocked) << "out of range once the grace second is over";
}

TEST(Sight, RangeEdgeIsCastAndAnEmptyHitListCountsAsSeen) {
  SenseRig rig;
  rig.targetPlayer();
  rig.brain->attackRangeAmt = 20.0f;
  rig.placePlayer(0.0f, 20.0f);
  rig.brain->CanSeeTarget();
  EXPECT_TRUE(rig.brain->targetVisible) << "exactly at the range is still cast for";
  EXPECT_FALSE(rig.brain->hits.empty());

  rig.placePlayer(0.0f, 20.01f);
  rig.brain->CanSeeTarget();
  EXPECT_FALSE(rig.brain->targetVisible);
  EXPECT_TRUE(rig.brain->sightBlocked);

  rig.playerBody.setEnabled(false);  // nothing to hit on the way: seen; but no body, no player awareness
  rig.placePlayer(0.0f, 10.0f);
  rig.brain->CanSeeTarget();
  EXPECT_TRUE(rig.brain->hits.empty());
  EXPECT_TRUE(rig.brain->targetVisible);
}

TEST(Sight, AWallBlocksAndACreatureOutsideTheMaskDoesNot) {
  SenseRig rig;
  rig.targetPlayer();
  rig.creature("bystander", {0.0f, 0.0f, 8.0f}, [](AI& b) { b.standWatch = true; });
  rig.frames(1);
  rig.brain->CanSeeTarget();
  EXPECT_TRUE(rig.brain->targetVisible) << "creatures do not block sight";
  engine::GameObject& wall = rig.t.world->createObject("Wall");
  wall.setLayer(10);
  wall.transform().setPosition({0.0f, 0.5f, 12.0f});
  wall.addComponent<engine::BoxCollider>().setSize({4.0f, 3.0f, 0.5f});
  rig.brain->CanSeeTarget();
  EXPECT_FALSE(rig.brain->targetVisible);
  EXPECT_TRUE(rig.brain->sightBlocked);
}

TEST(Sight, ABehindPlayerIsUnseenUnlessTheCreatureIsAlert) {
  // cos(116.74 degrees) = -0.45
  struct Case {
    const char* name;
    float degrees;
    std::function<void(SenseRig&)> alert;
    bool seen;
  };
  const Case cases[] = {
      {"116 degrees off", 116.0f, nullptr, true},
      {"118 degrees off", 118.0f, nullptr, false},
      {"right behind", 180.0f, nullptr, false},
      {"hunting", 180.0f, [](SenseRig& r) { r.brain->huntPlayer = true; }, true},
      {"searching", 180.0f, [](SenseRig& r) { r.brain->timeout = r.now() + 1.0f; }, true},
      {"hit 5 s ago", 180.0f, [](SenseRig& r) { r.brain->attackedTime = r.now() - 5.0f; }, true},
      {"hit 7 s ago", 180.0f, [](SenseRig& r) { r.brain->attackedTime = r.now() - 7.0f; }, false},
      {"heard the player", 180.0f, [](SenseRig& r) { r.brain->heardPlayer = true; }, true},
      {"sprinting player", 180.0f, [](SenseRig& r) { r.walker.sprintActive = true; }, true},
  };
  for (const Case& c : cases) {
    SenseRig rig;
    rig.targetPlayer();
    rig.placePlayerAt(c.degrees, 10.0f);
    if (c.alert) c.alert(rig);
    rig.brain->CanSeeTarget();
    EXPECT_EQ(rig.brain->targetVisible, c.seen) << c.name;
    EXPECT_EQ(rig.brain->playerIsBehind, !c.seen) << c.name;
  }
}

TEST(Sight, LeanPointSwitchesOnlyPastItsThresholds) {
  struct Case {
    const char* name;
    float metres;
    float lean;
    bool onLean;  // where the creature aims afterwards, starting from the body
  };
  const Case toLean[] = {
      {"far and leaning", 5.0f, 0.5f, true},
      {"exactly 2 m", 2.0f, 0.5f, false},
      {"exactly 0.1", 5.0f, 0.1f, false},
  };
  for (const Case& c : toLean) {
    SenseRig rig([](AI& b) { b.attackRange = 30.0f; });
    rig.targetPlayer();
    rig.brain->heardPlayer = true;  // alert
    rig.placePlayer(c.metres, 0.0f);
    rig.walker.leanAmt = c.lean;
    rig.brain->CanSeeTarget();
    EXPECT_EQ(rig.brain->target == rig.lean, c.onLean) << c.name;
    EXPECT_FLOAT_EQ(rig.brain->targetEyeHeight, c.onLean ? 0.0f : 0.45f) << c.name;
  }
  const Case toBody[] = {
      {"within 2 m", 1.9f, 0.5f, false},
      {"upright", 5.0f, 0.05f, false},
      {"exactly 2 m stays", 2.0f, 0.5f, true},
      {"exactly 0.1 stays", 5.0f, 0.1f, true},
  };
  for (const Case& c : toBody) {
    SenseRig rig;
    rig.brain->target = rig.lean;
    rig.brain->targetEyeHeight = 0.0f;
    rig.placePlayer(c.metres, 0.0f);
    rig.walker.leanAmt = c.lean;
    rig.brain->CanSeeTarget();
    EXPECT_EQ(rig.brain->target == rig.lean, c.onLean) << c.name;
  }
}

TEST(Hearing, AShotIsHeardWithinListenRangeUnlessSilencedOrJustAfterADrop) {
  struct Case {
    const char* name;
    float metres;
    bool silenced;
    float dropAgo;  // seconds
    float shotAgo;  // seconds
    bool heard;
  };
  const Case cases[] = {
      {"a shot", 20.0f, false, 100.0f, 0.0f, true},
      {"through a wall too", 29.0f, false, 100.0f, 0.0f, true},
      {"beyond listen range", 31.0f, false, 100.0f, 0.0f, false},
      {"silenced", 10.0f, true, 100.0f, 0.0f, false},
      {"2 s after a drop", 10.0f, false, 2.0f, 0.0f, false},
      {"3 s after a drop", 10.0f, false, 3.0f, 0.0f, true},
      {"an old shot", 10.0f, false, 100.0f, 2.5f, false},
  };
  for (const Case& c : cases) {
    SenseRig rig;
    engine::GameObject& wall = rig.t.world->createObject("Wall");
    wall.setLayer(10);
    wall.transform().setPosition({0.0f, 0.5f, 5.0f});
    wall.addComponent<engine::BoxCollider>().setSize({40.0f, 3.0f, 0.5f});
    rig.placePlayer(0.0f, c.metres);
    rig.walker.dropTime = rig.now() - c.dropAgo;
    rig.shoot(c.silenced, c.shotAgo);
    rig.brain->CanSeeTarget();
    EXPECT_EQ(rig.brain->heardPlayer, c.heard) << c.name;
    EXPECT_EQ(rig.brain->target == rig.player, c.heard) << c.name;
    if (c.heard) {
      EXPECT_FLOAT_EQ(rig.brain->timeout, rig.now() + 6.0f) << c.name;
    }
  }
}

// The console's `shoot silenced` sets the weapon's flag for one shot and restores it at once; the
// brain senses only every 0.3 s. Whether a shot is heard must come with the shot, not with the
// flag as it happens to stand at the next sense step.
TEST(Hearing, ASilencedShotIsNeverHeardAndALoudOneAlwaysIsWhateverTheStepPhase) {
  struct Case {
    const char* name;
    std::vector<bool> silenced;  // shots 0.15 s apart
    bool heard;
  };
  const Case cases[] = {
      {"a loud shot", {false}, true},
      {"a silenced shot", {true}, false},
      {"a loud shot, then a silenced one", {false, true}, true},
      {"a silenced shot, then a loud one", {true, false}, true},
  };
  constexpr int kFramesPerStep = 18;  // 0.3 s of sense step at 60 frames a second
  for (const Case& c : cases) {
    for (int offset = 0; offset < kFramesPerStep; ++offset) {
      // Far enough that the roster does not pick the player, near enough to hear it.
      SenseRig rig([](AI& b) { b.listenRange = 50.0f; });
      rig.placePlayer(0.0f, 40.0f);
      rig.gun.readyTime = 0.0f;
      rig.gun.fireRate = 0.1f;
      rig.brain->SpawnNPC();  // the routines back, sensing every step
      rig.seconds(1.2f);      // past the grace second
      rig.frames(offset);
      ASSERT_FALSE(rig.brain->heardPlayer) << c.name << ", offset " << offset;
      for (std::size_t i = 0; i < c.silenced.size(); ++i) {
        if (i > 0) rig.frames(9);
        const bool weaponFlag = rig.gun.silentShots;
        rig.gun.silentShots = c.silenced[i];
        ASSERT_TRUE(rig.gun.Fire({0.0f, 1.0f, 40.0f}, {0.0f, 1.0f, 0.0f}).fired);
        rig.gun.silentShots = weaponFlag;
      }
      // Two sense steps, well inside the 2 s a shot is heard for. A heard player 40 m away is out
      // of the engagement range and given up again, so every frame is looked at.
      bool heard = false;
      for (int frame = 0; frame < 2 * kFramesPerStep; ++frame) {
        rig.frames(1);
        heard = heard || rig.brain->heardPlayer;
      }
      EXPECT_EQ(heard, c.heard) << c.name << ", offset " << offset;
    }
  }
}

TEST(Hearing, TheFriendlySideAndACreatureFightingAnotherDoNotHearThePlayer) {
  SenseRig friendly([](AI& b) { b.factionNum = 1; });
  friendly.placePlayer(0.0f, 10.0f);
  friendly.shoot();
  friendly.brain->CanSeeTarget();
  EXPECT_FALSE(friendly.brain->heardPlayer);

  SenseRig busy;
  AI& rival = busy.creature("rival", {5.0f, 0.0f, 0.0f}, [](AI& b) { b.standWatch = true; });
  busy.frames(1);
  busy.brain->target = rival.gameObject();
  busy.brain->TargetAIComponent = rival;
  busy.placePlayer(0.0f, 10.0f);
  busy.shoot();
  busy.brain->CanSeeTarget();
  EXPECT_FALSE(busy.brain->heardPlayer);
  EXPECT_TRUE(busy.brain->target == rival.gameObject());
}

TEST(Roster, NearestHostileWinsTiesGoToTheEarlierAndSneakingShortensThePlayerRange) {
  CreatureRig rig;
  rig.player.transform().setPosition({0.0f, 0.0f, 35.0f});
  AI& seeker = rig.creature("seeker", {0.0f, 0.0f, 0.0f}, [](AI& b) {
    b.standWatch = true;
    b.factionNum = 2;
  });
  AI& first = rig.creature("first", {10.0f, 0.0f, 0.0f}, [](AI& b) {
    b.standWatch = true;
    b.factionNum = 1;
  });
  AI& second = rig.creature("second", {-10.0f, 0.0f, 0.0f}, [](AI& b) {
    b.standWatch = true;
    b.factionNum = 3;
  });
  rig.creature("friend", {2.0f, 0.0f, 0.0f}, [](AI& b) {
    b.standWatch = true;
    b.factionNum = 2;
  });
  rig.frames(2);
  rig.roster.SelectTarget(seeker.gameObject(), seeker, {0.0f, 0.0f, 0.0f}, 30.0f, 2);
  EXPECT_TRUE(seeker.TargetAIComponent == &first) << "equal distances: the earlier in the list";
  EXPECT_FLOAT_EQ(seeker.targetEyeHeight, first.eyeHeight);
  (void)second;

  // The player: within range and nearer than any creature, shortened by crouching and lying prone.
  struct Case {
    const char* name;
    float metres;
    bool crouched, prone, heard;
    bool player;
  };
  const Case cases[] = {
      {"standing at 29 m", 29.0f, false, false, false, true},
      {"crouching at 11.9 m", 11.9f, true, false, false, true},
      {"crouching at 12.1 m", 12.1f, true, false, false, false},
      {"prone at 8.9 m", 8.9f, false, true, false, true},
      {"prone at 9.1 m", 9.1f, false, true, false, false},
      {"prone but heard", 25.0f, false, true, true, true},
  };
  for (const Case& c : cases) {
    CreatureRig r;
    AI& s = r.creature("seeker", {0.0f, 0.0f, 0.0f}, [](AI& b) {
      b.standWatch = true;
      b.factionNum = 2;
    });
    r.frames(2);
    s.target.reset();
    r.player.transform().setPosition({0.0f, 0.0f, c.metres});
    r.walker.crouched = c.crouched;
    r.walker.prone = c.prone;
    s.heardPlayer = c.heard;
    r.roster.SelectTarget(s.gameObject(), s, {0.0f, 0.0f, 0.0f}, 30.0f, 2);
    EXPECT_EQ(s.target == r.player, c.player) << c.name;
  }
}
