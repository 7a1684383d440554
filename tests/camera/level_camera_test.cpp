#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <memory>

#include "camera/CameraControl.h"
#include "content/LevelGround.h"
#include "content/LevelScene.h"
#include "core/Log.h"
#include "core/World.h"
#include "fps/LookInput.h"
#include "fps/PlayerWalker.h"
#include "fps/ScriptedMover.h"
#include "game/GameManager.h"
#include "game/LevelRun.h"
#include "input/Input.h"
#include "physics/BoxCollider.h"
#include "physics/Physics.h"
#include "render/Camera.h"
#include "tests/support/AllocationCounter.h"

using namespace engine;

namespace {

// The level scene on a manual clock of 1/60 s.
struct LevelCamera {
  std::unique_ptr<World> world = std::make_unique<World>(std::make_unique<ManualClock>());
  explicit LevelCamera(int level) {
    hunt::LevelRun::of(*world).Level = level;
    world->scenes().add(content::kLevelScene, content::buildLevelScene);
    world->loadScene(content::kLevelScene);
    world->runFrame();  // loads at the end of this frame
  }
  void seconds(float s) {
    for (int i = 0; i < static_cast<int>(s * 60.0f + 0.5f); ++i) world->runFrame();
  }
  hunt::CameraControl& camera() { return *world->findObjectOfType<hunt::CameraControl>(); }
  PlayerWalker& walker() { return *world->findObjectOfType<PlayerWalker>(); }
};

TEST(LevelCamera, BothPlacementsLandThePlayerOnTheGroundWithTheCameraReady) {
  const struct {
    int level;
    bool realFall;  // placement B starts well above the ground
  } cases[] = {{1, false}, {4, false}, {11, true}, {25, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.level);
    LogCapture log;
    LevelCamera rig(c.level);
    rig.seconds(0.2f);
    float fallen = rig.walker().fallingDistance;
    rig.seconds(3.0f);
    EXPECT_EQ(log.count(LogLevel::Warning), 0u);
    EXPECT_TRUE(rig.camera().ready());
    PlayerWalker& walker = rig.walker();
    Vec3 feet = walker.transform().position();
    EXPECT_TRUE(walker.grounded);
    EXPECT_NEAR(feet.y, content::groundHeight(feet.x, feet.z), 0.15f);
    EXPECT_EQ(fallen > 0.0f, c.realFall);
    // After a real fall the dip registered on landing, not the level's first frame.
    EXPECT_EQ(rig.camera().landStartTime > 0.5f, c.realFall);
    Vec3 view = rig.camera().transform().position();
    EXPECT_NEAR(view.y - feet.y, walker.standEyeHeight, 0.02f);
  }
}

TEST(LevelCamera, ASteadyFrameWithThePlayerWalkingAllocatesNothing) {
  LevelCamera rig(1);
  Input& input = rig.world->service<Input>();
  input.setAxis("Vertical", 1.0f);
  input.setAxis("Mouse X", 1.0f);  // walk in a circle so the ground never runs out
  rig.seconds(5.0f);
  EXPECT_TRUE(rig.walker().moving);
  std::size_t before = engine::test::allocationCount();
  rig.seconds(2.0f);
  EXPECT_EQ(engine::test::allocationCount() - before, 0u);
}

TEST(LevelCamera, AimingInAndOutZoomsTheLensAndAllocatesNothing) {
  LevelCamera rig(1);
  Input& input = rig.world->service<Input>();
  Camera* lens = Camera::main(*rig.world);
  ASSERT_NE(lens, nullptr);
  const float hip = lens->fieldOfView;
  auto tapAim = [&] {
    input.setButton("Aim", true);
    input.setButton("Aim", false);
  };
  rig.seconds(3.0f);
  tapAim();
  rig.seconds(0.5f);
  const float aimed = lens->fieldOfView;
  EXPECT_LT(aimed, hip);
  tapAim();
  rig.seconds(0.5f);
  EXPECT_EQ(lens->fieldOfView, hip);

  std::size_t before = engine::test::allocationCount();
  for (int i = 0; i < 4; ++i) {
    tapAim();
    rig.seconds(0.1f);  // halfway in
    tapAim();
    rig.seconds(0.4f);
  }
  EXPECT_EQ(engine::test::allocationCount() - before, 0u);
  EXPECT_EQ(lens->fieldOfView, hip);
}

TEST(LevelCamera, WalkingTowardsAnEdgeOfTheGroundStopsAtItsWall) {
  const struct {
    const char* edge;
    float x, z, yaw;  // start 5 m inside the edge, facing out
  } cases[] = {
      {"west", -195.0f, 100.0f, 270.0f},
      {"east", 395.0f, 100.0f, 90.0f},
      {"south", 100.0f, -195.0f, 180.0f},
      {"north", 100.0f, 395.0f, 0.0f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.edge);
    LevelCamera rig(1);
    rig.seconds(0.5f);
    rig.world->findObjectOfType<ScriptedMover>()->moveTo({c.x, content::groundHeight(c.x, c.z) + 0.1f, c.z},
                                                         c.yaw);
    rig.seconds(1.0f);
    rig.world->service<Input>().setAxis("Vertical", 1.0f);
    rig.seconds(3.0f);  // 12 m at walking speed
    Vec3 feet = rig.walker().transform().position();
    EXPECT_TRUE(rig.walker().grounded);
    EXPECT_NEAR(feet.y, content::groundHeight(feet.x, feet.z), 0.3f);
    EXPECT_GE(feet.x, -200.0f);
    EXPECT_LE(feet.x, 400.0f);
    EXPECT_GE(feet.z, -200.0f);
    EXPECT_LE(feet.z, 400.0f);
  }
}

}  // namespace

