#include <gtest/gtest.h>

#include <cmath>

#include "core/Log.h"
#include "input/Input.h"
#include "tests/camera/CameraRig.h"

using namespace engine;
using hunt::CameraControl;
using hunt::test::CameraRig;

namespace {

TEST(ThirdPersonCamera, ClampAngleWrapsWithTheSignOfTheAngleThenClamps) {
  const struct {
    float angle, min, max, expected;
  } cases[] = {
      {370.0f, -360.0f, 360.0f, 10.0f},   {-30.0f, -25.0f, 85.0f, -25.0f}, {400.0f, -25.0f, 85.0f, 40.0f},
      {-370.0f, -360.0f, 360.0f, -10.0f}, {720.0f, -360.0f, 360.0f, 0.0f}, {90.0f, -25.0f, 85.0f, 85.0f},
  };
  for (const auto& c : cases) {
    EXPECT_FLOAT_EQ(CameraControl::ClampAngle(c.angle, c.min, c.max), c.expected) << c.angle;
  }
}

TEST(ThirdPersonCamera, APressEntersAtOnceAndEasesOutBehindTheShoulder) {
  for (bool sprinting : {false, true}) {
    SCOPED_TRACE(sprinting ? "sprinting" : "standing");
    CameraRig rig;
    rig.seconds(1.5f);
    if (sprinting) {
      rig.input.moveY = 1.0f;
      rig.input.sprintHold = true;
      rig.frames(5);
      ASSERT_TRUE(rig.walker.sprintActive);
    }
    rig.pressToggle();
    EXPECT_TRUE(rig.control.thirdPersonActive);
    EXPECT_TRUE(rig.control.tpState);  // entered in the same frame
    EXPECT_FALSE(rig.sway.enabled());
    EXPECT_TRUE(rig.look.thirdPerson);
    EXPECT_FLOAT_EQ(rig.control.zoomDistance, 6.5f);
    float start = sprinting ? 0.30f : 0.45f;
    // One frame of easing (x 9 x smoothed frame time) has already run.
    EXPECT_NEAR(rig.control.smoothedDistance, start + (6.5f - start) * 9.0f / 60.0f, 1e-3f);
    rig.releaseToggle();
    rig.frames(1);
    EXPECT_TRUE(rig.control.thirdPersonActive);  // the release of the entering press does not switch back
    rig.input.moveY = 0.0f;
    rig.input.sprintHold = false;
    rig.seconds(2.0f);
    EXPECT_NEAR(rig.control.smoothedDistance, 6.5f, 0.01f);
    // Behind the player, at the shoulder's height.
    Transform& body = rig.player.transform();
    Vec3 fromBody = rig.cameraPosition() - body.position();
    EXPECT_LT(math::dot(fromBody, body.forward()), -6.0f);
    EXPECT_NEAR(fromBody.y, 1.4f, 0.05f);
  }
}

TEST(ThirdPersonCamera, TheTapWindowIsThirtyFrameTimes) {
  const struct {
    double frameSeconds;
    float heldSeconds;
    bool tap;  // blends back to first person
  } cases[] = {
      {1.0 / 60.0, 0.6f, false},  // past 0.5 s: a hold
      {1.0 / 30.0, 0.6f, true},   // under 1 s: a tap
      {1.0 / 60.0, 0.3f, true},
      {1.0 / 30.0, 1.2f, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.frameSeconds << " " << c.heldSeconds);
    CameraRig rig;
    rig.t.clock->setFrameSeconds(c.frameSeconds);
    rig.seconds(1.5f);
    rig.tapToggle();  // enter
    rig.frames(5);
    ASSERT_TRUE(rig.control.thirdPersonActive);
    rig.pressToggle();
    int heldFrames = static_cast<int>(std::lround(c.heldSeconds / c.frameSeconds)) - 1;
    rig.frames(heldFrames);
    EXPECT_TRUE(rig.control.rotating);  // held past 0.2 s
    rig.releaseToggle();
    rig.frames(1);
    EXPECT_FALSE(rig.control.rotating);
    EXPECT_EQ(rig.control.tpSwitching, c.tap);
  }
}

TEST(ThirdPersonCamera, ASecondTapWhileBlendingChangesNothingAndLeavingRestoresTheView) {
  CameraRig rig;
  rig.seconds(1.5f);
  rig.tapToggle();
  rig.look.inputYaw = 30.0f;  // the player looks round while in third person
  rig.look.inputPitch = 20.0f;
  rig.look.recoilPitch = 2.0f;
  rig.seconds(2.0f);
  rig.tapToggle();
  EXPECT_TRUE(rig.control.tpSwitching);
  rig.tapToggle();
  EXPECT_TRUE(rig.control.tpSwitching);
  EXPECT_TRUE(rig.control.thirdPersonActive);
  float horizontal = rig.control.horizontal;
  float vertical = rig.control.vertical;
  int frames = 0;
  while (rig.control.thirdPersonActive && frames < 600) {
    rig.frames(1);
    ++frames;
  }
  EXPECT_FALSE(rig.control.thirdPersonActive);
  EXPECT_FALSE(rig.control.tpSwitching);
  EXPECT_TRUE(rig.control.tpState);  // restoring: the next first-person frame restores
  EXPECT_FLOAT_EQ(rig.control.zoomDistance, 0.0f);
  rig.frames(1);
  EXPECT_FALSE(rig.control.tpState);
  EXPECT_FLOAT_EQ(rig.control.smoothedDistance, 0.0f);
  EXPECT_FLOAT_EQ(rig.look.inputYaw, horizontal);
  EXPECT_FLOAT_EQ(rig.look.inputPitch, vertical);
  EXPECT_FLOAT_EQ(rig.look.recoilPitch, 0.0f);
  EXPECT_FLOAT_EQ(rig.look.yawDelta, 0.0f);
  EXPECT_TRUE(rig.look.enabled());
  EXPECT_FALSE(rig.look.thirdPerson);
  EXPECT_TRUE(rig.sway.enabled());
  EXPECT_FLOAT_EQ(rig.sway.localRaise, 0.0f);
  rig.frames(2);
  // Back at the eye, looking where the orbit looked.
  Vec3 eye = rig.position() + Vec3(0.0f, rig.walker.standEyeHeight, 0.0f);
  EXPECT_NEAR(math::distance(rig.cameraPosition(), eye), 0.0f, 0.05f);
  Vec3 angles = rig.cameraObject.transform().eulerAngles();
  EXPECT_NEAR(angles.y, 30.0f, 0.5f);
  EXPECT_NEAR(angles.x, 360.0f - vertical, 0.5f);  // looking up as far as the orbit did
  EXPECT_GT(vertical, 19.9f);
}

TEST(ThirdPersonCamera, OrbitsOnItsOwnWhileIdleAndFollowsTheAimWhileMoving) {
  CameraRig rig;
  rig.seconds(1.5f);
  rig.tapToggle();
  rig.seconds(0.5f);
  EXPECT_TRUE(rig.control.idleRotating);
  EXPECT_TRUE(rig.look.idleOrbit);
  EXPECT_FALSE(rig.control.angleState);
  Quat bodyTurn = rig.player.transform().rotation();
  rig.look.inputYaw += 90.0f;  // looking round while idle turns the camera, not the body
  rig.seconds(1.0f);
  EXPECT_FLOAT_EQ(math::angle(rig.player.transform().rotation(), bodyTurn), 0.0f);
  EXPECT_NEAR(rig.cameraObject.transform().eulerAngles().y, 90.0f, 1.0f);

  rig.input.moveY = 1.0f;  // walking: the aim pivot carries the orbit, the body follows the aim
  rig.frames(2);
  EXPECT_TRUE(rig.control.angleState);
  EXPECT_FALSE(rig.control.idleRotating);
  EXPECT_FALSE(rig.look.idleOrbit);
  EXPECT_NEAR(rig.player.transform().eulerAngles().y, 90.0f, 0.5f);
}

TEST(ThirdPersonCamera, ScrollZoomsOnlyWhileHoldingTheToggleAndStaysWithinTheLimits) {
  CameraRig rig;
  Input& input = rig.world.service<Input>();
  rig.seconds(1.5f);
  rig.tapToggle();
  rig.seconds(1.0f);
  input.addAxisDelta(Input::kScrollWheel, -1.0f);  // not held: no zoom
  rig.frames(1);
  EXPECT_FLOAT_EQ(rig.control.zoomDistance, 6.5f);
  rig.pressToggle();
  rig.seconds(0.6f);  // past the tap window of 0.5 s
  ASSERT_TRUE(rig.control.rotating);
  const struct { float wheel, zoom; } steps[] = {{-0.5f, 9.0f}, {-1.0f, 10.0f}, {0.3f, 8.5f}, {2.0f, 1.45f}};
  for (const auto& s : steps) {
    input.addAxisDelta(Input::kScrollWheel, s.wheel);
    rig.frames(1);
    EXPECT_FLOAT_EQ(rig.control.zoomDistance, s.zoom) << s.wheel;
  }
  rig.releaseToggle();
  rig.frames(1);
  EXPECT_FALSE(rig.control.tpSwitching);  // a long hold is not a tap
}

TEST(ThirdPersonCamera, AimingPullsInAndReleasingRestoresTheZoom) {
  CameraRig rig;
  rig.seconds(1.5f);
  rig.tapToggle();
  rig.seconds(1.0f);
  rig.core.setZoomed(true);
  rig.frames(1);
  EXPECT_FLOAT_EQ(rig.control.zoomDistance, rig.control.minZoom);
  EXPECT_FLOAT_EQ(rig.control.previousZoomDist, 6.5f);
  rig.core.setZoomed(false);
  rig.frames(1);
  EXPECT_FLOAT_EQ(rig.control.zoomDistance, 6.5f);
  EXPECT_FALSE(rig.control.zoomState);
}

TEST(ThirdPersonCamera, AScopedWeaponForcesFirstPersonOnceReadyAndGivesThirdPersonBack) {
  CameraRig rig;
  rig.weapon.fpZoomInThirdPerson = true;
  rig.weapon.readyTime = 0.6f;
  rig.seconds(1.5f);
  ASSERT_EQ(rig.control.currentWeapon(), &rig.weapon);
  rig.tapToggle();
  rig.seconds(1.0f);
  rig.arsenal.lastSwitchTime = rig.now();  // just drawn
  rig.core.setZoomed(true);
  rig.seconds(0.5f);
  EXPECT_TRUE(rig.control.thirdPersonActive);  // still being readied
  EXPECT_FALSE(rig.control.tpScopeState);
  rig.seconds(0.2f);
  EXPECT_TRUE(rig.control.tpScopeState);
  EXPECT_FALSE(rig.control.thirdPersonActive);
  EXPECT_FALSE(rig.control.tpState);  // first person restored
  Vec3 eye = rig.position() + Vec3(0.0f, rig.walker.standEyeHeight, 0.0f);
  EXPECT_NEAR(math::distance(rig.cameraPosition(), eye), 0.0f, 0.05f);

  rig.core.setZoomed(false);
  rig.frames(1);
  EXPECT_TRUE(rig.control.thirdPersonActive);
  EXPECT_FALSE(rig.control.tpScopeState);
  EXPECT_FLOAT_EQ(rig.control.zoomDistance, 6.5f);  // entered again at the usual distance
}

TEST(ThirdPersonCamera, AWallBehindOnEnteringKeepsTheCameraBehindTheShoulderAndOutOfTheWall) {
  CameraRig rig;
  rig.control.clipMask = layerBit(0);
  rig.seconds(1.5f);
  // Its face 1 m behind the player (the player faces +Z).
  rig.wall({0.0f, 1.5f, -1.5f}, {6.0f, 3.0f, 1.0f});
  rig.pressToggle();
  rig.releaseToggle();
  for (int i = 0; i < 90; ++i) {
    rig.frames(1);
    Vec3 shoulder = rig.control.camPos + Vec3(0.0f, rig.control.offsetAmt.y, 0.0f);
    Vec3 camera = rig.cameraPosition();
    SCOPED_TRACE(i);
    EXPECT_LE(camera.z, shoulder.z + 1e-4f);  // never in front of the shoulder point
    // The collision sphere never enters the wall.
    EXPECT_GE(camera.z, -1.0f + rig.control.sphereSizeTpCol - 1e-3f);
  }
  // Settled: the padding keeps it clear of the wall's face.
  EXPECT_GE(rig.cameraPosition().z, -1.0f + rig.control.sphereSizeTpCol + 0.45f);
  // The player's own capsule and lean point are not in the mask: no correction from them.
  rig.wall({0.0f, 1.5f, -1.5f}, {6.0f, 3.0f, 1.0f}).gameObject().setActive(false);
}

TEST(ThirdPersonCamera, TheWallTakesEffectInTheSameFrameAndTheCameraEasesBackOut) {
  CameraRig rig;
  rig.control.clipMask = layerBit(0);
  rig.seconds(1.5f);
  rig.tapToggle();
  rig.seconds(2.0f);
  float open = rig.cameraPosition().z;
  EXPECT_LT(open, -6.0f);
  BoxCollider& wall = rig.wall({0.0f, 1.5f, -3.5f}, {6.0f, 3.0f, 1.0f});
  rig.frames(1);
  EXPECT_GE(rig.cameraPosition().z, -3.0f + rig.control.sphereSizeTpCol - 1e-3f);
  wall.gameObject().setActive(false);
  rig.frames(1);
  EXPECT_FLOAT_EQ(rig.control.targetDistance, 0.0f);
  float next = rig.cameraPosition().z;
  rig.seconds(1.0f);
  EXPECT_LT(rig.cameraPosition().z, next);
  EXPECT_NEAR(rig.cameraPosition().z, open, 0.05f);
}

TEST(ThirdPersonCamera, TheWallHoldsTheCameraInFrontOfItWhileBlendingBack) {
  CameraRig rig;
  rig.control.clipMask = layerBit(0);
  rig.seconds(1.5f);
  rig.wall({0.0f, 1.5f, -1.5f}, {6.0f, 3.0f, 1.0f});  // its face 1 m behind the player
  rig.tapToggle();
  rig.seconds(2.0f);
  rig.tapToggle();
  ASSERT_TRUE(rig.control.tpSwitching);
  int frames = 0;
  for (; rig.control.thirdPersonActive && frames < 120; ++frames) {
    SCOPED_TRACE(frames);
    EXPECT_GE(rig.cameraPosition().z, -1.0f + rig.control.viewClearance - 1e-3f);  // the near plane too
    rig.frames(1);
  }
  EXPECT_GT(frames, 10);  // the blend ran its course
  EXPECT_FALSE(rig.control.thirdPersonActive);
}

TEST(ThirdPersonCamera, TheBlendBackEndsAtTheEyeOfTheStanceWithoutAJump) {
  for (Stance stance : {Stance::Standing, Stance::Crouching, Stance::Prone}) {
    SCOPED_TRACE(static_cast<int>(stance));
    CameraRig rig;
    rig.walker.setStance(stance);
    rig.seconds(1.5f);
    rig.tapToggle();
    rig.seconds(2.0f);
    rig.tapToggle();
    float last = rig.cameraPosition().y;
    float biggestStep = 0.0f;
    for (int i = 0; i < 120 && (rig.control.thirdPersonActive || rig.control.tpState); ++i) {
      rig.frames(1);
      biggestStep = std::max(biggestStep, std::fabs(rig.cameraPosition().y - last));
      last = rig.cameraPosition().y;
    }
    rig.frames(1);
    biggestStep = std::max(biggestStep, std::fabs(rig.cameraPosition().y - last));
    ASSERT_FALSE(rig.control.tpState);
    EXPECT_NEAR(rig.cameraPosition().y, rig.walker.eyeHeight(), 0.01f);  // first person again
    EXPECT_LT(biggestStep, 0.05f);
  }
}

TEST(ThirdPersonCamera, LyingProneTheOrbitStillStandsBackOverTheGround) {
  CameraRig rig;
  rig.control.clipMask = layerBit(0);  // the ground's layer
  rig.walker.setStance(Stance::Prone);
  rig.seconds(1.5f);
  rig.tapToggle();
  rig.seconds(2.0f);
  // The shoulder point is nearer the ground than the lens's clearance; the camera must not be
  // pulled into the head for it.
  Transform& body = rig.player.transform();
  EXPECT_LT(math::dot(rig.cameraPosition() - body.position(), body.forward()), -6.0f);
  EXPECT_GT(rig.cameraPosition().y, 0.0f);
}

TEST(ThirdPersonCamera, WarnsWhenTheSwitchDistanceIsTooSmallToEnterBehindTheShoulder) {
  LogCapture log;
  CameraRig rig;
  rig.control.tpModeSwitchZoomDist = 0.3f;
  rig.frames(1);
  EXPECT_EQ(log.count(LogLevel::Warning), 1u);
  EXPECT_TRUE(log.contains(LogLevel::Warning, "tpModeSwitchZoomDist"));
  // Entering sprinting now starts at a negative distance: the placement stays finite and behind.
  rig.seconds(1.5f);
  rig.input.moveY = 1.0f;
  rig.input.sprintHold = true;
  rig.frames(5);
  rig.pressToggle();
  Vec3 camera = rig.cameraPosition();
  EXPECT_TRUE(std::isfinite(camera.x) && std::isfinite(camera.y) && std::isfinite(camera.z));
}

}  // namespace
