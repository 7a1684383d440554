#include <gtest/gtest.h>

#include <memory>

#include "camera/CameraControl.h"
#include "content/LevelGround.h"
#include "content/LevelScene.h"
#include "game/GameManager.h"
#include "game/GuiManager.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/kit/PlayerWalker.h"
#include "tests/support/AllocationCounter.h"

using namespace engine;

namespace {

// The level scene on a manual clock of 1/60 s.
struct LevelCamera {
  std::unique_ptr<World> world = std::make_unique<World>(std::make_unique<ManualClock>());
  explicit LevelCamera(int level) {
    hunt::GameManager::Killed = 0;
    hunt::GuiManager::Level = level;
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

}  // namespace
