/*
 * Checks how aiming changes the lens, the orbit, the weapon's place in the view and the look
 * sensitivity, in first person, in third person and around a kill shot ride. Tests build their own
 * rig, which settles first, then switch the zoomed state directly on the player core and step
 * frames until the eased values have arrived. The field of view is compared exactly, so an ease
 * has to end on its target and not just come near it.
 */
#include <gtest/gtest.h>

#include "fps/HealthUnit.h"
#include "fps/KillShotView.h"
#include "physics/SphereCollider.h"
#include "render/Camera.h"
#include "tests/camera/CameraRig.h"
#include "tests/support/KitRun.h"

using namespace engine;
using hunt::test::CameraRig;

namespace {

constexpr float kHip = 60.0f;

// The camera rig's weapon as a gun that zooms the view while aimed, or as a scoped rifle.
struct AimCameraRig : CameraRig {
  explicit AimCameraRig(bool scoped, float zoom) {
    weapon.zoomFieldOfView = zoom;
    weapon.scope = scoped;
    // Lets aiming from third person move a scoped rifle into first person, while the plain gun
    // stays in its orbit.
    weapon.fpZoomInThirdPerson = scoped;
    // Outlasts the dip of about 0.35 s that the camera plays at level start.
    seconds(1.5f);
  }
  float fov() const { return camera.fieldOfView; }
  Vec3 weaponInView() const {
    const Transform& eye = cameraObject.transform();
    // Undoing the eye's rotation turns the world offset into the camera's own axes, comparable
    // with aimOffset wherever the player looks.
    return math::rotate(math::inverse(eye.rotation()), weapons.transform().position() - eye.position());
  }
};

TEST(AimCamera, InFirstPersonTheViewZoomsAndTheWeaponSitsAtItsSights) {
  AimCameraRig rig(false, 45.0f);
  ASSERT_EQ(rig.control.currentWeapon(), &rig.weapon);
  rig.core.setZoomed(true);
  rig.seconds(0.5f);
  EXPECT_EQ(rig.fov(), 45.0f);
  // The camera hands no dip to the weapon once the landing has played out.
  EXPECT_EQ(rig.sights.gunDown, 0.0f);
  Vec3 at = rig.weaponInView();
  EXPECT_NEAR(at.x, rig.sway.aimOffset.x, 1e-3f);
  EXPECT_NEAR(at.y, rig.sway.aimOffset.y, 1e-3f);
  EXPECT_NEAR(at.z, rig.sway.aimOffset.z, 1e-3f);
}

TEST(AimCamera, AGunAimedInThirdPersonPullsTheOrbitInAndZoomsOnlyBackInFirstPerson) {
  AimCameraRig rig(false, 45.0f);
  rig.tapToggle();
  rig.seconds(1.0f);
  ASSERT_TRUE(rig.control.thirdPersonActive);
  rig.core.setZoomed(true);
  rig.seconds(0.5f);
  EXPECT_FLOAT_EQ(rig.control.zoomDistance, rig.control.minZoom);
  EXPECT_EQ(rig.fov(), kHip) << "third person aims by its orbit, not by the lens";

  // Back to first person, still aiming: once the view has blended back, the lens zooms in.
  rig.tapToggle();
  ASSERT_TRUE(rig.control.tpSwitching);
  // thirdPersonActive stays true until the blend back ends, so the hip view must hold on each
  // frame of it. The 10 s limit stops a blend that never ends, and the assertion after the loop
  // then fails.
  while (rig.control.thirdPersonActive && rig.now() < 10.0f) {
    EXPECT_EQ(rig.fov(), kHip);
    rig.frames(1);
  }
  ASSERT_FALSE(rig.control.thirdPersonActive);
  rig.seconds(0.5f);
  EXPECT_EQ(rig.fov(), 45.0f);
  EXPECT_TRUE(rig.sway.enabled());

  // Into third person again while aiming: the lens goes back to the hip's.
  rig.tapToggle();
  ASSERT_TRUE(rig.control.thirdPersonActive);
  rig.seconds(0.5f);
  EXPECT_EQ(rig.fov(), kHip);
}

TEST(AimCamera, AScopedRifleAimedFromThirdPersonZoomsInFirstPersonAndGivesBackTheHipView) {
  AimCameraRig rig(true, 12.0f);
  rig.tapToggle();
  rig.seconds(1.0f);
  ASSERT_TRUE(rig.control.thirdPersonActive);
  rig.core.setZoomed(true);
  rig.seconds(0.5f);
  ASSERT_TRUE(rig.control.tpScopeState);
  ASSERT_FALSE(rig.control.thirdPersonActive);
  EXPECT_EQ(rig.fov(), 12.0f);
  // The lens ratio is 12 / 60 = 0.2, just under this bound.
  EXPECT_LT(rig.look.sensitivityScale, 0.25f);

  rig.core.setZoomed(false);
  rig.frames(1);
  // One frame is enough here: leaving the scope restores third person without another toggle
  // press.
  ASSERT_TRUE(rig.control.thirdPersonActive);
  rig.seconds(0.5f);
  EXPECT_EQ(rig.fov(), kHip);
  EXPECT_EQ(rig.look.sensitivityScale, 1.0f);
}

TEST(AimCamera, TheKillShotRideIsSeenWithTheHipViewAndTheSightsAreLeftAfterIt) {
  AimCameraRig rig(true, 12.0f);
  engine::test::KitRun run;
  run.lastDino = true;
  // The target's 0.5 m radius at 30 m spans only about 1 degree either side, so spread could turn
  // the kill into a miss.
  rig.weapon.spread = rig.weapon.aimSpread = 0.0f;
  rig.weapon.run = &run;
  rig.core.run = &run;
  GameObject& target = rig.world.createObject("Target");
  target.addComponent<HealthUnit>().hitPoints = 20.0f;
  target.transform().setPosition({0.0f, rig.walker.standEyeHeight, 30.0f});
  target.addComponent<SphereCollider>().setRadius(0.5f);
  rig.core.setZoomed(true);
  rig.seconds(0.5f);
  ASSERT_EQ(rig.fov(), 12.0f);

  const Vec3 eye = rig.cameraPosition();
  ASSERT_TRUE(rig.weapon.Fire(eye, target.transform().position() - eye).killed);
  ASSERT_NE(KillShotView::under(rig.world), nullptr);
  rig.frames(1);
  EXPECT_EQ(rig.fov(), kHip) << "the ride cuts to the eyes' own width";
  while (KillShotView::under(rig.world) && rig.now() < 10.0f) {
    EXPECT_EQ(rig.fov(), kHip);
    rig.frames(1);
  }
  // Gives the lens time to zoom in again, which it would if the ride had left the player aiming.
  rig.seconds(0.5f);
  EXPECT_FALSE(rig.core.zoomed());
  EXPECT_EQ(rig.fov(), kHip);
}

}  // namespace
