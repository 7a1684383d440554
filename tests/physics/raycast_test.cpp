/*
 * Checks ray, line and sphere casts against boxes, a sphere and mesh ground whose hit points are
 * worked out by hand. A test places colliders in its own rig, casts, and compares the nearest hit,
 * or the sorted list of hits, with the expected numbers. Much of it is about freshness: after an
 * object is moved, re-parented, put on another layer, disabled or made a trigger, the next query
 * must see the change without a frame being run in between. The last test counts queries and hits
 * through the world's probes.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/Probe.h"
#include "tests/physics/PhysicsRig.h"

using namespace engine;
using engine::test::near;
using engine::test::PhysicsRig;

namespace {
constexpr float kTolerance = 1e-3f;  // Bullet's convex casts stop within a millimetre

// Keeps the order of the hits, so comparing the result with a list checks the sorting as well as
// the selection.
std::vector<std::string> names(const std::vector<RaycastHit>& hits) {
  std::vector<std::string> out;
  for (const RaycastHit& h : hits) out.push_back(h.gameObject()->name());
  return out;
}
}  // namespace

TEST(RaycastTest, NearestHitHasHandComputedPointNormalAndDistance) {
  PhysicsRig rig;
  // The farther box is made first, so returning the first collider registered would fail.
  BoxCollider& far = rig.box("far", {0, 0, 20}, {2, 2, 2});
  BoxCollider& near_ = rig.box("near", {0.5f, 0, 10}, {2, 2, 2});
  RaycastHit hit;
  // The near box spans z from 9 to 11. It is shifted by 0.5 along x so that the hit point, at x =
  // 0, differs from the middle of the face.
  ASSERT_TRUE(rig.physics.raycast({0, 0, 0}, {0, 0, 1}, 100.0f, hit));
  EXPECT_EQ(hit.collider, &near_);
  EXPECT_EQ(hit.gameObject(), &near_.gameObject());
  EXPECT_NEAR(hit.distance, 9.0f, kTolerance);
  EXPECT_TRUE(near(hit.point, {0, 0, 9}, kTolerance));
  EXPECT_TRUE(near(hit.normal, {0, 0, -1}, kTolerance));
  // A box has no triangles to name; -1 stands for that.
  EXPECT_EQ(hit.faceIndex, -1);

  // From the side, at an angle: the ray x = z - 10.5 from (−10.5, 0, 0) meets the face x = -0.5 at z = 10.
  ASSERT_TRUE(rig.physics.raycast({-10.5f, 0, 0}, {1, 0, 1}, 100.0f, hit));
  EXPECT_EQ(hit.collider, &near_);
  EXPECT_TRUE(near(hit.point, {-0.5f, 0, 10}, kTolerance));
  // The direction (1, 0, 1) is not of unit length, and the distance must still come out in metres:
  // 10 along x and 10 along z give about 14.14, not 10.
  EXPECT_NEAR(hit.distance, 10.0f * std::sqrt(2.0f), kTolerance);
  EXPECT_TRUE(near(hit.normal, {-1, 0, 0}, kTolerance));

  EXPECT_FALSE(rig.physics.raycast({0, 0, 0}, {0, 0, 1}, 8.9f, hit)) << "short of the near box";
  EXPECT_FALSE(rig.physics.raycast({0, 0, 0}, {0, 0, -1}, 100.0f, hit)) << "pointing away";
  EXPECT_FALSE(rig.physics.raycast({0, 0, 0}, {0, 0, 0}, 100.0f, hit)) << "no direction";
  // Starts in the gap between the boxes: the near one ends at z = 11 and the far one begins at 19,
  // 4 m ahead.
  ASSERT_TRUE(rig.physics.raycast({0, 0, 15}, {0, 0, 1}, math::kInfinity, hit)) << "infinite range";
  EXPECT_EQ(hit.collider, &far);
  EXPECT_NEAR(hit.distance, 4.0f, kTolerance);
}

TEST(RaycastTest, RotatedAndOffsetBoxes) {
  PhysicsRig rig;
  // 4 m long along its own X, turned 90 degrees about Y: it lies along world Z, from z = 8 to 12.
  BoxCollider& turned = rig.box("turned", {0, 0, 10}, {4, 1, 1});
  turned.transform().setLocalEulerAngles({0, 90, 0});
  RaycastHit hit;
  ASSERT_TRUE(rig.physics.raycast({0, 0, 0}, {0, 0, 1}, 100.0f, hit));
  // Half of the 4 m length lies before the centre at z = 10. Without the turn the face would be at
  // 9.5.
  EXPECT_NEAR(hit.distance, 8.0f, kTolerance);

  // A centre offset is in the object's (turned) space: +X local is -Z world... (0,90,0) turns +Z to +X,
  // so local +X goes to world -Z: an offset of 1 along local X moves the box to z = 7..11.
  turned.setCentre({1, 0, 0});
  ASSERT_TRUE(rig.physics.raycast({0, 0, 0}, {0, 0, 1}, 100.0f, hit));
  EXPECT_NEAR(hit.distance, 7.0f, kTolerance);
  EXPECT_TRUE(near(turned.worldCentre(), {0, 0, 9}, 1e-4f));
}

TEST(RaycastTest, AllHitsSortedAndFilteredByLayerMask) {
  PhysicsRig rig;
  // Registered out of distance order, so that sorting matters.
  rig.box("c", {0, 0, 15}, {1, 1, 1}, 2);
  rig.box("a", {0, 0, 5}, {1, 1, 1}, 0);
  rig.box("d", {0, 0, 20}, {1, 1, 1}, 31);
  rig.box("b", {0, 0, 10}, {1, 1, 1}, 1);

  struct Case {
    LayerMask mask;
    std::vector<std::string> hit;
  };
  // Covers no layer, one, several, the highest bit, an inverted mask and a layer nobody is on.
  const Case cases[] = {
      {kAllLayers, {"a", "b", "c", "d"}},
      {0u, {}},
      {layerBit(0), {"a"}},
      {layerBit(1) | layerBit(2), {"b", "c"}},
      {layerBit(31), {"d"}},
      {~layerBit(0), {"b", "c", "d"}},
      {layerBit(5), {}},
  };
  std::vector<RaycastHit> hits;
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "mask " << std::hex << c.mask);
    // One list serves the whole loop, so raycastAll must empty it first: the mask of 0 comes right
    // after a case that left four hits in it.
    int count = rig.physics.raycastAll({0, 0, 0}, {0, 0, 1}, 100.0f, c.mask, hits);
    EXPECT_EQ(count, static_cast<int>(c.hit.size()));
    EXPECT_EQ(names(hits), c.hit);
    for (std::size_t i = 1; i < hits.size(); ++i) EXPECT_LT(hits[i - 1].distance, hits[i].distance);
  }
  rig.physics.raycastAll({0, 0, 0}, {0, 0, 1}, 100.0f, kAllLayers, hits);
  ASSERT_EQ(hits.size(), 4u);
  // The boxes are 1 m thick, so each face lies half a metre before its centre: 5 gives 4.5 and 20
  // gives 19.5.
  EXPECT_NEAR(hits[0].distance, 4.5f, kTolerance);
  EXPECT_NEAR(hits[3].distance, 19.5f, kTolerance);

  // The faces are at 4.5, 9.5, 14.5 and 19.5, so 12 m takes in the first two.
  rig.physics.raycastAll({0, 0, 0}, {0, 0, 1}, 12.0f, kAllLayers, hits);
  EXPECT_EQ(names(hits), (std::vector<std::string>{"a", "b"})) << "range cuts the list";
}

TEST(RaycastTest, ChildColliderIsReportedWithTheChildAndFollowsTheParent) {
  PhysicsRig rig;
  GameObject& creature = rig.object("creature", {0, 0, 10});
  creature.setLayer(3);
  // The position is local to the creature, so the head stands at (0, 1, 10) in the world and its
  // face at z = 9.75.
  BoxCollider& head = rig.box("head", {0, 1, 0}, {0.5f, 0.5f, 0.5f}, 4, &creature);
  BoxCollider& body = rig.box("body", {0, 0, 0}, {1, 1, 1}, 3, &creature);

  RaycastHit hit;
  // At y = 1 the ray passes over the body, whose top is at 0.5, and can meet the head alone.
  ASSERT_TRUE(rig.physics.raycast({0, 1, 0}, {0, 0, 1}, 100.0f, hit));
  EXPECT_EQ(hit.collider, &head);
  EXPECT_EQ(hit.gameObject()->name(), "head");
  EXPECT_EQ(hit.gameObject()->parent(), &creature);
  EXPECT_NEAR(hit.distance, 9.75f, kTolerance);

  std::vector<RaycastHit> hits;
  rig.physics.raycastAll({0, 1, 0}, {0, 0, 1}, 100.0f, layerBit(3), hits);
  EXPECT_TRUE(hits.empty()) << "the head is on layer 4: its own layer counts, not its parent's";
  rig.physics.raycastAll({0, 0, 0}, {0, 0, 1}, 100.0f, layerBit(3), hits);
  ASSERT_EQ(hits.size(), 1u);
  EXPECT_EQ(hits[0].collider, &body);

  // Moving the parent moves both colliders (a parent's move does not bump the child's counter).
  creature.transform().setPosition({0, 0, 20});
  ASSERT_TRUE(rig.physics.raycast({0, 1, 0}, {0, 0, 1}, 100.0f, hit));
  EXPECT_EQ(hit.collider, &head);
  EXPECT_NEAR(hit.distance, 19.75f, kTolerance);
  // Re-parenting under a moved parent without keeping the world position.
  GameObject& other = rig.object("other", {0, 0, 30});
  // Without keeping the world position, the head's local (0, 1, 0) now counts from the new parent:
  // it jumps to z = 30, with its face at 29.75.
  head.transform().setParent(&other.transform(), false);
  ASSERT_TRUE(rig.physics.raycast({0, 1, 0}, {0, 0, 1}, 100.0f, hit));
  EXPECT_NEAR(hit.distance, 29.75f, kTolerance);
}

TEST(RaycastTest, DeepHierarchiesFollowEveryAncestor) {
  PhysicsRig rig;
  // Five levels above the collider: more than the dirty check tracks one by one.
  std::vector<GameObject*> chain{&rig.object("level0")};
  for (int i = 1; i < 5; ++i) chain.push_back(&rig.object("level" + std::to_string(i), {}, chain.back()));
  BoxCollider& leaf = rig.box("leaf", {0, 0, 10}, {2, 2, 2}, 0, chain.back());
  RaycastHit hit;
  for (int moved = 0; moved < 5; ++moved) {
    SCOPED_TRACE(testing::Message() << "moving level " << moved);
    // The leaf is not touched; one ancestor at a time moves, and a query follows at once, so a
    // change at whichever level must reach the collider.
    chain[static_cast<std::size_t>(moved)]->transform().setLocalPosition(
        {0, 0, 1.0f + static_cast<float>(moved)});
    float expected = 9.0f;
    // Earlier levels keep their offsets, so these add up: after level 2 has moved, the face is at
    // 9 + 1 + 2 + 3 = 15.
    for (int i = 0; i <= moved; ++i) expected += 1.0f + static_cast<float>(i);
    ASSERT_TRUE(rig.physics.raycast({0, 0, 0}, {0, 0, 1}, 100.0f, hit));
    EXPECT_EQ(hit.collider, &leaf);
    EXPECT_NEAR(hit.distance, expected, kTolerance);
  }
  // Re-parenting the top of the chain under a moved object, keeping local values.
  GameObject& far = rig.object("far", {0, 0, 100});
  // The five offsets sum to 15 and are kept, so the face goes to 100 + 9 + 15 = 124, which is why
  // this ray needs the longer range.
  chain[0]->transform().setParent(&far.transform(), false);
  ASSERT_TRUE(rig.physics.raycast({0, 0, 0}, {0, 0, 1}, 200.0f, hit));
  EXPECT_NEAR(hit.distance, 100.0f + 9.0f + 15.0f, kTolerance);
  // Moves an object that became an ancestor after the collider was made, so the new link has to be
  // followed too.
  far.transform().setPosition({0, 0, 50});
  ASSERT_TRUE(rig.physics.raycast({0, 0, 0}, {0, 0, 1}, 200.0f, hit));
  EXPECT_NEAR(hit.distance, 50.0f + 9.0f + 15.0f, kTolerance);
}

// Turned, scaled and moved at every level, a collider stands where its transform says it does,
// at depths within and past the one walk the physics makes for a pose.
TEST(RaycastTest, ACollidersPoseIsItsTransformsAtAnyDepth) {
  for (int depth : {1, 3, 15, 16, 17, 24}) {
    SCOPED_TRACE(testing::Message() << "depth " << depth);
    PhysicsRig rig;
    GameObject* parent = &rig.object("level0", {0.3f, 0.1f, -0.2f});
    // Small turns and uneven scales build up from level to level, so leaving out an ancestor would
    // shift the centre by far more than the tolerance of 1e-4.
    for (int i = 1; i < depth; ++i) {
      parent = &rig.object("level" + std::to_string(i), {0.1f, -0.05f, 0.2f}, parent);
      parent->transform().setLocalEulerAngles({0, 7.0f, 2.0f});
      parent->transform().setLocalScale({1.01f, 0.99f, 1.0f});
    }
    SphereCollider& ball = parent->addComponent<SphereCollider>();
    ball.setRadius(0.5f);
    // The expected place comes from the transform itself, as the test is about physics agreeing
    // with it and not about a number worked out by hand.
    const Vec3 centre = parent->transform().position();
    RaycastHit hit;
    ASSERT_TRUE(rig.physics.raycast(centre + Vec3(0, 10, 0), {0, -1, 0}, 20.0f, hit));
    EXPECT_EQ(hit.collider, &ball);
    EXPECT_NEAR(hit.point.x, centre.x, 1e-4f);
    EXPECT_NEAR(hit.point.z, centre.z, 1e-4f);
    // The ray starts 10 m above the centre and meets the top of the ball. At depth 1 nothing is
    // scaled and the distance is 9.5.
    EXPECT_NEAR(hit.distance, 10.0f - 0.5f * parent->transform().lossyScale().x, 2e-3f);
  }
}

TEST(RaycastTest, TriggersOnlyWhenAsked) {
  PhysicsRig rig;
  BoxCollider& zone = rig.box("zone", {0, 0, 5}, {2, 2, 2});
  zone.setTrigger(true);
  BoxCollider& wall = rig.box("wall", {0, 0, 10}, {2, 2, 2});
  RaycastHit hit;
  // Triggers are left out by default, so the ray goes through the nearer zone to the wall; the
  // trailing true in the next cast lets them in.
  ASSERT_TRUE(rig.physics.raycast({0, 0, 0}, {0, 0, 1}, 100.0f, hit));
  EXPECT_EQ(hit.collider, &wall);
  ASSERT_TRUE(rig.physics.raycast({0, 0, 0}, {0, 0, 1}, 100.0f, kAllLayers, hit, true));
  EXPECT_EQ(hit.collider, &zone);
  std::vector<RaycastHit> hits;
  EXPECT_EQ(rig.physics.raycastAll({0, 0, 0}, {0, 0, 1}, 100.0f, kAllLayers, hits), 1);
  EXPECT_EQ(rig.physics.raycastAll({0, 0, 0}, {0, 0, 1}, 100.0f, kAllLayers, hits, true), 2);
  zone.setTrigger(false);
  ASSERT_TRUE(rig.physics.raycast({0, 0, 0}, {0, 0, 1}, 100.0f, hit));
  EXPECT_EQ(hit.collider, &zone) << "a trigger made solid again";
}

namespace {
// Moves its object, then casts at once, in the same frame step.
class MoveThenLook : public Component {
 public:
  // Must be set before frame 3 is run, as onUpdate follows it without a check.
  GameObject* target = nullptr;
  // Stays at -1, which no hit distance can be, if the cast misses or the frame is not reached.
  float seenAt = -1.0f;
  std::uint64_t reposesBefore = 0, reposesAfter = 0;

 protected:
  void onUpdate() override {
    if (world().time().frameCount != 3) return;
    Physics& physics = world().service<Physics>();
    // Brings poses still pending from the setup up to date first, so that the difference between
    // the two counts comes from the move below alone.
    physics.syncTransforms();
    reposesBefore = physics.reposeCount();
    target->transform().setPosition({0, 0, 30});
    RaycastHit hit;
    if (physics.raycast({0, 0, 0}, {0, 0, 1}, 100.0f, hit)) seenAt = hit.distance;
    reposesAfter = physics.reposeCount();
  }
};
}  // namespace

TEST(RaycastTest, QueryRightAfterAMoveInTheSameFrameSeesTheNewPosition) {
  PhysicsRig rig;
  BoxCollider& box = rig.box("box", {0, 0, 10}, {2, 2, 2});
  // Twenty more colliders, well off the ray, that nobody moves: re-posing everything on each query
  // would show up in the count.
  for (int i = 0; i < 20; ++i)
    rig.box("still" + std::to_string(i), {50, 0, static_cast<float>(i) * 3}, {1, 1, 1});
  auto& looker = rig.object("looker").addComponent<MoveThenLook>();
  looker.target = &box.gameObject();
  // Four frames, enough for the component to reach frame 3, where it acts.
  rig.t.frames(4);
  EXPECT_NEAR(looker.seenAt, 29.0f, kTolerance);
  EXPECT_EQ(looker.reposesAfter - looker.reposesBefore, 1u) << "only what moved is re-posed";

  // Between frames too.
  box.transform().setPosition({0, 0, 5});
  RaycastHit hit;
  ASSERT_TRUE(rig.physics.raycast({0, 0, 0}, {0, 0, 1}, 100.0f, hit));
  EXPECT_NEAR(hit.distance, 4.0f, kTolerance);

  // A layer change is seen by the next query as well.
  box.gameObject().setLayer(7);
  // The box is still in the ray's way, at z = 5, but the mask now leaves out the layer it has just
  // been given.
  EXPECT_FALSE(rig.physics.raycast({0, 0, 0}, {0, 0, 1}, 100.0f, ~layerBit(7), hit));
}

TEST(RaycastTest, LinecastBlockedAndUnblocked) {
  PhysicsRig rig;
  BoxCollider& wall = rig.box("wall", {0, 0, 10}, {4, 4, 2});
  RaycastHit hit;
  EXPECT_FALSE(rig.physics.linecast({0, 0, 0}, {0, 0, 8.9f}, hit)) << "stops short of the wall";
  // The wall spans z from 9 to 11, so a line to 12 crosses it, and the distance is measured from
  // the line's start.
  ASSERT_TRUE(rig.physics.linecast({0, 0, 0}, {0, 0, 12}, hit));
  EXPECT_EQ(hit.collider, &wall);
  EXPECT_NEAR(hit.distance, 9.0f, kTolerance);
  EXPECT_FALSE(rig.physics.linecast({0, 0, 0}, {0, 0, 12}, layerBit(1), hit))
      << "the wall's layer is masked out";
  EXPECT_FALSE(rig.physics.linecast({0, 3, 0}, {0, 3, 20}, hit)) << "over the wall";
  EXPECT_FALSE(rig.physics.linecast({0, 0, 0}, {0, 0, 0}, hit)) << "a point";
}

TEST(RaycastTest, DisabledAndInactiveCollidersAreNotHit) {
  PhysicsRig rig;
  BoxCollider& box = rig.box("box", {0, 0, 10}, {2, 2, 2});
  RaycastHit hit;
  EXPECT_EQ(rig.physics.colliderCount(), 1u);
  box.setEnabled(false);
  // Disabling takes the collider out of the count at once, with no frame in between.
  EXPECT_EQ(rig.physics.colliderCount(), 0u);
  EXPECT_FALSE(rig.physics.raycast({0, 0, 0}, {0, 0, 1}, 100.0f, hit));
  box.setEnabled(true);
  EXPECT_TRUE(rig.physics.raycast({0, 0, 0}, {0, 0, 1}, 100.0f, hit));
  box.gameObject().setActive(false);
  EXPECT_FALSE(rig.physics.raycast({0, 0, 0}, {0, 0, 1}, 100.0f, hit));
  // Made active again so that the count of 0 after the frame is due to the destruction and not to
  // the object being inactive.
  box.gameObject().setActive(true);
  rig.world.destroy(box.gameObject());
  rig.t.frames(1);
  EXPECT_EQ(rig.physics.colliderCount(), 0u);
  EXPECT_FALSE(rig.physics.raycast({0, 0, 0}, {0, 0, 1}, 100.0f, hit));
}

TEST(RaycastTest, MeshGroundReportsFaceIndexAndOnlyFrontFaces) {
  PhysicsRig rig;
  MeshCollider& ground = rig.groundMesh("ground", 1.0f, 10.0f);
  RaycastHit hit;
  ASSERT_TRUE(rig.physics.raycast({2, 5, 5}, {0, -1, 0}, 100.0f, hit));
  EXPECT_EQ(hit.collider, &ground);
  EXPECT_NEAR(hit.distance, 4.0f, kTolerance);
  EXPECT_TRUE(near(hit.normal, {0, 1, 0}, kTolerance));
  // Triangle 0 is (-x,-z) (-x,+z) (+x,+z): the half where z > x.
  EXPECT_EQ(hit.faceIndex, 0);
  // Here z = 2 is less than x = 5, so the ray lands on the other half of the square.
  ASSERT_TRUE(rig.physics.raycast({5, 5, 2}, {0, -1, 0}, 100.0f, hit));
  EXPECT_EQ(hit.faceIndex, 1);
  EXPECT_FALSE(rig.physics.raycast({2, -5, 5}, {0, 1, 0}, 100.0f, hit)) << "from below: a back face";
  std::vector<RaycastHit> hits;
  EXPECT_EQ(rig.physics.raycastAll({0, 5, 0}, {0, -1, 0}, 100.0f, kAllLayers, hits), 1)
      << "one hit for the mesh, on the shared edge of two triangles";
  // A scaled and moved mesh.
  ground.transform().setLocalScale({1, 1, 0.5f});
  EXPECT_FALSE(rig.physics.raycast({0, 5, 6}, {0, -1, 0}, 100.0f, hit)) << "now 5 m deep along z";
  // The new position replaces the ground's height of 1 with 2, so a ray from y = 5 travels 3 m. At
  // z = 4 it is inside the halved depth.
  ground.transform().setPosition({0, 2, 0});
  ASSERT_TRUE(rig.physics.raycast({0, 5, 4}, {0, -1, 0}, 100.0f, hit));
  EXPECT_NEAR(hit.distance, 3.0f, kTolerance);
}

TEST(SphereCastTest, DistanceToAWallIsDistanceMinusRadius) {
  PhysicsRig rig;
  BoxCollider& wall = rig.box("wall", {0, 0, 10.5f}, {10, 10, 1});  // face at z = 10
  for (float r : {0.1f, 0.5f, 1.0f, 2.5f}) {
    SCOPED_TRACE(testing::Message() << "radius " << r);
    RaycastHit hit;
    ASSERT_TRUE(rig.physics.sphereCast({0, 0, 0}, r, {0, 0, 1}, 100.0f, kAllLayers, hit));
    EXPECT_EQ(hit.collider, &wall);
    // The distance is how far the sphere's centre travels, so a radius of 2.5 gives 7.5, while the
    // reported point lies on the wall itself at z = 10.
    EXPECT_NEAR(hit.distance, 10.0f - r, kTolerance);
    EXPECT_TRUE(near(hit.normal, {0, 0, -1}, kTolerance));
    EXPECT_NEAR(hit.point.z, 10.0f, 2 * kTolerance);
  }
  RaycastHit hit;
  EXPECT_FALSE(rig.physics.sphereCast({0, 0, 0}, 1.0f, {0, 0, 1}, 8.9f, kAllLayers, hit)) << "too short";
  EXPECT_FALSE(rig.physics.sphereCast({0, 0, 0}, 1.0f, {0, 0, 1}, 100.0f, layerBit(2), hit)) << "masked";
  // A ray beside the wall misses, a sphere wide enough does not.
  EXPECT_FALSE(rig.physics.raycast({5.5f, 0, 0}, {0, 0, 1}, 100.0f, hit));
  // The wall ends at x = 5, half a metre from the sphere's path, so its edge is touched when the
  // centre is sqrt(1 - 0.25) = 0.87 m before the face, at a distance of about 9.13.
  ASSERT_TRUE(rig.physics.sphereCast({5.5f, 0, 0}, 1.0f, {0, 0, 1}, 100.0f, kAllLayers, hit));
  EXPECT_GT(hit.distance, 9.0f);
  EXPECT_LT(hit.distance, 10.0f);
}

// Probing counts every query once (a line cast is a ray, a sphere cast of radius 0 too) with its
// hits, and a character mover's own sweeps are not queries.
TEST(RaycastTest, ProbesCountQueriesAndTheirHits) {
  PhysicsRig rig;
  rig.box("a", {0, 0, 10}, {2, 2, 2});
  rig.box("b", {0, 0, 20}, {2, 2, 2});
  // Placed behind the origin that the casts start from, so the walker's own capsule adds no hits.
  GameObject& walker = rig.object("walker", {0, 0, -5});
  auto& mover = walker.addComponent<CharacterMover>();
  Probes& probes = rig.world.probes();
  // Switched on after the setup and off again before the totals are read, so that the casts and
  // the one move in between are what is measured.
  probes.setEnabled(true);
  RaycastHit hit;
  std::vector<RaycastHit> hits;
  rig.physics.raycast({0, 0, 0}, {0, 0, 1}, 100.0f, hit);                       // 1 hit
  rig.physics.raycast({0, 0, 0}, {0, 1, 0}, 100.0f, hit);                       // none
  rig.physics.raycastAll({0, 0, 0}, {0, 0, 1}, 100.0f, kAllLayers, hits);       // 2 hits
  rig.physics.linecast({0, 0, 0}, {0, 0, 30}, hit);                             // 1 hit
  rig.physics.sphereCast({0, 0, 0}, 0.0f, {0, 0, 1}, 100.0f, kAllLayers, hit);  // 1 hit
  rig.physics.sphereCast({0, 0, 0}, 0.5f, {0, 0, 1}, 100.0f, kAllLayers, hit);  // 1 hit
  mover.move({0, 0, 1});
  probes.setEnabled(false);
  const ProbeTotals& queries = probes.totals(ProbeSection::PhysicsQuery);
  EXPECT_EQ(queries.calls, 6u);
  // The hits are 1 + 0 + 2 + 1 + 1 + 1. That this equals the number of calls is chance: the ray
  // that misses is made up for by the one that finds two boxes.
  EXPECT_EQ(queries.items, 6u);
}
