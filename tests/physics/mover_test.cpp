/*
 * Drives a character mover through boxes, ramps and mesh ground and checks where its feet end up
 * and which contact flags each move gives. A test builds its own small world, in most cases lets
 * the mover settle onto flat ground, then makes moves whose outcome can be worked out by hand from
 * the capsule's radius of 0.4, its height of 1.8 and its skin. The closing part walks one mover
 * over hilly ground from a seed, once with sweep culling off and once with it on, and wants both
 * runs equal to the last bit.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "tests/physics/PhysicsRig.h"

using namespace engine;
using engine::test::near;
using engine::test::PhysicsRig;

namespace {
// Slack for positions in metres and for the components of unit normals, as sweeps stop within a
// small distance of the exact contact.
constexpr float kTolerance = 2e-3f;

// A flat ground with a mover already standing on it. The members are built in the order they are
// declared, after the base, so the player must stay above the mover that is added to it.
struct MoverRig : PhysicsRig {
  BoxCollider& ground = groundBox(0.0f);
  GameObject& player = object("player");
  CharacterMover& mover = player.addComponent<CharacterMover>();

  // Feet at the object's origin: radius 0.4, height 1.8, centre 0.9 up.
  MoverRig() {
    // Half of the 1.8 m height, which puts the capsule's lowest point at the object's origin, so
    // that feet() can read the transform directly.
    mover.setCentre({0, 0.9f, 0});
    player.transform().setPosition({0, 0.5f, 0});
    settle();
  }
  // Asks for 2 m of descent in 20 short moves, more than the 0.5 m start height needs; the surplus
  // moves press on the ground and leave the mover grounded one skin above it.
  void settle() {
    for (int i = 0; i < 20; ++i) mover.move({0, -0.1f, 0});
  }
  Vec3 feet() const { return player.transform().position(); }
  // A box whose top is at height `top`, spanning x0..x1, 8 m deep along z.
  BoxCollider& block(const std::string& name, float x0, float x1, float top) {
    // The box takes its centre and full size: x0 = 2, x1 = 3, top = 4 gives centre (2.5, 2, 0) and
    // size (1, 4, 8), so it stands on y = 0 and covers z from -4 to 4.
    return box(name, {(x0 + x1) * 0.5f, top * 0.5f, 0}, {x1 - x0, top, 8});
  }
  // A ramp rising along +x at `degrees`, its top face starting at (x0, 0, 0).
  BoxCollider& ramp(float x0, float degrees) {
    float a = glm::radians(degrees);
    Vec3 normal(-std::sin(a), std::cos(a), 0);
    // Goes 5 m up the slope, half the box's length, to the middle of the top face, then half the 1
    // m thickness back along the normal. For x0 = 1 at 20 degrees the face's middle is about
    // (5.70, 1.71) and the centre about (5.87, 1.24).
    Vec3 centre = Vec3(x0 + 5 * std::cos(a), 5 * std::sin(a), 0) - normal * 0.5f;
    BoxCollider& r = box("ramp", centre, {10, 1, 8});
    r.transform().setLocalEulerAngles({0, 0, degrees});
    return r;
  }
};
}  // namespace

TEST(MoverTest, FallsOntoTheGroundAndStandsOnIt) {
  PhysicsRig rig;
  rig.groundBox(0.0f);
  GameObject& player = rig.object("player", {0, 1, 0});
  auto& mover = player.addComponent<CharacterMover>();
  mover.setCentre({0, 0.9f, 0});
  CharacterMover::Flags flags = mover.move({0, -0.2f, 0});
  EXPECT_EQ(flags, CollisionFlags::None) << "still 0.8 m up";
  EXPECT_FALSE(mover.isGrounded());
  EXPECT_NEAR(player.transform().position().y, 0.8f, 1e-5f);
  // Ten moves ask for 2 m, with 0.8 m left to fall, so the flags kept from the last one belong to
  // a mover that already stood on the ground.
  for (int i = 0; i < 10; ++i) flags = mover.move({0, -0.2f, 0});
  EXPECT_TRUE(hasFlag(flags, CollisionFlags::Below));
  EXPECT_FALSE(hasFlag(flags, CollisionFlags::Sides));
  EXPECT_TRUE(mover.isGrounded());
  EXPECT_NEAR(player.transform().position().y, mover.skinWidth, kTolerance) << "a skin of air under the feet";
  // Standing still, and walking on flat ground, stays grounded.
  EXPECT_TRUE(hasFlag(mover.move({0, 0, 0}), CollisionFlags::Below));
  // The motion has no downward part, yet the ground must still be reported and the height must
  // stay at one skin.
  EXPECT_TRUE(hasFlag(mover.move({0.1f, 0, 0.05f}), CollisionFlags::Below));
  EXPECT_TRUE(near(player.transform().position(), {0.1f, mover.skinWidth, 0.05f}, kTolerance));
}

TEST(MoverTest, SlidesAlongAWallKeepingTheParallelPart) {
  MoverRig rig;
  rig.block("wall", 2, 3, 4);  // face at x = 2
  // The wall spans z from -4 to 4, so the mover is still beside it at z = 2 and at z = 3 further
  // down. Along x it has to stop at 1.6 less the skin.
  CharacterMover::Flags flags = rig.mover.move({2, 0, 2});
  EXPECT_TRUE(hasFlag(flags, CollisionFlags::Sides));
  EXPECT_TRUE(hasFlag(flags, CollisionFlags::Below));
  EXPECT_NEAR(rig.feet().x, 2.0f - 0.4f - rig.mover.skinWidth, kTolerance) << "stopped a skin from the wall";
  EXPECT_NEAR(rig.feet().z, 2.0f, kTolerance) << "the parallel part is kept";
  EXPECT_NEAR(rig.feet().y, rig.mover.skinWidth, kTolerance);
  // The normal points from the wall back towards the mover.
  EXPECT_TRUE(near(rig.mover.lastSideNormal(), {-1, 0, 0}, kTolerance));

  // Straight into the wall: no progress, Sides again.
  Vec3 before = rig.feet();
  flags = rig.mover.move({0.5f, 0, 0});
  EXPECT_TRUE(hasFlag(flags, CollisionFlags::Sides));
  EXPECT_TRUE(near(rig.feet(), before, kTolerance));
  // Along it: no Sides.
  flags = rig.mover.move({0, 0, 1});
  EXPECT_FALSE(hasFlag(flags, CollisionFlags::Sides));
  EXPECT_NEAR(rig.feet().z, 3.0f, kTolerance);
}

TEST(MoverTest, StopsInACorner) {
  MoverRig rig;
  rig.block("wallX", 2, 3, 4);                 // face at x = 2, z in -4..4
  rig.box("wallZ", {0, 2, 3.5f}, {10, 4, 1});  // face at z = 3
  // Either wall alone would let the mover slide on along it. The x part ends first, at 1.6 less
  // the skin, and the remaining slide along z must then be stopped by the second wall within the
  // same move.
  rig.mover.move({5, 0, 5});
  EXPECT_NEAR(rig.feet().x, 2.0f - 0.4f - rig.mover.skinWidth, kTolerance);
  EXPECT_NEAR(rig.feet().z, 3.0f - 0.4f - rig.mover.skinWidth, kTolerance);
}

TEST(MoverTest, ReportsAboveWhenRisingIntoACeiling) {
  MoverRig rig;
  rig.box("ceiling", {0, 2.7f, 0}, {10, 1, 10});  // underside at y = 2.2
  // The head starts about 0.4 m below the ceiling, so a 1 m rise is cut short. The feet end at 0.4
  // less the skin, well clear of the ground, which is why Below must be absent.
  CharacterMover::Flags flags = rig.mover.move({0, 1, 0});
  EXPECT_TRUE(hasFlag(flags, CollisionFlags::Above));
  EXPECT_FALSE(hasFlag(flags, CollisionFlags::Below));
  EXPECT_NEAR(rig.feet().y + 1.8f, 2.2f - rig.mover.skinWidth, kTolerance) << "head a skin under the ceiling";
  // Walking under it (the step lift is cut short by the ceiling) is not Above.
  rig.settle();
  flags = rig.mover.move({0.2f, 0, 0});
  EXPECT_FALSE(hasFlag(flags, CollisionFlags::Above));
  EXPECT_NEAR(rig.feet().x, 0.2f, kTolerance);
}

TEST(MoverTest, StepsUpASmallStepButNotATallOne) {
  {
    MoverRig rig;
    rig.block("step", 1, 3, 0.2f);
    // 25 moves of 0.1 m end at x = 2.5, still on the step, which reaches to x = 3. Below is
    // checked on each move, so being lifted over the edge may not count as leaving the ground.
    for (int i = 0; i < 25; ++i) {
      CharacterMover::Flags flags = rig.mover.move({0.1f, -0.05f, 0});
      EXPECT_TRUE(hasFlag(flags, CollisionFlags::Below)) << "move " << i;
    }
    EXPECT_NEAR(rig.feet().x, 2.5f, kTolerance);
    EXPECT_NEAR(rig.feet().y, 0.2f + rig.mover.skinWidth, kTolerance) << "standing on the step";
  }
  {
    MoverRig rig;
    // At 0.6 m the step acts as a wall, so the greatest height the mover climbs lies between 0.2
    // and 0.6 m.
    rig.block("step", 1, 3, 0.6f);
    CharacterMover::Flags flags{};
    for (int i = 0; i < 25; ++i) flags = rig.mover.move({0.1f, -0.05f, 0});
    EXPECT_TRUE(hasFlag(flags, CollisionFlags::Sides));
    EXPECT_TRUE(hasFlag(flags, CollisionFlags::Below));
    EXPECT_NEAR(rig.feet().x, 1.0f - 0.4f - rig.mover.skinWidth, kTolerance) << "blocked by the tall step";
    EXPECT_NEAR(rig.feet().y, rig.mover.skinWidth, kTolerance);
  }
}

TEST(MoverTest, WalksUpAGentleRampButNotASteepOne) {
  {
    MoverRig rig;
    rig.ramp(1.0f, 20.0f);
    // 60 moves of 0.08 m make 4.8 m, and climbing may not shorten the horizontal part. At x = 4.8
    // the slope is 3.8 * tan(20) = 1.38 m high, comfortably over the 1 m asked for below.
    for (int i = 0; i < 60; ++i) rig.mover.move({0.08f, -0.05f, 0});
    EXPECT_NEAR(rig.feet().x, 4.8f, 0.01f);
    EXPECT_GT(rig.feet().y, 1.0f) << "climbed the 20 degree ramp";
    EXPECT_TRUE(rig.mover.isGrounded());
  }
  {
    MoverRig rig;
    rig.ramp(1.0f, 60.0f);
    for (int i = 0; i < 60; ++i) rig.mover.move({0.08f, -0.05f, 0});
    // With its feet on the ground the capsule touches a 60 degree face at about x = 0.77, so both
    // limits leave room for a little sliding at the foot but not for a climb.
    EXPECT_LT(rig.feet().y, 0.4f) << "did not creep up the 60 degree ramp";
    EXPECT_LT(rig.feet().x, 1.5f);
  }
}

TEST(MoverTest, PassesThroughAnIgnoredWallAndTriggers) {
  MoverRig rig;
  BoxCollider& wall = rig.block("wall", 2, 3, 4);
  BoxCollider& zone = rig.block("zone", 4, 5, 4);
  zone.setTrigger(true);
  rig.physics.ignoreCollision(rig.mover, wall);
  // One move crosses the ignored wall at 2..3 and the trigger at 4..5. The trigger is not ignored
  // by pair: being a trigger is what lets the mover through.
  CharacterMover::Flags flags = rig.mover.move({6, 0, 0});
  EXPECT_FALSE(hasFlag(flags, CollisionFlags::Sides));
  EXPECT_NEAR(rig.feet().x, 6.0f, kTolerance);
  rig.physics.ignoreCollision(rig.mover, wall, false);
  // The way back crosses the trigger again and stops at the wall's far face, x = 3, so the mover
  // stays a radius and a skin beyond it.
  flags = rig.mover.move({-6, 0, 0});
  EXPECT_TRUE(hasFlag(flags, CollisionFlags::Sides)) << "the wall counts again";
  EXPECT_NEAR(rig.feet().x, 3.0f + 0.4f + rig.mover.skinWidth, kTolerance);
}

TEST(MoverTest, LayersOutsideTheMaskDoNotBlock) {
  MoverRig rig;
  BoxCollider& wall = rig.block("wall", 2, 3, 4);
  wall.gameObject().setLayer(5);
  // Clears bit 5 alone, leaving the other layers solid.
  rig.mover.collisionMask = ~layerBit(5);
  rig.mover.move({4, 0, 0});
  EXPECT_NEAR(rig.feet().x, 4.0f, kTolerance);
}

TEST(MoverTest, WalksOnMeshGround) {
  PhysicsRig rig;
  rig.groundMesh("ground", 0.5f, 20.0f);
  GameObject& player = rig.object("player", {0, 1, 0});
  auto& mover = player.addComponent<CharacterMover>();
  mover.setCentre({0, 0.9f, 0});
  // The fall of 0.5 m ends part of the way through the ten moves, so x = 1 at the end shows that
  // the sideways part is kept both in the air and on the triangles.
  for (int i = 0; i < 10; ++i) mover.move({0.1f, -0.2f, 0});
  EXPECT_TRUE(mover.isGrounded());
  EXPECT_NEAR(player.transform().position().y, 0.5f + mover.skinWidth, kTolerance);
  EXPECT_NEAR(player.transform().position().x, 1.0f, kTolerance);
}

TEST(MoverTest, ADisabledMoverMovesWithoutCollision) {
  MoverRig rig;
  rig.block("wall", 2, 3, 4);
  rig.mover.setEnabled(false);
  // The move would go through the wall and 1 m into the ground. The mover was grounded after
  // settling, so the check on isGrounded() also shows that this old contact is not kept.
  EXPECT_EQ(rig.mover.move({5, -1, 0}), CollisionFlags::None);
  EXPECT_TRUE(near(rig.feet(), {5, rig.mover.skinWidth - 1, 0}, kTolerance));
  EXPECT_FALSE(rig.mover.isGrounded());
}

TEST(MoverDeathTest, AMotionThatIsNotFiniteIsABug) {
  const float kNan = std::numeric_limits<float>::quiet_NaN();
  const float kInf = std::numeric_limits<float>::infinity();
  const Vec3 cases[] = {{kNan, 0, 0}, {0, kNan, 0}, {0, 0, -kInf}, {kInf, 0, 0}};
  for (Vec3 motion : cases) {
    MoverRig rig;
    // The move runs in a child process that is expected to die with this message, so the loop goes
    // on to the next motion. NaN and both signs of infinity are tried, on different axes.
    EXPECT_DEATH(rig.mover.move(motion), "the motion is finite")
        << motion.x << " " << motion.y << " " << motion.z;
  }
}

TEST(MoverTest, RaysSeeTheMoverAsAnUprightCapsule) {
  MoverRig rig;
  rig.player.transform().setLocalEulerAngles({90, 0, 0});  // the capsule stays upright
  RaycastHit hit;
  // Had the capsule turned with its object it would lie along z near the ground, and a ray at y =
  // 1 would pass over it.
  ASSERT_TRUE(rig.physics.raycast({-5, 1.0f, 0}, {1, 0, 0}, 10.0f, hit));  // along the cylinder part
  EXPECT_EQ(hit.collider, &rig.mover);
  EXPECT_NEAR(hit.distance, 5.0f - 0.4f, kTolerance);
}

namespace {
// Hilly ground of 2 m cells with a sharp ridge, turned and moved off the origin so that the mesh's
// own space differs from the world's, plus a box and a second mover to bump into.
struct HillRig : PhysicsRig {
  static constexpr int kCells = 16;
  static constexpr float kCell = 2.0f;
  GameObject& hills = object("hills", {3, -1, -2});
  MeshCollider& mesh = hills.addComponent<MeshCollider>();
  HillRig() {
    hills.transform().setLocalEulerAngles({0, 30, 0});
    std::vector<Vec3> vertices;
    std::vector<int> indices;
    // One more corner than cells: 16 cells need 17 corners along a side.
    const int side = kCells + 1;
    for (int i = 0; i < side; ++i) {
      for (int j = 0; j < side; ++j) {
        float x = (static_cast<float>(i) - kCells * 0.5f) * kCell;
        float z = (static_cast<float>(j) - kCells * 0.5f) * kCell;
        // The ridge raises the single row i = 11, at x = 6, by 0.6 m, which makes a sharp crease
        // against its neighbours 2 m away.
        float y = 0.8f * std::sin(x / 3.0f) * std::cos(z / 4.0f) + (i == 11 ? 0.6f : 0.0f);
        vertices.push_back({x, y, z});
      }
    }
    for (int i = 0; i < kCells; ++i) {
      for (int j = 0; j < kCells; ++j) {
        // Corners were pushed with j running fastest, so corner (i, j) is at i * side + j; cell
        // (0, 0) has v00 = 0, v01 = 1, v10 = 17, v11 = 18. Both triangles are wound so that their
        // normals point up, the side that queries and sweeps meet.
        int v00 = i * side + j, v01 = v00 + 1, v10 = v00 + side, v11 = v10 + 1;
        indices.insert(indices.end(), {v00, v01, v11, v00, v11, v10});
      }
    }
    mesh.setMesh(std::move(vertices), std::move(indices));
    box("crate", {5, 0, 4}, {2, 3, 2});
    // A mover that stays where it is, so that the walker's sweeps also meet a capsule.
    GameObject& other = object("other", {-4, 1, 3});
    other.addComponent<CharacterMover>().setCentre({0, 0.9f, 0});
  }
};

// What one move left behind, kept for an exact comparison between two walks.
struct Step {
  Vec3 position;
  CollisionFlags flags;
  Vec3 sideNormal;
};

// A seeded walk of a mover over the hills: turns, runs, jumps, falls.
std::vector<Step> walk(CharacterMover& mover, unsigned seed) {
  // The draws depend on the seed and the step number, not on what the mover touches, so two walks
  // with one seed are given the same headings even if their contacts were to differ.
  std::mt19937 random(seed);
  std::uniform_real_distribution<float> unit(-1.0f, 1.0f);
  mover.transform().setPosition({unit(random) * 6.0f, 2.0f, unit(random) * 6.0f});
  std::vector<Step> steps;
  Vec3 heading(unit(random), 0.0f, unit(random));
  float vertical = 0.0f;
  for (int i = 0; i < 240; ++i) {
    if (i % 20 == 0) heading = Vec3(unit(random), 0.0f, unit(random)) * 0.15f;
    // On the ground a slight push down holds contact, and steps 30, 90, 150 and 210 jump if the
    // mover is grounded just then. In the air the speed drops by 0.01 a step, so an unhindered
    // jump of 0.2 rises 2.1 m in all before it turns.
    vertical = mover.isGrounded() ? (i % 60 == 30 ? 0.2f : -0.02f) : vertical - 0.01f;
    mover.move(heading + Vec3(0.0f, vertical, 0.0f));
    steps.push_back({mover.transform().position(), mover.collisionFlags(), mover.lastSideNormal()});
  }
  return steps;
}
}  // namespace

TEST(MoverTest, LeavingOutClearTrianglesChangesNoMoveOrCast) {
  HillRig rig;
  GameObject& walker = rig.object("walker");
  auto& mover = walker.addComponent<CharacterMover>();
  mover.setCentre({0, 0.9f, 0});
  std::uint64_t cast = 0, culled = 0;
  for (unsigned seed : {1u, 2u, 3u, 4u}) {
    rig.physics.setSweepCulling(false);
    std::vector<Step> whole = walk(mover, seed);
    rig.physics.setSweepCulling(true);
    // Read after the walk without culling, so that the differences taken below cover the second
    // walk alone.
    const std::uint64_t castBefore = rig.physics.sweptTriangleCount();
    const std::uint64_t culledBefore = rig.physics.culledTriangleCount();
    std::vector<Step> cut = walk(mover, seed);
    cast += rig.physics.sweptTriangleCount() - castBefore;
    culled += rig.physics.culledTriangleCount() - culledBefore;
    ASSERT_EQ(whole.size(), cut.size());
    for (std::size_t i = 0; i < whole.size(); ++i) {
      SCOPED_TRACE("seed " + std::to_string(seed) + " step " + std::to_string(i));
      // Exactly the same, not nearly: the cut may only skip what Bullet would have missed.
      ASSERT_EQ(whole[i].position, cut[i].position);
      ASSERT_EQ(whole[i].flags, cut[i].flags);
      ASSERT_EQ(whole[i].sideNormal, cut[i].sideNormal);
    }
  }

  std::mt19937 random(7);
  std::uniform_real_distribution<float> unit(-1.0f, 1.0f);
  int hits = 0;
  for (int i = 0; i < 200; ++i) {
    Vec3 origin(unit(random) * 12.0f, 1.0f + unit(random) * 1.5f, unit(random) * 12.0f);
    Vec3 direction(unit(random), unit(random) - 0.3f, unit(random));
    // Radii from 0.1 to 1.1 m. The directions lean downwards so that a good share of the casts
    // reach the ground.
    float radius = 0.1f + 0.5f * (unit(random) + 1.0f);
    RaycastHit whole, cut;
    rig.physics.setSweepCulling(false);
    bool hitWhole = rig.physics.sphereCast(origin, radius, direction, 6.0f, kAllLayers, whole);
    rig.physics.setSweepCulling(true);
    bool hitCut = rig.physics.sphereCast(origin, radius, direction, 6.0f, kAllLayers, cut);
    SCOPED_TRACE("cast " + std::to_string(i));
    ASSERT_EQ(hitWhole, hitCut);
    if (!hitWhole) continue;
    ++hits;
    EXPECT_EQ(whole.collider, cut.collider);
    EXPECT_EQ(whole.point, cut.point);
    EXPECT_EQ(whole.normal, cut.normal);
    EXPECT_EQ(whole.distance, cut.distance);
    EXPECT_EQ(whole.faceIndex, cut.faceIndex);
  }
  // Keeps the comparison from passing on casts that mostly hit nothing.
  EXPECT_GT(hits, 50);
  // And the cut did cut: most triangles near a walker on gentle ground are clear of its sweeps.
  EXPECT_GT(culled, cast) << culled << " " << cast;
}
