/*
 * Pins down the conventions and edge cases of the math functions: rotations, vectors, scalar
 * helpers and smooth damping. Many tests run a table of cases in a loop, with the row traced so
 * that a failure names it. Many expected values are worked out by hand or built by the helpers at
 * the top, so that a wrong convention cannot cancel itself out. Rotations are compared through
 * sameRotation, since q and -q turn alike, and directions through vecNear. Right is +X, up is +Y,
 * forward is +Z, and a positive yaw turns forward to right.
 */
#include "math/Math.h"

#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <string>

using namespace engine;
using namespace engine::math;

namespace {

// The sine and cosine of 45 degrees, then the cosine of 30, written as literals so that expected
// values do not pass through the functions under test.
constexpr float kHalfRoot2 = 0.70710678f;
constexpr float kRoot3Over2 = 0.86602540f;

// std::to_string prints six decimals, so two values that differ by less can look the same in a
// failure message.
std::string str(Vec3 v) {
  return "(" + std::to_string(v.x) + ", " + std::to_string(v.y) + ", " + std::to_string(v.z) + ")";
}
// Prints w first, the order in which the Quat constructor takes its arguments.
std::string str(Quat q) {
  return "(w " + std::to_string(q.w) + ", " + std::to_string(q.x) + ", " + std::to_string(q.y) + ", " +
         std::to_string(q.z) + ")";
}

::testing::AssertionResult vecNear(Vec3 actual, Vec3 expected, float tolerance = 1e-5f) {
  // The tolerance is absolute and applies to each component, so it is relatively stricter for long
  // vectors.
  for (int i = 0; i < 3; ++i) {
    // Written so that NaN fails.
    if (!(std::fabs(actual[i] - expected[i]) <= tolerance)) {
      return ::testing::AssertionFailure() << str(actual) << " is not " << str(expected);
    }
  }
  return ::testing::AssertionSuccess();
}

// For unit quaternions this is 1 or -1 when both stand for the same rotation, and 0 when they are
// a half turn apart.
float quatDot(Quat a, Quat b) { return a.w * b.w + a.x * b.x + a.y * b.y + a.z * b.z; }

// Same rotation: unit length and equal components up to the overall sign.
::testing::AssertionResult sameRotation(Quat actual, Quat expected, float tolerance = 1e-5f) {
  // Moves actual to the same side as expected, so -yaw(90) matches yaw(90). At a dot of 0 either
  // sign would fail, because the rotations are then 180 degrees apart.
  const float sign = quatDot(actual, expected) < 0.0f ? -1.0f : 1.0f;
  // Only actual has its length checked; expected must be a unit quaternion already. A NaN makes
  // the comparison false and so fails.
  bool ok = std::fabs(std::sqrt(quatDot(actual, actual)) - 1.0f) <= tolerance;
  for (int i = 0; i < 4; ++i) ok = ok && std::fabs(actual[i] * sign - expected[i]) <= tolerance;
  if (ok) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << str(actual) << " is not the rotation " << str(expected);
}

// Built by hand rather than through the code under test: (cos h, 0, sin h, 0) with h = degrees / 2.
Quat yaw(float degrees) {
  // The factor is pi / 360, which halves the angle and converts it to radians in one step: yaw(90)
  // gives cos 45 and sin 45, about 0.7071 each.
  return Quat(std::cos(degrees * 0.00872664626f), 0, std::sin(degrees * 0.00872664626f), 0);
}

// Difference between two angles modulo 360, in [0, 180].
float angularGap(float a, float b) {
  // For 350 and 10 the remainder is 340, more than a half turn, so the gap is 360 - 340 = 20. The
  // absolute value comes first because fmod keeps the sign of its first argument.
  const float d = std::fmod(std::fabs(a - b), 360.0f);
  return d > 180.0f ? 360.0f - d : d;
}

}  // namespace

// ---- Rotation conventions --------------------------------------------------------------------

