#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "app/AutoplayHunter.h"
#include "fps/HealthUnit.h"
#include "fps/WeaponUnit.h"
#include "input/Input.h"
#include "os/Screen.h"
#include "tests/fps/PlayerRig.h"

using namespace engine;

namespace {
constexpr int kCreatureLayer = 14;
constexpr float kRadToDeg = 57.29578f;

// Stands in for the kit's firing: the selected weapon shoots while the fire control is held, at
// most ten times a second, a ray from the main camera that takes 10 hit points off a creature.
class StubFiring : public Component {
 public:
  explicit StubFiring(KitInput& input) : input_(input) {}

 protected:
  void onUpdate() override {
    WeaponUnit* weapon = gameObject().getComponent<WeaponUnit>();
    float now = world().time().now;
    if (weapon && input_.get() && input_.get()->fireHold && now - weapon->shootStartTime >= 0.1f) {
      weapon->shootStartTime = now;
      Camera* camera = Camera::main(world());
      RaycastHit hit;
      if (camera && engine::physics(world()).raycast(camera->transform().position(),
                                                     camera->transform().forward(), 500.0f, hit)) {
        if (auto* health = hit.gameObject()->getComponentInParent<HealthUnit>())
          health->applyDamage(10.0f, nullptr);
      }
    }
  }

 private:
  Handle<KitInput> input_;
};

// The player's rig with its controls live (KitInput reads the world's Input), the hunter playing
// before every frame, and dinosaur-shaped targets: a body and a head sphere on a creature layer.
struct HuntRig {
  HuntRig() {
    screen(rig.world).setSize(800, 450);
    rig.input.setEnabled(true);
    rig.world.service<Input>();
    GameObject& starting = rig.world.createObject("StartingWeapon", &rig.weapons.transform());
    weapon = &starting.addComponent<WeaponUnit>();
    weapon->slot = 1;
    weapon->fireOnInput = false;  // the stub fires instead
    starting.addComponent<StubFiring>(rig.input);
  }
  WeaponUnit* weapon = nullptr;

  HealthUnit& creature(const char* name, Vec3 at) {
    GameObject& root = rig.world.createObject(name);
    root.setLayer(kCreatureLayer);
    root.transform().setPosition(at);
    auto& health = root.addComponent<HealthUnit>();
    for (auto [part, centre, radius] : {std::tuple{"Body", Vec3{0.0f, 1.0f, 0.0f}, 0.6f},
                                        std::tuple{"Head", Vec3{0.0f, 2.0f, 0.8f}, 0.3f}}) {
      GameObject& o = rig.world.createObject(part, &root.transform());
      o.setLayer(kCreatureLayer);
      auto& sphere = o.addComponent<SphereCollider>();
      sphere.setRadius(radius);
      sphere.setCentre(centre);
    }
    return health;
  }
  void play(float seconds) {
    int n = static_cast<int>(seconds * 60.0f + 0.5f);
    for (int i = 0; i < n; ++i) {
      hunter.step();
      rig.world.runFrame();
    }
  }
  // Degrees between the view and the centre of a creature's part.
  float aimError(HealthUnit& creature, const char* part) {
    auto* sphere = creature.transform().find(part)->gameObject().getComponent<SphereCollider>();
    Vec3 to = sphere->worldCentre() - rig.camera.transform().position();
    return math::angle(rig.camera.transform().forward(), to);
  }
  float viewYaw() const {
    Vec3 f = rig.camera.transform().forward();
    return std::atan2(f.x, f.z) * kRadToDeg;
  }

  test::PlayerRig rig;
  app::AutoplayHunter hunter{rig.world, 3};
};
}  // namespace

TEST(AutoplayHunter, TurnsOntoWhatTheObjectiveAsksAtAPersonsRateAndFires) {
  struct Case {
    int level;
    bool headShots;
    const char* part;
  };
  for (Case c : {Case{23, true, "Head"}, Case{21, false, "Body"}, Case{4, false, "Head"}}) {
    SCOPED_TRACE(c.level);
    HuntRig h;
    // Off to the right, 12 m away: in view at the edge of a 60 degree view, well within range.
    HealthUnit& dino = h.creature("Dino", {9.0f, 0.0f, 8.0f});
    h.hunter.begin(c.level, c.headShots, true);
    h.play(0.05f);
    float startYaw = h.viewYaw();
    h.play(0.2f);
    EXPECT_LE(std::fabs(math::deltaAngle(startYaw, h.viewYaw())), h.hunter.maxTurnDegrees * 0.2f + 1.0f)
        << "no faster than a quick turn of the head";
    h.play(2.5f);
    EXPECT_LT(h.aimError(dino, c.part), 1.5f);
    EXPECT_GE(h.hunter.tally().shots, 1);
    EXPECT_LE(h.hunter.tally().shots, 7) << "a pull at a time, with a person's pause between";
    EXPECT_EQ(h.hunter.tally().hits, h.hunter.tally().shots) << "every shot on the sights lands";
    EXPECT_EQ(h.hunter.tally().headShots, std::string(c.part) == "Head" ? h.hunter.tally().hits : 0);
  }
}

