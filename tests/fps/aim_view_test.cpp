#include <gtest/gtest.h>

#include <cmath>

#include "fps/CameraControlBase.h"
#include "fps/WeaponUnit.h"
#include "prefs/PrefsStore.h"
#include "tests/fps/PlayerRig.h"
#include "tests/support/KitRun.h"

using namespace engine;

namespace {

constexpr float kHip = 60.0f;
constexpr float kPistolZoom = 50.0f;
constexpr float kRifleZoom = 12.0f;

// The player's rig with a pistol in slot 1 and a scoped rifle in slot 6 (gun 4, owned), and a
// camera component base on the main camera for the view mode.
struct AimRig : test::PlayerRig {
  engine::test::KitRun run;
  int& level = run.levelNumber;
  CameraControlBase& view = cameraObject.addComponent<CameraControlBase>();
  WeaponUnit& pistol = addWeapon("Pistol", 1, kPistolZoom, false);
  WeaponUnit& rifle = addWeapon("Rifle", 6, kRifleZoom, true);
  bool& zoomblock = run.zoomBlock;

  AimRig() {
    engine::prefs(world).setInt("gun4", 1);
    level = 1;
    arsenal.run = &run;
    core.run = &run;
    frames(1);
    select(1);
    frames(60);  // standing, the pistol ready
  }
  void select(int slot) {
    if (!arsenal.select(slot)) ADD_FAILURE() << "slot " << slot << " not carried";
  }
  WeaponUnit& addWeapon(const char* name, int slot, float zoom, bool scoped) {
    WeaponUnit& w = world.createObject(name, &weapons.transform()).addComponent<WeaponUnit>();
    w.slot = slot;
    w.run = &run;
    w.zoomFieldOfView = zoom;
    w.scope = scoped;
    w.fpZoomInThirdPerson = scoped;
    return w;
  }
  // Aims at once, as setting the flag by hand does, and lets the ease run out.
  void aimFully() {
    core.setZoomed(true);
    seconds(0.5f);
  }
  float fov() const { return camera.fieldOfView; }
  // The weapon object's place in the camera's axes.
  Vec3 weaponInView() const {
    const Transform& eye = cameraObject.transform();
    return math::rotate(math::inverse(eye.rotation()), weapons.transform().position() - eye.position());
  }
};

void expectNear(Vec3 actual, Vec3 expected, float tolerance) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
  EXPECT_NEAR(actual.z, expected.z, tolerance);
}

TEST(AimView, TheViewEasesToTheWeaponsZoomInAFewTenthsAtAnyFrameRate) {
  const double frameTimes[] = {1.0 / 20.0, 1.0 / 60.0, 1.0 / 120.0};
  float halfway[3] = {};
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(frameTimes[i]);
    AimRig rig;
    ASSERT_EQ(rig.arsenal.currentWeapon(), &rig.pistol);
    ASSERT_EQ(rig.fov(), kHip);
    rig.t.clock->setFrameSeconds(frameTimes[i]);
    rig.core.setZoomed(true);
    rig.t.frames(static_cast<int>(0.1 / frameTimes[i] + 0.5));  // 0.1 s of real time
    halfway[i] = rig.fov();
    EXPECT_LT(rig.fov(), kHip);
    EXPECT_GT(rig.fov(), kPistolZoom);
    rig.t.frames(static_cast<int>(0.15 / frameTimes[i]) + 1);
    EXPECT_EQ(rig.fov(), kPistolZoom);
    EXPECT_EQ(rig.core.aimAmount(), 1.0f);
  }
  EXPECT_NEAR(halfway[0], halfway[1], 0.05f);
  EXPECT_NEAR(halfway[1], halfway[2], 0.05f);
  EXPECT_NEAR(halfway[1], 0.5f * (kHip + kPistolZoom), 0.05f);  // an ease symmetric about its middle
}

struct ExitCase {
  const char* name;
  void (*leave)(AimRig&);
};

const ExitCase kExits[] = {
    {"AimReleased", [](AimRig& r) { r.core.setZoomed(false); }},
    {"ZoomBlock", [](AimRig& r) { r.zoomblock = true; }},
    {"WeaponSwitch", [](AimRig& r) { ASSERT_TRUE(r.arsenal.select(6)); }},
    {"Death", [](AimRig& r) { r.core.applyDamage(1000.0f, nullptr, false); }},
    // The level flow's pause: the zoom request and the pause toggle together; time stands still.
    {"PausePanel",
     [](AimRig& r) {
       r.zoomblock = true;
       r.core.togglePause();
     }},
    // The pause toggle alone: the panel shows the view from the hip while time stands still.
    {"PauseOnly", [](AimRig& r) { r.core.togglePause(); }},
    {"ThirdPerson", [](AimRig& r) { r.view.thirdPersonActive = true; }},
};

class AimViewExit : public ::testing::TestWithParam<ExitCase> {};