TEST(MathRotation, SingleAxisTurnsFollowTheWorldConventions) {
  struct Case {
    const char* name;
    Quat rotation;
    Vec3 input;
    Vec3 expected;
  };
  // Yaw, pitch and roll are each tried on two different axes, because one image alone does not fix
  // a rotation: a turn about some other axis could also take forward to right.
  const Case cases[] = {
      {"yaw +90 turns forward to right", fromEuler(0, 90, 0), kForward, kRight},
      {"yaw +90 turns right to back", fromEuler(0, 90, 0), kRight, -kForward},
      {"pitch +90 looks down", fromEuler(90, 0, 0), kForward, -kUp},
      {"pitch +90 tips up forward", fromEuler(90, 0, 0), kUp, kForward},
      // About +Z by the right-hand rule: +X goes to +Y, +Y goes to -X.
      {"roll +90 lifts right to up", fromEuler(0, 0, 90), kRight, kUp},
      {"roll +90 tips up to left", fromEuler(0, 0, 90), kUp, -kRight},
      {"axis length does not matter", angleAxis(90, Vec3(0, 3, 0)), kForward, kRight},
      {"negative angle turns back", angleAxis(-90, kUp), kForward, -kRight},
      {"zero axis is no turn", angleAxis(90, kZero), Vec3(1, 2, 3), Vec3(1, 2, 3)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_TRUE(vecNear(rotate(c.rotation, c.input), c.expected));
  }
}

TEST(MathRotation, EulerAppliesRollThenPitchThenYaw) {
  struct Case {
    const char* name;
    Vec3 euler;
    Vec3 input;
    Vec3 expected;
  };
  const Case cases[] = {
      // Pitch 30 first: (0, -1/2, cos30); then yaw 90 takes (x, y, z) to (z, y, -x). The other
      // order would leave forward at +X.
      {"pitch before yaw", Vec3(30, 90, 0), kForward, Vec3(kRoot3Over2, -0.5f, 0)},
      // Roll takes +X to +Y, which yaw leaves alone; yaw first would give -Z.
      {"roll before yaw", Vec3(0, 90, 90), kRight, kUp},
      // Roll takes +X to +Y, pitch 90 takes +Y to +Z; pitch first would give +Y.
      {"roll before pitch", Vec3(90, 0, 90), kRight, kForward},
      // Pitch 45 takes +Y to (0, r, r); yaw 90 then gives (r, r, 0).
      {"all three", Vec3(45, 90, 0), kUp, Vec3(kHalfRoot2, kHalfRoot2, 0)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_TRUE(vecNear(rotate(fromEuler(c.euler), c.input), c.expected));
    // The overload with three floats must agree with the Vec3 one: x is pitch, y is yaw, z is
    // roll.
    EXPECT_TRUE(sameRotation(fromEuler(c.euler.x, c.euler.y, c.euler.z), fromEuler(c.euler)));
  }
}

TEST(MathRotation, EulerReadsBackWrappedIntoZeroTo360) {
  struct Case {
    Vec3 in;
    Vec3 expected;
  };
  // -725 is -5 after two whole turns, so it reads 355. Pitch 100 is 10 past straight down, so it
  // reads 80 with yaw and roll both turned by 180. At pitch 90 the roll is taken from the yaw, 30
  // - 20 = 10; at -90 it is added, 30 + 20 = 50, and the pitch itself reads 270.
  const Case cases[] = {
      {{10, 20, 30}, {10, 20, 30}},
      {{-10, -20, -30}, {350, 340, 330}},
      {{0, 370, -725}, {0, 10, 355}},
      {{0, 0, -1e-3f}, {0, 0, 359.999f}},
      // Pitch reads within +-90: a half-turn pitch is the same as yaw 180 plus roll 180.
      {{180, 0, 0}, {0, 180, 180}},
      {{100, 0, 0}, {80, 180, 180}},
      // Straight down only the yaw-minus-roll matters, straight up yaw-plus-roll; roll reads 0.
      {{90, 30, 0}, {90, 30, 0}},
      {{90, 30, 20}, {90, 10, 0}},
      {{-90, 30, 20}, {270, 50, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(str(c.in));
    const Vec3 e = toEuler(fromEuler(c.in));
    for (int i = 0; i < 3; ++i) {
      EXPECT_GE(e[i], 0.0f);
      EXPECT_LT(e[i], 360.0f);
      EXPECT_NEAR(e[i], c.expected[i], 2e-3f) << "component " << i << " of " << str(e);
    }
  }
  // Straight down after some arithmetic: the yaw-plus-roll pair is pure rounding noise, and must
  // not leak into the roll.
  const float c15 = 0.68301270f, s15 = 0.18301270f;  // cos 15 and sin 15 over root 2
  // Without the nudges of some 1e-8 this is pitch 90 followed by yaw 30: w equals x, and z is the
  // negative of y. The nudges disturb those equalities as rounding would, and an angle taken from
  // such tiny leftovers could be anything.
  const Vec3 noisy = toEuler(Quat(c15 + 2e-8f, c15, s15, -s15 + 3e-8f));
  EXPECT_TRUE(vecNear(noisy, Vec3(90, 30, 0), 1e-3f)) << str(noisy);

  const Vec3 none = toEuler(identity());
  EXPECT_EQ(none, kZero);
  // A hair below zero must wrap below 360, not to it.
  const Vec3 tiny = toEuler(fromEuler(-1e-7f, -1e-7f, -1e-7f));
  // Floats near 360 are about 3e-5 apart, so 360 - 1e-7 rounds to 360 itself; plain wrapping by
  // adding 360 would break the upper bound. The angular gap accepts a reading on either side of
  // zero.
  for (int i = 0; i < 3; ++i) {
    EXPECT_LT(tiny[i], 360.0f);
    EXPECT_LT(angularGap(tiny[i], 0.0f), 1e-4f);
  }
}

TEST(MathRotation, EulerRoundTripsIncludingStraightUpAndDown) {
  // The values crowd around -90 and 90, where yaw and roll turn about the same line and a reading
  // can lose precision. Those beyond 90 cannot be read back as they went in.
  const float pitches[] = {-90.0f, -89.999f, -89.99f, -45.0f,  0.0f,   30.0f,  89.9f,
                           89.99f, 89.999f,  90.0f,   90.001f, 135.0f, 180.0f, 270.0f};
  for (float x : pitches) {
    for (float y : {0.0f, 45.0f, 200.0f, -170.0f}) {
      for (float z : {0.0f, 15.0f, -120.0f, 300.0f}) {
        SCOPED_TRACE(str(Vec3(x, y, z)));
        const Quat q = fromEuler(x, y, z);
        const Vec3 e = toEuler(q);
        for (int i = 0; i < 3; ++i) {
          EXPECT_GE(e[i], 0.0f);
          EXPECT_LT(e[i], 360.0f);
        }
        // Compares rotations, not angles, because different angles can be correct: pitch 135 reads
        // back as 45 with yaw and roll shifted by 180. The tolerance is five times tighter than
        // the default, so a small jump near the poles shows.
        EXPECT_TRUE(sameRotation(fromEuler(e), q, 2e-6f)) << "read back " << str(e);
        // Neither the sign nor the scale of q changes the rotation it stands for.
        EXPECT_TRUE(sameRotation(fromEuler(toEuler(-q)), q, 2e-6f));
        EXPECT_TRUE(sameRotation(fromEuler(toEuler(q * 3.0f)), q, 2e-6f));
      }
    }
  }
}

TEST(MathRotation, LookRotationAimsForwardAndKeepsUpright) {
  const Vec3 diagonal = Vec3(1, 1, 0) * kHalfRoot2;
  struct Case {
    const char* name;
    Vec3 forward, up;
    Vec3 expectedForward, expectedUp, expectedRight;
  };
  // Forward is met exactly, and up only as far as it is perpendicular to forward: for forward (0,
  // 0, 5), the hint (0, 1, 1) loses its z part and leaves kUp. The zero and parallel hints give no
  // such direction, so those rows fix which upright is chosen instead.
  const Case cases[] = {
      {"ahead", kForward, kUp, kForward, kUp, kRight},
      // Facing +X, the right hand points back along -Z.
      {"right", kRight, kUp, kRight, kUp, -kForward},
      {"behind", -kForward, kUp, -kForward, kUp, -kRight},
      {"up and right", Vec3(1, 1, 0), kUp, diagonal, Vec3(-kHalfRoot2, kHalfRoot2, 0), -kForward},
      {"long forward, slanted up", Vec3(0, 0, 5), Vec3(0, 1, 1), kForward, kUp, kRight},
      {"up along right rolls", kForward, kRight, kForward, kRight, -kUp},
      // Parallel up falls back to the pure pitch: head tipped back or forward.
      {"straight up", kUp, kUp, kUp, -kForward, kRight},
      {"straight down", -kUp, kUp, -kUp, kForward, kRight},
      {"straight down, long vectors", Vec3(0, -3, 0), Vec3(0, 2, 0), -kUp, kForward, kRight},
      {"parallel, horizontal", kRight, Vec3(5, 0, 0), kRight, kUp, -kForward},
      {"zero up", kForward, kZero, kForward, kUp, kRight},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Quat q = lookRotation(c.forward, c.up);
    // Checking all three axes also catches a wrong roll, which the forward axis alone would not
    // show.
    EXPECT_TRUE(vecNear(rotate(q, kForward), c.expectedForward));
    EXPECT_TRUE(vecNear(rotate(q, kUp), c.expectedUp));
    EXPECT_TRUE(vecNear(rotate(q, kRight), c.expectedRight));
  }
  // (1, 1, 0) points right and halfway up: yaw 90, and pitch -45 because a positive pitch looks
  // down. Leaving out up must act like kUp. A zero forward, tested next, gives no turn.
  EXPECT_TRUE(sameRotation(lookRotation(Vec3(1, 1, 0)), fromEuler(-45, 90, 0)));
  EXPECT_TRUE(sameRotation(lookRotation(kZero, kUp), identity()));
}

TEST(MathRotation, FromToRotationIsTheShortestTurn) {
  struct Case {
    const char* name;
    Vec3 from, to;
    float degrees;
  };
  // Opposite vectors have many shortest turns, one for each perpendicular axis, so these rows fix
  // only where the vector lands and that the angle is 180.
  const Case cases[] = {
      {"quarter", kForward, kRight, 90},
      {"lengths ignored", Vec3(0, 0, 2), Vec3(0, 3, 0), 90},
      {"eighth", kRight, Vec3(1, 1, 0), 45},
      {"same", kRight, Vec3(4, 0, 0), 0},
      {"opposite horizontal", kForward, -kForward, 180},
      {"opposite vertical", kUp, -kUp, 180},
      {"opposite oblique", Vec3(1, 2, 3), Vec3(-2, -4, -6), 180},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Quat q = fromToRotation(c.from, c.to);
    EXPECT_TRUE(vecNear(rotate(q, normalized(c.from)), normalized(c.to)));
    // The w of a unit quaternion is the cosine of half the angle: for a quarter turn w is 0.7071,
    // acos gives 45 degrees, doubled 90. The absolute value treats q and -q alike, and fmin keeps
    // a w rounded just above 1 from making acos return NaN. The last factor is 180 / pi.
    EXPECT_NEAR(2.0f * std::acos(std::fmin(1.0f, std::fabs(q.w))) * 57.2957795f, c.degrees, 1e-3f);
  }
  // A horizontal half turn is a yaw, so it keeps the world upright.
  EXPECT_TRUE(vecNear(rotate(fromToRotation(kForward, -kForward), kUp), kUp));
  EXPECT_TRUE(sameRotation(fromToRotation(kZero, kRight), identity()));
}

TEST(MathRotation, BlendsTakeTheShortPathAndClamp) {
  using Blend = Quat (*)(Quat, Quat, float);
  // The casts name the Quat overloads; slerp and slerpUnclamped exist for Vec3 as well.
  const Blend slerpQ = static_cast<Blend>(&slerp);
  const Blend slerpU = static_cast<Blend>(&slerpUnclamped);
  const Blend nlerpQ = &nlerp;
  struct Case {
    const char* name;
    Blend blend;
    Quat a, b;
    float t;
    Quat expected;
  };
  // yaw(270) has a w of cos 135, about -0.707, so its dot with identity is negative and the blend
  // goes the short way, through -45 towards -90. The unclamped rows carry on along the same arc: t
  // = 2 doubles the 90 degrees to 180, and t = -1 goes back to -90.
  const Case cases[] = {
      {"slerp half", slerpQ, identity(), yaw(90), 0.5f, yaw(45)},
      {"slerp constant speed", slerpQ, identity(), yaw(90), 0.25f, yaw(22.5f)},
      {"slerp clamps low", slerpQ, identity(), yaw(90), -1.0f, identity()},
      {"slerp clamps high", slerpQ, identity(), yaw(90), 2.0f, yaw(90)},
      {"slerp ignores sign", slerpQ, identity(), -yaw(90), 0.5f, yaw(45)},
      {"slerp short way", slerpQ, identity(), yaw(270), 0.5f, yaw(-45)},
      {"slerp unclamped beyond", slerpU, identity(), yaw(90), 2.0f, yaw(180)},
      {"slerp unclamped before", slerpU, identity(), yaw(90), -1.0f, yaw(-90)},
      {"nlerp half", nlerpQ, identity(), yaw(90), 0.5f, yaw(45)},
      // normalize(0.75 a + 0.25 b): 2 atan(0.25 sin45 / (0.75 + 0.25 cos45)), not 22.5.
      {"nlerp is not constant speed", nlerpQ, identity(), yaw(90), 0.25f, yaw(21.598161f)},
      {"nlerp clamps", nlerpQ, identity(), yaw(90), 3.0f, yaw(90)},
      {"nlerp short way", nlerpQ, identity(), yaw(270), 0.5f, yaw(-45)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_TRUE(sameRotation(c.blend(c.a, c.b, c.t), c.expected));
  }
}

TEST(MathRotation, RotateTowardsStepsByAtMostMaxDegrees) {
  struct Case {
    const char* name;
    Quat from, to;
    float maxDegrees;
    Quat expected;
  };
  // A limit of 100 exceeds the 90 degrees between the two, so the result stops at the target.
  // yaw(270) lies 90 degrees away in the other direction, hence -30. The "already there" row has
  // an angle of 0 between the two, where dividing the limit by that angle would break down.
  const Case cases[] = {
      {"partial", identity(), yaw(90), 30, yaw(30)},
      {"arrives without passing", identity(), yaw(90), 100, yaw(90)},
      {"zero step", identity(), yaw(90), 0, identity()},
      {"short way", identity(), yaw(270), 30, yaw(-30)},
      {"already there", yaw(90), yaw(90), 5, yaw(90)},
      {"negative turns away", identity(), yaw(90), -30, yaw(-30)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_TRUE(sameRotation(rotateTowards(c.from, c.to, c.maxDegrees), c.expected));
  }
  // Off-axis: the step stays on the arc between the two.
  const Quat from = fromEuler(10, 20, 30);
  const Quat to = fromEuler(-40, 100, 5);
  const Quat step = rotateTowards(from, to, 10);
  // The two checks work together: 10 degrees from the start and 10 fewer to the end can both hold
  // only if the step lies on the shortest arc.
  EXPECT_NEAR(angle(from, step), 10.0f, 1e-3f);
  EXPECT_NEAR(angle(step, to), angle(from, to) - 10.0f, 1e-3f);
}

TEST(MathRotation, AngleBetweenRotations) {
  struct Case {
    const char* name;
    Quat a, b;
    float expected;
  };
  // 10 and 350 are 340 apart one way and 20 the other. The 0.01 row rules out a plain acos of the
  // dot: the cosine of 0.005 degrees rounds to 1 in a float, and the angle would read 0. The last
  // row shows that length plays no part.
  const Case cases[] = {
      {"quarter", identity(), yaw(90), 90},
      {"across zero", yaw(10), yaw(350), 20},
      {"negated is the same", fromEuler(10, 20, 30), -fromEuler(10, 20, 30), 0},
      {"half turn", identity(), fromEuler(180, 0, 0), 180},
      {"tiny", identity(), yaw(0.01f), 0.01f},
      {"unnormalised", identity() * 2.0f, yaw(90) * 3.0f, 90},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_NEAR(angle(c.a, c.b), c.expected, 1e-4f);
  }
}

TEST(MathRotation, InverseUndoesTheTurn) {
  EXPECT_TRUE(sameRotation(inverse(yaw(90)), yaw(-90)));
  // Three nonzero angles give a quaternion with no zero component, so a wrong sign on any one of
  // them would show.
  const Quat q = fromEuler(10, 20, 30);
  EXPECT_TRUE(vecNear(rotate(inverse(q), rotate(q, Vec3(1, 2, 3))), Vec3(1, 2, 3)));
}

// ---- Vectors ----------------------------------------------------------------------------------

TEST(MathVector, AngleIsRobustNearZeroAndHalfTurn) {
  struct Case {
    const char* name;
    Vec3 from, to;
    float expected;
  };
  // A vector 1e-6 long counts as zero, so its angle is 0 although it is perpendicular to kUp. In
  // the "huge" row a squared length would be 1e40, above the float maximum of about 3.4e38, yet
  // the answer must still be 90.
  const Case cases[] = {
      {"quarter", kForward, kRight, 90},
      {"lengths ignored", Vec3(0, 0, 5), Vec3(3, 0, 0), 90},
      {"opposite", kForward, Vec3(0, 0, -7), 180},
      {"same", Vec3(3, 0, 0), Vec3(3, 0, 0), 0},
      {"parallel, unnormalised", Vec3(1, 2, 3), Vec3(2, 4, 6), 0},
      {"opposite, unnormalised", Vec3(1, 2, 3), Vec3(-2, -4, -6), 180},
      // atan(1e-4) in degrees; acos of the dot rounds these to 0 and 180.
      {"nearly parallel", kRight, Vec3(1, 1e-4f, 0), 0.0057295779f},
      {"nearly opposite", kRight, Vec3(-1, 1e-4f, 0), 179.9942704f},
      {"zero vector", kZero, kRight, 0},
      {"below epsilon", Vec3(1e-6f, 0, 0), kUp, 0},
      {"huge", Vec3(1e20f, 0, 0), Vec3(0, 1e20f, 0), 90},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_NEAR(angle(c.from, c.to), c.expected, 2e-5f);
  }
}

TEST(MathVector, SignedAngleFollowsTheAxis) {
  struct Case {
    const char* name;
    Vec3 from, to, axis;
    float expected;
  };
  // The axis decides only the sign, so its length has no effect. The slanted axis (0, 1, 1) still
  // leans towards kUp, so the result is the full 90 and not an angle measured around that axis.
  const Case cases[] = {
      // Same sense as a positive yaw.
      {"forward to right about up", kForward, kRight, kUp, 90},
      {"about down", kForward, kRight, -kUp, -90},
      {"right to forward", kRight, kForward, kUp, -90},
      {"forward to left", kForward, -kRight, kUp, -90},
      {"long axis", kForward, kRight, Vec3(0, 5, 0), 90},
      {"slanted axis", kForward, kRight, Vec3(0, 1, 1), 90},
      {"eighth", kForward, Vec3(1, 0, 1), kUp, 45},
      {"none", kForward, kForward, kUp, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_NEAR(signedAngle(c.from, c.to, c.axis), c.expected, 1e-4f);
  }
}

TEST(MathVector, NormalizedZeroesTinyVectors) {
  struct Case {
    Vec3 in, expected;
  };
  // A length of 1e-4 must still normalise to 1. (-5e-6, 5e-6, 0) is about 7.07e-6 long and must
  // give zero, so the cutoff lies between the two.
  const Case cases[] = {
      {{3, 4, 0}, {0.6f, 0.8f, 0}}, {{0, 0, 1e-4f}, kForward},   {kZero, kZero},
      {{1e-6f, 0, 0}, kZero},       {{-5e-6f, 5e-6f, 0}, kZero},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(str(c.in));
    EXPECT_TRUE(vecNear(normalized(c.in), c.expected));
  }
}

TEST(MathVector, ProjectionReflectionAndProducts) {
  // Neither the target of a projection nor a plane normal needs unit length: (2, 0, 0) acts like
  // kRight. With a zero vector there is no direction to divide out, so project returns zero and
  // projectOnPlane returns its input, where a plain 0 / 0 would give NaN.
  EXPECT_TRUE(vecNear(project(Vec3(1, 1, 0), Vec3(2, 0, 0)), kRight));
  EXPECT_TRUE(vecNear(project(Vec3(1, 1, 0), kZero), kZero));
  EXPECT_TRUE(vecNear(projectOnPlane(Vec3(1, 1, 0), Vec3(0, 2, 0)), kRight));
  EXPECT_TRUE(vecNear(projectOnPlane(Vec3(1, 1, 0), kZero), Vec3(1, 1, 0)));
  EXPECT_TRUE(vecNear(reflect(Vec3(1, -1, 0), kUp), Vec3(1, 1, 0)));
  EXPECT_TRUE(vecNear(reflect(Vec3(1, -1, 2), kRight), Vec3(-1, -1, 2)));
  EXPECT_TRUE(vecNear(scale(Vec3(1, 2, 3), Vec3(4, -5, 6)), Vec3(4, -10, 18)));
  // In this left-handed world right x up is forward.
  EXPECT_TRUE(vecNear(cross(kRight, kUp), kForward));
  // 1 * 4 - 2 * 5 + 3 * 6 = 12. Below, 9 + 16 + 144 = 169, whose root is 13; the two points given
  // to distance differ by the same (3, 4, 12).
  EXPECT_FLOAT_EQ(dot(Vec3(1, 2, 3), Vec3(4, -5, 6)), 12.0f);
  EXPECT_FLOAT_EQ(magnitude(Vec3(3, 4, 12)), 13.0f);
  EXPECT_FLOAT_EQ(sqrMagnitude(Vec3(3, 4, 12)), 169.0f);
  EXPECT_FLOAT_EQ(distance(Vec3(1, 1, 1), Vec3(4, 5, 13)), 13.0f);
  // Evaluated while compiling, so the constants must remain constexpr for the file to build.
  static_assert(kForward.z == 1.0f && kOne.y == 1.0f && kZero.x == 0.0f);
}

TEST(MathVector, LerpAndSlerpClampUnlessUnclamped) {
  const Vec3 diagonal(kHalfRoot2, 0, kHalfRoot2);
  struct Case {
    const char* name;
    Vec3 actual, expected;
  };
  // Slerp turns the direction and blends the length separately: lengths 2 and 4 meet at 3, halfway
  // round. Unclamped, t = 2 turns the quarter twice, from right through forward to left. A zero
  // vector has no direction to turn from, so that row falls back to lerp, half of 2 * kForward.
  const Case cases[] = {
      {"lerp", lerp(kZero, Vec3(2, 4, 6), 0.5f), Vec3(1, 2, 3)},
      {"lerp clamps", lerp(kZero, Vec3(2, 4, 6), 2.0f), Vec3(2, 4, 6)},
      {"lerp unclamped", lerpUnclamped(kZero, Vec3(2, 4, 6), -1.0f), Vec3(-2, -4, -6)},
      {"slerp half", slerp(kRight, kForward, 0.5f), diagonal},
      {"slerp blends length", slerp(2.0f * kRight, 4.0f * kForward, 0.5f), 3.0f * diagonal},
      {"slerp clamps high", slerp(kRight, kForward, 2.0f), kForward},
      {"slerp clamps low", slerp(kRight, kForward, -1.0f), kRight},
      {"slerp unclamped", slerpUnclamped(kRight, kForward, 2.0f), -kRight},
      {"slerp from zero is lerp", slerp(kZero, 2.0f * kForward, 0.5f), kForward},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_TRUE(vecNear(c.actual, c.expected));
  }
  // Opposite vectors have no unique arc; any perpendicular midpoint will do, but it must exist.
  const Vec3 mid = slerp(kRight, -kRight, 0.5f);
  // A plain lerp of these two would pass through the zero vector, so unit length shows that the
  // blend really went round.
  EXPECT_NEAR(magnitude(mid), 1.0f, 1e-5f);
  EXPECT_NEAR(dot(mid, kRight), 0.0f, 1e-5f);
}

// ---- Scalars ----------------------------------------------------------------------------------

TEST(MathScalar, DeltaAngleIsTheShortestSignedDifference) {
  struct Case {
    float current, target, expected;
  };
  // The result lies above -180 and up to 180 inclusive, so an exact half turn gives +180 in both
  // directions. 0 to 180.5 is shorter backwards, 180.5 - 360 = -179.5. 540 is 180 after one whole
  // turn, and -190 to 170 is exactly one turn, so 0.
  const Case cases[] = {
      {0, 90, 90},   {90, 0, -90},   {10, 350, -20},       {350, 10, 20},
      {0, 180, 180}, {180, 0, 180},  {0, -180, 180},       {0, 540, 180},
      {720, 0, 0},   {-190, 170, 0}, {0, 180.5f, -179.5f}, {0, -179.5f, -179.5f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.current) + " -> " + std::to_string(c.target));
    EXPECT_NEAR(deltaAngle(c.current, c.target), c.expected, 1e-4f);
  }
}

TEST(MathScalar, RepeatAndPingPong) {
  struct Case {
    float t, length, repeated;
  };
  // Unlike fmod, the result is not negative for a negative t: -10 gives 350, and -0.5 with length
  // 2 gives 1.5.
  const Case repeats[] = {{370, 360, 10}, {-10, 360, 350}, {720, 360, 0}, {5.5f, 2, 1.5f}, {-0.5f, 2, 1.5f}};
  for (const Case& c : repeats) {
    SCOPED_TRACE(std::to_string(c.t));
    EXPECT_NEAR(repeat(c.t, c.length), c.repeated, 1e-4f);
  }
  // 360 - 1e-7 rounds to 360 as a float, so the result must be kept below the length explicitly.
  const float below = repeat(-1e-7f, 360.0f);
  EXPECT_GE(below, 0.0f);
  EXPECT_LT(below, 360.0f);

  struct Bounce {
    float t, expected;
  };
  // With length 3 the wave has a period of 6: 4 is 1 past the top, so 3 - 1 = 2; 7 is 1 into the
  // second period; -1 mirrors to 1.
  const Bounce bounces[] = {{0, 0}, {1, 1}, {2.5f, 2.5f}, {3, 3}, {4, 2}, {6, 0}, {7, 1}, {-1, 1}};
  for (const Bounce& c : bounces) {
    SCOPED_TRACE(std::to_string(c.t));
    EXPECT_NEAR(pingPong(c.t, 3), c.expected, 1e-5f);
  }
}

TEST(MathScalar, ClampLerpAndInverseLerp) {
  struct Case {
    const char* name;
    float actual, expected;
  };
  // A reversed range works because both differences change sign: (12 - 20) / (10 - 20) = 0.8. An
  // empty range gives 0, where the plain formula would be 0 / 0. lerpAngle adds part of the short
  // difference to its start: from 0 to 270 that is half of -90, so -45, and the caller has to wrap
  // the result if it needs to.
  const Case cases[] = {
      {"clamp high", clamp(5, 0, 3), 3},
      {"clamp low", clamp(-1, 0, 3), 0},
      {"clamp01", clamp01(1.5f), 1},
      {"lerp", lerp(0, 10, 0.5f), 5},
      {"lerp clamps low", lerp(0, 10, -1), 0},
      {"lerp clamps high", lerp(0, 10, 2), 10},
      {"lerp unclamped", lerpUnclamped(0, 10, 2), 20},
      {"lerp unclamped back", lerpUnclamped(0, 10, -1), -10},
      {"inverse lerp", inverseLerp(10, 20, 15), 0.5f},
      {"inverse lerp reversed", inverseLerp(20, 10, 12), 0.8f},
      {"inverse lerp clamps", inverseLerp(10, 20, 30), 1},
      {"inverse lerp clamps low", inverseLerp(10, 20, 0), 0},
      {"inverse lerp empty range", inverseLerp(5, 5, 5), 0},
      // Not wrapped: 350 + 10.
      {"lerp angle across zero", lerpAngle(350, 10, 0.5f), 360},
      {"lerp angle back across zero", lerpAngle(10, 350, 0.5f), 0},
      {"lerp angle short way", lerpAngle(0, 270, 0.5f), -45},
      {"lerp angle clamps", lerpAngle(0, 90, 2), 90},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_NEAR(c.actual, c.expected, 1e-5f);
  }
}

TEST(MathScalar, ApproximatelyScalesWithMagnitude) {
  struct Case {
    float a, b, tolerance;
    bool expected;
  };
  // Near zero the tolerance acts as an absolute one: 5e-6 passes and 2e-5 does not. For large
  // values it grows with them, so at a million a gap of 5 passes while 50 fails.
  const Case cases[] = {
      {1, 1 + 5e-6f, kEpsilon, true}, {1, 1.1f, kEpsilon, false},       {0, 5e-6f, kEpsilon, true},
      {0, 2e-5f, kEpsilon, false},    {1e6f, 1e6f + 5, kEpsilon, true}, {1e6f, 1e6f + 50, kEpsilon, false},
      {1, 1.05f, 0.1f, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.a) + " vs " + std::to_string(c.b));
    EXPECT_EQ(approximately(c.a, c.b, c.tolerance), c.expected);
  }
  EXPECT_TRUE(approximately(Vec3(1, 2, 3), Vec3(1, 2, 3 + 1e-6f)));
  EXPECT_FALSE(approximately(Vec3(1, 2, 3), Vec3(1, 2, 3.1f)));
}

TEST(MathScalar, MoveTowardsNeverPassesTheTarget) {
  struct Case {
    const char* name;
    float actual, expected;
  };
  // A step that would overshoot returns the target itself: from 350 the 20 degrees to 10 fit into
  // 30, so the result is 10 and not 370. A partial step stays on the current side, 350 + 5 = 355.
  // The limit on overshoot holds for positive steps only; a negative one moves away.
  const Case cases[] = {
      {"step", moveTowards(0, 10, 3), 3},
      {"arrive", moveTowards(0, 10, 20), 10},
      {"step down", moveTowards(10, 0, 3), 7},
      {"exact arrival", moveTowards(10, 0, 10), 0},
      {"negative steps away", moveTowards(0, 10, -3), -3},
      {"angle across zero", moveTowardsAngle(350, 10, 5), 355},
      {"angle arrives at target", moveTowardsAngle(350, 10, 30), 10},
      {"angle back across zero", moveTowardsAngle(10, 350, 5), 5},
      {"angle across 180", moveTowardsAngle(170, -170, 5), 175},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_NEAR(c.actual, c.expected, 1e-5f);
  }

  // The target is 5 away, so a step of 2 covers 2/5 of (3, 4, 0), which is (1.2, 1.6, 0).
  EXPECT_TRUE(vecNear(moveTowards(kZero, Vec3(3, 4, 0), 2), Vec3(1.2f, 1.6f, 0)));
  // Arrival is compared exactly, so a caller may test for it with ==.
  EXPECT_EQ(moveTowards(kZero, Vec3(3, 4, 0), 10), Vec3(3, 4, 0));
  EXPECT_EQ(moveTowards(Vec3(1, 2, 3), Vec3(1, 2, 3), 1), Vec3(1, 2, 3));
  Vec3 p(0, 0, 0);
  // The way is 5 long at 0.7 a step: seven steps cover 4.9 and the eighth the last 0.1, ending
  // exactly on the target.
  for (int i = 0; i < 8; ++i) {
    const Vec3 next = moveTowards(p, Vec3(3, 4, 0), 0.7f);
    EXPECT_LE(distance(next, p), 0.7f + 1e-5f);
    EXPECT_LE(distance(next, Vec3(3, 4, 0)), distance(p, Vec3(3, 4, 0)));
    p = next;
  }
  EXPECT_EQ(p, Vec3(3, 4, 0));
}

// ---- Smooth damp ------------------------------------------------------------------------------

TEST(MathSmoothDamp, MatchesHandComputedSteps) {
  // First row: omega = 2, x = 0.2, decay = 1 / (1 + 0.2 + 0.48*0.04 + 0.235*0.008) = 1 / 1.22108;
  // change = -10, temp = (0 + 2 * -10) * 0.1 = -2, velocity = 4 * decay, output = 10 - 12 * decay.
  struct Case {
    const char* name;
    float current, target, velocity, smoothTime, maxSpeed, dt;
    float output, newVelocity;
  };
  // With a top speed of 5 and a smoothing time of 1 the distance counts as at most 5 * 1 = 5, so
  // the third row gives half the output and velocity of the first, which pulls from 10 away. For
  // "downwards" omega is 4 and the decay 1 / 2.22752: the output is 9 * decay = 4.04037 and the
  // velocity -16 * decay = -7.18288.
  const Case cases[] = {
      {"from rest", 0, 10, 0, 1, kInfinity, 0.1f, 0.17263406f, 3.2757886f},
      {"momentum carries away first", 0, 10, -20, 1, kInfinity, 0.1f, -1.4652603f, -9.8273659f},
      {"max speed limits the pull", 0, 100, 0, 1, 5, 0.1f, 0.08631703f, 1.6378943f},
      {"downwards", 5, 0, 0, 0.5f, kInfinity, 0.2f, 4.0403678f, -7.1828760f},
      // Would land at 21.05: stops on the target, at rest.
      {"crossing stops on target", 0, 10, 100, 1, kInfinity, 0.5f, 10, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // smoothDamp reads the velocity and writes the new one back through the same variable, so each
    // call needs a copy of its own.
    float velocity = c.velocity;
    EXPECT_NEAR(smoothDamp(c.current, c.target, velocity, c.smoothTime, c.maxSpeed, c.dt), c.output, 1e-5f);
    EXPECT_NEAR(velocity, c.newVelocity, 1e-4f);

    // The vector version along a 3-4-5 direction does the same along that line.
    const Vec3 dir(0, 0.6f, 0.8f);
    // dir has unit length (0.36 + 0.64 = 1), so distances and speeds match the scalar row, and the
    // speed limit must apply to the length of the vector.
    Vec3 vecVelocity = dir * c.velocity;
    const Vec3 out = smoothDamp(dir * c.current, dir * c.target, vecVelocity, c.smoothTime, c.maxSpeed, c.dt);
    EXPECT_TRUE(vecNear(out, dir * c.output, 1e-4f));
    EXPECT_TRUE(vecNear(vecVelocity, dir * c.newVelocity, 1e-4f));
  }
}

TEST(MathSmoothDamp, ConvergesWithoutOvershoot) {
  struct Case {
    float start, target, smoothTime, dt;
  };
  // Includes steps far longer than the smoothing time and a zero smoothing time.
  const Case cases[] = {
      {0, 10, 0.3f, 1.0f / 60}, {0, 10, 0.3f, 0.5f}, {10, -5, 0.05f, 0.1f}, {0, 1, 0, 0.1f}, {0, 10, 1, 3}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.start) + " -> " + std::to_string(c.target) + " in " +
                 std::to_string(c.smoothTime) + " by " + std::to_string(c.dt));
    float x = c.start;
    // Carried through the whole loop, as a caller would do; resetting it would make each step
    // start from rest.
    float velocity = 0;
    Vec3 p = kZero;
    // (3, -4, 12) is 13 long, so the vector travels 13 times as far as the scalar, and with
    // components of unequal size and sign.
    const Vec3 goal = Vec3(3, -4, 12) * (c.target - c.start);
    Vec3 vecVelocity = kZero;
    for (int i = 0; i < 2000; ++i) {
      const float next = smoothDamp(x, c.target, velocity, c.smoothTime, kInfinity, c.dt);
      ASSERT_TRUE(std::isfinite(next));
      ASSERT_LE(std::fabs(c.target - next), std::fabs(c.target - x)) << "step " << i;
      // The gaps before and after a step have the same sign unless the target was crossed, so a
      // negative product means overshoot; 0 means it has arrived. The dot product below does the
      // same for vectors.
      ASSERT_GE((c.target - x) * (c.target - next), 0.0f) << "passed the target at step " << i;
      x = next;

      const Vec3 nextP = smoothDamp(p, goal, vecVelocity, c.smoothTime, kInfinity, c.dt);
      ASSERT_LE(distance(nextP, goal), distance(p, goal) + 1e-4f) << "step " << i;
      ASSERT_GE(dot(goal - p, goal - nextP), 0.0f) << "passed the target at step " << i;
      p = nextP;
    }
    EXPECT_NEAR(x, c.target, 1e-4f);
    EXPECT_TRUE(vecNear(p, goal, 1e-3f));
  }
}

TEST(MathSmoothDamp, StaysUnderMaxSpeed) {
  const float dt = 0.02f;
  const float maxSpeed = 5;
  float x = 0;
  float velocity = 0;
  Vec3 p = kZero;
  Vec3 vecVelocity = kZero;
  // Diagonal, so a per-component limit would allow 5 * sqrt(2).
  const Vec3 goal(100, 100, 0);
  // 500 steps of 0.02 make 10 seconds, in which a speed of 5 covers at most 50 of the 100 units,
  // so the target stays out of reach.
  for (int i = 0; i < 500; ++i) {
    const float next = smoothDamp(x, 100, velocity, 1, maxSpeed, dt);
    // One step may cover at most 5 * 0.02 = 0.1; the factor leaves room for rounding.
    ASSERT_LE(next - x, maxSpeed * dt * 1.0001f) << "step " << i;
    ASSERT_LE(velocity, maxSpeed * 1.0001f);
    x = next;

    const Vec3 nextP = smoothDamp(p, goal, vecVelocity, 1, maxSpeed, dt);
    ASSERT_LE(distance(nextP, p), maxSpeed * dt * 1.0001f) << "step " << i;
    p = nextP;
  }
  // Ten seconds in and far from the target, it cruises just under the limit.
  EXPECT_GT(velocity, 0.98f * maxSpeed);
  EXPECT_GT(magnitude(vecVelocity), 0.98f * maxSpeed);
}

TEST(MathSmoothDamp, ZeroTimeStepChangesNothing) {
  // A step of zero or less returns the current value and keeps the velocity as it was. Working out
  // a speed by dividing by a dt of 0 would give infinity or NaN.
  for (float dt : {0.0f, -0.1f}) {
    float velocity = 3;
    EXPECT_EQ(smoothDamp(1, 10, velocity, 0.5f, kInfinity, dt), 1.0f);
    EXPECT_EQ(velocity, 3.0f);
    // Already on the target and at rest, where a division by dt would be 0 / 0.
    velocity = 0;
    EXPECT_EQ(smoothDamp(10, 10, velocity, 0.5f, kInfinity, dt), 10.0f);
    EXPECT_EQ(velocity, 0.0f);
    Vec3 vecVelocity(1, 2, 3);
    EXPECT_EQ(smoothDamp(kOne, kZero, vecVelocity, 0.5f, kInfinity, dt), kOne);
    EXPECT_EQ(vecVelocity, Vec3(1, 2, 3));
  }
}

TEST(MathSmoothDamp, AngleGoesTheShortWayRound) {
  float a = 350;
  float velocity = 0;
  for (int i = 0; i < 300; ++i) {
    // The short way from 350 to 10 is 20 degrees upwards, so the value climbs without wrapping
    // towards 370. A drop would mean the long way round, through 180.
    const float next = smoothDampAngle(a, 10, velocity, 0.2f, kInfinity, 1.0f / 60);
    ASSERT_GE(next, a) << "turned the long way at step " << i;
    ASSERT_LE(next, 370.0f) << "passed the target at step " << i;
    a = next;
  }
  // The value ends near 370, the same direction as 10, so the comparison has to be modulo 360.
  EXPECT_LT(angularGap(a, 10), 1e-3f);
}
