#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "anim/AnimationController.h"
#include "anim/ClipPlayer.h"
#include "content/GameDrawing.h"
#include "content/GunShapes.h"
#include "content/LevelGround.h"
#include "core/World.h"
#include "fps/CameraControlBase.h"
#include "fps/HealthUnit.h"
#include "fps/KillShotView.h"
#include "fps/PlayerArsenal.h"
#include "fps/PlayerCore.h"
#include "fps/PlayerFigure.h"
#include "fps/PlayerWalker.h"
#include "fps/SlowBullet.h"
#include "fps/WeaponUnit.h"
#include "physics/BoxCollider.h"
#include "physics/CapsuleCollider.h"
#include "physics/MeshCollider.h"
#include "prefs/PrefsStore.h"
#include "render/Appearance.h"
#include "render/Camera.h"
#include "render/InstanceBatch.h"
#include "render/SceneView.h"
#include "render/TrailRenderer.h"
#include "tests/support/AllocationCounter.h"

namespace engine {
namespace {

std::size_t total(const SceneView& view) {
  std::size_t n = 0;
  for (std::size_t k = 0; k < kMeshKindCount; ++k) n += view.instances(static_cast<MeshKind>(k)).size();
  return n;
}

struct Scene {
  World world{std::make_unique<ManualClock>()};
  SceneView view;

  Scene() { content::registerDrawing(world); }

