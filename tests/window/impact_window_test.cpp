#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "feedback/ImpactBursts.h"
#include "fps/HealthUnit.h"
#include "fps/PlayerArsenal.h"
#include "fps/PlayerCore.h"
#include "fps/WeaponUnit.h"
#include "physics/BoxCollider.h"
#include "physics/MeshCollider.h"
#include "render/Camera.h"
#include "render/MarkRing.h"
#include "render/ParticleField.h"
#include "tests/support/AllocationCounter.h"
#include "tests/window/WindowRig.h"

namespace engine {
namespace {

using test::Rgb;
using test::WindowRig;

// A flat field, a shooter whose eye looks along +Z (pitched down by `pitch` degrees), the free
// weapon, and the game's impact looks on the object where shots land.
struct Range {
  WindowRig rig{640, 360};
  GameObject* eye = nullptr;
  WeaponUnit* gun = nullptr;
  MarkRing* marks = nullptr;
  ParticleField* particles = nullptr;

  explicit Range(float pitch) {
    if (!rig.ready()) return;
    World& world = *rig.world;
    world.createObject("Ground").addComponent<MeshCollider>().setMesh(
        {{-200, 0, -200}, {-200, 0, 200}, {200, 0, 200}, {200, 0, -200}}, {0, 1, 2, 0, 2, 3});
    // Untagged, so the view draws neither crosshair nor weapon over the impacts.
    GameObject& player = world.createObject("Shooter");
    auto& core = player.addComponent<PlayerCore>();
    eye = &world.createObject("Eye", &player.transform());
    eye->setTag("MainCamera");
    eye->transform().setLocalPosition({0.0f, 1.7f, 0.0f});
    eye->transform().setLocalEulerAngles({pitch, 0.0f, 0.0f});
    eye->addComponent<Camera>();
    GameObject& impacts = world.createObject("ShotImpacts");
    particles = &impacts.addComponent<ParticleField>(256);
    marks = &impacts.addComponent<MarkRing>(16);
    auto& looks = impacts.addComponent<hunt::ImpactBursts>();
    GameObject& weapons = world.createObject("Weapons", &player.transform());
    weapons.transform().setLocalPosition({0.4f, 1.0f, 0.3f});  // low and aside, out of the way
    weapons.addComponent<PlayerArsenal>();
    core.weaponObj = &weapons;
    gun = &world.createObject("StartingWeapon", &weapons.transform()).addComponent<WeaponUnit>();
    gun->slot = 1;
    gun->fireRate = 0.0f;
    gun->magazineSize = gun->ammo = 1000;
    gun->spread = gun->aimSpread = 0.0f;
    gun->recoil = 0.0f;
    gun->impactView = looks;
    rig.frames(40);  // the weapon is ready
  }
  WeaponUnit::Shot shoot() {
    const Transform& view = eye->transform();
    return gun->Fire(view.position(), view.forward());
  }
  // Where a world point lands on the frame, in pixels.
  Vec2 pixel(Vec3 point) const {
    const ViewCamera& camera = rig.renderer->view().camera();
    Vec4 clip = camera.projection * camera.view * Vec4(point, 1.0f);
    return {(0.5f + 0.5f * clip.x / clip.w) * static_cast<float>(rig.width - 1),
            (0.5f - 0.5f * clip.y / clip.w) * static_cast<float>(rig.height - 1)};
  }
  // Pixels of the colour within `radius` pixels of where `point` is drawn.
  int count(Vec3 point, int radius, const std::function<bool(Rgb)>& colour) const {
    Vec2 at = pixel(point);
    int n = 0;
    for (int y = std::max(0, static_cast<int>(at.y) - radius);
         y <= std::min(rig.height - 1, static_cast<int>(at.y) + radius); ++y) {
      for (int x = std::max(0, static_cast<int>(at.x) - radius);
           x <= std::min(rig.width - 1, static_cast<int>(at.x) + radius); ++x)
        n += colour(rig.atPixel(x, y)) ? 1 : 0;
    }
    return n;
  }
};

bool blood(Rgb c) { return c.r > 60 && c.r > 2 * c.g + 10 && c.r > 2 * c.b + 10; }
bool dust(Rgb c) { return c.r > c.g && c.g > c.b + 15 && c.r > 100; }
int brightness(Rgb c) { return c.r + c.g + c.b; }

// A shot into a creature sprays blood round where it struck, a few frames after the shot; a
// moment later the spray is gone and no mark stays on the creature.
TEST(Impacts, AShotIntoACreatureSpraysBloodWhereItStruck) {
  Range range(0.0f);
  ASSERT_TRUE(range.rig.ready());
  GameObject& dino = range.rig.world->createObject("Raptor");
  dino.transform().setPosition({0.0f, 0.0f, 10.0f});
  dino.addComponent<HealthUnit>().hitPoints = 1.0e6f;
  GameObject& body = range.rig.world->createObject("Hitbox", &dino.transform());
  body.transform().setLocalPosition({0.0f, 1.7f, 0.0f});
  body.addComponent<BoxCollider>().setSize({2.0f, 1.0f, 1.0f});
  range.rig.frames(2);
  const Vec3 struck{0.0f, 1.7f, 9.5f};
  EXPECT_EQ(range.count(struck, 12, blood), 0);
  WeaponUnit::Shot shot = range.shoot();
  ASSERT_TRUE(shot.hit);
  range.rig.frames(3);
  EXPECT_GT(range.count(struck, 16, blood), 15) << "blood-coloured bits round the hit";
  range.rig.frames(60);
  EXPECT_EQ(range.count(struck, 12, blood), 0);
  EXPECT_EQ(range.marks->liveCount(), 0u);
}

// A shot into the ground throws up dust and leaves a dark mark that stays, fades over the end of
// its life and is gone after it.
TEST(Impacts, AShotIntoTheGroundRaisesDustAndLeavesAMarkThatFades) {
  Range range(25.0f);
  ASSERT_TRUE(range.rig.ready());
  range.marks->lifeSeconds = 4.0f;
  range.marks->fadeSeconds = 2.0f;
  WeaponUnit::Shot shot = range.shoot();
  ASSERT_TRUE(shot.fired);
  ASSERT_EQ(shot.struck, "Ground");
  const Vec3 forward = range.eye->transform().forward();
  const Vec3 struck = range.eye->transform().position() + forward * shot.distance;
  const Rgb grass =
      range.rig.atPixel(static_cast<int>(range.pixel(struck).x), static_cast<int>(range.pixel(struck).y));
  range.rig.frames(3);
  EXPECT_GT(range.count(struck + Vec3{0.0f, 0.15f, 0.0f}, 14, dust), 15) << "a puff of dust over the hit";
  range.rig.frames(60);  // a second: the dust has settled, the mark is there
  EXPECT_EQ(range.count(struck, 14, dust), 0);
  auto centre = [&] {
    Vec2 at = range.pixel(struck);
    return range.rig.atPixel(static_cast<int>(at.x), static_cast<int>(at.y));
  };
  const int fresh = brightness(centre());
  EXPECT_LT(fresh, brightness(grass) / 2) << "a dark mark on the grass";
  range.rig.frames(120);  // a second into its fade
  const int fading = brightness(centre());
  EXPECT_GT(fading, fresh + 20);
  EXPECT_LT(fading, brightness(grass) - 20);
  range.rig.frames(70);  // past its life
  EXPECT_NEAR(brightness(centre()), brightness(grass), 6);
  EXPECT_EQ(range.marks->liveCount(), 0u);
}

// The marks are drawn in one call however many there are, and many shots keep their count (and
// the particles') within the capacities set when they were made, without allocating.
TEST(Impacts, MarksCostOneDrawCallAndManyShotsStayBounded) {
  Range range(25.0f);
  ASSERT_TRUE(range.rig.ready());
  ParticleField::Burst burst;
  burst.point = {0.0f, 0.5f, 4.0f};
  burst.lifeSeconds = 10.0f;
  range.particles->burst(burst);
  range.rig.frames(1);
  // The view's own draws: the shadow map, drawn every other frame, comes on top of them.
  auto draws = [&range] { return range.rig.renderer->drawCalls() - range.rig.renderer->shadowDrawCalls(); };
  const int bare = draws();
  range.marks->add({0.0f, 0.0f, 4.0f}, {0.0f, 1.0f, 0.0f}, 0.2f, {0, 0, 0, 1});
  range.rig.frames(1);
  const int one = draws();
  EXPECT_EQ(one, bare + 1);
  std::size_t before = test::allocationCount();
  for (int shot = 0; shot < 100; ++shot) {
    range.eye->transform().setLocalEulerAngles({25.0f, static_cast<float>(shot % 20) * 2.0f - 20.0f, 0.0f});
    ASSERT_EQ(range.shoot().struck, "Ground");
    range.rig.world->runFrame();
    EXPECT_LE(range.marks->liveCount(), range.marks->capacity());
    EXPECT_LE(range.particles->liveCount(), range.particles->capacity());
  }
  EXPECT_EQ(test::allocationCount() - before, 0u);
  range.rig.frames(1);
  EXPECT_EQ(range.marks->liveCount(), 16u);
  EXPECT_EQ(range.rig.renderer->view().decals().size(), 16u);
  // The particles are drawn with the boxes: only the marks add a call.
  EXPECT_EQ(draws(), one);
}

}  // namespace
}  // namespace engine
