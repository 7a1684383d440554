/*
 * Checks transform arithmetic, re-parenting and the world's list of moved transforms. Most cases
 * place a child under a parent that is shifted, turned and scaled, so a wrong order of those three
 * steps shows up in the numbers. The last test follows the list across moves, a clear, a change of
 * parent and a destruction, and each of its stages builds on the one before.
 */
#include <gtest/gtest.h>

#include "tests/core/TestWorld.h"

using namespace engine;
using engine::test::TestWorld;

namespace {
void expectNear(Vec3 actual, Vec3 expected, float tolerance = 1e-4f) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
  EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// The world must be declared first: members are initialised in order, and both references are
// created through it.
struct Rig {
  TestWorld t;
  GameObject& parent = t.world->createObject("parent");
  GameObject& child = t.world->createObject("child", &parent.transform());
  Rig() {
    parent.transform().setPosition({10, 0, 0});
    parent.transform().setEulerAngles({0, 90, 0});  // parent forward is world +X
    parent.transform().setLocalScale({2, 2, 2});
  }
};
}  // namespace

TEST(Transform, WorldValuesComposeThroughTheParent) {
  Rig r;
  r.child.transform().setLocalPosition({0, 0, 1});
  // Scale comes first, then rotation, then position: (0,0,1) doubles to (0,0,2), the 90 degree yaw
  // turns it to (2,0,0), and the parent's x of 10 makes 12.
  expectNear(r.child.transform().position(), {12, 0, 0});
  expectNear(r.child.transform().forward(), {1, 0, 0});
  expectNear(r.child.transform().right(), {0, 0, -1});
  expectNear(r.child.transform().lossyScale(), {2, 2, 2});
  expectNear(r.child.transform().eulerAngles(), {0, 90, 0}, 1e-3f);

  r.child.transform().setPosition({10, 4, 0});
  // The world offset from the parent is (0,4,0); yaw leaves the up axis alone, and dividing by the
  // scale of 2 gives 2.
  expectNear(r.child.transform().localPosition(), {0, 2, 0});
  expectNear(r.parent.transform().inverseTransformPoint({10, 4, 0}), {0, 2, 0});
  expectNear(r.parent.transform().transformPoint({0, 2, 0}), {10, 4, 0});
}

TEST(Transform, TranslateAndRotateAlongOwnOrWorldAxes) {
  Rig r;
  Transform& c = r.child.transform();
  c.translate({0, 0, 1}, Space::Self);  // along its own forward = world +X, unscaled
  expectNear(c.position(), {11, 0, 0});
  c.translate({0, 0, 1}, Space::World);
  expectNear(c.position(), {11, 0, 1});

  c.rotate({0, 90, 0}, Space::Self);  // now faces world -Z
  expectNear(c.forward(), {0, 0, -1});
  c.rotate({90, 0, 0}, Space::World);  // pitch about world X turns -Z to +Y
  expectNear(c.forward(), {0, 1, 0});
}

TEST(Transform, SetParentKeepsWorldPoseOrLocalValues) {
  Rig r;
  GameObject& loose = r.t.world->createObject("loose");
  loose.transform().setPosition({10, 0, 2});
  loose.transform().setParent(&r.parent.transform(), true);
  expectNear(loose.transform().position(), {10, 0, 2});
  // The offset (0,0,2) turned back by 90 degrees is (-2,0,0), and halving it for the parent's
  // scale gives -1.
  expectNear(loose.transform().localPosition(), {-1, 0, 0});
  expectNear(loose.transform().lossyScale(), {1, 1, 1});

  GameObject& other = r.t.world->createObject("other");
  other.transform().setLocalPosition({0, 0, 1});
  other.transform().setParent(&r.parent.transform(), false);
  // With false the local (0,0,1) is kept, so the object jumps to where the parent's space puts it.
  expectNear(other.transform().position(), {12, 0, 0});

  LogCapture log;
  r.parent.transform().setParent(&loose.transform());  // would make a loop
  // The refused call leaves the parent as it was, at the top of the hierarchy.
  EXPECT_EQ(r.parent.transform().parent(), nullptr);
  EXPECT_TRUE(log.contains(LogLevel::Warning, "descendants"));
}

