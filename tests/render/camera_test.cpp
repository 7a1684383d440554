#include "render/Camera.h"

#include <gtest/gtest.h>

#include <cmath>

#include "core/World.h"
#include "os/Screen.h"
#include "tests/core/TestWorld.h"

using namespace engine;

namespace {

class CameraTest : public ::testing::Test {
 protected:
  CameraTest() { screen(*t.world).setSize(800, 400); }

  Camera& cameraAt(Vec3 position, Vec3 euler, const char* tag = "MainCamera") {
    GameObject& o = t.world->createObject("cam");
    o.setTag(tag);
    o.transform().setPosition(position);
    o.transform().setEulerAngles(euler);
    return o.addComponent<Camera>();
  }

  test::TestWorld t;
};

void expectNear(Vec3 actual, Vec3 expected, float tolerance = 1e-3f) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
  EXPECT_NEAR(actual.z, expected.z, tolerance);
}

TEST_F(CameraTest, MainIsTheFirstEnabledCameraOnAnActiveMainCameraObject) {
  EXPECT_EQ(Camera::main(*t.world), nullptr);
  Camera& untagged = cameraAt({}, {}, "Untagged");
  Camera& disabled = cameraAt({}, {});
  disabled.setEnabled(false);
  Camera& hidden = cameraAt({}, {});
  hidden.gameObject().setActive(false);
  EXPECT_EQ(Camera::main(*t.world), nullptr);
  Camera& first = cameraAt({}, {});
  cameraAt({}, {});
  EXPECT_EQ(Camera::main(*t.world), &first);
  first.setEnabled(false);
  EXPECT_NE(Camera::main(*t.world), &first);
  EXPECT_NE(Camera::main(*t.world), &untagged);
}

// The cameras are kept as they are made; the answer must still follow the objects' order, see a
// tag or activity changed after the camera was made, and forget a destroyed camera.
TEST_F(CameraTest, MainFollowsTheObjectsOrderTagsAndDestructionAfterTheCamerasAreMade) {
  GameObject& older = t.world->createObject("older");
  Camera& newer = cameraAt({}, {});
  Camera& late = older.addComponent<Camera>();  // made after `newer`, on the older object
  EXPECT_EQ(Camera::main(*t.world), &newer);    // `older` is still untagged
  older.setTag("MainCamera");
  EXPECT_EQ(Camera::main(*t.world), &late);
  older.setActive(false);
  EXPECT_EQ(Camera::main(*t.world), &newer);
  older.setActive(true);
  t.world->destroy(older);
  EXPECT_EQ(Camera::main(*t.world), &newer);  // pending destruction already counts
  t.frames(1);
  EXPECT_EQ(Camera::main(*t.world), &newer);
  t.world->destroy(newer.gameObject());
  t.frames(1);
  EXPECT_EQ(Camera::main(*t.world), nullptr);
  Camera& again = cameraAt({}, {});
  EXPECT_EQ(Camera::main(*t.world), &again);
}

TEST_F(CameraTest, ProjectsWorldPointsToPixelsFromTheBottomLeft) {
  // fov 90: at depth d the view spans +-d vertically and +-2d horizontally (aspect 2).
  Camera& camera = cameraAt({10.0f, 0.0f, 0.0f}, {});
  camera.fieldOfView = 90.0f;
  const struct {
    Vec3 world;
    Vec3 screen;
  } cases[] = {
      {{10.0f, 0.0f, 5.0f}, {400.0f, 200.0f, 5.0f}},    // straight ahead: the centre
      {{20.0f, 5.0f, 5.0f}, {800.0f, 400.0f, 5.0f}},    // top right corner
      {{0.0f, -5.0f, 5.0f}, {0.0f, 0.0f, 5.0f}},        // bottom left corner
      {{15.0f, 2.5f, 10.0f}, {500.0f, 250.0f, 10.0f}},  // a quarter right and up, farther away
  };
  for (const auto& c : cases) expectNear(camera.worldToScreenPoint(c.world), c.screen);
  EXPECT_LT(camera.worldToScreenPoint({10.0f, 0.0f, -3.0f}).z, 0.0f);  // behind
  Vec3 inPlane = camera.worldToScreenPoint({11.0f, 0.0f, 0.0f});
  EXPECT_TRUE(std::isfinite(inPlane.x));
}

TEST_F(CameraTest, FollowsItsTransformsRotation) {
  // Yawed 90 degrees the camera looks along +X; +Z world is then on its left.
  Camera& camera = cameraAt({}, {0.0f, 90.0f, 0.0f});
  expectNear(camera.worldToScreenPoint({4.0f, 0.0f, 0.0f}), {400.0f, 200.0f, 4.0f});
  EXPECT_LT(camera.worldToScreenPoint({4.0f, 0.0f, 1.0f}).x, 400.0f);
  // Pitched down (positive x) a point below the forward axis comes to the centre.
  Camera& down = cameraAt({}, {45.0f, 0.0f, 0.0f});
  expectNear(down.worldToScreenPoint({0.0f, -3.0f, 3.0f}), {400.0f, 200.0f, std::sqrt(18.0f)});
}

TEST_F(CameraTest, ScreenRaysStartOnTheNearPlaneAndPassThroughTheProjectedPoint) {
  Camera& camera = cameraAt({1.0f, 2.0f, 3.0f}, {10.0f, 30.0f, 5.0f});
  camera.fieldOfView = 70.0f;
  camera.nearClipPlane = 0.5f;
  Ray centre = camera.screenPointToRay(Vec2{400.0f, 200.0f});
  expectNear(centre.direction, camera.transform().forward());
  expectNear(centre.origin, camera.transform().position() + camera.transform().forward() * 0.5f);
  for (Vec3 world : {Vec3{3.0f, 1.0f, 9.0f}, Vec3{-2.0f, 4.0f, 12.0f}}) {
    Vec3 pixel = camera.worldToScreenPoint(world);
    Ray ray = camera.screenPointToRay(pixel);
    EXPECT_NEAR(math::magnitude(ray.direction), 1.0f, 1e-5f);
    Vec3 toPoint = world - ray.origin;
    // The point lies on the ray: no part of it is off the ray's line.
    expectNear(toPoint - ray.direction * math::dot(toPoint, ray.direction), {}, 1e-3f);
  }
}

TEST_F(CameraTest, MatricesAgreeWithTheProjection) {
  Camera& camera = cameraAt({1.0f, 2.0f, 3.0f}, {10.0f, 30.0f, 0.0f});
  Vec3 world{4.0f, 3.0f, 12.0f};
  Vec4 clip = camera.projectionMatrix() * camera.worldToCameraMatrix() * Vec4(world, 1.0f);
  Vec3 pixel = camera.worldToScreenPoint(world);
  EXPECT_NEAR(clip.w, pixel.z, 1e-3f);
  EXPECT_NEAR((clip.x / clip.w + 1.0f) * 400.0f, pixel.x, 1e-2f);
  EXPECT_NEAR((clip.y / clip.w + 1.0f) * 200.0f, pixel.y, 1e-2f);
}

TEST_F(CameraTest, AspectComesFromTheScreenAndSurvivesAMinimisedWindow) {
  Camera& camera = cameraAt({}, {});
  EXPECT_FLOAT_EQ(camera.aspect(), 2.0f);
  screen(*t.world).setSize(0, 0);
  EXPECT_FLOAT_EQ(camera.aspect(), 1.0f);
  Ray ray = camera.screenPointToRay(Vec2{10.0f, 10.0f});
  expectNear(ray.direction, math::kForward);
}

}  // namespace
