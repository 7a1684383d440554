/*
 * Puts together a level's lighting in three layers: the engine's defaults, the changes for the
 * second or third mode, and last the ground colours of the level's setting. Levels of one mode
 * therefore share one look.
 */
#include "content/ModeLighting.h"

#include "content/LevelSetting.h"
#include "game/Progress.h"

namespace content {

engine::Lighting levelLighting(int level) {
  engine::Lighting light;  // the engine's defaults are the farmland's clear midday
  const int mode = hunt::progress::modeOf(level);
  // Each branch lists only what departs from the defaults: mode 2 keeps the default sun disc, mode
  // 3 the default cloud colour.
  if (mode == 2) {
    light.zenith = {0.3f, 0.47f, 0.72f};
    light.horizon = {0.72f, 0.79f, 0.8f};
    light.sunDirection = {-0.5f, -0.65f, 0.35f};
    light.sunColour = {0.96f, 0.92f, 0.8f};
    light.ambientSky = {0.38f, 0.45f, 0.48f};
    light.ambientGround = {0.2f, 0.25f, 0.17f};
    light.fogDensity = 0.0058f;
    light.cloudCover = 0.65f;
    light.cloudColour = {0.93f, 0.94f, 0.95f};
    light.dirtFromHeight = 1.5f;
  } else if (mode == 3) {
    light.zenith = {0.32f, 0.52f, 0.82f};
    light.horizon = {0.88f, 0.8f, 0.68f};
    light.sunDirection = {-0.3f, -0.7f, 0.6f};
    light.sunColour = {1.0f, 0.9f, 0.72f};
    light.sunDiscSize = 1.2f;
    light.ambientSky = {0.45f, 0.45f, 0.47f};
    light.ambientGround = {0.34f, 0.26f, 0.18f};
    light.fogDensity = 0.004f;
    light.cloudCover = 0.2f;
    light.dirtFromHeight = -1.5f;
  }
  // Runs for every mode, the farmland included, so ground colours are changed in the setting and
  // not in the branches above.
  const LevelSetting& setting = settingForLevel(level);
  light.grass = setting.ground;
  light.dirt = setting.dryGround;
  light.rock = setting.earth;
  return light;
}

engine::Lighting titleLighting() { return levelLighting(1); }

}  // namespace content