TEST(AutoplayHunter, NeverAimsAtACreatureHiddenBehindAHouse) {
  HuntRig h;
  // The near one stands behind a house; the far one in the open.
  HealthUnit& hidden = h.creature("Hidden", {-3.0f, 0.0f, 14.0f});
  h.rig.wall({-2.5f, 2.5f, 8.0f}, {4.0f, 5.0f, 1.0f});
  HealthUnit& open = h.creature("Open", {6.0f, 0.0f, 25.0f});
  h.hunter.begin(4, false, false);
  h.play(3.0f);
  EXPECT_LT(h.aimError(open, "Body"), 1.5f);
  EXPECT_GT(h.aimError(hidden, "Body"), 5.0f);

  // With only the hidden one left, the sights never settle on it and the trigger stays still.
  HuntRig alone;
  alone.creature("Hidden", {-3.0f, 0.0f, 14.0f});
  alone.rig.wall({-2.5f, 2.5f, 8.0f}, {4.0f, 5.0f, 1.0f});
  alone.hunter.begin(4, false, false);
  alone.play(6.0f);
  EXPECT_EQ(alone.hunter.tally().shots, 0);
}

// Through the sights the view is narrow: bitten, it lowers them for a while, so that what bites
// comes into its wider view, and takes them up again for the far target afterwards.
TEST(AutoplayHunter, ABiteLowersTheSightsForAWhile) {
  HuntRig h;
  h.creature("Far", {0.0f, 0.0f, 30.0f});
  h.hunter.begin(4, false, false);
  h.play(1.5f);
  ASSERT_TRUE(h.rig.core.zoomed()) << "a far target is taken through the sights";
  h.rig.core.applyDamage(10.0f, nullptr, true);
  h.play(0.6f);
  EXPECT_FALSE(h.rig.core.zoomed());
  h.play(h.hunter.hurtSeconds - 0.8f);
  EXPECT_FALSE(h.rig.core.zoomed()) << "still lowered while the bite is fresh";
  h.play(1.5f);
  EXPECT_TRUE(h.rig.core.zoomed());
}

TEST(AutoplayHunter, WithNothingInSightItLooksRoundAndWalksOn) {
  HuntRig h;
  h.hunter.begin(4, false, false);
  Vec3 start = h.rig.position();
  float lastYaw = h.viewYaw();
  float turned = 0.0f;
  for (int i = 0; i < 8 * 10; ++i) {
    h.play(0.1f);
    turned += std::fabs(math::deltaAngle(lastYaw, h.viewYaw()));
    lastYaw = h.viewYaw();
  }
  EXPECT_GE(turned, 360.0f) << "a full sweep of the view";
  EXPECT_GT(math::distance(start, h.rig.position()), 2.0f) << "then a walk";
  EXPECT_EQ(h.hunter.tally().shots, 0);
}

// Once the view is empty it goes looking where it last saw a creature, not wherever it faces.
TEST(AutoplayHunter, AfterASweepItWalksToWhereItLastSawACreature) {
  HuntRig h;
  const Vec3 seenAt{-20.0f, 0.0f, 20.0f};
  HealthUnit& dino = h.creature("Dino", seenAt);
  h.hunter.begin(4, false, false);
  h.play(1.0f);
  ASSERT_LT(h.aimError(dino, "Head"), 10.0f) << "it has seen the creature";
  dino.gameObject().setActive(false);  // gone from sight, say behind a hill
  const float before = math::distance(h.rig.position(), seenAt);
  h.play(12.0f);
  EXPECT_LT(math::distance(h.rig.position(), seenAt), before - 3.0f);
}

