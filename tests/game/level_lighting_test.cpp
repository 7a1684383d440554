#include <gtest/gtest.h>

#include "content/LevelSetting.h"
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

}  // namespace
}  // namespace hunt
