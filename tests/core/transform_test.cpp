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
  expectNear(r.child.transform().position(), {12, 0, 0});
  expectNear(r.child.transform().forward(), {1, 0, 0});
  expectNear(r.child.transform().right(), {0, 0, -1});
  expectNear(r.child.transform().lossyScale(), {2, 2, 2});
  expectNear(r.child.transform().eulerAngles(), {0, 90, 0}, 1e-3f);

  r.child.transform().setPosition({10, 4, 0});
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
  expectNear(loose.transform().localPosition(), {-1, 0, 0});
  expectNear(loose.transform().lossyScale(), {1, 1, 1});

  GameObject& other = r.t.world->createObject("other");
  other.transform().setLocalPosition({0, 0, 1});
  other.transform().setParent(&r.parent.transform(), false);
  expectNear(other.transform().position(), {12, 0, 0});

  LogCapture log;
  r.parent.transform().setParent(&loose.transform());  // would make a loop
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
  EXPECT_GT(tr.changeCount(), before);

  tr.setPosition({1, 0, 0});
  tr.rotateAround({0, 0, 0}, math::kUp, 90.0f);
  expectNear(tr.position(), {0, 0, -1});
}