TEST_P(AimViewExit, EasesBackToTheHipView) {
  AimRig rig;
  rig.aimFully();
  ASSERT_EQ(rig.fov(), kPistolZoom);
  ASSERT_LT(rig.look.sensitivityScale, 1.0f);
  GetParam().leave(rig);
  rig.seconds(0.1f);
  EXPECT_GT(rig.fov(), kPistolZoom) << "on its way back";
  EXPECT_LT(rig.fov(), kHip) << "eased, not snapped";
  rig.seconds(0.15f);
  EXPECT_EQ(rig.fov(), kHip);
  EXPECT_EQ(rig.core.aimAmount(), 0.0f);
  EXPECT_EQ(rig.look.sensitivityScale, 1.0f);
  // And it stays there: nothing left over brings the zoom back.
  rig.seconds(1.0f);
  EXPECT_EQ(rig.fov(), kHip);
}

INSTANTIATE_TEST_SUITE_P(Exits, AimViewExit, ::testing::ValuesIn(kExits),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(AimView, TheScopedRiflesZoomIsStrongerAndItsTurnSlower) {
  AimRig rig;
  rig.aimFully();
  const float pistolFov = rig.fov();
  const float pistolTurn = rig.look.turnSensitivity();
  rig.core.setZoomed(false);
  ASSERT_TRUE(rig.arsenal.select(6));
  rig.seconds(1.0f);  // readied
  rig.aimFully();
  EXPECT_EQ(rig.fov(), kRifleZoom);
  EXPECT_LT(rig.fov(), pistolFov);
  EXPECT_LT(rig.look.turnSensitivity(), pistolTurn);
  // The turn shrinks with the width of the view: the aim point crosses the screen at the hip's pace.
  const float expected =
      std::tan(kRifleZoom * 0.5f * 3.14159265f / 180.0f) / std::tan(kHip * 0.5f * 3.14159265f / 180.0f);
  EXPECT_NEAR(rig.look.sensitivityScale, expected, 1e-4f);
}

TEST(AimView, AWeaponBeingReadiedZoomsOnlyOnceReady) {
  AimRig rig;
  ASSERT_TRUE(rig.arsenal.select(6));
  rig.frames(1);
  rig.core.setZoomed(true);
  rig.seconds(0.4f);
  EXPECT_EQ(rig.fov(), kHip);
  EXPECT_TRUE(rig.core.zoomed()) << "the aim waits for the weapon";
  rig.seconds(0.5f);
  EXPECT_EQ(rig.fov(), kRifleZoom);
}

TEST(AimView, TheAimControlDoesNothingBehindAPauseAndTheViewStaysStillWithoutItsCamera) {
  AimRig rig;
  rig.core.togglePause();
  rig.input.zoomPress = true;
  rig.frames(1);
  rig.input.zoomPress = false;
  EXPECT_FALSE(rig.core.zoomed());
  rig.core.togglePause();
  rig.input.zoomPress = true;
  rig.frames(1);
  rig.input.zoomPress = false;
  EXPECT_TRUE(rig.core.zoomed());

  // Without a main camera the aim still eases, and nothing is written anywhere.
  rig.cameraObject.setActive(false);
  test::PlayerRig bare;
  bare.core.setZoomed(true);
  bare.cameraObject.setActive(false);
  bare.seconds(0.5f);
  EXPECT_EQ(bare.camera.fieldOfView, kHip);
}

TEST(AimView, TheWeaponComesUpToItsSightsButAScopedRifleStaysAtTheHip) {
  AimRig rig;
  expectNear(rig.weaponInView(), rig.sway.restOffset, 1e-3f);
  rig.core.setZoomed(true);
  rig.seconds(0.1f);
  Vec3 midway = rig.weaponInView();
  EXPECT_GT(midway.x, rig.sway.aimOffset.x + 0.01f);
  EXPECT_LT(midway.x, rig.sway.restOffset.x - 0.01f);
  rig.seconds(0.4f);
  expectNear(rig.weaponInView(), rig.sway.aimOffset, 1e-3f);
  EXPECT_EQ(rig.sway.aimOffset.x, 0.0f) << "centred";
  EXPECT_LT(rig.sway.aimOffset.y, 0.0f) << "below the line of view";

  // Walking at the sights sways the weapon less than from the hip.
  rig.input.moveX = 1.0f;
  rig.seconds(0.5f);
  const float aimedSway = rig.weaponInView().x - rig.sway.aimOffset.x;
  rig.core.setZoomed(false);
  rig.seconds(0.5f);
  const float hipSway = rig.weaponInView().x - rig.sway.restOffset.x;
  rig.input.moveX = 0.0f;
  EXPECT_LT(hipSway, 0.0f);
  EXPECT_NEAR(aimedSway, hipSway * rig.sway.aimSway, 1e-3f);

  rig.seconds(0.5f);
  ASSERT_TRUE(rig.arsenal.select(6));
  rig.seconds(1.0f);
  rig.aimFully();
  ASSERT_EQ(rig.fov(), kRifleZoom);
  expectNear(rig.weaponInView(), rig.sway.restOffset, 1e-3f);
}

}  // namespace