TEST(Transform, LookAtRotateAroundAndChangeCount) {
  TestWorld t;
  Transform& tr = t.world->createObject("o").transform();
  std::uint32_t before = tr.changeCount();
  tr.setPosition({0, 0, 0});
  tr.lookAt({5, 0, 5});
  expectNear(tr.forward(), glm::normalize(Vec3{1, 0, 1}));
  EXPECT_NEAR(tr.eulerAngles().y, 45.0f, 1e-3f);
  tr.lookAt({0, 0, 0});  // looking at its own position changes nothing
  EXPECT_NEAR(tr.eulerAngles().y, 45.0f, 1e-3f);
  // The count is only compared with its earlier value, so the test does not fix how many steps
  // each setter adds.
  EXPECT_GT(tr.changeCount(), before);

  tr.setPosition({1, 0, 0});
  tr.rotateAround({0, 0, 0}, math::kUp, 90.0f);
  expectNear(tr.position(), {0, 0, -1});
}

// A watcher learns what moved without looking at everything it follows: a watched transform is
// listed once when it or an ancestor changes, a subtree holding nothing watched is never listed,
// counts follow re-parenting, and a listed object that is destroyed leaves the list.
TEST(Transform, WatchedTransformsAreListedOnceWhenTheyOrAnAncestorMove) {
  TestWorld t;
  World& w = *t.world;
  Transform& root = w.createObject("root").transform();
  Transform& child = w.createObject("child", &root).transform();
  Transform& grandchild = w.createObject("grandchild", &child).transform();
  Transform& other = w.createObject("other").transform();
  w.watchTransform(child);
  auto listed = [&] {
    std::vector<std::string> names;
    for (Transform* m : w.movedWatchedTransforms()) names.push_back(m->gameObject().name());
    return names;
  };
  using Names = std::vector<std::string>;
  EXPECT_EQ(root.watchedBelow(), 1u);
  EXPECT_EQ(grandchild.watchedBelow(), 0u);

  other.setPosition({1, 0, 0});
  grandchild.setPosition({1, 0, 0});
  EXPECT_EQ(listed(), Names{}) << "nothing watched there";
  root.setPosition({2, 0, 0});
  root.setPosition({3, 0, 0});
  child.setLocalRotation(math::angleAxis(30.0f, math::kUp));
  // The list names the transform that was changed, not the watched one below it: root appears
  // because child is watched beneath it, and child appears for its own rotation. Whoever reads the
  // list must therefore look below each entry.
  EXPECT_EQ(listed(), (Names{"root", "child"})) << "each once, in order of first change";
  w.clearMovedWatchedTransforms();
  EXPECT_EQ(listed(), Names{});
  root.setPosition({4, 0, 0});
  EXPECT_EQ(listed(), Names{"root"}) << "listed again after the watcher took the list";
  w.clearMovedWatchedTransforms();

  child.setParent(&other);
  EXPECT_EQ(root.watchedBelow(), 0u);
  EXPECT_EQ(other.watchedBelow(), 1u);
  root.setPosition({5, 0, 0});
  other.setPosition({5, 0, 0});
  // Re-parenting itself lists child. Root no longer has anything watched below it, so its move
  // adds nothing, while other now carries child and is listed.
  EXPECT_EQ(listed(), (Names{"child", "other"}));

  w.destroy(other.gameObject());
  // Destruction takes effect during the frame and takes child along with other, so neither
  // reference may be used after this line.
  t.frames(1);
  EXPECT_EQ(listed(), Names{}) << "destroyed with the object";
  EXPECT_EQ(root.watchedBelow(), 0u);
  root.setPosition({6, 0, 0});
  EXPECT_EQ(listed(), Names{});
}
