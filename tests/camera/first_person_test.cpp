#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "core/Log.h"
#include "tests/camera/CameraRig.h"

using namespace engine;
using hunt::CameraControl;
using hunt::test::CameraRig;

namespace {

void expectNear(Vec3 actual, Vec3 expected, float tolerance = 1e-4f) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
  EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// Signed roll of the camera in degrees, -180..180.
float roll(const CameraRig& rig) {
  float z = rig.cameraObject.transform().localEulerAngles().z;
  return z > 180.0f ? z - 360.0f : z;
}

TEST(FirstPersonCamera, ReadsTheKitsValuesOfTheSameFrame) {
  CameraRig rig;
  rig.seconds(1.0f);
  rig.input.moveX = 1.0f;
  rig.input.leanAxis = 1.0f;
  for (int i = 0; i < 20; ++i) {
    rig.frames(1);
    // The walker moved and leaned earlier in this frame; the camera follows where it is now.
    Transform& body = rig.player.transform();
    expectNear(rig.control.targetPos, body.position() + body.right() * rig.walker.leanPos);
  }
  rig.walker.setStance(Stance::Crouching);
  float before = rig.control.dampOrg;
  rig.frames(1);
  EXPECT_LT(rig.control.dampOrg, before);  // heads for the new eye height at once
}

TEST(FirstPersonCamera, APausedViewDoesNotMoveButTheLandingBookkeepingRuns) {
  CameraRig rig;
  rig.world.setTimeScale(0.0f);
  rig.frames(3);
  // Nothing moved the view: the follow point is still where it starts.
  expectNear(rig.control.tempLerpPos, {1.0f, 1.0f, 1.0f});
  EXPECT_TRUE(rig.control.landState);  // step 13 ran and saw the player standing
  EXPECT_FLOAT_EQ(rig.control.landValue, 0.0f);

  rig.world.setTimeScale(1.0f);
  rig.seconds(2.0f);
  Vec3 position = rig.cameraPosition();
  Quat rotation = rig.cameraObject.transform().rotation();
  rig.world.setTimeScale(0.0f);
  rig.input.moveY = 1.0f;
  rig.input.lookX = 5.0f;
  rig.input.leanAxis = 1.0f;
  rig.frames(30);
  expectNear(rig.cameraPosition(), position, 0.0f);
  EXPECT_FLOAT_EQ(math::angle(rig.cameraObject.transform().rotation(), rotation), 0.0f);
}

TEST(FirstPersonCamera, LagsBehindAPlainMoveAndSnapsAfterAScriptedOne) {
  CameraRig rig;
  rig.seconds(2.0f);
  EXPECT_NEAR(rig.control.lerpSpeedAmt, rig.control.camSmoothSpeed, 1e-6f);

  // A plain move of 2 m: the view trails and then catches up.
  rig.player.transform().setPosition({2.0f, 0.0f, 0.0f});
  rig.frames(1);
  float x = rig.cameraPosition().x;
  EXPECT_GT(x, 0.0f);
  EXPECT_LT(x, 1.0f);
  rig.seconds(0.5f);
  EXPECT_NEAR(rig.cameraPosition().x, 2.0f, 0.01f);

  // A scripted move: the view is there on the next frame, and for 0.75 s has no lag.
  rig.scripted.moveTo({20.0f, 0.0f, 5.0f});
  float movedAt = rig.now();
  EXPECT_FLOAT_EQ(rig.control.movingTime, movedAt);
  rig.frames(1);
  EXPECT_NEAR(rig.cameraPosition().x, 20.0f, 1e-3f);
  EXPECT_NEAR(rig.cameraPosition().z, 5.0f, 1e-3f);
  EXPECT_FLOAT_EQ(rig.control.lerpSpeedAmt, 0.0f);
  while (rig.now() + 1.0f / 60.0f < movedAt + 0.75f - 1e-4f) {
    rig.frames(1);
    EXPECT_FLOAT_EQ(rig.control.lerpSpeedAmt, 0.0f);
  }
  rig.frames(3);
  // Afterwards the lag grows back at one second of smoothing time per second.
  EXPECT_GT(rig.control.lerpSpeedAmt, 0.0f);
  EXPECT_LE(rig.control.lerpSpeedAmt, 3.0f / 60.0f + 1e-5f);
  rig.seconds(0.2f);
  EXPECT_FLOAT_EQ(rig.control.lerpSpeedAmt, rig.control.camSmoothSpeed);
}

TEST(FirstPersonCamera, SnapsToThePlayerRightAfterAWorldShift) {
  CameraRig rig;
  auto& shifter = rig.player.addComponent<WorldShifter>();  // found at set-up, which runs at start
  rig.seconds(1.0f);
  shifter.shift({-30.0f, 0.0f, 0.0f});
  for (int i = 0; i < 5; ++i) {  // within 0.1 s x time scale
    rig.frames(1);
    expectNear(rig.control.tempLerpPos, rig.position());
  }
  rig.seconds(0.1f);
  rig.player.transform().setPosition(rig.position() + Vec3(2.0f, 0.0f, 0.0f));
  rig.frames(1);
  EXPECT_LT(rig.control.tempLerpPos.x, rig.position().x - 1.0f);  // lagging again
}

TEST(FirstPersonCamera, RidingAnythingButItsNormalPlaceShrinksTheLag) {
  CameraRig rig;
  rig.seconds(1.0f);
  GameObject& platform = rig.world.createObject("Raft");
  rig.player.transform().setParent(&platform.transform());
  rig.frames(2);
  EXPECT_NEAR(rig.control.lerpSpeedAmt, 0.075f - 2.0f / 60.0f, 1e-5f);
  rig.seconds(0.1f);
  EXPECT_FLOAT_EQ(rig.control.lerpSpeedAmt, 0.01f);
}

// The dip of one landing, seen frame by frame from the frame that registers it.
struct Dip {
  float start = 0.0f;
  float deepest = 0.0f;
  int frames = 0;  // frames with a dip under way
  float deepestWeaponDip = 0.0f;
  float deepestHandedOver = 0.0f;
};

Dip watchDip(CameraRig& rig, int maxFrames) {
  Dip dip;
  dip.start = rig.control.landStartTime;
  for (int i = 0; i < maxFrames; ++i) {
    rig.frames(1);
    if (rig.control.landValue != 0.0f) ++dip.frames;
    dip.deepest = std::min(dip.deepest, rig.control.landValue);
    dip.deepestWeaponDip = std::min(dip.deepestWeaponDip, rig.control.gunDown);
    dip.deepestHandedOver = std::min(dip.deepestHandedOver, rig.sights.gunDown);
  }
  return dip;
}

TEST(FirstPersonCamera, PlaysOneDipAtLevelStartWithoutHandingItToTheWeapon) {
  CameraRig rig;
  rig.frames(1);
  EXPECT_TRUE(rig.control.landState);
  EXPECT_FLOAT_EQ(rig.control.landStartTime, 1.0f / 60.0f);
  Dip dip = watchDip(rig, 60);
  // Down at 1 per second for half of 0.35 s, then up again: about 0.175 deep, 0.35 s long.
  EXPECT_NEAR(dip.deepest, -0.175f, 1.0f / 60.0f);
  EXPECT_NEAR(dip.frames, 21, 1);
  EXPECT_NEAR(dip.deepestWeaponDip, dip.deepest * 0.3f, 1e-5f);
  // The level starts inside the 0.75 s window of a scripted move at time 0.
  EXPECT_FLOAT_EQ(dip.deepestHandedOver, 0.0f);
  EXPECT_FLOAT_EQ(rig.control.landValue, 0.0f);
  EXPECT_TRUE(rig.control.landState);  // standing on: no second landing
}

TEST(FirstPersonCamera, ARealFallEndsInADipThatTheWeaponTakesLessWhileAiming) {
  for (bool aiming : {false, true}) {
    SCOPED_TRACE(aiming ? "aiming" : "hip");
    CameraRig rig({0.0f, 8.0f, 0.0f});
    rig.core.setZoomed(aiming);
    rig.seconds(0.5f);  // the start's dip is over, the fall is past 1.25 m
    EXPECT_FALSE(rig.control.landState);
    while (!rig.walker.grounded) rig.frames(1);
    EXPECT_TRUE(rig.control.landState);
    EXPECT_NEAR(rig.control.landStartTime, rig.now(), 1e-6f);
    Dip dip = watchDip(rig, 40);
    EXPECT_NEAR(dip.deepest, -0.175f, 1.0f / 60.0f);
    EXPECT_NEAR(dip.frames, 21, 1);
    float factor = aiming ? 0.1f : 0.3f;
    EXPECT_NEAR(dip.deepestWeaponDip, dip.deepest * factor, 1e-5f);
    EXPECT_NEAR(dip.deepestHandedOver, dip.deepestWeaponDip, 1e-6f);
    EXPECT_FLOAT_EQ(rig.sights.gunDown, 0.0f);
  }
}

TEST(FirstPersonCamera, WithholdsTheWeaponDipForThreeQuartersOfASecondAfterAScriptedMove) {
  CameraRig rig;
  rig.seconds(2.0f);
  rig.scripted.moveTo({5.0f, 3.0f, 0.0f});  // lands after about 0.55 s, inside the window
  while (!rig.walker.grounded) rig.frames(1);
  EXPECT_LT(rig.now(), rig.control.movingTime + 0.75f);
  rig.frames(3);
  EXPECT_LT(rig.control.gunDown, 0.0f);
  EXPECT_FLOAT_EQ(rig.sights.gunDown, 0.0f);
}

TEST(FirstPersonCamera, EyeHeightEasesBetweenStancesWithoutOvershoot) {
  const struct {
    Stance to;
    float eye;
  } steps[] = {
      {Stance::Crouching, 1.0f}, {Stance::Prone, 0.4f}, {Stance::Crouching, 1.0f}, {Stance::Standing, 1.6f}};
  CameraRig rig;
  rig.seconds(2.0f);
  EXPECT_NEAR(rig.control.dampOrg, 1.6f, 1e-3f);
  for (const auto& s : steps) {
    SCOPED_TRACE(s.eye);
    float from = rig.control.dampOrg;
    rig.walker.setStance(s.to);
    float previous = from;
    for (int i = 0; i < 90; ++i) {
      rig.frames(1);
      float now = rig.control.dampOrg;
      // Monotone towards the new height and never past it.
      if (s.eye < from) {
        EXPECT_LE(now, previous + 1e-6f);
        EXPECT_GE(now, s.eye - 1e-4f);
      } else {
        EXPECT_GE(now, previous - 1e-6f);
        EXPECT_LE(now, s.eye + 1e-4f);
      }
      previous = now;
    }
    EXPECT_NEAR(rig.control.dampOrg, s.eye, 0.01f);
    EXPECT_NEAR(rig.cameraPosition().y - rig.position().y, s.eye, 0.02f);
  }
}

TEST(FirstPersonCamera, LevelsOutAtRate32InTheFirstSecondThenAtTheSightsRate) {
  CameraRig rig;
  rig.frames(1);
  while (rig.world.time().levelAge < 1.0f) {
    EXPECT_FLOAT_EQ(rig.control.returnSpeedAmt, 32.0f);
    rig.frames(1);
  }
  rig.frames(1);
  EXPECT_FLOAT_EQ(rig.control.returnSpeedAmt, rig.sights.rollReturnSpeed);
  rig.control.viewUnderwater = true;
  rig.frames(1);
  EXPECT_FLOAT_EQ(rig.control.returnSpeedAmt, rig.sights.rollReturnSpeedSwim);
}

TEST(FirstPersonCamera, RollsToTheSideOfTheLeanAndOfTheStrafe) {
  const struct {
    const char* what;
    float lean, strafe;
    float sign;  // of the settled roll: negative tips the view's right side down
  } cases[] = {
      {"lean right", 1.0f, 0.0f, -1.0f},   {"lean left", -1.0f, 0.0f, 1.0f},
      {"strafe right", 0.0f, 1.0f, -1.0f}, {"strafe left", 0.0f, -1.0f, 1.0f},
      {"still", 0.0f, 0.0f, 0.0f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    CameraRig rig;
    rig.seconds(1.5f);
    rig.input.leanAxis = c.lean;
    rig.input.moveX = c.strafe;
    rig.seconds(1.0f);
    float settled = roll(rig);
    if (c.sign == 0.0f) {
      EXPECT_NEAR(settled, 0.0f, 1e-3f);
    } else {
      EXPECT_GT(settled * c.sign, 0.5f);
      EXPECT_LT(std::fabs(settled), 10.0f);
    }
    rig.input.leanAxis = rig.input.moveX = 0.0f;
    rig.seconds(2.0f);
    EXPECT_NEAR(roll(rig), 0.0f, 0.05f);  // levels out again
  }
}

// A hurt kicks the view up and rolls it away from the blow, then the view levels out again: the
// camera looks where the aim pivot does, as before the hurt, and the look itself never moved.
TEST(FirstPersonCamera, AHurtKicksTheViewThatSettlesBackToTheAim) {
  const struct {
    const char* what;
    float attackerX;  // where the attacker stands across the player; 0: no attacker
    float rollSign;   // of the kick's roll
  } cases[] = {
      {"bitten from the right", 3.0f, 1.0f},
      {"bitten from the left", -3.0f, -1.0f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    CameraRig rig;
    GameObject& attacker = rig.world.createObject("Biter");
    attacker.transform().setPosition({c.attackerX, 0.0f, 1.0f});
    rig.seconds(2.0f);
    const Vec3 aim = rig.pivot.transform().forward();
    const float yaw = rig.look.inputYaw, pitch = rig.look.inputPitch;
    expectNear(rig.cameraObject.transform().forward(), aim, 1e-3f);

    rig.core.applyDamage(30.0f, &attacker, true);
    rig.frames(1);
    float kickedPitch = rig.cameraObject.transform().localEulerAngles().x;
    kickedPitch = kickedPitch > 180.0f ? kickedPitch - 360.0f : kickedPitch;
    EXPECT_LT(kickedPitch, -0.5f * rig.control.hurtKickPitch) << "up (negative pitch looks up)";
    EXPECT_GT(roll(rig) * c.rollSign, 0.5f * rig.control.hurtKickRoll);
    EXPECT_LT(std::fabs(roll(rig)), rig.control.hurtKickRoll + 0.01f);

    rig.seconds(2.0f);
    expectNear(rig.cameraObject.transform().forward(), rig.pivot.transform().forward(), 2e-3f);
    expectNear(rig.pivot.transform().forward(), aim, 1e-4f);
    EXPECT_NEAR(roll(rig), 0.0f, 0.05f);
    EXPECT_FLOAT_EQ(rig.look.inputYaw, yaw);
    EXPECT_FLOAT_EQ(rig.look.inputPitch, pitch);
  }
}

TEST(FirstPersonCamera, ClearsAnimatedAnglesOnceTheAnimationPassesNinetyNinePercent) {
  CameraRig rig;
  rig.seconds(2.0f);
  rig.animator.play("CameraIdle");
  rig.control.CameraAnglesAnim = {1.0f, 2.0f, 3.0f};
  rig.seconds(0.9f);
  expectNear(rig.control.CameraAnglesAnim, {1.0f, 2.0f, 3.0f}, 0.0f);
  float pitch = rig.cameraObject.transform().localEulerAngles().x;
  EXPECT_GT(pitch, 0.5f);  // the animated angles turned the view meanwhile
  while (rig.animator.currentStateNormalizedTime() <= 0.99f) rig.frames(1);
  rig.frames(1);
  expectNear(rig.control.CameraAnglesAnim, {0.0f, 0.0f, 0.0f}, 0.0f);
}

TEST(FirstPersonCamera, AMissingReferenceLeavesTheCameraIdleWithOneWarning) {
  test::TestWorld t;
  World& world = *t.world;
  GameObject& player = world.createObject("Player");
  auto& core = player.addComponent<PlayerCore>();
  GameObject& weapons = world.createObject("Weapons");
  core.weaponObj = weapons;
  GameObject& cameraObject = world.createObject("MainCamera");
  cameraObject.setTag("MainCamera");
  cameraObject.addComponent<Camera>();
  auto& control = cameraObject.addComponent<CameraControl>();
  control.playerObj = player;
  LogCapture log;
  t.frames(10);
  EXPECT_FALSE(control.ready());
  EXPECT_EQ(log.count(LogLevel::Warning), 1u);
  for (const char* missing : {"LookInput", "ViewAnims", "WeaponSway", "PlayerWalker", "AimSights",
                              "PlayerArsenal", "KitInput", "AnimationController"}) {
    EXPECT_TRUE(log.contains(LogLevel::Warning, missing)) << missing;
  }
  EXPECT_FALSE(log.contains(LogLevel::Warning, "PlayerCore"));
  expectNear(cameraObject.transform().position(), {0.0f, 0.0f, 0.0f}, 0.0f);
  // The creatures still find the player and its weapons through the camera.
  EXPECT_EQ(control.playerObj.get(), &player);
  EXPECT_EQ(control.weaponObj.get(), &weapons);
}

TEST(FirstPersonCamera, WithoutAPlayerObjectTheWarningNamesIt) {
  test::TestWorld t;
  GameObject& cameraObject = t.world->createObject("MainCamera");
  cameraObject.setTag("MainCamera");
  cameraObject.addComponent<Camera>();
  LogCapture log;
  auto& control = cameraObject.addComponent<CameraControl>();
  t.frames(3);
  EXPECT_FALSE(control.ready());
  EXPECT_EQ(log.count(LogLevel::Warning), 1u);
  EXPECT_TRUE(log.contains(LogLevel::Warning, "playerObj"));
}

}  // namespace

namespace {

TEST(FirstPersonCamera, TheNearPlaneReachesItsCornersFromTheEye) {
  const struct {
    float nearClip, fieldOfView, aspect, reach;
  } cases[] = {
      {1.0f, 90.0f, 1.0f, 1.7320508f},          // corners at (1, 1, 1)
      {0.3f, 60.0f, 16.0f / 9.0f, 0.4634811f},  // the level's lens on a landscape screen
      {0.5f, 60.0f, 1.0f, 0.6454972f},
      {0.3f, 0.0f, 2.0f, 0.3f},  // no width: the plane's centre
  };
  for (const auto& c : cases) {
    EXPECT_NEAR(CameraControl::NearPlaneReach(c.nearClip, c.fieldOfView, c.aspect), c.reach, 1e-5f)
        << c.fieldOfView;
  }
}

TEST(FirstPersonCamera, TheLeanKeepsTheNearPlaneOutOfAWallAndStillLeansLyingProne) {
  CameraRig rig;
  rig.wall({1.1f, 1.5f, 0.0f}, {1.0f, 3.0f, 6.0f});  // its face 0.6 m to the right
  rig.input.leanAxis = 1.0f;
  rig.seconds(1.0f);
  ASSERT_FLOAT_EQ(rig.walker.leanAmt, 1.0f);
  float clearance = rig.control.viewClearance;
  EXPECT_NEAR(
      clearance,
      CameraControl::NearPlaneReach(rig.camera.nearClipPlane, rig.camera.fieldOfView, rig.camera.aspect()),
      1e-6f);
  EXPECT_GT(clearance, rig.walker.leanRadius);
  EXPECT_NEAR(rig.walker.leanPos, 0.6f - clearance, 0.01f);

  // Lying prone the eye is nearer the ground than that clearance: the lean point's own radius holds.
  CameraRig prone;
  prone.walker.setStance(Stance::Prone);
  prone.input.leanAxis = -1.0f;
  prone.seconds(1.0f);
  EXPECT_FLOAT_EQ(prone.walker.leanPos, -prone.walker.leanDistance);
}

}  // namespace