TEST(AutoplayHunter, CrouchesNearAStandingCreatureAndLetsGoWhenTheRunEnds) {
  HuntRig h;
  h.creature("Guard", {1.0f, 0.0f, 12.0f});
  h.hunter.begin(4, false, false);
  h.play(1.5f);
  EXPECT_TRUE(h.rig.walker.crouched);
  h.hunter.end();
  h.play(0.1f);
  const Input& input = h.rig.world.service<Input>();
  EXPECT_FALSE(input.getButton("Fire"));
  EXPECT_FALSE(input.getButton("Aim"));
  EXPECT_EQ(input.getAxis("Vertical"), 0.0f);
}

TEST(AutoplayHunter, ReloadsAnEmptyMagazineAndTopsUpAHalfSpentOneWhileNothingIsInSight) {
  struct Case {
    const char* name;
    bool target;
    int ammo;
    int ammoAfter;  // -1: refilled and then spent on the target, so some left but not all
  };
  for (Case c :
       {Case{"empty, a target in sight", true, 0, -1}, Case{"half spent, nothing in sight", false, 4, 10},
        Case{"mostly full, nothing in sight", false, 8, 8}}) {
    SCOPED_TRACE(c.name);
    HuntRig h;
    // The weapon's own firing and reload control, no stub.
    h.weapon->fireOnInput = true;
    h.weapon->readyTime = 0.0f;
    h.weapon->magazineSize = 10;
    h.weapon->ammo = c.ammo;
    h.weapon->reloadSeconds = 1.0f;
    h.weapon->spread = h.weapon->aimSpread = h.weapon->recoil = 0.0f;
    if (c.target) h.creature("Dino", {0.0f, 0.0f, 12.0f}).hitPoints = 1.0e6f;
    h.hunter.begin(4, false, false);
    h.play(3.0f);
    if (c.ammoAfter >= 0) {
      EXPECT_EQ(h.weapon->ammo, c.ammoAfter);
      EXPECT_EQ(h.hunter.tally().shots, 0);
    } else {
      EXPECT_GT(h.hunter.tally().shots, 0) << "it fires once the magazine is full again";
      EXPECT_GT(h.weapon->ammo, 0);
      EXPECT_LT(h.weapon->ammo, 10);
    }
  }
}

// A creature that bites from out of view while another stands in sight: the plain approach keeps
// its sights on the one it sees; the other approach, for a level lost again and again, turns on
// what bites and shoots it.
TEST(AutoplayHunter, OnlyTheOtherApproachTurnsOnABiterOutOfView) {
  for (bool feelBites : {false, true}) {
    SCOPED_TRACE(feelBites ? "feels bites" : "plain");
    HuntRig h;
    HealthUnit& far = h.creature("Far", {0.0f, 0.0f, 30.0f});
    HealthUnit& biter = h.creature("Biter", {0.0f, 0.0f, -1.5f});
    far.hitPoints = biter.hitPoints = 1.0e6f;
    h.hunter.begin(4, false, false, feelBites);
    for (int bite = 0; bite < 10; ++bite) {
      h.play(0.5f);
      h.rig.core.applyDamage(5.0f, &biter.gameObject(), true);
    }
    h.play(0.5f);
    if (feelBites) {
      EXPECT_LT(biter.hitPoints, 1.0e6f) << "the biter is shot";
      EXPECT_LT(h.aimError(biter, "Body"), 10.0f);
    } else {
      EXPECT_EQ(biter.hitPoints, 1.0e6f) << "the biter behind is never answered";
      EXPECT_LT(h.aimError(far, "Head"), 3.0f);
    }
  }
}

// A fence across the way to where it last saw a creature: walking into it, it steps aside, and
// keeps stepping the same way along the same fence (the other way after a few steps that got it
// nowhere), rather than choosing a side afresh at every stop and pacing to and fro in front of it.
TEST(AutoplayHunter, WalksRoundAFenceAcrossItsWay) {
  HuntRig h;
  const Vec3 seenAt{0.0f, 0.0f, 30.0f};
  HealthUnit& dino = h.creature("Dino", seenAt);
  h.hunter.begin(4, false, false);
  h.play(1.0f);
  ASSERT_LT(h.aimError(dino, "Head"), 10.0f) << "it has seen the creature";
  dino.gameObject().setActive(false);
  h.rig.wall({1.0f, 1.0f, 6.0f}, {14.0f, 2.0f, 0.3f});
  h.play(40.0f);
  EXPECT_GT(h.rig.position().z, 7.0f) << "past the fence";
}
