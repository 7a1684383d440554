#include <gtest/gtest.h>

#include <vector>

#include "fps/HealthUnit.h"
#include "fps/KillShotView.h"
#include "tests/camera/CameraRig.h"
#include "tests/core/TestWorld.h"
#include "tests/support/KitRun.h"

using namespace engine;
using hunt::test::CameraRig;

namespace {

// Where the main camera is when the frame is drawn: its late step comes after the view's, because
// it is created after the shot.
class DrawnViewProbe : public Component {
 public:
  std::vector<Vec3> positions;
  std::vector<bool> riding;

 protected:
  void onLateUpdate() override {
    const Camera* camera = Camera::main(world());
    const KillShotView* view = KillShotView::under(world());
    positions.push_back(camera ? camera->transform().position() : Vec3{});
    riding.push_back(view && view->riding());
  }
};

// The camera rig facing +z, a bare 20-point target 30 m ahead at eye height, and the level's last
// kill due.
struct KillShotRig : CameraRig {
  engine::test::KitRun run;
  bool& lastDino = run.lastDino;
  bool& zoomBlock = run.zoomBlock;
  GameObject& target = world.createObject("Target");
  HealthUnit& health = target.addComponent<HealthUnit>();

  KillShotRig() {
    weapon.spread = weapon.aimSpread = 0.0f;
    weapon.readyTime = 0.0f;
    weapon.damage = 50.0f;
    lastDino = true;
    weapon.run = &run;
    core.run = &run;
    health.hitPoints = 20.0f;
    target.transform().setPosition({0.0f, walker.standEyeHeight, 30.0f});
    target.addComponent<SphereCollider>().setRadius(0.5f);
    seconds(1.5f);  // the camera settles at the player's eyes
  }
  // Fires at the target aiming down the sights.
  DrawnViewProbe& fire() {
    core.setZoomed(true);
    const Vec3 eye = cameraPosition();
    EXPECT_TRUE(weapon.Fire(eye, target.transform().position() - eye).killed);
    return world.createObject("Probe").addComponent<DrawnViewProbe>();
  }
};

TEST(KillShotView, TheDrawnViewRidesTowardTheCreatureAndTheCameraIsBackAtThePlayerAfter) {
  KillShotRig rig;
  const Vec3 eyes = rig.cameraPosition();
  DrawnViewProbe& probe = rig.fire();
  EXPECT_FLOAT_EQ(rig.world.timeScale(), 0.25f);
  float lastZ = -1.0f;
  int ridden = 0;
  for (int i = 0; i < 60; ++i) {
    rig.frames(1);
    // Between frames the camera is where its own steps left it: at the player's eyes.
    EXPECT_NEAR(rig.cameraPosition().z, eyes.z, 1e-3f) << i;
    if (probe.riding.empty() || !probe.riding.back()) continue;
    ++ridden;
    const float z = probe.positions.back().z;
    EXPECT_GE(z, lastZ) << "rides toward the creature, frame " << i;
    EXPECT_LT(z, 30.0f) << "behind the bullet, short of the creature";
    lastZ = z;
  }
  EXPECT_GT(ridden, 50);
  EXPECT_GT(lastZ, 20.0f) << "the ride reached the creature";
  rig.seconds(0.3f);
  EXPECT_FLOAT_EQ(rig.world.timeScale(), 1.0f);
  EXPECT_EQ(KillShotView::under(rig.world), nullptr);
  EXPECT_FALSE(probe.riding.back());
  EXPECT_NEAR(probe.positions.back().z, eyes.z, 1e-3f) << "drawn from the player's eyes again";
  EXPECT_FALSE(rig.core.zoomed()) << "the view ends by leaving the zoomed view";
}

TEST(KillShotView, APauseStopsTheRideAndItsResumeStillEndsTheSlowMotion) {
  KillShotRig rig;
  const Vec3 eyes = rig.cameraPosition();
  DrawnViewProbe& probe = rig.fire();
  rig.seconds(0.4f);
  ASSERT_TRUE(probe.riding.back());
  rig.core.togglePause();
  rig.frames(2);
  EXPECT_FALSE(probe.riding.back()) << "the paused game is drawn from the player";
  EXPECT_NEAR(probe.positions.back().z, eyes.z, 1e-3f);
  rig.seconds(2.0f);
  EXPECT_FLOAT_EQ(rig.world.timeScale(), 0.0f) << "the view ending keeps the pause";
  rig.core.togglePause();
  rig.frames(2);
  EXPECT_FLOAT_EQ(rig.world.timeScale(), 1.0f);
  EXPECT_FALSE(probe.riding.back());
  EXPECT_NEAR(rig.cameraPosition().z, eyes.z, 1e-3f);
}

// under() answers from the view present() made, so it must still see that view's object leave the
// scene (deactivated, destroyed) and then find the next view.
TEST(KillShotView, UnderFindsTheViewUnderWayAndForgetsItWhenItsObjectLeaves) {
  engine::test::TestWorld t;
  World& world = *t.world;
  engine::test::KitRun run;
  run.lastDino = true;
  KillShotView::Settings settings;
  settings.run = &run;
  EXPECT_EQ(KillShotView::under(world), nullptr);
  KillShotView* first = KillShotView::present(world, settings, {}, {0.0f, 0.0f, 10.0f});
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(KillShotView::under(world), first);
  EXPECT_EQ(KillShotView::present(world, settings, {}, {0.0f, 0.0f, 10.0f}), nullptr) << "one at a time";
  first->gameObject().setActive(false);
  EXPECT_EQ(KillShotView::under(world), nullptr);
  EXPECT_FLOAT_EQ(world.timeScale(), 1.0f);
  KillShotView* second = KillShotView::present(world, settings, {}, {0.0f, 0.0f, 10.0f});
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(KillShotView::under(world), second);
  world.destroy(second->gameObject());
  EXPECT_EQ(KillShotView::under(world), nullptr) << "pending destruction already counts";
  t.frames(1);
  EXPECT_EQ(KillShotView::under(world), nullptr);
  EXPECT_FLOAT_EQ(world.timeScale(), 1.0f);
}

}  // namespace
