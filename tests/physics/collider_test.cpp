/*
 * Checks colliders through the Physics service: how scale changes their world size, what they
 * export for navigation, when they are registered, and what they draw. Most checks place shapes
 * with PhysicsRig and compare ray distances with values worked out by hand. Transforms are often
 * changed with no frame run before the next ray, so the queries themselves must pick up the move.
 * The tests on cost read running counters before and after a query, and so first run frames to let
 * the work of the set-up finish.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "physics/RigidBodyPart.h"
#include "tests/physics/PhysicsRig.h"

using namespace engine;
using engine::test::DrawRecorder;
using engine::test::near;
using engine::test::PhysicsRig;

namespace {
// For ray distances; sizes and positions read directly are compared more tightly.
constexpr float kTolerance = 1e-3f;
}

TEST(ColliderTest, ScaledBoxSizeFollowsTheLossyScale) {
  PhysicsRig rig;
  GameObject& parent = rig.object("parent", {0, 0, 10});
  parent.transform().setLocalScale({2, 2, 2});
  BoxCollider& box = rig.box("box", {0, 0, 0}, {1, 2, 3}, 0, &parent);
  box.transform().setLocalScale({1, 0.5f, 2});
  // Lossy scale (2, 1, 4): world size (2, 2, 12).
  EXPECT_TRUE(near(box.worldHalfExtents(), {1, 1, 6}, 1e-5f));
  // The box is centred at (0, 0, 10) with half extents (1, 1, 6), so the ray along z meets it at
  // 10 - 6 = 4, and the rays along x and y, each starting 10 m from the centre, at 10 - 1 = 9.
  RaycastHit hit;
  ASSERT_TRUE(rig.physics.raycast({0, 0, 0}, {0, 0, 1}, 100.0f, hit));
  EXPECT_NEAR(hit.distance, 4.0f, kTolerance);
  ASSERT_TRUE(rig.physics.raycast({-10, 0, 10}, {1, 0, 0}, 100.0f, hit));
  EXPECT_NEAR(hit.distance, 9.0f, kTolerance);
  ASSERT_TRUE(rig.physics.raycast({0, 10, 10}, {0, -1, 0}, 100.0f, hit));
  EXPECT_NEAR(hit.distance, 9.0f, kTolerance);

  // Rescaling the parent later is seen by the next query, and so is a new size.
  parent.transform().setLocalScale({1, 1, 1});
  // Only the box's own z scale of 2 is left: 3 x 2 = 6 m puts the near face at 10 - 3 = 7, and the
  // new size of 1 x 2 = 2 m below puts it at 10 - 1 = 9.
  ASSERT_TRUE(rig.physics.raycast({0, 0, 0}, {0, 0, 1}, 100.0f, hit));
  EXPECT_NEAR(hit.distance, 7.0f, kTolerance) << "now 6 m long along z";
  box.setSize({1, 2, 1});
  ASSERT_TRUE(rig.physics.raycast({0, 0, 0}, {0, 0, 1}, 100.0f, hit));
  EXPECT_NEAR(hit.distance, 9.0f, kTolerance);
}

TEST(ColliderTest, ScaledSphereAndCapsule) {
  PhysicsRig rig;
  SphereCollider& sphere = rig.sphere("sphere", {0, 0, 10}, 0.5f);
  sphere.transform().setLocalScale({1, 3, 2});
  // A sphere stays round under uneven scale and takes the largest axis: 0.5 x 3 = 1.5, so the ray
  // meets it at 10 - 1.5 = 8.5.
  EXPECT_FLOAT_EQ(sphere.worldRadius(), 1.5f);
  RaycastHit hit;
  ASSERT_TRUE(rig.physics.raycast({0, 0, 0}, {0, 0, 1}, 100.0f, hit));
  EXPECT_NEAR(hit.distance, 8.5f, kTolerance);

  GameObject& o = rig.object("capsule", {10, 0, 0});
  auto& capsule = o.addComponent<CapsuleCollider>();
  capsule.setRadius(0.5f);
  capsule.setHeight(4.0f);
  o.transform().setLocalScale({2, 0.5f, 1});
  // The radius follows the larger of the x and z scales, 0.5 x 2 = 1, and the height follows y, 4
  // x 0.5 = 2. Both the top and the near side are therefore 1 m from the centre, or 9 m along each
  // ray.
  EXPECT_FLOAT_EQ(capsule.worldRadius(), 1.0f);
  EXPECT_FLOAT_EQ(capsule.worldHeight(), 2.0f);
  ASSERT_TRUE(rig.physics.raycast({10, 10, 0}, {0, -1, 0}, 100.0f, hit));
  EXPECT_NEAR(hit.distance, 9.0f, kTolerance) << "top of a 2 m capsule";
  ASSERT_TRUE(rig.physics.raycast({0, 0, 0}, {1, 0, 0}, 100.0f, hit));
  EXPECT_NEAR(hit.distance, 9.0f, kTolerance) << "side of a radius-1 capsule";
}

TEST(ColliderTest, StaticGeometryForNavigation) {
  PhysicsRig rig;
  BoxCollider& floor = rig.box("floor", {0, -0.5f, 0}, {10, 1, 10});
  floor.walkable = true;
  BoxCollider& house = rig.box("house", {3, 1, 0}, {2, 2, 2});
  house.obstacle = true;
  house.walkable = true;  // obstacle wins
  house.transform().setLocalEulerAngles({0, 30, 0});
  rig.box("decor", {0, 5, 0}).walkable = false;  // neither flag: left out
  BoxCollider& zone = rig.box("zone", {0, 0, 0}, {3, 3, 3});
  zone.walkable = true;
  zone.setTrigger(true);  // triggers left out
  BoxCollider& limb = rig.box("limb", {0, 0, 0});
  limb.obstacle = true;
  limb.gameObject().addComponent<RigidBodyPart>();      // kinematic: left out
  rig.sphere("ball", {0, 0, 0}, 1.0f).obstacle = true;  // spheres are not exported
  MeshCollider& ground = rig.groundMesh("ground", 2.0f, 5.0f);
  ground.walkable = true;

  std::vector<Vec3> vertices;
  std::vector<int> triangles;
  std::vector<unsigned char> areas;
  rig.physics.collectStaticGeometry(vertices, triangles, areas);
  // Three colliders are exported: the floor, the house and the ground mesh. A box gives 8 vertices
  // and 12 triangles, the square 4 and 2. The checks below rely on the order of creation: vertices
  // 0-7, 8-15 and 16-19, and triangles 0-11, 12-23 and 24-25.
  ASSERT_EQ(vertices.size(), 8u + 8u + 4u);
  ASSERT_EQ(triangles.size(), 3u * (12 + 12 + 2));
  ASSERT_EQ(areas.size(), 12u + 12u + 2u);
  for (int i = 0; i < 12; ++i) EXPECT_EQ(areas[static_cast<std::size_t>(i)], Physics::kNavAreaWalkable);
  for (int i = 12; i < 24; ++i) EXPECT_EQ(areas[static_cast<std::size_t>(i)], Physics::kNavAreaObstacle);
  EXPECT_EQ(areas[24], Physics::kNavAreaWalkable);

  // Every box triangle faces out of its box; the floor's top triangles face up at y = 0.
  const Vec3 centres[] = {{0, -0.5f, 0}, {3, 1, 0}};
  int upFacingTop = 0;
  for (int t = 0; t < 24; ++t) {
    Vec3 a = vertices[static_cast<std::size_t>(triangles[static_cast<std::size_t>(3 * t)])];
    Vec3 b = vertices[static_cast<std::size_t>(triangles[static_cast<std::size_t>(3 * t + 1)])];
    Vec3 c = vertices[static_cast<std::size_t>(triangles[static_cast<std::size_t>(3 * t + 2)])];
    Vec3 n = math::cross(b - a, c - a);
    // A normal faces out when it points the same way as the line from the box's centre to the
    // triangle's middle. t / 12 picks the floor for triangles 0-11 and the house for 12-23.
    EXPECT_GT(math::dot(n, (a + b + c) / 3.0f - centres[t / 12]), 0.0f) << "triangle " << t;
    if (t < 12 && n.y > 0 && std::abs(a.y) < 1e-5f) ++upFacingTop;
  }
  EXPECT_EQ(upFacingTop, 2);
  // The house is turned: its corners are at distance sqrt(2) from its axis in x/z.
  for (int v = 8; v < 16; ++v) {
    Vec3 p = vertices[static_cast<std::size_t>(v)];
    // The house is 2 m wide, so each corner is 1 m from the axis along both x and z before the
    // turn, and turning about y keeps that distance.
    EXPECT_NEAR(std::hypot(p.x - 3.0f, p.z), std::sqrt(2.0f), 1e-4f);
  }
  // The mesh: moved up by 2, triangles as given, indices offset past the boxes.
  EXPECT_TRUE(near(vertices[16], {-5, 2, -5}, 1e-5f));
  // The 24 box triangles use entries 0-71, so entry 72 is the mesh's own index 0 moved past the 16
  // box vertices.
  EXPECT_EQ(triangles[72], 16);
  Vec3 n = math::cross(vertices[17] - vertices[16], vertices[18] - vertices[16]);
  EXPECT_GT(n.y, 0.0f);

  // Appends: a second call doubles the lists.
  rig.physics.collectStaticGeometry(vertices, triangles, areas);
  EXPECT_EQ(vertices.size(), 40u);
  // The first call left 78 indices and 20 vertices, so the second copy of that mesh index is at 78
  // + 72 and reads 20 + 16 = 36.
  EXPECT_EQ(triangles[78 + 72], 36);
}

TEST(ColliderTest, RigidBodyPartMakesItsColliderKinematic) {
  PhysicsRig rig;
  GameObject& part = rig.object("part", {0, 0, 5});
  auto& rbp = part.addComponent<RigidBodyPart>();
  // The part is added before any collider exists, so the checks after the box is added show that
  // it finds one that arrives later.
  EXPECT_EQ(rbp.collider(), nullptr);
  EXPECT_FALSE(rbp.hasBody());
  auto& box = part.addComponent<BoxCollider>();
  EXPECT_EQ(rbp.collider(), &box);
  EXPECT_TRUE(rbp.hasBody());
  EXPECT_TRUE(box.isKinematic());
  RaycastHit hit;
  ASSERT_TRUE(rig.physics.raycast({0, 0, 0}, {0, 0, 1}, 10.0f, hit)) << "queries see kinematic parts";
  EXPECT_EQ(hit.collider, &box);
  part.transform().setPosition({0, 0, 8});  // animated
  // No frame is run after the move; the query itself must see the box at z = 8, with its near face
  // at 7.5.
  ASSERT_TRUE(rig.physics.raycast({0, 0, 0}, {0, 0, 1}, 10.0f, hit));
  EXPECT_NEAR(hit.distance, 7.5f, kTolerance);
  part.setActive(false);
  EXPECT_FALSE(rbp.hasBody());
}

TEST(ColliderTest, RegistrationFollowsTheLifecycle) {
  PhysicsRig rig;
  GameObject& root = rig.object("root");
  BoxCollider& a = rig.box("a", {0, 0, 0}, {1, 1, 1}, 0, &root);
  SphereCollider& b = root.addComponent<SphereCollider>();
  EXPECT_EQ(rig.physics.colliderCount(), 2u);
  EXPECT_TRUE(a.isRegistered());
  root.setActive(false);
  EXPECT_EQ(rig.physics.colliderCount(), 0u);
  root.setActive(true);
  // a was registered before b at first, so the order {b, a} shows that reactivation registers the
  // colliders anew instead of restoring the old list.
  std::vector<Collider*> list;
  rig.physics.getColliders(list);
  // Registration order: reactivation enables the root's components before its children's.
  EXPECT_EQ(list, (std::vector<Collider*>{&b, &a}));
  rig.world.destroy(b);
  rig.t.frames(1);
  EXPECT_EQ(rig.physics.colliderCount(), 1u);
  rig.world.destroy(root);
  rig.t.frames(1);
  EXPECT_EQ(rig.physics.colliderCount(), 0u);
}

TEST(ColliderTest, OnlyMovedCollidersAreReposed) {
  PhysicsRig rig;
  std::vector<BoxCollider*> boxes;
  for (int i = 0; i < 50; ++i)
    boxes.push_back(&rig.box("b" + std::to_string(i), {static_cast<float>(i) * 2, 0, 0}));
  rig.t.frames(2);
  // Read after two frames, so the poses set while the boxes were created are not counted as moves.
  std::uint64_t start = rig.physics.reposeCount();
  RaycastHit hit;
  rig.physics.raycast({0, 10, 0}, {0, -1, 0}, 100.0f, hit);
  EXPECT_EQ(rig.physics.reposeCount(), start) << "nothing moved";
  boxes[3]->transform().translate({0, 1, 0});
  boxes[7]->transform().translate({0, 1, 0});
  rig.physics.raycast({0, 10, 0}, {0, -1, 0}, 100.0f, hit);
  // Two of the fifty boxes moved, so exactly two are posed again, although the ray passes near
  // neither.
  EXPECT_EQ(rig.physics.reposeCount(), start + 2);
  rig.t.frames(1);
  EXPECT_EQ(rig.physics.reposeCount(), start + 2) << "the late step found nothing new";
}

// A query between two moves costs what Bullet's does: it checks no collider for movement.
TEST(ColliderTest, QueriesBetweenMovesCheckNothingAndAMoveOfAParentIsStillSeen) {
  PhysicsRig rig;
  GameObject& holder = rig.object("holder", {0, 0, 0});
  BoxCollider& child = rig.box("child", {0, 0, 10}, {1, 1, 1}, 0, &holder);
  for (int i = 0; i < 200; ++i) rig.box("b" + std::to_string(i), {100.0f + static_cast<float>(i) * 2, 0, 0});
  rig.t.frames(2);
  std::uint64_t checks = rig.physics.dirtyCheckCount();
  RaycastHit hit;
  // These rays start at y = 50 and go up 1 m, far from every box; they serve only to make queries
  // run.
  for (int i = 0; i < 50; ++i) rig.physics.raycast({0, 50, 0}, {0, 1, 0}, 1.0f, hit);
  rig.t.frames(1);
  EXPECT_EQ(rig.physics.dirtyCheckCount(), checks) << "nothing moved, nothing checked";

  holder.transform().setPosition({0, 0, 20});  // only the parent's own counter changes
  ASSERT_TRUE(rig.physics.raycast({0, 0, 0}, {0, 0, 1}, 100.0f, hit));
  EXPECT_EQ(hit.collider, &child);
  // The child keeps its local z of 10 under the holder at 20, so its centre is at 30 and its near
  // face at 29.5.
  EXPECT_NEAR(hit.distance, 29.5f, 1e-3f);
  EXPECT_GT(rig.physics.dirtyCheckCount(), checks);
}

// A move costs what moved: the query after it checks only the colliders on the moved transforms
// and under them, each once, however many others the world holds; a transform with no collider
// at or under it costs nothing, and a collider re-parented under a holder moves with it.
TEST(ColliderTest, AQueryAfterAMoveChecksOnlyTheCollidersAtOrUnderWhatMoved) {
  PhysicsRig rig;
  GameObject& holder = rig.object("holder", {0, 0, 0});
  BoxCollider& held = rig.box("held", {0, 0, 10}, {1, 1, 1}, 0, &holder);
  GameObject& bare = rig.object("bare", {0, 0, 0});
  std::vector<BoxCollider*> boxes;
  for (int i = 0; i < 200; ++i)
    boxes.push_back(&rig.box("b" + std::to_string(i), {100.0f + static_cast<float>(i) * 2, 0, 0}));
  rig.t.frames(2);

  struct Case {
    const char* what;
    std::function<void()> move;
    std::uint64_t checks;
    std::uint64_t reposes;
  };
  // The cases share one world and must stay in this order. The fourth puts boxes[7] under the
  // holder, which is why moving the holder counts two in the fifth. The sixth moves that box both
  // through the holder and by itself, and it still counts once, giving two and not three.
  const Case cases[] = {
      {"an object without colliders",
       [&] {
         bare.transform().setPosition({0, 5, 0});
       },
       0, 0},
      {"the holder",
       [&] {
         holder.transform().setPosition({0, 0, 20});
       },
       1, 1},
      {"one box of many, twice",
       [&] {
         boxes[5]->transform().translate({0, 1, 0});
         boxes[5]->transform().translate({0, 1, 0});
       },
       1, 1},
      {"a box put under the holder", [&] { boxes[7]->transform().setParent(&holder.transform()); }, 1, 1},
      {"the holder with both",
       [&] {
         holder.transform().setPosition({0, 0, 30});
       },
       2, 2},
      {"the holder and a box under it",
       [&] {
         holder.transform().setPosition({0, 0, 20});
         boxes[7]->transform().translate({0, 1, 0});
       },
       2, 2},
  };
  RaycastHit hit;
  for (const Case& c : cases) {
    // The counters run on through the whole test, so each case compares the growth over its own
    // move and query.
    const std::uint64_t checks = rig.physics.dirtyCheckCount();
    const std::uint64_t reposes = rig.physics.reposeCount();
    c.move();
    rig.physics.raycast({0, 50, 0}, {0, 1, 0}, 1.0f, hit);
    EXPECT_EQ(rig.physics.dirtyCheckCount() - checks, c.checks) << c.what;
    EXPECT_EQ(rig.physics.reposeCount() - reposes, c.reposes) << c.what;
  }
  // And the colliders stand where their transforms are.
  ASSERT_TRUE(rig.physics.raycast({0, 0, 0}, {0, 0, 1}, 100.0f, hit));
  // The last case left the holder at z = 20, so held is centred at 30 and its near face is at
  // 29.5.
  EXPECT_EQ(hit.collider, &held);
  EXPECT_NEAR(hit.distance, 29.5f, 1e-3f);
  // Read from the transform instead of written out, so the ray starts 10 m above the box wherever
  // the moves have left it; half the box's height leaves 9.5.
  const Vec3 boxAt = boxes[7]->transform().position();
  ASSERT_TRUE(rig.physics.raycast(boxAt + Vec3(0, 10, 0), {0, -1, 0}, 100.0f, hit));
  EXPECT_EQ(hit.collider, boxes[7]);
  EXPECT_NEAR(hit.distance, 9.5f, 1e-3f);
}

TEST(ColliderTest, IgnoringIsMutualAndEndsWithTheCollider) {
  PhysicsRig rig;
  BoxCollider& a = rig.box("a", {0, 0, 0});
  BoxCollider& b = rig.box("b", {5, 0, 0});
  rig.physics.ignoreCollision(a, b);
  rig.physics.ignoreCollision(a, b);  // twice is once
  EXPECT_TRUE(rig.physics.isIgnoringCollision(b, a));
  a.setEnabled(false);
  a.setEnabled(true);
  EXPECT_TRUE(rig.physics.isIgnoringCollision(a, b)) << "kept across disable and enable";
  rig.world.destroy(b);
  rig.t.frames(1);
  // c stands where b stood and may even reuse its memory, so a pair that outlived b could show up
  // here.
  BoxCollider& c = rig.box("c", {5, 0, 0});
  EXPECT_FALSE(rig.physics.isIgnoringCollision(a, c));
}

TEST(ColliderTest, DebugDrawingOfEachShape) {
  PhysicsRig rig;
  DrawRecorder draw;
  rig.world.setDebugDraw(&draw);
  BoxCollider& box = rig.box("box", {1, 2, 3}, {2, 4, 6});
  box.setCentre({0, 1, 0});
  rig.sphere("sphere", {0, 0, 10}, 0.75f);
  GameObject& c = rig.object("capsule", {5, 0, 0});
  auto& capsule = c.addComponent<CapsuleCollider>();
  capsule.setHeight(3.0f);
  rig.groundMesh("ground", 0.0f, 1.0f);
  // A single frame, because the recorder keeps adding and the counts below are exact.
  rig.t.frames(1);

  ASSERT_EQ(draw.boxes.size(), 1u);
  // The collider's centre offset (0, 1, 0) is added to the object's position (1, 2, 3).
  EXPECT_TRUE(near(draw.boxes[0].centre, {1, 3, 3}, 1e-5f));
  EXPECT_TRUE(near(draw.boxes[0].halfExtents, {1, 2, 3}, 1e-5f));
  ASSERT_EQ(draw.spheres.size(), 3u);  // the sphere and the capsule's two caps
  EXPECT_FLOAT_EQ(draw.spheres[0].radius, 0.75f);
  // The cap centres lie half the height less the radius from the middle: 3 / 2 - 0.5 = 1, with the
  // radius left at its default.
  EXPECT_TRUE(near(draw.spheres[1].centre, {5, -1, 0}, 1e-5f));
  EXPECT_TRUE(near(draw.spheres[2].centre, {5, 1, 0}, 1e-5f));
  // The ground is two triangles and their shared diagonal is drawn once for each, so it gives six
  // lines and not five.
  EXPECT_EQ(draw.lines.size(), 4u + 6u) << "four capsule sides, three edges per mesh triangle";
}