  GameObject& player() {
    GameObject& p = world.createObject("Player");
    p.setTag("Player");
    p.addComponent<PlayerCore>();
    p.addComponent<CapsuleCollider>();
    return p;
  }
  GameObject& dino(const char* name, Vec3 at) {
    GameObject& d = world.createObject(name);
    d.transform().setPosition(at);
    d.addComponent<HealthUnit>();
    world.createObject("Hitbox", &d.transform()).addComponent<BoxCollider>();
    return d;
  }
  void frame() {
    world.runFrame();
    view.gather(world, 16.0f / 9.0f);
  }
};

TEST(SceneView, MenusHaveNoCameraAndNoCrosshair) {
  Scene s;
  s.frame();
  EXPECT_FALSE(s.view.camera().present);
  EXPECT_FALSE(s.view.showCrosshair());
  EXPECT_EQ(total(s.view), 0u);
}

TEST(SceneView, TheMainCameraWinsOverThePlayersEyes) {
  Scene s;
  GameObject& p = s.player();
  p.transform().setPosition({1, 0, 2});
  s.frame();
  ASSERT_TRUE(s.view.camera().present);
  EXPECT_TRUE(math::approximately(s.view.camera().position, Vec3{1, 1.7f, 2}));
  EXPECT_TRUE(s.view.showCrosshair());
  GameObject& eye = s.world.createObject("Eye");
  eye.setTag("MainCamera");
  eye.transform().setPosition({5, 6, 7});
  s.frame();
  EXPECT_FALSE(math::approximately(s.view.camera().position, Vec3{5, 6, 7}));  // a tag without a camera
  eye.addComponent<Camera>().fieldOfView = 30.0f;
  s.frame();
  EXPECT_TRUE(math::approximately(s.view.camera().position, Vec3{5, 6, 7}));
  EXPECT_EQ(s.view.camera().fieldOfViewDegrees, 30.0f);
  EXPECT_EQ(s.view.camera().projection, eye.getComponent<Camera>()->projectionMatrix());
}

// Creatures are drawn as posed bodies, not as their hit boxes; scenery colliders as shapes; the
// player's own capsule never (the camera sits inside it); inactive things not at all.
TEST(SceneView, DrawsCreaturesAsBodiesAndSceneryAsShapes) {
  Scene s;
  s.player();
  s.dino("Raptor", {0, 0, 10});
  s.world.createObject("Wall").addComponent<BoxCollider>();
  GameObject& hidden = s.world.createObject("Hidden");
  hidden.addComponent<BoxCollider>();
  hidden.setActive(false);
  GameObject& ground = s.world.createObject("Ground");
  ground.addComponent<MeshCollider>().setMesh({{0, 0, 0}, {0, 0, 1}, {1, 0, 0}}, {0, 1, 2});
  GameObject& house = s.world.createObject("House");
  house.addComponent<Appearance>().look = Appearance::Look::House;
  house.addComponent<BoxCollider>();  // its look replaces the collider's box
  s.frame();
  EXPECT_EQ(s.view.creatureCount(), 1u);
  content::DinoPose pose;
  content::poseDinosaur(content::dinoKindFromName("Raptor"), 0, 0.0f, 0.0f, pose);
  EXPECT_EQ(total(s.view), pose.count + 1u /* wall */ + 1u /* house */);
  EXPECT_EQ(s.view.instances(MeshKind::House).size(), 1u);
  EXPECT_EQ(s.view.instances(MeshKind::Cylinder).size(), 0u);  // no player capsule
  EXPECT_EQ(s.view.terrain().size(), 1u);
}

// The level's ground: its heightfield is drawn as terrain, while the walls that keep the player on
// it stay unseen (drawn, they stood as a pale band along the horizon); its houses are drawn.
TEST(SceneView, TheLevelGroundShowsItsTerrainButNotItsEdgeWalls) {
  Scene s;
  content::buildGround(s.world);
  GameObject& houses = s.world.createObject("Houses");
  content::buildHouses(s.world, houses);
  s.frame();
  EXPECT_EQ(s.view.terrain().size(), 1u);
  // The four houses, built in metres with their planks, tiles, doors and windows, are one draw.
  ASSERT_EQ(s.view.batches().size(), 1u);
  EXPECT_EQ(s.view.batches()[0]->instances().size(), 1u);
  EXPECT_GT(s.view.batches()[0]->mesh().indices.size(), 4u * 3u * 500u) << "more than a box per house";
  EXPECT_EQ(total(s.view), 0u);  // nothing else: not the walls, not the houses' boxes
  houses.setActive(false);
  s.frame();
  EXPECT_TRUE(s.view.batches().empty()) << "hidden with their group from level 11 on";
  // Still solid: the walls keep their colliders.
  std::size_t walls = 0;
  s.world.forEachObject([&walls](GameObject& o) {
    if (o.name().rfind("Edge", 0) == 0 && o.getComponent<BoxCollider>()) ++walls;
  });
  EXPECT_EQ(walls, 4u);
}

// Creatures out of the view are neither posed nor drawn (the software renderer pays for every
// triangle sent); one just off the edge, reaching into it, is.
TEST(SceneView, OnlyCreaturesInTheViewAreDrawn) {
  Scene s;
  s.player();                     // looking along +Z from 1.7 m
  s.dino("Raptor", {0, 0, -30});  // behind
  s.dino("Raptor", {60, 0, 10});  // far off to the side
  s.frame();
  EXPECT_EQ(s.view.creatureCount(), 0u);
  EXPECT_EQ(s.view.instances(MeshKind::Ellipsoid).size(), 0u);
  s.dino("Raptor", {0, 0, 20});    // ahead
  s.dino("Raptor", {-12, 0, 18});  // at the edge, its tail across it
  s.frame();
  EXPECT_EQ(s.view.creatureCount(), 2u);
}

TEST(SceneView, ACreatureFallsFromTheMomentItDies) {
  Scene s;
  GameObject& d = s.dino("Raptor", {0, 0, 10});
  auto& anims = d.addComponent<AnimationController>();
  anims.addInteger("AnimState");
  s.frame();
  Mat4 standing = s.view.instances(MeshKind::Ellipsoid).at(0).model;
  for (int i = 0; i < 120; ++i) s.world.runFrame();  // two seconds alive: nothing to fall yet
  d.getComponent<HealthUnit>()->applyDamage(1000.0f, nullptr);
  s.frame();
  Mat4 justDead = s.view.instances(MeshKind::Ellipsoid).at(0).model;
  for (int i = 0; i < 120; ++i) s.world.runFrame();
  s.frame();
  Mat4 lying = s.view.instances(MeshKind::Ellipsoid).at(0).model;
  // How far the body has rolled over: its side axis turning from level towards straight up.
  auto tilt = [](const Mat4& m) { return std::fabs(90.0f - math::angle(Vec3(m[0]), math::kUp)); };
  EXPECT_LT(tilt(standing), 1.0f);
  EXPECT_LT(tilt(justDead), 15.0f);
  EXPECT_GT(tilt(lying), 80.0f);
}

// A dinosaur drawn by its look alone (the open ground's roamers) is posed by the clip it plays:
// it falls when its death clip starts and stays down once the clip is over.
TEST(SceneView, ADinosaurLookIsPosedByItsClips) {
  Scene s;
  GameObject& roamer = s.world.createObject("Raptor");
  roamer.transform().setPosition({0, 0, 10});
  roamer.addComponent<Appearance>().look = Appearance::Look::Dinosaur;
  auto& clips = roamer.addComponent<ClipPlayer>();
  clips.addClip("Run", 0.8f, WrapMode::Loop);
  clips.addClip("Death", 1.5f, WrapMode::Once);
  ASSERT_TRUE(clips.play("Run"));
  s.frame();
  auto tilt = [&s] {
    return std::fabs(90.0f -
                     math::angle(Vec3(s.view.instances(MeshKind::Ellipsoid).at(0).model[0]), math::kUp));
  };
  EXPECT_LT(tilt(), 1.0f);
  EXPECT_EQ(s.view.creatureCount(), 0u);  // not a creature: nothing to shoot
  ASSERT_TRUE(clips.play("Death"));
  s.frame();
  EXPECT_LT(tilt(), 15.0f);
  for (int i = 0; i < 60; ++i) s.world.runFrame();
  s.frame();
  EXPECT_GT(tilt(), 80.0f);
  for (int i = 0; i < 120; ++i) s.world.runFrame();
  s.frame();
  EXPECT_FALSE(clips.isPlaying());
  EXPECT_GT(tilt(), 80.0f);
}

// A shootable roaming creature (hit points, clips, no animator) is a creature posed by its clips.
TEST(SceneView, AShootableRoamerIsACreaturePosedByItsClips) {
  Scene s;
  GameObject& roamer = s.world.createObject("Raptor");
  roamer.transform().setPosition({0, 0, 10});
  roamer.addComponent<Appearance>().look = Appearance::Look::Dinosaur;
  roamer.addComponent<HealthUnit>();
  auto& clips = roamer.addComponent<ClipPlayer>();
  clips.addClip("Run", 0.8f, WrapMode::Loop);
  clips.addClip("Death", 1.5f, WrapMode::Once);
  ASSERT_TRUE(clips.play("Run"));
  s.frame();
  auto tilt = [&s] {
    return std::fabs(90.0f -
                     math::angle(Vec3(s.view.instances(MeshKind::Ellipsoid).at(0).model[0]), math::kUp));
  };
  EXPECT_EQ(s.view.creatureCount(), 1u);
  EXPECT_LT(tilt(), 1.0f);
  ASSERT_TRUE(clips.play("Death"));  // its own death call plays the clip
  s.frame();
  for (int i = 0; i < 60; ++i) s.world.runFrame();
  s.frame();
  EXPECT_GT(tilt(), 80.0f);
}

// The player's weapon object with the free weapon in slot 1 and a sniper rifle (gun 4) in slot 6;
// the rifle is owned and so selected first.
PlayerArsenal& arm(World& world, GameObject& player) {
  GameObject& weapons = world.createObject("Weapons", &player.transform());
  player.getComponent<PlayerCore>()->weaponObj = &weapons;
  PlayerArsenal& arsenal = weapons.addComponent<PlayerArsenal>();
  for (int slot : {1, 6}) {
    world.createObject("Gun" + std::to_string(slot), &weapons.transform()).addComponent<WeaponUnit>().slot =
        slot;
  }
  engine::prefs(world).setInt("gun4", 1);
  return arsenal;
}

TEST(SceneView, TheScopeShowsOnlyWhileAimingARifle) {
  const struct {
    const char* what;
    bool armed;
    int slot;  // selected when armed
    bool zoomed;
    bool scope;
  } cases[] = {
      {"rifle, aiming", true, 6, true, true},
      {"rifle, hip", true, 6, false, false},
      {"free weapon, aiming", true, 1, true, false},
      {"no weapons, aiming", false, 0, true, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Scene s;
    GameObject& player = s.player();
    PlayerArsenal* arsenal = c.armed ? &arm(s.world, player) : nullptr;
    s.frame();
    if (arsenal) {
      ASSERT_TRUE(arsenal->select(c.slot));
    }
    player.getComponent<PlayerCore>()->setZoomed(c.zoomed);
    s.frame();
    EXPECT_TRUE(s.view.showCrosshair());
    EXPECT_EQ(s.view.showScope(), c.scope);
  }
}

TEST(SceneView, APausedClockHidesTheCrosshairAndTheScope) {
  Scene s;
  GameObject& player = s.player();
  arm(s.world, player);
  player.getComponent<PlayerCore>()->setZoomed(true);
  s.frame();
  EXPECT_TRUE(s.view.showScope());
  s.world.setTimeScale(0.0f);
  s.frame();
  EXPECT_FALSE(s.view.showCrosshair());
  EXPECT_FALSE(s.view.showScope());
}

// The weapon in view, its muzzle flash just after a shot, the hit marker after a hit on a creature.
TEST(SceneView, TheWeaponInViewFlashesOnAShotAndAHitShowsTheMarker) {
  Scene s;
  GameObject& player = s.player();
  PlayerArsenal& arsenal = arm(s.world, player);
  s.dino("Raptor", {0, 0, 10});
  for (int i = 0; i < 60; ++i) s.world.runFrame();  // the rifle is ready
  s.frame();
  std::size_t withoutFlash = total(s.view);
  EXPECT_TRUE(s.view.showWeapon());
  EXPECT_FALSE(s.view.showMuzzleFlash());
  EXPECT_FALSE(s.view.showHitMarker());
  WeaponUnit& rifle = *arsenal.currentWeapon();
  ASSERT_TRUE(rifle.Fire({0, 0, 0}, {0, 0, 1}).hit);
  s.view.gather(s.world, 16.0f / 9.0f);
  EXPECT_TRUE(s.view.showMuzzleFlash());
  EXPECT_TRUE(s.view.showHitMarker());
  EXPECT_EQ(total(s.view), withoutFlash + 1u);
  for (int i = 0; i < 5; ++i) s.world.runFrame();
  s.frame();
  EXPECT_FALSE(s.view.showMuzzleFlash());
  EXPECT_TRUE(s.view.showHitMarker());
  for (int i = 0; i < 15; ++i) s.world.runFrame();
  s.frame();
  EXPECT_FALSE(s.view.showHitMarker());
  // Down the rifle's scope, and once dead, the weapon is out of sight.
  player.getComponent<PlayerCore>()->setZoomed(true);
  s.frame();
  EXPECT_FALSE(s.view.showWeapon());
  player.getComponent<PlayerCore>()->setZoomed(false);
  player.getComponent<PlayerCore>()->hitPoints = 0.0f;
  s.frame();
  EXPECT_FALSE(s.view.showWeapon());
}

// The hit marker shows when a hit lands on the creature: with the shot for a near one, when the
// slow bullet arrives for a far one, never at the trigger of a shot still in flight.
TEST(SceneView, TheHitMarkerShowsWhenTheHitLandsNotWhenTheTriggerIsPulled) {
  const struct {
    const char* what;
    float distance;    // metres to the creature
    int landingFrame;  // frames after the trigger when the hit lands
  } cases[] = {
      {"near, a hit at once", 10.0f, 0},
      {"far, a slow bullet", 100.0f, 100},  // 100 m at the rifle's 60 m/s, 1/60 s a frame
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Scene s;
    GameObject& player = s.player();
    PlayerArsenal& arsenal = arm(s.world, player);
    s.dino("Raptor", {0, 0, c.distance});
    for (int i = 0; i < 60; ++i) s.world.runFrame();  // the rifle is ready
    WeaponUnit& rifle = *arsenal.currentWeapon();
    rifle.spread = 0.0f;
    const WeaponUnit::Shot shot = rifle.Fire({0, 0, 0}, {0, 0, 1});
    ASSERT_TRUE(shot.hit);
    EXPECT_EQ(shot.longShot, c.distance > rifle.longShotDistance);
    int firstMarked = -1;
    for (int frame = 0; frame <= c.landingFrame + 30 && firstMarked < 0; ++frame) {
      s.view.gather(s.world, 16.0f / 9.0f);
      if (s.view.showHitMarker()) {
        firstMarked = frame;
      } else {
        s.world.runFrame();
      }
    }
    EXPECT_NEAR(firstMarked, c.landingFrame, 1);
    for (int i = 0; i < 20; ++i) s.world.runFrame();
    s.frame();
    EXPECT_FALSE(s.view.showHitMarker()) << "a short mark from the landing";
  }
}

// In third person the player's figure shows, and the weapon is drawn where the figure holds it, one
// of its arms reaching it; the figure steps aside while the camera passes through its head.
TEST(SceneView, InThirdPersonTheFigureHoldsTheWeaponAtItsHands) {
  Scene s;
  GameObject& player = s.player();
  player.transform().setPosition({3, 0, 4});
  player.transform().setEulerAngles({0, 90, 0});
  arm(s.world, player);
  GameObject& weapons = *player.getComponent<PlayerCore>()->weaponObj;
  GameObject& eye = s.world.createObject("Eye");
  eye.setTag("MainCamera");
  eye.transform().setPosition({-1, 2, 4});
  eye.addComponent<Camera>();
  auto& control = eye.addComponent<CameraControlBase>();
  control.playerObj = &player;
  control.weaponObj = &weapons;
  auto& figure = s.world.createObject("Figure", &player.transform()).addComponent<PlayerFigure>();
  GameObject& body = s.world.createObject("Body", &figure.transform());
  body.addComponent<Appearance>().look = Appearance::Look::Figure;
  body.setActive(false);
  figure.model = &body;
  s.frame();
  EXPECT_FALSE(s.view.showFigure());
  std::size_t firstPerson = total(s.view);

  control.thirdPersonActive = true;
  s.frame();
  ASSERT_TRUE(s.view.showFigure());
  EXPECT_GT(total(s.view), firstPerson + 5u);  // legs, body, head and arms
  Vec3 hands = player.transform().transformPoint(figure.handOffset);
  ASSERT_TRUE(s.view.showWeapon());
  EXPECT_TRUE(math::approximately(Vec3(s.view.weaponPlacement()[3]), hands));
  float nearest = 1.0e9f;
  for (const DrawInstance& box : s.view.instances(MeshKind::Box)) {
    Vec3 centre(box.model[3]), half = Vec3(box.model[2]) * 0.5f;
    nearest =
        std::min({nearest, math::magnitude(centre + half - hands), math::magnitude(centre - half - hands)});
  }
  EXPECT_LT(nearest, 0.1f);

  // Over the shoulder at the nearest orbit it shows; close by the head, coming back to first
  // person, it does not, nor the weapon in its hands.
  eye.transform().setPosition(player.transform().transformPoint({0.45f, 1.75f, -1.45f}));
  s.frame();
  EXPECT_TRUE(s.view.showFigure());
  EXPECT_TRUE(s.view.showWeapon());
  for (Vec3 near : {Vec3{0.2f, 1.4f, -0.7f}, Vec3{0.0f, 1.5f, 0.0f}}) {
    eye.transform().setPosition(player.transform().transformPoint(near));
    s.frame();
    EXPECT_FALSE(s.view.showFigure());
    EXPECT_FALSE(s.view.showWeapon());
  }
  // Back in first person the weapon shows in view again.
  control.thirdPersonActive = false;
  s.frame();
  EXPECT_TRUE(s.view.showWeapon());
}

// The figure takes the walker's stance: its head near the stance's eye height (lying prone, on the
// ground ahead of the feet), and the weapon is held where the stance puts the hands.
TEST(SceneView, TheFigureCrouchesAndLiesProneWithTheWeaponInItsHands) {
  const struct {
    const char* what;
    bool crouched, prone;
    float headAbove, headAhead;  // metres from the feet, roughly
  } cases[] = {
      {"standing", false, false, 1.6f, 0.0f},
      {"crouching", true, false, 1.0f, 0.0f},
      {"prone", false, true, 0.13f, 1.6f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Scene s;
    GameObject& player = s.player();
    auto& walker = player.addComponent<PlayerWalker>();
    walker.setEnabled(false);
    walker.crouched = c.crouched;
    walker.prone = c.prone;
    arm(s.world, player);
    GameObject& weapons = *player.getComponent<PlayerCore>()->weaponObj;
    GameObject& eye = s.world.createObject("Eye");
    eye.setTag("MainCamera");
    eye.transform().setPosition({0, 2, -5});
    eye.addComponent<Camera>();
    auto& control = eye.addComponent<CameraControlBase>();
    control.playerObj = &player;
    control.weaponObj = &weapons;
    control.thirdPersonActive = true;
    auto& figure = s.world.createObject("Figure", &player.transform()).addComponent<PlayerFigure>();
    GameObject& body = s.world.createObject("Body", &figure.transform());
    body.addComponent<Appearance>().look = Appearance::Look::Figure;
    figure.model = &body;
    s.frame();
    ASSERT_TRUE(s.view.showFigure());
    ASSERT_EQ(s.view.instances(MeshKind::Sphere).size(), 1u);  // the head
    Vec3 head(s.view.instances(MeshKind::Sphere).front().model[3]);
    EXPECT_NEAR(head.y, c.headAbove, 0.15f);
    EXPECT_NEAR(head.z, c.headAhead, 0.15f);
    Vec3 receiver(s.view.weaponPlacement()[3]);
    EXPECT_TRUE(math::approximately(receiver, player.transform().transformPoint(figure.hands())));
    EXPECT_NEAR(receiver.y, c.prone ? 0.3f : c.headAbove - 0.3f, 0.05f);
  }
}

// The legs of the figure (its trouser-coloured boxes) while the walker moves at walking pace and
// after it has stopped.
std::vector<Mat4> legs(const SceneView& view) {
  std::vector<Mat4> out;
  for (const DrawInstance& box : view.instances(MeshKind::Box)) {
    if (math::approximately(Vec3(box.colour), Vec3{0.24f, 0.25f, 0.2f}, 1e-4f)) out.push_back(box.model);
  }
  return out;
}

// Walking, the figure strides: its legs swing from frame to frame, one forward while the other is
// back, and the held weapon bobs with the steps; stopped, the swing dies away and the legs stand
// still, straight down.
TEST(SceneView, TheFigureStridesWhileItWalksAndStandsStillWhenItStops) {
  Scene s;
  GameObject& player = s.player();
  auto& walker = player.addComponent<PlayerWalker>();
  walker.setEnabled(false);
  arm(s.world, player);
  GameObject& eye = s.world.createObject("Eye");
  eye.setTag("MainCamera");
  eye.transform().setPosition({3, 2, 0});
  eye.addComponent<Camera>();
  auto& control = eye.addComponent<CameraControlBase>();
  control.playerObj = &player;
  control.weaponObj = player.getComponent<PlayerCore>()->weaponObj;
  control.thirdPersonActive = true;
  auto& figure = s.world.createObject("Figure", &player.transform()).addComponent<PlayerFigure>();
  GameObject& body = s.world.createObject("Body", &figure.transform());
  body.addComponent<Appearance>().look = Appearance::Look::Figure;
  figure.model = &body;

  auto footReach = [](const Mat4& shin) {  // metres the lower end of a shin reaches forward
    return Vec3(shin[3]).z + 0.5f * std::fabs(Vec3(shin[2]).z);
  };
  walker.velocity = {0.0f, 0.0f, walker.walkSpeed};
  s.frame();
  std::vector<Mat4> before = legs(s.view);
  ASSERT_EQ(before.size(), 4u) << "thighs and shins";
  float widest = 0.0f, lowestHands = 1.0e9f, highestHands = -1.0e9f;
  for (int i = 0; i < 40; ++i) {
    s.frame();
    std::vector<Mat4> now = legs(s.view);
    ASSERT_EQ(now.size(), 4u);
    EXPECT_FALSE(math::approximately(Vec3(now[0][3]), Vec3(before[0][3]), 1e-4f)) << "frame " << i;
    widest = std::max(widest, std::fabs(Vec3(now[0][3]).z - Vec3(now[2][3]).z));
    lowestHands = std::min(lowestHands, figure.hands().y);
    highestHands = std::max(highestHands, figure.hands().y);
    before = now;
  }
  EXPECT_GT(widest, 0.15f) << "the thighs swing apart";
  EXPECT_GT(highestHands - lowestHands, 0.01f);
  EXPECT_GT(figure.strideSwing(), 0.99f);

  walker.velocity = {0.0f, 0.0f, 0.0f};
  for (int i = 0; i < 30; ++i) s.frame();
  EXPECT_EQ(figure.strideSwing(), 0.0f);
  before = legs(s.view);
  for (int i = 0; i < 10; ++i) {
    s.frame();
    std::vector<Mat4> now = legs(s.view);
    ASSERT_EQ(now.size(), 4u);
    for (std::size_t leg = 0; leg < now.size(); ++leg) {
      EXPECT_TRUE(math::approximately(Vec3(now[leg][3]), Vec3(before[leg][3]), 1e-5f));
      EXPECT_NEAR(footReach(now[leg]), 0.0f, 1e-3f) << "straight down";
    }
  }
}

// In third person the figure holds the selected gun by its grip: a rifle's grip in the hands
// puts its butt at the chest, not through the figure's back.
TEST(SceneView, TheFigureHoldsTheGunByItsGrip) {
  Scene s;
  GameObject& player = s.player();
  PlayerArsenal& arsenal = arm(s.world, player);
  GameObject& weapons = *player.getComponent<PlayerCore>()->weaponObj;
  GameObject& eye = s.world.createObject("Eye");
  eye.setTag("MainCamera");
  eye.transform().setPosition({3, 2, 0});
  eye.addComponent<Camera>();
  auto& control = eye.addComponent<CameraControlBase>();
  control.playerObj = &player;
  control.weaponObj = &weapons;
  control.thirdPersonActive = true;
  auto& figure = s.world.createObject("Figure", &player.transform()).addComponent<PlayerFigure>();
  GameObject& body = s.world.createObject("Body", &figure.transform());
  body.addComponent<Appearance>().look = Appearance::Look::Figure;
  figure.model = &body;
  s.frame();
  ASSERT_TRUE(arsenal.select(6));
  const content::GunShape& rifle = content::gunShape(6);
  arsenal.currentWeapon()->gripOffset = rifle.grip;
  s.frame();
  s.frame();
  const Vec3 held = weapons.transform().position();
  EXPECT_TRUE(
      math::approximately(held + rifle.grip, player.transform().transformPoint(figure.hands()), 1e-4f));
  EXPECT_GT(held.z + rifle.lowest().z, -0.12f) << "the butt stays in front of the back";
}

// A long shot's visible bullet is drawn as a bullet pointing where it flies, a case behind its
// nose, not as the plain block of its look.
TEST(SceneView, ABulletInFlightIsDrawnAsABulletAlongItsFlight) {
  Scene s;
  GameObject& bullet = s.world.createObject(SlowBullet::kObjectName);
  bullet.transform().setPositionAndRotation({0, 1, 5}, math::lookRotation({1, 0, 0}));
  bullet.addComponent<Appearance>().size = KillShotView::kBulletSize;
  bullet.addComponent<SlowBullet>();
  s.frame();
  ASSERT_EQ(s.view.instances(MeshKind::Cone).size(), 1u);
  ASSERT_EQ(s.view.instances(MeshKind::Cylinder).size(), 1u);
  EXPECT_TRUE(s.view.instances(MeshKind::Box).empty());
  const Vec3 nose(s.view.instances(MeshKind::Cone).front().model[3]);
  const Vec3 tail(s.view.instances(MeshKind::Cylinder).front().model[3]);
  EXPECT_GT(nose.x, tail.x + 0.1f) << "the nose leads along +X";
  EXPECT_NEAR(nose.y, 1.0f, 1e-4f);
  EXPECT_NEAR(tail.z, 5.0f, 1e-4f);
}

// A trail is a chain of thin boxes from its oldest point to its newest.
TEST(SceneView, ATrailIsDrawnAlongItsPoints) {
  Scene s;
  GameObject& bullet = s.world.createObject("Bullet");
  bullet.addComponent<TrailRenderer>().time = 10.0f;
  for (int i = 0; i < 4; ++i) {
    bullet.transform().setPosition({0, 1, static_cast<float>(i)});
    s.world.runFrame();
  }
  s.view.gather(s.world, 1.0f);
  EXPECT_EQ(s.view.trailCount(), 1u);
  const auto& boxes = s.view.instances(MeshKind::Box);
  ASSERT_EQ(boxes.size(), 3u);
  // Each box joins two neighbouring points: centred between them, one metre long along +Z.
  EXPECT_TRUE(math::approximately(Vec3(boxes[1].model[3]), Vec3{0, 1, 1.5f}));
  EXPECT_NEAR(math::magnitude(Vec3(boxes[1].model[2])), 1.0f, 1e-4f);
  bullet.getComponent<TrailRenderer>()->setEnabled(false);
  s.frame();
  EXPECT_EQ(s.view.trailCount(), 0u);
  EXPECT_EQ(s.view.instances(MeshKind::Box).size(), 0u);
}

TEST(SceneView, SteadyFramesAllocateNothing) {
  Scene s;
  s.player();
  for (int i = 0; i < 40; ++i) s.dino("Trex", {static_cast<float>(i) * 5.0f, 0, 30});
  for (int i = 0; i < 30; ++i) {
    GameObject& tree = s.world.createObject("Tree");
    tree.addComponent<Appearance>().look = Appearance::Look::Tree;
  }
  for (int i = 0; i < 5; ++i) s.frame();
  std::size_t before = test::allocationCount();
  for (int i = 0; i < 30; ++i) s.view.gather(s.world, 1.5f);
  EXPECT_EQ(test::allocationCount() - before, 0u);
}

}  // namespace
}  // namespace engine
