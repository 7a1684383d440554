#include <BulletCollision/CollisionShapes/btTriangleShape.h>
#include <BulletCollision/NarrowPhaseCollision/btContinuousConvexCollision.h>
#include <BulletCollision/NarrowPhaseCollision/btGjkEpaPenetrationDepthSolver.h>
#include <BulletCollision/NarrowPhaseCollision/btVoronoiSimplexSolver.h>
#include <btBulletCollisionCommon.h>
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "physics/RoundCast.h"

using engine::RoundCast;

namespace {
const btVector3 kTriangle[3] = {{-1, 0, -1}, {-1, 0, 2}, {2, 0, -1}};  // facing up

struct Case {
  const char* name;
  btVector3 a, b;  // the core's ends
  btScalar radius;
  btVector3 motion;
  bool hits;
  btScalar fraction;
  btVector3 normal;
};
}  // namespace

TEST(RoundCastTest, TouchesFacesEdgesAndCornersWhereTheyAre) {
  const Case cases[] = {
      {"sphere down onto the face", {0, 2, 0}, {0, 2, 0}, 0.5f, {0, -3, 0}, true, 0.5f, {0, 1, 0}},
      {"capsule down onto the face", {0, 3, 0}, {0, 2, 0}, 0.5f, {0, -2, 0}, true, 0.75f, {0, 1, 0}},
      {"sphere up into the underside", {0, -2, 0}, {0, -2, 0}, 0.5f, {0, 3, 0}, true, 0.5f, {0, -1, 0}},
      // Sideways at the edge x = -1, its centre level with the triangle: touches at x = -1.5.
      {"capsule across into an edge", {-4, 1, 0}, {-4, -1, 0}, 0.5f, {5, 0, 0}, true, 0.5f, {-1, 0, 0}},
      // Down past the corner (2, 0, -1), 0.3 m out along x: touches when 0.4 above it.
      {"sphere down past a corner",
       {2.3f, 2, -1},
       {2.3f, 2, -1},
       0.5f,
       {0, -4, 0},
       true,
       0.4f,
       {0.6f, 0.8f, 0}},
      {"sphere passing beside", {4, 2, 0}, {4, 2, 0}, 0.5f, {0, -4, 0}, false, 0, {}},
      {"touching, moving away", {0, 0.5f, 0}, {0, 0.5f, 0}, 0.5f, {0, 1, 0}, false, 0, {}},
      {"inside, moving in", {0, 0.2f, 0}, {0, 0.2f, 0}, 0.5f, {0, -1, 0}, true, 0.0f, {0, 1, 0}},
      {"capsule piercing, moving down", {0, 1, 0}, {0, -1, 0}, 0.5f, {0, -0.1f, 0}, true, 0.0f, {0, 1, 0}},
      {"short of the face", {0, 2, 0}, {0, 2, 0}, 0.5f, {0, -1, 0}, false, 0, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RoundCast::Hit hit;
    ASSERT_EQ(RoundCast::cast(c.a, c.b, c.radius, c.motion, kTriangle, hit), c.hits);
    if (!c.hits) continue;
    EXPECT_NEAR(hit.fraction, c.fraction, 1e-4f);
    EXPECT_NEAR(hit.normal.length(), 1.0f, 1e-5f);
    if (!c.normal.isZero()) {
      EXPECT_LT((hit.normal - c.normal).length(), 1e-3f);
    }
    if (c.fraction > 0) {
      // The touch is on the triangle, a radius from the moved core.
      btVector3 onSegment, onTriangle;
      const btVector3 moved = c.motion * hit.fraction;
      const btScalar distance =
          RoundCast::closest(c.a + moved, c.b + moved, kTriangle, onSegment, onTriangle);
      EXPECT_NEAR(distance, c.radius, 2e-4f);
      EXPECT_LT((onTriangle - hit.point).length(), 1e-3f);
    }
  }
}

// Against Bullet's own convex cast of a capsule or a sphere onto a triangle (what the sweeps used
// before): the same hits, Bullet's stopping a little short of the touch.
TEST(RoundCastTest, MeetsWhatBulletsConvexCastMeets) {
  std::mt19937 random(5);
  std::uniform_real_distribution<float> unit(-1.0f, 1.0f);
  int hits = 0;
  for (int i = 0; i < 3000; ++i) {
    SCOPED_TRACE("case " + std::to_string(i));
    btVector3 triangle[3];
    for (auto& v : triangle) v = btVector3(unit(random), unit(random) * 0.3f, unit(random)) * 2.0f;
    const btScalar radius = 0.2f + 0.3f * (unit(random) + 1.0f);
    const bool sphere = i % 3 == 0;
    const btScalar half = sphere ? 0.0f : 0.3f + 0.3f * (unit(random) + 1.0f);
    const btVector3 start(unit(random) * 3.0f, unit(random) * 3.0f, unit(random) * 3.0f);
    const btVector3 motion = btVector3(unit(random), unit(random), unit(random)) * 4.0f;
    const btVector3 a = start + btVector3(0, half, 0), b = start - btVector3(0, half, 0);

    btCapsuleShape capsule(radius, 2 * half);
    btSphereShape ball(radius);
    btConvexShape* shape = sphere ? static_cast<btConvexShape*>(&ball) : &capsule;
    btTriangleShape face(triangle[0], triangle[1], triangle[2]);
    face.setMargin(0);
    btVoronoiSimplexSolver simplex;
    btGjkEpaPenetrationDepthSolver depth;
    btContinuousConvexCollision caster(shape, &face, &simplex, &depth);
    btConvexCast::CastResult bullet;
    bullet.m_fraction = 1;
    bullet.m_allowedPenetration = 0;
    btTransform from(btQuaternion::getIdentity(), start), to(btQuaternion::getIdentity(), start + motion);
    btTransform fixed;
    fixed.setIdentity();
    const bool bulletHits = caster.calcTimeOfImpact(from, to, fixed, fixed, bullet) &&
                            bullet.m_normal.length2() > btScalar(0.0001);

    RoundCast::Hit ours;
    const bool ourHits = RoundCast::cast(a, b, radius, motion, triangle, ours);
    // Starting inside, which way is out is a matter of taste (Bullet's penetration depth against
    // the closest points of the core): either may call the motion a way out.
    btVector3 onSegment, onTriangle;
    if (RoundCast::closest(a, b, triangle, onSegment, onTriangle) <= radius + 1e-3f) continue;
    if (bulletHits != ourHits) {
      // Only a graze may go either way: a shape a millimetre fatter hits, one thinner misses.
      RoundCast::Hit graze;
      EXPECT_TRUE(RoundCast::cast(a, b, radius + 2e-3f, motion, triangle, graze));
      EXPECT_FALSE(RoundCast::cast(a, b, radius - 2e-3f, motion, triangle, graze));
      continue;
    }
    if (!ourHits) continue;
    ++hits;
    const btScalar length = motion.length();
    // Bullet stops short of the touch, by up to a few millimetres, never past it.
    EXPECT_LE(bullet.m_fraction * length, ours.fraction * length + 2e-4f);
    EXPECT_GE(bullet.m_fraction * length, ours.fraction * length - 5e-3f);
    EXPECT_LT((bullet.m_normal.normalized() - ours.normal).length(), 0.05f);
    EXPECT_LT((bullet.m_hitPoint - ours.point).length(), 0.05f);
  }
  EXPECT_GT(hits, 200);
}
