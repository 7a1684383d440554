#pragma once

#include "render/Lighting.h"

namespace content {

// A level's sky, sun and fog by its mode (the farmland's clear midday, the forest's hazier,
// greener light, the badlands' dry warmth), over the ground colours of the mode's setting
// (LevelSetting: its grass, drier patches and bare slopes).
engine::Lighting levelLighting(int level);

// The title's backdrop behind the loading screen and the menu: the first mode's meadow light.
engine::Lighting titleLighting();

}  // namespace content
