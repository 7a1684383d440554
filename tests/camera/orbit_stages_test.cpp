/*
 * Table-driven checks of the orbit camera's separate calculations, called as free functions on
 * plain values and, in the last test, run together in a CameraRig. The cases trace one frame's
 * path: look angles become a rotation, the rotation and side offset give a direction, a cast along
 * it gives a correction, and placement combines these into a position. Distances are positive
 * going out from the shoulder, while corrections are zero or negative and pull the camera back in.
 * Expected values are worked out by hand from the rates and paddings, so changing such a constant
 * means recalculating its rows.
 */
#include <gtest/gtest.h>

#include "camera/OrbitStages.h"
#include "tests/camera/CameraRig.h"

using namespace engine;
using hunt::test::CameraRig;
namespace orbit = hunt::orbit;

namespace {

// Compares component by component, so the tolerance bounds each axis separately and not the length
// of the difference.
void expectNear(Vec3 actual, Vec3 expected, float tolerance = 1e-5f) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
  EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// Recoil is added to the pitch before the limits apply: 80 + 10 = 90 is cut to 85. The pitch also
// wraps before it is clamped, which the 400 row pins down: it gives 40, whereas clamping first
// would give 85. Yaw wraps with its sign kept, so -400 becomes -40.
TEST(OrbitStages, AnglesClampThePitchWithItsRecoilAndOnlyWrapTheYaw) {
  const struct {
    float yaw, pitch, recoil, vertical, horizontal;
  } cases[] = {
      {30.0f, 20.0f, 2.0f, 22.0f, 30.0f},
      {370.0f, 80.0f, 10.0f, 85.0f, 10.0f},
      {-400.0f, -30.0f, 0.0f, -25.0f, -40.0f},
      {720.0f, 400.0f, 0.0f, 40.0f, 0.0f},
  };
  for (const auto& c : cases) {
    orbit::Angles a = orbit::anglesFromLook(c.yaw, c.pitch, c.recoil, -25.0f, 85.0f);
    EXPECT_FLOAT_EQ(a.vertical, c.vertical) << c.pitch;
    EXPECT_FLOAT_EQ(a.horizontal, c.horizontal) << c.yaw;
  }
}

// The share covered in a frame is 9 x dt, so 1/60 s covers 0.15 of the remaining 6.05. At 0.2 s
// the product is 1.8, which without the limit of 1 would overshoot the zoom. A zero dt leaves the
// distance alone.
TEST(OrbitStages, TheDistanceEasesTowardsTheZoomAtNinePerSecond) {
  const struct {
    float smoothed, zoom, dt, expected;
  } cases[] = {
      {0.45f, 6.5f, 1.0f / 60.0f, 0.45f + 6.05f * 0.15f},
      {6.5f, 6.5f, 1.0f / 60.0f, 6.5f},
      {2.0f, 10.0f, 0.2f, 10.0f},  // the factor stops at 1
      {10.0f, 1.45f, 0.0f, 10.0f},
  };
  for (const auto& c : cases)
    EXPECT_NEAR(orbit::easeDistance(c.smoothed, c.zoom, c.dt), c.expected, 1e-5f) << c.dt;
}

// The raised point lies at 1.25 times the height along the given up vector: 1.4 becomes 1.75, and
// 0.4 becomes 0.5 above a base at 2. The tilted case would fail if the world's up were used
// instead.
TEST(OrbitStages, TheShoulderPointAndTheRaisedPointAQuarterHigher) {
  const struct {
    Vec3 base, up;
    float height;
    Vec3 shoulder, raised;
  } cases[] = {
      {{0.0f, 0.0f, 0.0f}, math::kUp, 1.4f, {0.0f, 1.4f, 0.0f}, {0.0f, 1.75f, 0.0f}},
      {{1.0f, 2.0f, 3.0f}, math::kUp, 0.4f, {1.0f, 2.4f, 3.0f}, {1.0f, 2.5f, 3.0f}},
      {{0.0f, 0.0f, 0.0f},
       math::kRight,
       2.0f,
       {2.0f, 0.0f, 0.0f},
       {2.5f, 0.0f, 0.0f}},  // the player's up, tilted
  };
  for (const auto& c : cases) {
    orbit::PivotPoints p = orbit::pivotPoints(c.base, c.up, c.height);
    expectNear(p.shoulder, c.shoulder);
    expectNear(p.raised, c.raised);
  }
}

// The share turned is 21 x dt / timeScale, stopping at 1. At 1/60 s that is 0.35 at full speed and
// 0.7 at half speed, so slow motion, which shortens dt, is cancelled out.
TEST(OrbitStages, TheRotationEasesAtAPaceTheTimeScaleDoesNotSlow) {
  const orbit::Angles angles{10.0f, 90.0f};
  // The vertical angle enters the Euler pitch negated: a positive vertical looks up, a positive
  // Euler x looks down.
  const Quat target = math::fromEuler(-10.0f, 90.0f, 0.0f);
  const struct {
    float dt, timeScale, fractionOfTheWay;
  } cases[] = {
      {1.0f / 60.0f, 1.0f, 0.35f},
      {1.0f / 60.0f, 0.5f, 0.7f},
      {1.0f / 60.0f, 0.35f, 1.0f},
      {1.0f / 30.0f, 1.0f, 0.7f},
  };
  // Progress is measured as the angle turned from identity against the full angle, which avoids
  // comparing quaternion components.
  const float whole = math::angle(math::identity(), target);
  for (const auto& c : cases) {
    Quat eased = orbit::easeRotation(math::identity(), angles, c.dt, c.timeScale);
    EXPECT_NEAR(math::angle(math::identity(), eased), whole * c.fractionOfTheWay, 0.01f) << c.timeScale;
  }
}

// The side offset is divided by the distance, 0.45 / 4.5 = 0.1, so multiplying the direction by
// that distance later restores exactly 0.45 sideways. The result is therefore not of unit length
// and must not be normalised. Close to zero the division would blow up, hence the fallback to the
// last direction.
TEST(OrbitStages, TheDirectionKeepsTheShoulderOffsetSidewaysAtAnyDistance) {
  const Vec3 last{0.3f, 0.0f, -0.9f};
  const struct {
    Quat rotation;
    float side, smoothed;
    Vec3 expected;
  } cases[] = {
      {math::identity(), 0.45f, 4.5f, {-0.1f, 0.0f, -1.0f}},
      {math::fromEuler(0.0f, 90.0f, 0.0f), 0.45f, 4.5f, {-1.0f, 0.0f, 0.1f}},
      {math::identity(), 0.45f, 0.005f, last},               // near zero: the last direction holds
      {math::identity(), 0.0f, -0.3f, {0.0f, 0.0f, -1.0f}},  // a negative distance still points back
  };
  for (const auto& c : cases)
    expectNear(orbit::directionTowardsCamera(c.rotation, c.side, c.smoothed, last), c.expected);
}

// Reach is the larger of zoom and distance in use, times the direction's length: 3.0 x 1.2 = 3.6.
// A hit is measured along the line, so it is divided by that length before comparison: 2.4 / 1.2 -
// 6.5 - 0.5 = -5.
TEST(OrbitStages, TheCastReachesTheLongerDistanceAndMeasuresItsHitAgainstTheOneInUse) {
  const struct {
    float zoom, used, length, reach;
  } reaches[] = {{6.5f, 0.45f, 1.0f, 6.5f}, {0.65f, 3.0f, 1.2f, 3.6f}, {10.0f, 10.0f, 1.0f, 10.0f}};
  for (const auto& c : reaches) EXPECT_FLOAT_EQ(orbit::castReach(c.zoom, c.used, c.length), c.reach);

  const struct {
    float hit, length, used, correction;
  } hits[] = {
      {3.0f, 1.0f, 6.5f, -4.0f},
      {7.0f, 1.0f, 6.5f, 0.0f},  // beyond the distance in use: no correction, never a push out
      {2.4f, 1.2f, 6.5f, -5.0f},
      {0.0f, 1.0f, 6.5f, -7.0f},
  };
  for (const auto& c : hits) {
    EXPECT_FLOAT_EQ(orbit::correctionFromHit(c.hit, c.length, c.used, -0.5f), c.correction) << c.hit;
  }

  // Contact is judged with a small tolerance, not by equality with zero: 0.0005 counts and 0.01
  // does not.
  const struct {
    float hit;
    bool inContact;
  } starts[] = {{0.0f, true}, {0.0005f, true}, {0.01f, false}, {3.0f, false}};
  for (const auto& c : starts) EXPECT_EQ(orbit::startedInContact(c.hit), c.inContact) << c.hit;
}

// The larger of the two radii wins, so a zero clearance falls back to the configured sphere.
TEST(OrbitStages, TheCastSphereIsAtLeastAsWideAsTheNearPlaneReaches) {
  const struct {
    float sphere, clearance, radius;
  } cases[] = {{0.3f, 0.4634811f, 0.4634811f}, {0.3f, 0.0f, 0.3f}, {0.5f, 0.4634811f, 0.5f}};
  for (const auto& c : cases) EXPECT_FLOAT_EQ(orbit::castRadius(c.sphere, c.clearance), c.radius);
}

// The 0.5 of padding is the only part that may be eased into. For a target of -4 the result is
// held to -3.5 or further in, even on the first frame; moving outwards has no such limit and is
// damped.
TEST(OrbitStages, TheCorrectionEasesButNeverLiesOutsideTheHit) {
  const struct {
    float current, target, expected;
  } cases[] = {
      {0.0f, -4.0f, -3.5f},        // a wall came between: at once up to the sphere's hit
      {-4.0f, 0.0f, -3.915833f},   // the wall went: eases back out
      {-3.8f, -4.0f, -3.804212f},  // within the last 0.5: eases in
      {-2.0f, -2.0f, -2.0f},
  };
  for (const auto& c : cases) {
    // Reset for each case, so every expected value is a single damped step from rest.
    float velocity = 0.0f;
    EXPECT_NEAR(orbit::easeCorrection(c.current, c.target, velocity, 0.15f, 1.0f / 60.0f), c.expected, 1e-4f)
        << c.current << " to " << c.target;
  }
}

// At 1/60 s the share is 0.1, taking x from 0.45 to 0.405 and y from 1.4 to 1.42.
TEST(OrbitStages, TheOffsetEasesEachComponentAtSixPerSecond) {
  const struct {
    Vec2 current, target;
    float dt;
    Vec2 expected;
  } cases[] = {
      {{0.45f, 1.4f}, {0.0f, 1.6f}, 1.0f / 60.0f, {0.405f, 1.42f}},  // blending back to the standing eye
      {{0.0f, 1.4f}, {0.45f, 1.4f}, 0.5f, {0.45f, 1.4f}},            // the factor stops at 1
      {{0.45f, 1.4f}, {0.45f, 1.4f}, 1.0f / 60.0f, {0.45f, 1.4f}},
  };
  for (const auto& c : cases) {
    Vec2 eased = orbit::easeOffset(c.current, c.target, c.dt);
    EXPECT_NEAR(eased.x, c.expected.x, 1e-5f);
    EXPECT_NEAR(eased.y, c.expected.y, 1e-5f);
  }
}

// The limit is 0.65 + 0.2 = 0.85 and the comparison is strict, so the blend is still running at
// 0.85 itself.
TEST(OrbitStages, TheBlendBackEndsWithinAFifthOfAMetreOfTheSwitchDistance) {
  const struct {
    float smoothed;
    bool done;
  } cases[] = {{6.5f, false}, {0.85f, false}, {0.849f, true}, {0.0f, true}};
  for (const auto& c : cases) EXPECT_EQ(orbit::blendBackDone(c.smoothed, 0.65f), c.done) << c.smoothed;
}

// Zoom rows read distance, saved distance, holding. One unit of wheel moves the zoom by 5 against
// its sign: -0.5 takes 6.5 to 9, and 2.0 from 8.5 would give -1.5 but stops at 1.45. Aiming saves
// the distance even before the weapon is ready, but pulls in only once it is; letting go restores
// the saved value.
TEST(OrbitStages, AimingSavesAndPullsInAndTheWheelZoomsOnlyWhileOrbiting) {
  const struct {
    const char* what;
    orbit::Zoom before;
    orbit::ZoomInput input;
    orbit::Zoom after;
  } cases[] = {
      {"aim, weapon not ready", {6.5f, 0.0f, false}, {true, false, false, 0.0f}, {6.5f, 6.5f, true}},
      {"aim, ready", {6.5f, 6.5f, true}, {true, true, false, 0.0f}, {1.45f, 6.5f, true}},
      {"let go", {1.45f, 6.5f, true}, {false, true, false, 0.0f}, {6.5f, 6.5f, false}},
      {"wheel while orbiting", {6.5f, 0.0f, false}, {false, false, true, -0.5f}, {9.0f, 0.0f, false}},
      {"wheel past the far limit", {9.0f, 0.0f, false}, {false, false, true, -1.0f}, {10.0f, 0.0f, false}},
      {"wheel past the near limit", {8.5f, 0.0f, false}, {false, false, true, 2.0f}, {1.45f, 0.0f, false}},
      {"wheel without the toggle", {6.5f, 0.0f, false}, {false, false, false, -1.0f}, {6.5f, 0.0f, false}},
      {"wheel while aiming", {6.5f, 0.0f, false}, {true, false, true, -1.0f}, {6.5f, 6.5f, true}},
  };
  for (const auto& c : cases) {
    orbit::Zoom z = orbit::zoomFromInput(c.before, c.input, 1.45f, 10.0f);
    EXPECT_FLOAT_EQ(z.distance, c.after.distance) << c.what;
    EXPECT_FLOAT_EQ(z.saved, c.after.saved) << c.what;
    EXPECT_EQ(z.holding, c.after.holding) << c.what;
  }
}

TEST(OrbitStages, TheCameraOrbitsOnItsOwnWhileHeldOrWhileThePlayerDoesNothing) {
  // Changes one default Activity, so a row differs from idle only in what it names.
  auto with = [](auto change) {
    orbit::Activity a;
    change(a);
    return a;
  };
  const struct {
    const char* what;
    orbit::Activity activity;
    bool orbits;
  } cases[] = {
      {"idle", {}, true},
      {"walking", with([](orbit::Activity& a) { a.moveY = 1.0f; }), false},
      {"strafing", with([](orbit::Activity& a) { a.moveX = -0.5f; }), false},
      {"walking, toggle held", with([](orbit::Activity& a) { a.moveY = 1.0f, a.rotating = true; }), true},
      {"firing", with([](orbit::Activity& a) { a.fireHeld = true; }), false},
      {"grenade", with([](orbit::Activity& a) { a.grenadeHeld = true; }), false},
      {"melee", with([](orbit::Activity& a) { a.meleePressed = true; }), false},
      {"just released", with([](orbit::Activity& a) { a.weaponJustReleased = true; }), false},
      {"off-hand throw", with([](orbit::Activity& a) { a.offhandThrow = true; }), false},
      {"constant looking", with([](orbit::Activity& a) { a.constantLooking = true; }), false},
      {"aiming", with([](orbit::Activity& a) { a.aiming = true; }), false},
  };
  for (const auto& c : cases) EXPECT_EQ(orbit::orbitsOnItsOwn(c.activity), c.orbits) << c.what;
}

// The distance along the direction is smoothed plus correction, floored at zero: 6.5 - 7 would put
// the camera 0.5 in front of the shoulder, so it stays on it. The last row uses a direction with
// the side offset divided in, and gets 0.45 back.
TEST(OrbitStages, ThePlacementGoesOutByTheDistanceAndTheCorrectionNeverInFrontOfTheShoulder) {
  const Vec3 back{0.0f, 0.0f, -1.0f};
  const struct {
    Vec3 direction;
    float correction, smoothed;
    Vec3 expected;
  } cases[] = {
      {back, 0.0f, 6.5f, {0.0f, 1.4f, -6.5f}},
      {back, -4.0f, 6.5f, {0.0f, 1.4f, -2.5f}},
      {back, -7.0f, 6.5f, {0.0f, 1.4f, 0.0f}},
      {{-0.1f, 0.0f, -1.0f}, 0.0f, 4.5f, {-0.45f, 1.4f, -4.5f}},
  };
  for (const auto& c : cases) {
    expectNear(orbit::placement({0.0f, 0.0f, 0.0f}, c.direction, c.correction, c.smoothed, math::kUp, 1.4f),
               c.expected);
  }
}

// The cast itself, against a wall behind a player settled in third person at 6.5 m: the sphere is
// as wide as the near plane reaches and the camera keeps the padding in front of it.
TEST(OrbitStages, TheCollisionCastFindsAWallBehindAtItsDistanceLessTheSphereAndThePadding) {
  const struct {
    float wallDistance;
    bool hit;
  } cases[] = {{3.0f, true}, {5.0f, true}, {6.8f, true}, {7.5f, false}, {12.0f, false}};
  // A hit needs the sphere to touch within the 6.5 reach. With a clearance of about 0.46, a wall
  // at 6.8 is touched at 6.34, while one at 7.5 would be touched at 7.04 and is missed.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.wallDistance);
    CameraRig rig;
    rig.control.clipMask = layerBit(0);
    rig.control.offset = {0.0f, 1.4f};  // straight back: one metre of line per unit of distance
    rig.seconds(1.5f);
    rig.tapToggle();
    rig.seconds(2.0f);
    ASSERT_NEAR(rig.control.smoothedDistance, 6.5f, 1e-3f);
    // The box is 1 m thick, so its centre goes half a metre further back to put the near face at
    // wallDistance. It is added only after the camera has settled, so that the distance in use is
    // still the full 6.5.
    rig.wall({0.0f, 1.5f, -c.wallDistance - 0.5f}, {20.0f, 3.0f, 1.0f});
    rig.frames(1);
    float used = rig.control.smoothedDistance;
    // targetDistance holds the correction before easing, which is why one frame is enough to
    // compare it.
    float expected = c.hit ? c.wallDistance - rig.control.viewClearance - used - 0.5f : 0.0f;
    EXPECT_NEAR(rig.control.targetDistance, expected, 1e-3f);
  }
}

}  // namespace
