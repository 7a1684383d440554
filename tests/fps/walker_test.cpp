/*
 * Runs the whole player rig frame by frame and checks walking, jumping, stances, leaning, looking,
 * aiming, water and the shift of the world. The tests write controls into rig.input, step frames
 * or seconds, and read the results from the components, so most effects need at least one frame
 * after an input. Controls keep their value until a test changes them, which is why a press is
 * cleared by hand. A frame lasts 1/60 second, and many expected numbers follow from that.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "fps/CameraControlBase.h"
#include "fps/WaterZone.h"
#include "fps/WeaponUnit.h"
#include "fps/WorldShifter.h"
#include "tests/fps/PlayerRig.h"
#include "tests/support/KitRun.h"

using namespace engine;
using engine::test::PlayerRig;

namespace {

TEST(PlayerWalkerTest, SpeedAndFlagsFollowTheStanceAndTheControls) {
  const struct {
    const char* what;
    Stance stance;
    // Raw control values. Pressing both at full gives a length of about 1.41, which would mean
    // 5.66 m/s if the walker did not limit it to its speed of 4.
    float moveX, moveY;
    bool sprint, aim;
    float expectedSpeed;  // metres per second, horizontal
    bool sprinting;
    // Differs from the starting stance only where sprinting makes a crouched player stand up.
    Stance endStance;
  } cases[] = {
      {"walk forward", Stance::Standing, 0.0f, 1.0f, false, false, 4.0f, false, Stance::Standing},
      {"strafe", Stance::Standing, 1.0f, 0.0f, false, false, 4.0f, false, Stance::Standing},
      {"diagonal is not faster", Stance::Standing, 1.0f, 1.0f, false, false, 4.0f, false, Stance::Standing},
      {"sprint", Stance::Standing, 0.0f, 1.0f, true, false, 7.0f, true, Stance::Standing},
      {"sprint sideways walks", Stance::Standing, 1.0f, 0.0f, true, false, 4.0f, false, Stance::Standing},
      {"sprint while aiming walks", Stance::Standing, 0.0f, 1.0f, true, true, 4.0f, false, Stance::Standing},
      {"crouched", Stance::Crouching, 0.0f, 1.0f, false, false, 2.0f, false, Stance::Crouching},
      {"prone", Stance::Prone, 0.0f, -1.0f, false, false, 0.8f, false, Stance::Prone},
      {"sprint stands up", Stance::Crouching, 0.0f, 1.0f, true, false, 7.0f, true, Stance::Standing},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case gets a fresh rig, so stance, zoom and speed cannot leak from one row into the
    // next.
    PlayerRig rig;
    rig.frames(2);  // settle on the ground
    rig.walker.setStance(c.stance);
    rig.core.setZoomed(c.aim);
    rig.input.moveX = c.moveX;
    rig.input.moveY = c.moveY;
    rig.input.sprintHold = c.sprint;
    rig.frames(10);  // sprinting needs a grounded frame first
    Vec3 start = rig.position();
    // Over exactly one second the distance in metres equals the speed, so it can be compared with
    // the table directly.
    rig.seconds(1.0f);
    Vec3 moved = rig.position() - start;
    // Drops the height, so settling on the ground does not count as walking.
    moved.y = 0.0f;
    EXPECT_NEAR(math::magnitude(moved), c.expectedSpeed, 0.05f);
    EXPECT_TRUE(rig.walker.moving);
    EXPECT_EQ(rig.walker.sprintActive, c.sprinting);
    EXPECT_EQ(rig.walker.stance(), c.endStance);
    EXPECT_TRUE(rig.walker.grounded);
    // The walker publishes the control value as given, so the diagonal case still reads 1 here
    // although its speed is limited.
    EXPECT_FLOAT_EQ(rig.walker.inputX, c.moveX);

    rig.input.moveX = rig.input.moveY = 0.0f;
    rig.frames(2);
    EXPECT_FALSE(rig.walker.moving);
    EXPECT_FALSE(rig.walker.sprintActive);
  }
}

TEST(PlayerWalkerTest, AJumpRisesAndLandsWithoutCountingAsAFall) {
  PlayerRig rig;
  rig.frames(5);
  rig.input.jumpPress = true;
  rig.frames(1);
  // Released after one frame, so the player cannot jump again on landing and keep the loop below
  // going.
  rig.input.jumpPress = false;
  EXPECT_TRUE(rig.walker.jumping);
  float top = 0.0f;
  float largestFall = 0.0f;
  int airFrames = 0;
  // The limit of 120 frames, two seconds, ends the loop if the player never lands.
  while (rig.walker.jumping && airFrames < 120) {
    rig.frames(1);
    top = std::max(top, rig.position().y);
    largestFall = std::max(largestFall, rig.walker.fallingDistance);
    ++airFrames;
  }
  EXPECT_FALSE(rig.walker.jumping);
  EXPECT_TRUE(rig.walker.grounded);
  // With 5 m/s upwards and a gravity of 20, the top is 25 / 40 = 0.625 m, and the flight takes 10
  // / 20 = 0.5 s or 30 frames. The tolerances allow for moving in whole frames.
  EXPECT_NEAR(top, 5.0f * 5.0f / (2.0f * 20.0f), 0.1f);  // v^2 / 2g
  EXPECT_NEAR(airFrames, 30, 3);                         // 2v / g = 0.5 s
  // During a jump the distance is measured from the highest point, so just before landing it comes
  // close to the full height of the jump.
  EXPECT_NEAR(largestFall, top, 0.1f);
  EXPECT_FLOAT_EQ(rig.walker.fallingDistance, 0.0f);
}

TEST(PlayerWalkerTest, FallingDistanceIsTheHeightLostSinceTheGroundAndClearsOnLanding) {
  PlayerRig rig({0.0f, 3.0f, 0.0f});
  rig.frames(1);
  EXPECT_FALSE(rig.walker.grounded);
  float before = rig.walker.fallingDistance;
  rig.frames(20);
  EXPECT_GT(rig.walker.fallingDistance, before);
  // The player starts in the air, so the starting height of 3 m takes the place of the ground last
  // left.
  EXPECT_NEAR(rig.walker.fallingDistance, 3.0f - rig.position().y, 1e-4f);
  // Falling 3 m at a gravity of 20 takes about 0.55 s, so the 21 frames so far end in the air and
  // one more second is enough to land.
  rig.seconds(1.0f);
  EXPECT_TRUE(rig.walker.grounded);
  EXPECT_NEAR(rig.position().y, 0.0f, 0.05f);
  EXPECT_FLOAT_EQ(rig.walker.fallingDistance, 0.0f);
  EXPECT_FALSE(rig.walker.jumping);  // a fall is not a jump
}

TEST(PlayerWalkerTest, StancesSetEyeAndCapsuleHeightsAndNeedHeadRoomToRise) {
  PlayerRig rig;
  rig.frames(2);
  const struct {
    bool crouch, prone;
    Stance stance;
    float eye, capsule;
  } steps[] = {
      {true, false, Stance::Crouching, 1.0f, 1.2f}, {false, true, Stance::Prone, 0.4f, 0.8f},
      {false, true, Stance::Standing, 1.6f, 1.8f},  // the same press again stands up
      {false, true, Stance::Prone, 0.4f, 0.8f},     {true, false, Stance::Crouching, 1.0f, 1.2f},
      {true, false, Stance::Standing, 1.6f, 1.8f},
  };
  for (const auto& s : steps) {
    rig.input.crouchPress = s.crouch;
    rig.input.pronePress = s.prone;
    rig.frames(1);
    rig.input.crouchPress = rig.input.pronePress = false;
    // A second frame without a press shows that the stance holds by itself and is not tied to the
    // control being held.
    rig.frames(1);
    EXPECT_EQ(rig.walker.stance(), s.stance);
    EXPECT_EQ(rig.walker.crouched, s.stance == Stance::Crouching);
    EXPECT_EQ(rig.walker.prone, s.stance == Stance::Prone);
    EXPECT_FLOAT_EQ(rig.walker.eyeHeight(), s.eye);
    EXPECT_FLOAT_EQ(rig.mover.height(), s.capsule);
  }
  // Under a ceiling 1.4 m up, a crouched player stays crouched.
  rig.walker.setStance(Stance::Crouching);
  // The box is 0.4 high around y = 1.6, so its underside is at 1.4. That clears the crouched
  // capsule of 1.2 but not the standing one of 1.8, so the request to stand is refused.
  rig.wall({0.0f, 1.6f, 0.0f}, {4.0f, 0.4f, 4.0f});
  rig.walker.setStance(Stance::Standing);
  EXPECT_EQ(rig.walker.stance(), Stance::Crouching);
}

TEST(PlayerWalkerTest, LeanEasesOutSidewaysAndStopsShortOfAWall) {
  PlayerRig rig;
  rig.frames(2);
  rig.input.leanAxis = 1.0f;
  rig.frames(6);  // 0.1 s at 4 per second
  EXPECT_NEAR(rig.walker.leanAmt, 0.4f, 1e-4f);
  rig.seconds(0.5f);
  EXPECT_FLOAT_EQ(rig.walker.leanAmt, 1.0f);
  // leanAmt is the share of a full lean from -1 to 1, and leanPos the sideways distance in metres,
  // 0.45 at most.
  EXPECT_FLOAT_EQ(rig.walker.leanPos, 0.45f);
  Vec3 leanPoint = rig.lean.transform().position();
  EXPECT_NEAR(leanPoint.x, rig.position().x + 0.45f, 1e-4f);
  EXPECT_NEAR(leanPoint.y, rig.position().y + 1.6f, 1e-4f);

  rig.input.leanAxis = -1.0f;
  rig.seconds(1.0f);
  EXPECT_FLOAT_EQ(rig.walker.leanPos, -0.45f);
  // A wall 0.5 m to the left: the lean point keeps its radius (0.2) clear of the wall's face.
  rig.wall({-0.5f - 0.5f, 1.5f, 0.0f}, {1.0f, 3.0f, 3.0f});
  rig.frames(1);
  EXPECT_NEAR(rig.walker.leanPos, -0.3f, 0.02f);
  EXPECT_LT(rig.walker.leanAmt, -0.99f);  // the amount stays: the head is out as far as it goes

  // leanAxis is still -1, so the return to 0 must come from sprinting and not from a released
  // control.
  rig.input.sprintHold = true;  // no leaning while sprinting
  rig.input.moveY = 1.0f;
  rig.seconds(1.0f);
  EXPECT_FLOAT_EQ(rig.walker.leanAmt, 0.0f);
}

TEST(PlayerWalkerTest, StandsStillWhilePausedAndAScriptedMoveStopsAFall) {
  PlayerRig rig({0.0f, 5.0f, 0.0f});
  rig.frames(10);
  rig.world.setTimeScale(0.0f);
  Vec3 held = rig.position();
  float fall = rig.walker.fallingDistance;
  // The forward control is held during the pause, so the player stays put because time stands
  // still and not for want of input.
  rig.input.moveY = 1.0f;
  rig.frames(30);
  EXPECT_EQ(rig.position(), held);
  EXPECT_FLOAT_EQ(rig.walker.fallingDistance, fall);
  rig.world.setTimeScale(1.0f);
  // Cleared before time matters again, so walking cannot disturb the position checked after the
  // move.
  rig.input.moveY = 0.0f;
  // The target is 0.5 m above the ground. The distance fallen and the downward speed must be gone
  // at once, before a frame runs; the drop that follows is a new one and takes about 0.22 s.
  rig.scripted.moveTo({10.0f, 0.5f, 10.0f});
  EXPECT_FLOAT_EQ(rig.walker.fallingDistance, 0.0f);
  EXPECT_FLOAT_EQ(rig.walker.velocity.y, 0.0f);
  rig.seconds(0.5f);
  EXPECT_NEAR(rig.position().x, 10.0f, 1e-4f);
  EXPECT_TRUE(rig.walker.grounded);
}

}  // namespace

namespace {

TEST(PlayerKitTest, TheAimControlTogglesTheSightsAndTheZoomBlockEndsThem) {
  engine::test::KitRun run;
  bool& zoomBlock = run.zoomBlock;
  PlayerRig rig;
  rig.core.run = &run;
  rig.frames(1);
  // Each frame with a press counts as a press of its own: rows three and four both press, and the
  // aim goes off and on again. The last row ends the aim by the block alone.
  const struct {
    bool press, block, aiming;
  } steps[] = {{true, false, true},
               {false, false, true},
               {true, false, false},
               {true, false, true},
               {false, true, false}};
  for (const auto& s : steps) {
    rig.input.zoomPress = s.press;
    zoomBlock = s.block;
    rig.frames(1);
    EXPECT_EQ(rig.core.zoomed(), s.aiming);
  }
  EXPECT_FALSE(zoomBlock);  // the request was taken
}

TEST(PlayerKitTest, LookTurnsTheBodyByYawAndThePivotByPitchWithinItsLimits) {
  PlayerRig rig;
  rig.frames(1);
  rig.input.lookX = 5.0f;   // x sensitivity 2: 10 degrees a frame to the right
  rig.input.lookY = 10.0f;  // 20 degrees a frame up
  rig.frames(3);
  // Three frames of 5 times 2 make 30 degrees, while yawDelta holds only the last frame's 10.
  EXPECT_FLOAT_EQ(rig.look.inputYaw, 30.0f);
  EXPECT_FLOAT_EQ(rig.look.yawDelta, 10.0f);
  EXPECT_FLOAT_EQ(rig.look.inputPitch, 60.0f);
  EXPECT_FLOAT_EQ(rig.look.lastMovedTime, rig.world.time().now);
  EXPECT_NEAR(rig.player.transform().eulerAngles().y, 30.0f, 1e-3f);
  // Euler angles are read back between 0 and 360, so a pitch of 60 up, stored as -60, appears as
  // 300.
  EXPECT_NEAR(rig.pivot.transform().localEulerAngles().x, 300.0f, 1e-3f);  // up is negative x
  rig.frames(3);
  // Another three frames would bring the pitch to 120, so the limit must have stopped it.
  EXPECT_FLOAT_EQ(rig.look.inputPitch, rig.look.pitchMax);
  rig.input.lookX = rig.input.lookY = 0.0f;
  rig.input.lookX = 1e30f;  // a wild input: the yaw stays a usable angle
  rig.frames(1);
  EXPECT_LT(std::fabs(rig.look.inputYaw), 360.0f);
  rig.input.lookX = 0.0f;
  rig.look.addRecoil(4.0f, 1.0f);
  rig.frames(1);
  // The recoil is kept apart from the look input, so a kick without input leaves yawDelta at 0.
  EXPECT_FLOAT_EQ(rig.look.yawDelta, 0.0f);
  float kicked = rig.look.recoilPitch;
  EXPECT_GT(kicked, 3.0f);
  rig.seconds(1.0f);
  EXPECT_LT(rig.look.recoilPitch, 0.01f);  // the kick returns
  // In third person the camera places the pivot; while it orbits alone the body holds still.
  rig.look.thirdPerson = true;
  rig.look.idleOrbit = true;
  // Starting from no rotation, any write of the look to the pivot would show as an angle. Two
  // frames of input would also turn the body by 20 degrees if it were not held.
  rig.pivot.transform().setLocalRotation(math::identity());
  float bodyYaw = rig.player.transform().eulerAngles().y;
  rig.input.lookX = 5.0f;
  rig.frames(2);
  EXPECT_NEAR(rig.player.transform().eulerAngles().y, bodyYaw, 1e-3f);
  EXPECT_FLOAT_EQ(math::angle(rig.pivot.transform().localRotation(), math::identity()), 0.0f);
}

TEST(PlayerKitTest, ALookStepBeyondAnyFloatLeavesTheViewAndTheBodyUsable) {
  const struct {
    float lookX, lookY;
  } cases[] = {
      {3.0e38f, 0.0f},  // times the sensitivity: past the largest float
      {-3.0e38f, 0.0f},
      {0.0f, 3.0e38f},
      {std::numeric_limits<float>::infinity(), 0.0f},
      {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::quiet_NaN()},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.lookX << ", " << c.lookY);
    PlayerRig rig;
    rig.frames(1);
    rig.input.lookX = c.lookX;
    rig.input.lookY = c.lookY;
    rig.frames(1);
    rig.input.lookX = rig.input.lookY = 0.0f;
    rig.input.moveY = 1.0f;
    rig.seconds(0.5f);
    EXPECT_TRUE(std::isfinite(rig.look.inputYaw));
    EXPECT_LT(std::fabs(rig.look.inputYaw), 360.0f);
    EXPECT_TRUE(std::isfinite(rig.look.inputPitch));
    Vec3 at = rig.position();
    EXPECT_TRUE(std::isfinite(at.x) && std::isfinite(at.y) && std::isfinite(at.z));
    // Half a second at 4 m/s is about 2 m, so 1 m leaves room for starting up. The direction is
    // left open because the input may have turned the body.
    EXPECT_GT(math::magnitude(Vec3(at.x, 0.0f, at.z)), 1.0f);  // it still walks
  }
}

TEST(PlayerKitTest, WalkingDrivesTheViewWavesAndTheWeaponFollowsTheCameraWithItsDip) {
  PlayerRig rig;
  rig.frames(30);
  EXPECT_EQ(rig.anims.camPosAnim, Vec3(0.0f));
  rig.input.moveY = 1.0f;
  float largestSway = 0.0f;
  // The wave crosses zero, so the largest value over a second is taken instead of a single sample.
  for (int i = 0; i < 60; ++i) {
    rig.frames(1);
    largestSway = std::max(largestSway, std::fabs(rig.anims.camPosAnim.x));
  }
  EXPECT_GT(largestSway, 0.5f);
  EXPECT_LE(largestSway, 1.0f);
  rig.input.moveY = 0.0f;
  rig.seconds(1.0f);
  EXPECT_EQ(rig.anims.camPosAnim, Vec3(0.0f));  // settled when the walker stops

  // The weapon hangs at its rest offset in front of the camera, lowered by the dip.
  rig.sights.gunDown = -0.05f;
  rig.frames(1);
  const Transform& view = rig.cameraObject.transform();
  // The offset is given in the camera's own axes and must be turned by the view before it is
  // added, or the weapon would stay put when the player looks around.
  Vec3 expected =
      view.position() + math::rotate(view.rotation(), rig.sway.restOffset + Vec3(0.0f, -0.05f, 0.0f));
  Vec3 held = rig.weapons.transform().position();
  EXPECT_NEAR(held.x, expected.x, 0.01f);
  EXPECT_NEAR(held.y, expected.y, 0.01f);
  EXPECT_NEAR(held.z, expected.z, 0.01f);
}

// Aiming down the sights draws the weapon in under the line of sight and narrows the view to the
// weapon's zoom; letting go brings both back. In third person the view keeps its field.
TEST(PlayerKitTest, AimingDrawsTheWeaponInAndNarrowsTheView) {
  PlayerRig rig;
  WeaponUnit& gun = rig.world.createObject("Gun", &rig.weapons.transform()).addComponent<WeaponUnit>();
  gun.zoomFieldOfView = 40.0f;
  auto& control = rig.cameraObject.addComponent<CameraControlBase>();
  rig.frames(30);
  // Reads both transforms anew at each call, so the same check serves before, during and after
  // aiming. The weapon counts as held within 1 cm.
  auto heldAt = [&rig](Vec3 offset) {
    const Transform& view = rig.cameraObject.transform();
    return math::magnitude(rig.weapons.transform().position() -
                           (view.position() + math::rotate(view.rotation(), offset))) < 0.01f;
  };
  EXPECT_TRUE(heldAt(rig.sway.restOffset));
  EXPECT_NEAR(rig.camera.fieldOfView, 60.0f, 1e-3f);

  // The draw-in and the zoom take time, hence a full second before the check.
  rig.core.setZoomed(true);
  rig.seconds(1.0f);
  EXPECT_TRUE(heldAt(rig.sway.aimOffset));
  EXPECT_NEAR(rig.camera.fieldOfView, 40.0f, 0.1f);

  rig.core.setZoomed(false);
  rig.seconds(1.0f);
  EXPECT_TRUE(heldAt(rig.sway.restOffset));
  EXPECT_NEAR(rig.camera.fieldOfView, 60.0f, 0.1f);

  control.thirdPersonActive = true;
  // The sights are up here, so a view that stays at 60 shows that third person ignores the
  // weapon's zoom of 40.
  rig.core.setZoomed(true);
  rig.seconds(1.0f);
  EXPECT_NEAR(rig.camera.fieldOfView, 60.0f, 0.1f);
}

TEST(PlayerKitTest, TheWaterZoneWritesTheUnderwaterViewOnlyWhenTheCameraCrossesItsSurface) {
  PlayerRig rig;
  auto& control = rig.cameraObject.addComponent<CameraControlBase>();
  GameObject& pool = rig.world.createObject("Pool");
  pool.transform().setPosition({20.0f, 0.0f, 0.0f});
  auto& water = pool.addComponent<WaterZone>();
  // The box is centred on the pool at y = 0, so half its height of 4 puts the surface at 2. It
  // spans x from 15 to 25, which leaves the camera outside at first.
  water.size = {10.0f, 4.0f, 10.0f};  // surface at y = 2, above the eye
  rig.frames(2);
  EXPECT_FALSE(control.viewUnderwater);
  control.viewUnderwater = true;  // set by hand: stands until a crossing
  rig.frames(2);
  EXPECT_TRUE(control.viewUnderwater);
  rig.scripted.moveTo({20.0f, 0.0f, 0.0f});
  rig.frames(2);
  // Placed at the middle of the pool and 1 m below the surface, so the camera is inside whatever
  // height the rig had given it.
  rig.cameraObject.transform().setPosition({20.0f, 1.0f, 0.0f});
  rig.frames(1);
  EXPECT_TRUE(water.underwater());
  // Written against the zone's own state, so a zone that wrote in every frame would set it back to
  // true.
  control.viewUnderwater = false;
  rig.frames(1);
  EXPECT_FALSE(control.viewUnderwater);  // no crossing, no write
  rig.cameraObject.transform().setPosition({0.0f, 1.0f, 0.0f});
  rig.frames(1);
  EXPECT_FALSE(water.underwater());
  EXPECT_FALSE(control.viewUnderwater);
}

TEST(PlayerKitTest, AWorldShiftMovesEveryRootObjectAndNotesTheTime) {
  PlayerRig rig({0.0f, 0.0f, 0.0f});
  auto& shifter = rig.player.addComponent<WorldShifter>();
  shifter.shiftThreshold = 50.0f;
  rig.frames(2);
  // At 60 m the player is beyond the threshold of 50, so the world moves by -60: the player
  // returns to 0 and the ground goes to -60.
  rig.scripted.moveTo({60.0f, 0.0f, 0.0f});
  rig.frames(2);
  EXPECT_NEAR(rig.position().x, 0.0f, 0.1f);
  // Two frames have run since the move and the noted time is one frame old, so the shift took
  // place in the first of them.
  EXPECT_FLOAT_EQ(shifter.lastShiftTime, rig.world.time().now - 1.0f / 60.0f);
  EXPECT_NEAR(rig.world.find("Ground")->transform().position().x, -60.0f, 0.1f);
}

}  // namespace
