/*
 * Checks homing shots: their flight and spin, the single report of an arrival, what they do
 * without a target, and the weapon that launches them. An arrival travels from the shot through
 * the event that HomingShot::onReached gives for the world to whoever has subscribed: a counter in
 * HomingRig, the weapon in the WeaponHoming tests. Shots are built disabled and enabled once they
 * have a target. ReachedEvent is also tested alone, for changes made to its handlers while it is
 * being raised. Distances follow from frames of 1/60 s, so 90 units a second is 1.5 units a frame.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/GameObject.h"
#include "feedback/bulletAction.h"
#include "fps/HealthUnit.h"
#include "fps/WeaponUnit.h"
#include "render/TrailRenderer.h"
#include "tests/core/TestWorld.h"

using namespace engine;
using hunt::bulletAction;

namespace {

// A homing object with a trail and a child model, switched off until launched, and a target.
struct HomingRig {
  engine::test::TestWorld t;
  GameObject& bullet = t.world->createObject("Bullet");
  GameObject& model = t.world->createObject("Model", &bullet.transform());
  TrailRenderer& trail = bullet.addComponent<TrailRenderer>();
  bulletAction& homing = bullet.addComponent<bulletAction>();
  GameObject& target = t.world->createObject("Target");
  int reached = 0;
  // The handler captures this, so the rig must not be moved, and the destructor clears the event
  // before the members go.
  ReachedEvent::Token token = HomingShot::onReached(*t.world).subscribe([this] { ++reached; });

  HomingRig() { homing.setEnabled(false); }
  // Clears the event for this world entirely, including handlers that a test added itself.
  ~HomingRig() { HomingShot::onReached(*t.world).clear(); }

  void launchAt(Vec3 targetPosition, float speed = 90.0f) {
    target.transform().setPosition(targetPosition);
    homing.target = target;
    homing.speed = speed;
    // Enabled last, so that the first frame already finds the target and speed in place.
    homing.setEnabled(true);
  }
};

}  // namespace

TEST(Homing, FliesSpinningTowardsItsTargetAtItsSpeed) {
  HomingRig rig;
  rig.launchAt({0.0f, 0.0f, 100.0f}, 60.0f);
  rig.t.frames(2);                                                // starts on the first, moves on both
  EXPECT_NEAR(rig.bullet.transform().position().z, 2.0f, 1e-4f);  // 60 u/s x 2 frames of 1/60 s
  // The spin is 1000 degrees a second about z, so two frames turn it by 33.3 degrees.
  EXPECT_NEAR(rig.bullet.transform().localEulerAngles().z, 2.0f * 1000.0f / 60.0f, 1e-2f);
  EXPECT_FALSE(rig.homing.ft);
  EXPECT_EQ(rig.reached, 0);
  EXPECT_EQ(rig.trail.points().size(), 2u);
}

TEST(Homing, ArrivesOnceAndDoesNotReportAgainWhenTheTargetLeavesAndReturns) {
  HomingRig rig;
  rig.launchAt({0.0f, 0.0f, 30.0f});
  // Twenty frames at 1.5 units cover the full 30 units, so the shot has come within reach by then.
  rig.t.frames(20);
  EXPECT_EQ(rig.reached, 1);
  EXPECT_TRUE(rig.homing.ft);
  EXPECT_FALSE(rig.trail.enabled());
  EXPECT_FALSE(rig.model.activeSelf());
  EXPECT_TRUE(rig.bullet.activeSelf());  // never removed by itself

  rig.target.transform().setPosition({0.0f, 0.0f, 500.0f});
  rig.t.frames(3);
  // Three more frames add up to 4.5 units towards the target at z = 500, enough to pass 31 from
  // where it arrived.
  EXPECT_GT(rig.homing.transform().position().z, 31.0f);  // keeps following
  // Puts the target within reach a second time; the ten frames that follow must not raise the
  // count.
  rig.target.transform().setPosition(rig.bullet.transform().position());
  rig.t.frames(10);
  EXPECT_EQ(rig.reached, 1);
}

TEST(Homing, LaunchedWithinReachArrivesInItsFirstFrame) {
  HomingRig rig;
  // With speed 0 the shot cannot close the gap, so the arrival rests on 1.5 units being within
  // reach from the start.
  rig.launchAt({0.0f, 0.0f, 1.5f}, 0.0f);
  rig.t.frames(1);
  EXPECT_EQ(rig.reached, 1);
}

TEST(Homing, WithoutATargetOrOnceItIsDestroyedItStaysPut) {
  HomingRig rig;
  rig.homing.setEnabled(true);
  rig.t.frames(5);
  EXPECT_EQ(rig.bullet.transform().position(), Vec3(0.0f));
  rig.launchAt({0.0f, 0.0f, 100.0f});
  rig.t.frames(3);
  rig.t.world->destroy(rig.target);
  rig.t.frames(1);  // destruction happens at the end of the frame
  // Read after that frame, since the shot may still have moved during it. From here on rig.target
  // refers to a destroyed object and must not be used.
  Vec3 stopped = rig.bullet.transform().position();
  rig.t.frames(5);
  EXPECT_EQ(rig.bullet.transform().position(), stopped);
  EXPECT_EQ(rig.reached, 0);
}

TEST(ReachedEvent, HandlersMayUnsubscribeAndSubscribeWhileItIsRaised) {
  ReachedEvent event;
  std::vector<std::string> calls;
  // The tokens are declared ahead of the handlers because the first handler captures them by
  // reference and uses second, which is filled in after it.
  ReachedEvent::Token second = 0;
  ReachedEvent::Token late = 0;
  ReachedEvent::Token self = 0;
  self = event.subscribe([&] {
    calls.push_back("self");
    EXPECT_TRUE(event.unsubscribe(self));  // inside its own call
    EXPECT_TRUE(event.unsubscribe(second));
    late = event.subscribe([&] { calls.push_back("late"); });
  });
  second = event.subscribe([&] { calls.push_back("second"); });
  event.subscribe([&] { calls.push_back("third"); });
  event.raise();
  EXPECT_EQ(calls, (std::vector<std::string>{"self", "third"}));  // removed: not called; added: next time
  // Three subscribed, two were removed and one was added during the raise, which leaves third and
  // late.
  EXPECT_EQ(event.subscriberCount(), 2u);
  calls.clear();
  event.raise();
  EXPECT_EQ(calls, (std::vector<std::string>{"third", "late"}));
  // A token works once: removing it again returns false and leaves the count alone.
  EXPECT_FALSE(event.unsubscribe(self));
  EXPECT_TRUE(event.unsubscribe(late));
  EXPECT_FALSE(event.unsubscribe(late));
  EXPECT_FALSE(event.unsubscribe(0));
  EXPECT_EQ(event.subscriberCount(), 1u);
}

TEST(ReachedEvent, AnEmptyEventRaisesNothing) {
  ReachedEvent event;
  EXPECT_TRUE(event.empty());
  event.raise();
  ReachedEvent::Token token = event.subscribe([] {});
  EXPECT_FALSE(event.empty());
  event.unsubscribe(token);
  EXPECT_TRUE(event.empty());
}

TEST(WeaponHoming, TheWeaponLaunchesHomingShotsAndHearsTheirArrivalWhileEnabled) {
  engine::test::TestWorld t;
  t.world->templates().add("homingBullet", [](World& world) -> GameObject& {
    GameObject& o = world.createObject("homingBullet");
    world.createObject("Model", &o.transform());
    o.addComponent<TrailRenderer>();
    // Left disabled so that launchHoming() can hand over the target before the shot's first frame;
    // the test then expects it enabled.
    o.addComponent<bulletAction>().setEnabled(false);
    return o;
  });
  GameObject& target = t.world->createObject("Target");
  target.transform().setPosition({0.0f, 0.0f, 20.0f});
  WeaponUnit& weapon = t.world->createObject("Gun").addComponent<WeaponUnit>();
  EXPECT_EQ(weapon.launchHoming(target), nullptr);  // no template
  weapon.homingTemplate = "homingBullet";
  HomingShot* shot = weapon.launchHoming(target);
  ASSERT_NE(shot, nullptr);
  EXPECT_TRUE(shot->enabled());
  EXPECT_EQ(shot->target.get(), &target);
  // The handle turns empty when the object is destroyed, whereas the plain pointer shot would
  // dangle, so the later check goes through the handle.
  Handle<GameObject> shotObject(shot->gameObject());
  // The 20 units take about 14 frames; the rest of the second leaves time for the shot to linger
  // and be removed.
  t.frames(60);
  EXPECT_EQ(weapon.homingArrivals(), 1);
  EXPECT_FALSE(shotObject);  // gone after it lingered

  // Switching off, on and off again would leave a handler behind if enabling subscribed twice or
  // disabling missed one, and empty() would show it.
  weapon.setEnabled(false);  // a disabled weapon is no longer told
  weapon.setEnabled(true);
  weapon.setEnabled(false);
  EXPECT_TRUE(HomingShot::onReached(*t.world).empty());
  // A disabled weapon can still launch. The shot has time to arrive in 30 frames, but the count
  // stays at 1.
  weapon.launchHoming(target);
  t.frames(30);
  EXPECT_EQ(weapon.homingArrivals(), 1);
  HomingShot::onReached(*t.world).clear();
}

// A homing object that reaches a living creature is where the weapon's hit lands (the hit marker
// reads it); one that reaches anything else marks no hit.
TEST(WeaponHoming, ItsArrivalAtACreatureIsWhereTheWeaponsHitLands) {
  for (bool creature : {true, false}) {
    SCOPED_TRACE(creature ? "a creature" : "a post");
    engine::test::TestWorld t;
    t.world->templates().add("homingBullet", [](World& world) -> GameObject& {
      GameObject& o = world.createObject("homingBullet");
      o.addComponent<bulletAction>().setEnabled(false);
      return o;
    });
    GameObject& target = t.world->createObject("Target");
    target.transform().setPosition({0.0f, 0.0f, 30.0f});  // a third of a second at 90 units a second
    if (creature) target.addComponent<HealthUnit>();
    WeaponUnit& weapon = t.world->createObject("Gun").addComponent<WeaponUnit>();
    weapon.homingTemplate = "homingBullet";
    t.frames(1);
    // Taken just before the launch, so a hit time later than this can only come from this shot.
    const float launched = t.world->time().now;
    ASSERT_NE(weapon.launchHoming(target), nullptr);
    // Five frames cover 7.5 of the 30 units, so no hit may be marked yet.
    t.frames(5);
    EXPECT_LT(weapon.hitLandedTime, launched) << "still flying";
    t.frames(30);
    EXPECT_EQ(weapon.homingArrivals(), 1);
    if (creature) {
      // The full 30 units take 0.33 s and the reach shortens that a little; the bounds of 0.25 and
      // 0.4 s leave room for both.
      EXPECT_GT(weapon.hitLandedTime, launched + 0.25f);
      EXPECT_LT(weapon.hitLandedTime, launched + 0.4f);
      EXPECT_FALSE(weapon.hitLandedOnHead);
    } else {
      // The arrival was counted here as well, but the hit time must still be the one from before
      // the launch.
      EXPECT_LT(weapon.hitLandedTime, launched);
    }
    HomingShot::onReached(*t.world).clear();
  }
}