namespace {

// Inside the box of a house, shrunk by `margin` metres on every side.
bool insideHouse(const GameObject& house, Vec3 point, float margin) {
  auto* box = house.getComponent<BoxCollider>();
  Vec3 half = box->size() * 0.5f - Vec3(margin);
  Vec3 local = point - house.transform().position();
  return std::fabs(local.x) < half.x && std::fabs(local.y) < half.y && std::fabs(local.z) < half.z;
}

TEST(LevelCamera, OrbitingBesideAHouseNeverTakesTheCameraIntoIt) {
  LevelCamera rig(1);
  rig.seconds(1.0f);
  GameObject* house = rig.world->find("Houses/House1");
  ASSERT_NE(house, nullptr);
  Vec3 centre = house->transform().position();
  // Two metres from the house's south wall, facing away from it: the orbit swings the camera
  // round through the house's side.
  auto* mover = rig.world->findObjectOfType<ScriptedMover>();
  mover->moveTo({centre.x, content::groundHeight(centre.x, centre.z - 5.0f) + 0.1f, centre.z - 5.0f}, 180.0f);
  rig.seconds(1.0f);
  Input& input = rig.world->service<Input>();
  input.setButton("CameraToggle", true);
  input.setButton("CameraToggle", false);
  rig.seconds(1.5f);
  ASSERT_TRUE(rig.camera().thirdPersonActive);
  input.setAxis("Mouse X", 1.0f);  // 2 degrees a frame: a full turn in 3 s
  int inside = 0;
  for (int i = 0; i < 360; ++i) {
    rig.world->runFrame();
    if (insideHouse(*house, rig.camera().transform().position(), 0.0f)) ++inside;
  }
  EXPECT_EQ(inside, 0);
}

}  // namespace

namespace {

// The corners of the main camera's near plane, world space.
std::array<Vec3, 4> nearPlaneCorners(const Camera& lens) {
  const Transform& t = lens.transform();
  float halfHeight = lens.nearClipPlane * std::tan(lens.fieldOfView * 3.14159265f / 360.0f);
  float halfWidth = halfHeight * lens.aspect();
  std::array<Vec3, 4> corners;
  int i = 0;
  for (float x : {-halfWidth, halfWidth}) {
    for (float y : {-halfHeight, halfHeight}) {
      corners[i++] = t.position() + math::rotate(t.rotation(), Vec3(x, y, lens.nearClipPlane));
    }
  }
  return corners;
}

// How far the point is above the terrain's own surface (negative below it).
float aboveTheTerrain(World& world, Vec3 point) {
  RaycastHit hit;
  Vec3 high{point.x, 100.0f, point.z};
  if (!engine::physics(world).raycast(high, -math::kUp, 200.0f, layerBit(content::kTerrainLayer), hit))
    return 100.0f;
  return point.y - hit.point.y;
}

TEST(LevelCamera, LeaningTowardsAHouseKeepsTheNearPlaneOutOfIt) {
  LevelCamera rig(0);
  rig.seconds(2.0f);
  GameObject* house = rig.world->find("Houses/House1");
  ASSERT_NE(house, nullptr);
  // Half a metre from its west wall, facing 45 degrees into it, leaning right towards it.
  Transform& player = rig.walker().transform();
  player.setPosition({33.45f, 3.0f, 15.0f});
  player.setRotation(math::fromEuler(0.0f, 45.0f, 0.0f));
  rig.world->findObjectOfType<LookInput>()->inputYaw = 45.0f;
  rig.seconds(1.5f);
  rig.world->service<Input>().setAxis("Lean", 1.0f);
  rig.seconds(1.0f);
  ASSERT_FLOAT_EQ(rig.walker().leanAmt, 1.0f);
  EXPECT_GT(rig.walker().leanPos, 0.05f);  // it still leans, only not as far
  const Camera* lens = Camera::main(*rig.world);
  for (Vec3 corner : nearPlaneCorners(*lens)) EXPECT_FALSE(insideHouse(*house, corner, 0.0f)) << corner.x;
}

TEST(LevelCamera, AtTheLongestZoomLookingUpTheNearPlaneStaysAboveTheGround) {
  LevelCamera rig(0);
  Input& input = rig.world->service<Input>();
  rig.seconds(2.0f);
  input.setButton("CameraToggle", true);  // a press enters; held past 0.2 s it orbits and zooms
  rig.seconds(0.7f);
  input.addAxisDelta(Input::kScrollWheel, -1.0f);
  rig.world->runFrame();
  input.setButton("CameraToggle", false);
  rig.world->runFrame();
  ASSERT_TRUE(rig.camera().thirdPersonActive);
  ASSERT_FLOAT_EQ(rig.camera().zoomDistance, rig.camera().maxZoom);
  input.setAxis("Mouse Y", 4.0f);  // 8 degrees up
  rig.world->runFrame();
  input.setAxis("Mouse Y", 0.0f);
  rig.seconds(1.5f);
  // A full turn at 2 degrees a frame: the camera sweeps over rising and falling ground.
  input.setAxis("Mouse X", 1.0f);
  const Camera* lens = Camera::main(*rig.world);
  float lowest = 100.0f;
  for (int i = 0; i < 180; ++i) {
    rig.world->runFrame();
    for (Vec3 corner : nearPlaneCorners(*lens))
      lowest = std::min(lowest, aboveTheTerrain(*rig.world, corner));
  }
  EXPECT_GE(lowest, 0.0f);
  EXPECT_NEAR(rig.camera().vertical, 8.0f, 0.01f);
}

}  // namespace
