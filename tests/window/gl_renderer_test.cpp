#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "fps/HealthUnit.h"
#include "fps/PlayerArsenal.h"
#include "fps/PlayerCore.h"
#include "fps/WeaponSway.h"
#include "fps/WeaponUnit.h"
#include "physics/BoxCollider.h"
#include "physics/MeshCollider.h"
#include "prefs/PrefsStore.h"
#include "render/Appearance.h"
#include "render/Camera.h"
#include "render/InstanceBatch.h"
#include "render/Lighting.h"
#include "render/MeshKit.h"
#include "tests/support/AllocationCounter.h"
#include "tests/window/WindowRig.h"

namespace engine {
namespace {

using test::Rgb;
using test::WindowRig;

GameObject& addPlayer(World& world) {
  GameObject& p = world.createObject("Player");
  p.setTag("Player");
  p.addComponent<PlayerCore>();
  return p;
}

TEST(GlRenderer, SkyAboveGroundBelowAndTheCrosshairAtTheCentre) {
  WindowRig rig;
  ASSERT_TRUE(rig.ready()) << "no OpenGL 3.3 window under SDL_VIDEODRIVER=offscreen";
  addPlayer(*rig.world);
  rig.frames(2);
  EXPECT_TRUE(test::isSky(rig.at(0.5f, 0.05f)));
  EXPECT_TRUE(test::isSky(rig.at(0.1f, 0.3f)));
  EXPECT_TRUE(test::isGrass(rig.at(0.5f, 0.95f)));
  EXPECT_TRUE(test::isGrass(rig.at(0.9f, 0.8f)));
  // The ticks are white, a few pixels out from the centre, on a dark rim.
  int cx = rig.width / 2, cy = rig.height / 2;
  Rgb tick = rig.atPixel(cx + 10, cy);
  EXPECT_GT(tick.r, 230);
  EXPECT_GT(tick.g, 230);
  EXPECT_GT(tick.b, 230);
  EXPECT_LT(rig.atPixel(cx + 10, cy - 3).r, 100);
}

// Terrain lying below the far ground's usual height: the far ground drops under it instead of
// cutting through the hollow above the player's head.
TEST(GlRenderer, TheFarGroundLiesUnderLowTerrain) {
  WindowRig rig;
  ASSERT_TRUE(rig.ready());
  addPlayer(*rig.world).transform().setPosition({0.0f, -6.0f, 0.0f});
  rig.world->createObject("Ground").addComponent<MeshCollider>().setMesh(
      {{-200, -6, -200}, {-200, -6, 200}, {200, -6, 200}, {200, -6, -200}}, {0, 1, 2, 0, 2, 3});
  rig.frames(2);
  EXPECT_TRUE(test::isSky(rig.at(0.5f, 0.05f)));
  EXPECT_TRUE(test::isSky(rig.at(0.1f, 0.3f)));
  EXPECT_TRUE(test::isGrass(rig.at(0.5f, 0.95f)));
}

// The far ground reaches past a terrain's edges to the horizon; round a terrain that fills its
// rectangle it is drawn as a frame, and through a terrain with a hole it still shows in the hole.
TEST(GlRenderer, TheFarGroundShowsPastTheTerrainsEdgeAndThroughAHole) {
  struct Case {
    const char* name;
    bool hole;
  };
  for (const Case& c :
       {Case{"a square of terrain", false}, Case{"a grid with its middle cell missing", true}}) {
    SCOPED_TRACE(c.name);
    WindowRig rig;
    ASSERT_TRUE(rig.ready());
    rig.world->service<SceneLighting>().lighting.fogDensity = 0.0f;
    std::vector<Vec3> corners;
    std::vector<int> indices;
    for (int i = 0; i <= 3; ++i) {
      for (int j = 0; j <= 3; ++j) corners.push_back({i * 10.0f - 15.0f, 0.0f, j * 10.0f - 15.0f});
    }
    for (int i = 0; i < 3; ++i) {
      for (int j = 0; j < 3; ++j) {
        if (c.hole && i == 1 && j == 1) continue;
        const int a = i * 4 + j, b = a + 1, d = a + 4, e = d + 1;
        indices.insert(indices.end(), {a, b, e, a, e, d});
      }
    }
    rig.world->createObject("Ground").addComponent<MeshCollider>().setMesh(std::move(corners),
                                                                           std::move(indices));
    GameObject& eye = rig.world->createObject("Eye");
    eye.setTag("MainCamera");
    eye.addComponent<Camera>().fieldOfView = 60.0f;
    if (c.hole) {
      eye.transform().setPosition({0.0f, 8.0f, 0.0f});
      eye.transform().setEulerAngles({90.0f, 0.0f, 0.0f});  // straight down, into the hole
      rig.frames(2);
      EXPECT_TRUE(test::isGrass(rig.at(0.5f, 0.5f)));
    } else {
      eye.transform().setPosition({0.0f, 2.0f, 0.0f});
      rig.frames(2);
      // A little under the horizon: ground some 80 m off, well past the terrain's edge at 15 m.
      EXPECT_TRUE(test::isGrass(rig.at(0.5f, 0.53f)));
      EXPECT_TRUE(test::isGrass(rig.at(0.1f, 0.53f)));
      EXPECT_TRUE(test::isSky(rig.at(0.5f, 0.3f)));
    }
  }
}

TEST(GlRenderer, ADinosaurInFrontColoursTheCentreAndItsFallIsSeen) {
  WindowRig rig;
  ASSERT_TRUE(rig.ready());
  addPlayer(*rig.world);
  GameObject& dino = rig.world->createObject("Trex");
  dino.transform().setPosition({0.0f, 0.0f, 14.0f});
  dino.transform().setEulerAngles({0.0f, 90.0f, 0.0f});  // side on
  dino.addComponent<HealthUnit>();
  rig.frames(2);
  Rgb centre = rig.at(0.5f, 0.47f);
  EXPECT_FALSE(test::isSky(centre));
  EXPECT_FALSE(test::isGrass(centre)) << centre.r << " " << centre.g << " " << centre.b;
  // Lying down after its death, the body drops below the line of sight.
  dino.getComponent<HealthUnit>()->applyDamage(1000.0f, nullptr);
  rig.frames(120);
  EXPECT_TRUE(test::isSky(rig.at(0.5f, 0.3f)));
}

TEST(GlRenderer, PausedOrDeadPlayersSeeNoCrosshair) {
  WindowRig rig;
  ASSERT_TRUE(rig.ready());
  GameObject& p = addPlayer(*rig.world);
  p.getComponent<PlayerCore>()->hitPoints = 0.0f;
  rig.frames(2);
  int cx = rig.width / 2, cy = rig.height / 2;
  Rgb where = rig.atPixel(cx + 10, cy);
  EXPECT_FALSE(where.r > 230 && where.g > 230 && where.b > 230);
}

TEST(GlRenderer, AimingARifleDrawsTheScopeMask) {
  WindowRig rig;
  ASSERT_TRUE(rig.ready());
  GameObject& player = addPlayer(*rig.world);
  GameObject& weapons = rig.world->createObject("Weapons", &player.transform());
  player.getComponent<PlayerCore>()->weaponObj = &weapons;
  weapons.addComponent<PlayerArsenal>();
  rig.world->createObject("Rifle", &weapons.transform()).addComponent<WeaponUnit>().slot = 6;
  engine::prefs(*rig.world).setInt("gun4", 1);
  player.getComponent<PlayerCore>()->setZoomed(true);
  rig.frames(2);
  Rgb corner = rig.at(0.02f, 0.02f);
  EXPECT_LT(corner.r + corner.g + corner.b, 10);
  EXPECT_TRUE(test::isSky(rig.at(0.45f, 0.3f)));
}

// A player looking along +Z through a main camera at eye height, holding the free weapon, which
// its sway places in front of the camera as in the game.
struct Armed {
  GameObject* player = nullptr;
  WeaponUnit* gun = nullptr;
};
Armed armedPlayer(World& world) {
  Armed a;
  a.player = &addPlayer(world);
  GameObject& eye = world.createObject("Eye", &a.player->transform());
  eye.setTag("MainCamera");
  eye.transform().setLocalPosition({0.0f, 1.7f, 0.0f});
  eye.addComponent<Camera>();
  GameObject& weapons = world.createObject("Weapons");
  weapons.addComponent<PlayerArsenal>();
  weapons.addComponent<WeaponSway>();
  a.gun = &world.createObject("StartingWeapon", &weapons.transform()).addComponent<WeaponUnit>();
  a.gun->slot = 1;
  a.player->getComponent<PlayerCore>()->weaponObj = &weapons;
  return a;
}

// Where a world point lands on the frame, as fractions with y from the top.
Vec2 onScreen(const WindowRig& rig, Vec3 point) {
  const ViewCamera& camera = rig.renderer->view().camera();
  Vec4 clip = camera.projection * camera.view * Vec4(point, 1.0f);
  return {0.5f + 0.5f * clip.x / clip.w, 0.5f - 0.5f * clip.y / clip.w};
}

bool isFlash(Rgb c) { return c.r > 220 && c.g > 170 && c.b < 180 && c.r > c.b + 60; }

// The weapon's dark metal fills the lower right, not the left, on a wide screen and on a phone held
// upright, where it stays on the screen; right after a shot the muzzle flash glows at the barrel's
// end, and a few frames later it is gone.
TEST(GlRenderer, TheWeaponInViewSitsLowerRightAndFlashesAfterAShot) {
  for (const auto& [width, height] : {std::pair{180, 400}, std::pair{320, 180}}) {
    SCOPED_TRACE(std::to_string(width) + "x" + std::to_string(height));
    WindowRig shown(width, height);
    ASSERT_TRUE(shown.ready());
    armedPlayer(*shown.world);
    shown.frames(40);  // the weapon is ready
    ASSERT_TRUE(shown.renderer->view().showWeapon());
    const Vec2 receiver = onScreen(shown, shown.renderer->view().weaponPlacement()[3]);
    EXPECT_GT(receiver.x, 0.55f);
    EXPECT_LT(receiver.x, 0.95f) << "on the screen";
    EXPECT_GT(receiver.y, 0.7f);
    const Rgb metal = shown.at(receiver.x, std::min(receiver.y, 0.99f));
    EXPECT_LT(metal.r + metal.g + metal.b, 3 * 80) << metal.r << " " << metal.g << " " << metal.b;
    EXPECT_TRUE(test::isGrass(shown.at(1.0f - receiver.x, std::min(receiver.y, 0.99f))));
  }
  WindowRig rig;
  ASSERT_TRUE(rig.ready());
  Armed a = armedPlayer(*rig.world);
  rig.frames(40);
  EXPECT_FALSE(rig.renderer->view().showMuzzleFlash());

  ASSERT_TRUE(a.gun->Fire({0.0f, 1.7f, 0.0f}, {0.0f, 0.0f, 1.0f}).fired);
  rig.frames(1);
  ASSERT_TRUE(rig.renderer->view().showMuzzleFlash());
  ASSERT_EQ(rig.renderer->view().instances(MeshKind::Sphere).size(), 1u);
  Vec2 muzzle = onScreen(rig, rig.renderer->view().instances(MeshKind::Sphere).front().model[3]);
  EXPECT_GT(muzzle.x, 0.5f);
  EXPECT_GT(muzzle.y, 0.5f);
  Rgb flash = rig.at(muzzle.x, muzzle.y);
  EXPECT_TRUE(isFlash(flash)) << flash.r << " " << flash.g << " " << flash.b;
  rig.frames(6);
  EXPECT_FALSE(isFlash(rig.at(muzzle.x, muzzle.y)));
}

// A hit draws four short diagonal strokes round the centre for a quarter of a second: white for
// the body, red for the head.
TEST(GlRenderer, AHitShowsTheHitMarkerRedForTheHead) {
  const struct {
    const char* part;
    bool head;
  } cases[] = {{"Hitbox", false}, {WeaponUnit::kHeadPartName, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.part);
    WindowRig rig;
    ASSERT_TRUE(rig.ready());
    Armed a = armedPlayer(*rig.world);
    GameObject& dino = rig.world->createObject("Raptor");
    dino.transform().setPosition({0.0f, 0.0f, 12.0f});
    dino.addComponent<HealthUnit>().hitPoints = 1.0e6f;
    GameObject& part = rig.world->createObject(c.part, &dino.transform());
    part.transform().setLocalPosition({0.0f, 1.7f, 0.0f});
    part.addComponent<BoxCollider>().setSize({3.0f, 3.0f, 3.0f});
    rig.frames(40);
    int cx = rig.width / 2, cy = rig.height / 2;
    auto marked = [&](Rgb p) {
      return c.head ? p.r > 200 && p.g < 110 && p.b < 110 : p.r > 230 && p.g > 230 && p.b > 230;
    };
    auto allMarked = [&]() {
      bool all = true;
      for (int sx : {-1, 1}) {
        for (int sy : {-1, 1}) all = all && marked(rig.atPixel(cx + sx * 13, cy + sy * 13));
      }
      return all;
    };
    EXPECT_FALSE(allMarked());
    WeaponUnit::Shot shot = a.gun->Fire({0.0f, 1.7f, 0.0f}, {0.0f, 0.0f, 1.0f});
    ASSERT_TRUE(shot.hit);
    ASSERT_EQ(shot.head, c.head);
    rig.frames(1);
    EXPECT_TRUE(allMarked());
    rig.frames(16);  // past a quarter of a second
    EXPECT_FALSE(allMarked());
  }
}

// A level's worth of trees, houses, rocks and dinosaurs costs one draw per mesh kind, and a steady
// frame allocates nothing on the heap.
TEST(GlRenderer, ABusySceneCostsAHandfulOfDrawsAndNoAllocations) {
  WindowRig rig;
  ASSERT_TRUE(rig.ready());
  addPlayer(*rig.world);
  for (int i = 0; i < 40; ++i) {
    GameObject& tree = rig.world->createObject("Tree");
    tree.transform().setPosition(
        {static_cast<float>(i % 8) * 9.0f - 30.0f, 0.0f, 20.0f + static_cast<float>(i / 8) * 9.0f});
    tree.addComponent<Appearance>().look = Appearance::Look::Tree;
    tree.getComponent<Appearance>()->size = {3.0f, 8.0f, 3.0f};
  }
  for (int i = 0; i < 6; ++i) {
    GameObject& house = rig.world->createObject("House");
    house.transform().setPosition({static_cast<float>(i) * 14.0f - 35.0f, 0.0f, 70.0f});
    house.addComponent<Appearance>().look = Appearance::Look::House;
    house.getComponent<Appearance>()->size = {8.0f, 6.0f, 7.0f};
    GameObject& rock = rig.world->createObject("Rock");
    rock.transform().setPosition({static_cast<float>(i) * 7.0f - 20.0f, 0.0f, 12.0f});
    rock.addComponent<Appearance>().look = Appearance::Look::Rock;
  }
  for (int i = 0; i < 23; ++i) {
    GameObject& dino = rig.world->createObject(i % 2 ? "Raptor" : "Trex");
    dino.transform().setPosition({static_cast<float>(i) * 4.0f - 45.0f, 0.0f, 45.0f});
    dino.addComponent<HealthUnit>();
  }
  rig.frames(3);
  // Sky, far ground, box, sphere, cylinder, cone, house, rock, crosshair, and the smooth kinds'
  // lighter meshes for the far herd (two more each for ellipsoids and tapers, one for spheres); the
  // shadow map draws each kind that casts once more.
  EXPECT_LE(rig.renderer->drawCalls() - rig.renderer->shadowDrawCalls(), 9 + 5);
  EXPECT_GE(rig.renderer->shadowDrawCalls(), 1);
  EXPECT_LE(rig.renderer->shadowDrawCalls(), static_cast<int>(kMeshKindCount));
  EXPECT_EQ(rig.renderer->view().creatureCount(), 23u);
  std::size_t before = test::allocationCount();
  for (int i = 0; i < 10; ++i) rig.world->runFrame();
  EXPECT_EQ(test::allocationCount() - before, 0u);
}

// Looking into the sun: its disc shows at the frame's centre, white against the blue round it;
// a full cover of (dark) cloud hides it.
TEST(GlRenderer, TheSunsDiscShowsWhereTheSunStandsUnlessCloudsCoverIt) {
  for (float cover : {0.0f, 1.0f}) {
    SCOPED_TRACE(cover);
    WindowRig rig(640, 360);
    ASSERT_TRUE(rig.ready());
    Lighting& light = rig.world->service<SceneLighting>().lighting;
    light.sunDirection = {0.0f, -0.6f, 0.8f};
    light.sunDiscSize = 3.0f;
    light.cloudCover = cover;
    light.cloudColour = {0.3f, 0.3f, 0.3f};
    GameObject& eye = rig.world->createObject("Eye");
    eye.setTag("MainCamera");
    // Facing the way the light comes from: -Z, tilted up by the sun's height.
    eye.transform().setEulerAngles({-glm::degrees(std::asin(0.6f)), 180.0f, 0.0f});
    eye.addComponent<Camera>().fieldOfView = 60.0f;
    rig.frames(2);
    const Rgb disc = rig.atPixel(rig.width / 2 + 2, rig.height / 2 + 2);
    const Rgb beside = rig.atPixel(rig.width / 2 + 60, rig.height / 2);
    if (cover == 0.0f) {
      EXPECT_GT(std::min({disc.r, disc.g, disc.b}), 235);
      EXPECT_TRUE(test::isSky(beside));
      EXPECT_LT(beside.r, disc.r - 40);
    } else {
      EXPECT_LT(disc.r, 160);
    }
  }
}

// Thousands of instances in two batches cost two draws whatever their number; they show where
// they stand, in their colours, and a batch whose instances change is drawn anew. Steady frames
// allocate nothing.
TEST(GlRenderer, InstanceBatchesAreOneDrawEachAndShowWhereTheyStand) {
  WindowRig rig;
  ASSERT_TRUE(rig.ready());
  addPlayer(*rig.world);
  rig.frames(2);
  // The view's own draws; the shadow map draws each casting batch once more.
  auto draws = [&rig] { return rig.renderer->drawCalls() - rig.renderer->shadowDrawCalls(); };
  const int bare = draws();
  const int bareShadow = rig.renderer->shadowDrawCalls();  // nothing casts yet
  // A red wall of 2,000 posts straight ahead, and 3,000 small blue studs over the ground.
  auto& wall = rig.world->createObject("Wall").addComponent<InstanceBatch>(meshkit::box(), 2000);
  for (int i = 0; i < 2000; ++i) {
    Vec3 at{static_cast<float>(i % 100) * 0.4f - 20.0f, static_cast<float>(i / 100) * 0.4f, 12.0f};
    wall.add(glm::scale(glm::translate(Mat4(1.0f), at), Vec3{0.4f}), {0.9f, 0.1f, 0.1f, 1.0f});
  }
  auto& studs = rig.world->createObject("Studs").addComponent<InstanceBatch>(meshkit::sphere(0), 3000);
  for (int i = 0; i < 3000; ++i) {
    Vec3 at{static_cast<float>(i % 60) - 30.0f, 0.0f, 30.0f + static_cast<float>(i / 60)};
    studs.add(glm::scale(glm::translate(Mat4(1.0f), at), Vec3{0.3f}), {0.1f, 0.1f, 0.9f, 1.0f});
  }
  rig.frames(2);
  EXPECT_EQ(draws(), bare + 2);
  // The map is drawn every other frame: one of two frames draws the casting batches into it.
  int shadowDraws = rig.renderer->shadowDrawCalls();
  rig.frames(1);
  shadowDraws = std::max(shadowDraws, rig.renderer->shadowDrawCalls());
  EXPECT_GE(shadowDraws, bareShadow + 1);
  EXPECT_LE(shadowDraws, bareShadow + 2);
  Rgb centre = rig.at(0.5f, 0.4f);
  EXPECT_GT(centre.r, centre.g + 40) << centre.r << " " << centre.g << " " << centre.b;
  std::size_t news = test::allocationCount();
  for (int i = 0; i < 10; ++i) rig.world->runFrame();
  EXPECT_EQ(test::allocationCount() - news, 0u);
  // The wall moves away behind the player: the sky shows again where it stood.
  wall.clear();
  for (int i = 0; i < 2000; ++i) {
    Vec3 at{static_cast<float>(i % 100) * 0.4f - 20.0f, static_cast<float>(i / 100) * 0.4f, -30.0f};
    wall.add(glm::scale(glm::translate(Mat4(1.0f), at), Vec3{0.4f}), {0.9f, 0.1f, 0.1f, 1.0f});
  }
  rig.frames(1);
  EXPECT_TRUE(test::isSky(rig.at(0.5f, 0.4f)));
  EXPECT_EQ(draws(), bare + 1) << "behind the player, the wall costs no draw at all";
  rig.world->destroy(studs.gameObject());
  rig.frames(2);
  EXPECT_EQ(draws(), bare);
  rig.world->createObject("Stud").addComponent<InstanceBatch>(meshkit::box(), 1).add(Mat4(1.0f), Vec4(1.0f));
  rig.frames(1);
  EXPECT_EQ(draws(), bare + 1) << "a new batch in sight";
  // Brought back ahead but beyond its draw distance, the wall is left out too.
  wall.clear();
  for (int i = 0; i < 2000; ++i) {
    Vec3 at{static_cast<float>(i % 100) * 0.4f - 20.0f, static_cast<float>(i / 100) * 0.4f, 12.0f};
    wall.add(glm::scale(glm::translate(Mat4(1.0f), at), Vec3{0.4f}), {0.9f, 0.1f, 0.1f, 1.0f});
  }
  wall.drawDistance = 8.0f;
  rig.frames(1);
  EXPECT_TRUE(test::isSky(rig.at(0.5f, 0.4f)));
  EXPECT_EQ(draws(), bare + 1);
  wall.drawDistance = 0.0f;
  rig.frames(1);
  EXPECT_FALSE(test::isSky(rig.at(0.5f, 0.4f)));
  EXPECT_EQ(draws(), bare + 2);
}

}  // namespace
}  // namespace engine
