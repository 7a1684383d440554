#include <gtest/gtest.h>

#include "content/LevelScene.h"
#include "content/LevelSetting.h"
#include "content/MenuScene.h"
#include "content/ModeLighting.h"
#include "render/Lighting.h"
#include "tests/game/LevelRig.h"

namespace hunt {
namespace {

// Each mode's levels are lit with that mode's sky and fog over its setting's ground colours, and
// the modes differ.
TEST(LevelLighting, EachModesLevelsTakeThatModesLightingAndGround) {
  const int levels[] = {1, 10, 11, 20, 21, 30};
  for (int level : levels) {
    SCOPED_TRACE(level);
    test::LevelRig rig(level);
    const engine::Lighting& lit = rig.world->service<engine::SceneLighting>().lighting;
    const engine::Lighting want = content::levelLighting(level);
    EXPECT_EQ(lit.horizon, want.horizon);
    EXPECT_EQ(lit.fogDensity, want.fogDensity);
    EXPECT_EQ(lit.grass, content::settingForLevel(level).ground);
    EXPECT_EQ(lit.rock, content::settingForLevel(level).earth);
  }
  EXPECT_NE(content::levelLighting(1).horizon, content::levelLighting(11).horizon);
  EXPECT_NE(content::levelLighting(11).horizon, content::levelLighting(21).horizon);
  EXPECT_NE(content::levelLighting(1).grass, content::levelLighting(21).grass);
}

// The lighting is the world's and outlives scenes: back at the menu after a level of another
// mode, the title's backdrop is lit as the title, not with that level's sky and fog.
TEST(LevelLighting, TheMenuAfterALevelIsLitAsTheTitleAgain) {
  engine::World world(std::make_unique<engine::ManualClock>(0.1));
  world.scenes().add(content::kMenuScene, content::buildMenuScene);
  world.scenes().add(content::kLevelScene, content::buildLevelScene);
  auto load = [&world](int scene) {
    world.loadScene(scene);
    world.runFrame();  // the scene loads at the end of this frame
    world.runFrame();
  };
  const engine::Lighting& lit = world.service<engine::SceneLighting>().lighting;
  load(content::kMenuScene);
  EXPECT_EQ(lit.horizon, content::titleLighting().horizon);
  for (int level : {11, 21}) {
    SCOPED_TRACE(level);
    LevelRun::of(world).Level = level;
    load(content::kLevelScene);
    ASSERT_EQ(lit.horizon, content::levelLighting(level).horizon);
    ASSERT_NE(lit.horizon, content::titleLighting().horizon);
    load(content::kMenuScene);
    EXPECT_EQ(lit.horizon, content::titleLighting().horizon);
    EXPECT_EQ(lit.zenith, content::titleLighting().zenith);
    EXPECT_EQ(lit.fogDensity, content::titleLighting().fogDensity);
    EXPECT_EQ(lit.grass, content::titleLighting().grass);
  }
}

}  // namespace
}  // namespace hunt
