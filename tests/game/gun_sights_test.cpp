#include <gtest/gtest.h>

#include <string>

#include "content/GunShapes.h"
#include "fps/PlayerArsenal.h"
#include "fps/WeaponUnit.h"
#include "render/Camera.h"
#include "tests/game/LevelRig.h"

namespace hunt::test {
namespace {

// Aimed down the sights in the level, each gun without a scope holds its own sight line just
// under the view's centre, straight ahead and held out from the eye: the player looks over the
// sights, not into the gun.
TEST(GunSights, EachGunLinesUpItsSightsUnderTheCrosshair) {
  LevelRig rig(1);
  for (int gun = 0; gun < 7; ++gun) rig.prefs().setInt("gun" + std::to_string(gun), 1);
  rig.start(1);
  engine::PlayerCore& core = rig.player();
  auto* arsenal = core.weaponObj->getComponent<engine::PlayerArsenal>();
  const engine::Camera* camera = engine::Camera::main(*rig.world);
  ASSERT_NE(camera, nullptr);
  for (int slot = 1; slot <= 5; ++slot) {
    SCOPED_TRACE("slot " + std::to_string(slot));
    core.setZoomed(false);
    ASSERT_TRUE(arsenal->select(slot));
    rig.frames(10);  // ready to aim
    core.setZoomed(true);
    rig.frames(10);
    ASSERT_NEAR(core.aimAmount(), 1.0f, 1e-3f);
    const engine::Transform& eye = camera->transform();
    const engine::Transform& held = core.weaponObj->transform();
    const content::GunShape& shape = content::gunShape(slot);
    auto inView = [&](engine::Vec3 local) {
      engine::Vec3 world = held.position() + engine::math::rotate(held.rotation(), local);
      return engine::math::rotate(engine::math::inverse(eye.rotation()), world - eye.position());
    };
    const engine::Vec3 sight = inView({0.0f, shape.sightHeight, 0.0f});
    EXPECT_NEAR(sight.x, 0.0f, 1e-3f);
    EXPECT_LT(sight.y, 0.0f);
    EXPECT_GT(sight.y, -0.02f);
    EXPECT_GT(inView({0.0f, 0.0f, 0.0f}).z, 0.25f) << "held out, not against the eye";
    // The pistol is held out whole; a long gun's stock reaches back to the shoulder, below the view.
    if (slot == 1) {
      EXPECT_GT(inView(shape.lowest()).z, camera->nearClipPlane);
    }
  }
}

}  // namespace
}  // namespace hunt::test
