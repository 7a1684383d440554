#include <gtest/gtest.h>

#include <string>

#include "content/GameDrawing.h"
#include "content/GunShapes.h"
#include "core/World.h"
#include "fps/PlayerArsenal.h"
#include "fps/PlayerCore.h"
#include "fps/WeaponUnit.h"
#include "prefs/PrefsStore.h"
#include "render/SceneView.h"

namespace content {
namespace {

using engine::MeshKind;
using engine::Vec3;

bool sameColour(engine::Vec4 a, engine::Vec4 b) { return engine::math::magnitude(a - b) < 1e-4f; }

// Each of the eight guns is a shape of its own: no two share their count of parts and extent; the
// three rifles carry a scope above the barrel and the others do not; every gun is longer than it
// is tall or wide, the rifles longest, and is built of more than one material.
TEST(GunShapes, EachGunHasItsOwnShapeAndTheRiflesHaveAScope) {
  const struct {
    int slot;
    bool scope;
    float minLength, maxLength;  // metres from butt to muzzle
  } cases[] = {
      {1, false, 0.18f, 0.3f}, {2, false, 0.7f, 1.0f}, {3, false, 1.0f, 1.3f}, {4, false, 0.9f, 1.2f},
      {5, false, 1.0f, 1.3f},  {6, true, 1.0f, 1.4f},  {7, true, 1.0f, 1.4f},  {8, true, 1.2f, 1.5f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE("slot " + std::to_string(c.slot));
    const GunShape& gun = gunShape(c.slot);
    EXPECT_EQ(gun.hasScope, c.scope);
    EXPECT_GE(gun.count, 8u) << "grip, barrel, sights and more";
    Vec3 size = gun.highest() - gun.lowest();
    EXPECT_GE(size.z, c.minLength);
    EXPECT_LE(size.z, c.maxLength);
    EXPECT_GT(size.z, 1.2f * size.y);
    EXPECT_GT(size.y, size.x);
    EXPECT_NEAR(gun.highest().z, gun.muzzle, 0.01f) << "the muzzle is the front end";
    bool twoMaterials = false;
    bool scopeAbove = false;
    for (std::size_t i = 0; i < gun.count; ++i) {
      const GunPart& part = gun.parts[i];
      EXPECT_TRUE(part.kind == MeshKind::Box || part.kind == MeshKind::Cylinder);
      twoMaterials = twoMaterials || !sameColour(part.colour, gun.parts[0].colour);
      // A scope: a tube along the gun, a good way above the bore, longer than a hand.
      Vec3 along(part.placement[1]);
      if (part.kind == MeshKind::Cylinder && part.placement[3].y > gun.sightHeight * 0.9f && along.z > 0.2f)
        scopeAbove = true;
    }
    EXPECT_TRUE(twoMaterials);
    EXPECT_EQ(scopeAbove, c.scope);
    EXPECT_GT(gun.sightHeight, 0.02f);
    for (int other = 1; other < c.slot; ++other) {
      const GunShape& o = gunShape(other);
      EXPECT_FALSE(o.count == gun.count && engine::math::magnitude((o.highest() - o.lowest()) - size) < 0.01f)
          << "same as slot " << other;
    }
    engine::MeshData mesh = gunMesh(c.slot);
    EXPECT_EQ(mesh.indices.size() % 3, 0u);
    EXPECT_GT(mesh.vertices.size(), gun.count * 8);
  }
  EXPECT_EQ(&shopGunShape(4), &gunShape(6));
  EXPECT_EQ(&gunShape(0), &gunShape(1)) << "an unknown slot falls back to the pistol";
}

// The view draws the selected gun's parts at the weapon object, each placed by it.
TEST(GunShapes, TheViewDrawsTheSelectedGunsParts) {
  for (int slot : {1, 3, 8}) {
    SCOPED_TRACE(slot);
    engine::World world{std::make_unique<engine::ManualClock>()};
    registerDrawing(world);
    engine::GameObject& player = world.createObject("Player");
    player.setTag("Player");
    auto& core = player.addComponent<engine::PlayerCore>();
    engine::GameObject& weapons = world.createObject("Weapons");
    weapons.transform().setPosition({1.0f, 1.5f, 2.0f});
    core.weaponObj = &weapons;
    weapons.addComponent<engine::PlayerArsenal>();
    for (int s = 1; s <= engine::PlayerArsenal::kSlots; ++s)
      world.createObject("Gun" + std::to_string(s), &weapons.transform())
          .addComponent<engine::WeaponUnit>()
          .slot = s;
    for (int gun = 0; gun < 7; ++gun) engine::prefs(world).setInt("gun" + std::to_string(gun), 1);
    world.runFrame();
    ASSERT_TRUE(weapons.getComponent<engine::PlayerArsenal>()->select(slot));
    world.runFrame();
    engine::SceneView view;
    view.gather(world, 16.0f / 9.0f);
    ASSERT_TRUE(view.showWeapon());
    const GunShape& gun = gunShape(slot);
    std::size_t drawn = 0;
    for (MeshKind kind : {MeshKind::Box, MeshKind::Cylinder}) {
      for (const engine::DrawInstance& part : view.instances(kind)) {
        for (std::size_t i = 0; i < gun.count; ++i) {
          if (gun.parts[i].kind != kind) continue;
          Vec3 expected = Vec3(gun.parts[i].placement[3]) + Vec3{1.0f, 1.5f, 2.0f};
          if (engine::math::approximately(Vec3(part.model[3]), expected, 1e-4f) &&
              sameColour(part.colour, gun.parts[i].colour)) {
            ++drawn;
            break;
          }
        }
      }
    }
    EXPECT_EQ(drawn, gun.count);
  }
}

}  // namespace
}  // namespace content
