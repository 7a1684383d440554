/*
 * Drives a tagged jaw trigger into a player body and reads the bites back from the player's hit
 * points. Each test starts with the jaw clear of the body, steps frames, moves the creature's root
 * so that the jaw overlaps, and steps again, because a bite comes from the entry and not from the
 * overlap itself. A bite costs 10 of the 100 starting points, so 80 means two bites and 70 means
 * three.
 */
#include "creatures/Dinohit.h"

#include <gtest/gtest.h>

#include <string>

#include "creatures/EnemyPlayer.h"
#include "fps/HealthUnit.h"
#include "fps/PlayerCore.h"
#include "tests/physics/PhysicsRig.h"

using namespace engine;
using engine::test::PhysicsRig;
using hunt::Dinohit;

namespace {
// The player's body capsule (a character mover) carries PlayerCore and Dinohit; creatures stand
// away from it with a trigger sphere at their jaw, tagged "Dinohit".
struct BiteRig : PhysicsRig {
  GameObject& player = object("Player", {0, 0, 0});
  CharacterMover& body = player.addComponent<CharacterMover>();
  PlayerCore& core = player.addComponent<PlayerCore>();
  Dinohit& dinohit = player.addComponent<Dinohit>();

  BiteRig() { body.setCentre({0, 0.9f, 0}); }

  // A creature root at x with a jaw child; returns the jaw's collider.
  SphereCollider& creature(const std::string& name, float x, const char* jawTag = "Dinohit") {
    GameObject& root = object(name, {x, 0, 0});
    GameObject& jaw = object(name + "Jaw", {0, 1.0f, 0}, &root);
    jaw.setTag(jawTag);
    auto& s = jaw.addComponent<SphereCollider>();
    s.setRadius(0.3f);
    s.setTrigger(true);
    return s;
  }
  // Takes the jaw but moves its parent, so it only works on a collider returned by creature(),
  // whose jaw object has a root above it.
  static void moveTo(SphereCollider& jaw, float x) {
    GameObject& root = *jaw.gameObject().parent();
    root.transform().setPosition({x, 0, 0});
  }
};
}  // namespace

TEST(DinohitTest, EachEntryBitesOnceTwoInAFrameBiteTwice) {
  BiteRig rig;
  SphereCollider& a = rig.creature("A", 5.0f);
  SphereCollider& b = rig.creature("B", -5.0f);
  rig.t.frames(2);
  EXPECT_EQ(rig.core.hitPoints, 100.0f);

  BiteRig::moveTo(a, 0.3f);
  BiteRig::moveTo(b, -0.3f);
  rig.t.frames(1);
  EXPECT_EQ(rig.core.hitPoints, 80.0f) << "two bites entering in one frame";
  EXPECT_EQ(rig.core.hitsTaken(), 2);
  EXPECT_FALSE(rig.core.lastAttacker()) << "a bite names no attacker";

  rig.t.frames(30);
  EXPECT_EQ(rig.core.hitPoints, 80.0f) << "staying inside bites no more";

  // The frame spent outside is what makes the next overlap a new entry. B stays inside throughout,
  // so only A bites again: 80 goes to 70, not 60.
  BiteRig::moveTo(a, 5.0f);
  rig.t.frames(1);
  BiteRig::moveTo(a, 0.2f);
  rig.t.frames(1);
  EXPECT_EQ(rig.core.hitPoints, 70.0f) << "leaving and coming back bites again";
}

TEST(DinohitTest, OnlyTaggedCollidersOfLivingCreaturesBite) {
  enum class Biter { Untagged, DeadHealthUnit, DeadWalker, LiveHealthUnit, LiveWalker };
  struct Case {
    Biter biter;
    float expectedHitPoints;
  };
  for (const Case c :
       {Case{Biter::Untagged, 100.0f}, Case{Biter::DeadHealthUnit, 100.0f}, Case{Biter::DeadWalker, 100.0f},
        Case{Biter::LiveHealthUnit, 90.0f}, Case{Biter::LiveWalker, 90.0f}}) {
    BiteRig rig;
    // The root stays untagged in every case; only the jaw's tag varies, so the untagged case
    // differs from a biting one by that tag.
    SphereCollider& jaw = rig.creature("C", 5.0f, c.biter == Biter::Untagged ? "Untagged" : "Dinohit");
    GameObject& root = *jaw.gameObject().parent();
    if (c.biter == Biter::DeadHealthUnit || c.biter == Biter::LiveHealthUnit) {
      // The health component sits on the root while the tagged collider sits on its child, so
      // these cases also prove that death is noticed from above the collider.
      auto& health = root.addComponent<HealthUnit>();
      if (c.biter == Biter::DeadHealthUnit) health.applyDamage(1000.0f, nullptr);
    }
    if (c.biter == Biter::DeadWalker || c.biter == Biter::LiveWalker) {
      auto& walker = root.addComponent<hunt::EnemyPlayer>();
      // One call kills a walker whatever the amount, so 1 is enough here, unlike the 1000 points
      // used to outdo a HealthUnit.
      if (c.biter == Biter::DeadWalker) walker.ApplyDamageToEnemy(1);
    }
    rig.t.frames(1);
    BiteRig::moveTo(jaw, 0.2f);
    rig.t.frames(2);
    EXPECT_EQ(rig.core.hitPoints, c.expectedHitPoints) << "case " << static_cast<int>(c.biter);
  }
}

// A creature's brain lets its colliders through the player's capsule; its bite must still land.
TEST(DinohitTest, ABiteThroughAnIgnoredPairStillHurts) {
  BiteRig rig;
  SphereCollider& jaw = rig.creature("A", 5.0f);
  rig.physics.ignoreCollision(jaw, rig.body);
  rig.t.frames(1);
  BiteRig::moveTo(jaw, 0.2f);
  rig.t.frames(1);
  EXPECT_EQ(rig.core.hitPoints, 90.0f);
}

TEST(DinohitTest, WithoutAPlayerCoreBitesAreHarmlessAndWarnOnce) {
  PhysicsRig rig;
  LogCapture log;
  GameObject& lonely = rig.object("lonely");
  lonely.addComponent<SphereCollider>().setRadius(1.0f);
  lonely.addComponent<Dinohit>();
  GameObject& jaw = rig.object("jaw", {5, 0, 0});
  jaw.setTag("Dinohit");
  jaw.addComponent<SphereCollider>().setTrigger(true);
  rig.t.frames(1);
  // At 0.5 m from the centre the jaw lies within the 1 m sphere, so an entry does take place and
  // the missing PlayerCore is really met.
  jaw.transform().setPosition({0.5f, 0, 0});
  rig.t.frames(2);
  EXPECT_EQ(log.count(LogLevel::Warning), 1u);
}
