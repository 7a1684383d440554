#pragma once

#include <cstdint>

#include "math/Math.h"

namespace content {

// How a tree of a setting grows.
enum class TreeShape { Broadleaf, Conifer, Dead };
// The setting's own prop besides trees, bushes, rocks, grass and fences.
enum class PropShape { HayBale, Log, Bones };

// The look of one mode's ground and what grows and lies on it: the scatter rule takes these
// numbers, so the three modes differ in colours, in what is scattered and how thickly. Densities
// are counts per hectare (10,000 m^2) where the clustering noise is at its fullest; clustering
// from 0 (even) to 1 (in groves with clearings between).
struct LevelSetting {
  const char* name;
  TreeShape tree;
  PropShape prop;
  float treesPerHectare, bushesPerHectare, rocksPerHectare, grassPerHectare, propsPerHectare;
  float clustering;
  engine::Vec2 treeHeight;  // metres, smallest and tallest
  engine::Vec2 rockSize;    // metres across, smallest and largest
  int fieldFences;          // fence lines across the open ground, besides those round the houses
  float fenceBroken;        // 0..1: the share of fence segments that have fallen or gone
  int rockLumps;            // 1 to 3: a rock is one stone, or a formation of stones leaning together
  engine::Vec3 leaves, bark, bush, rock, grass, fenceWood, propColour;
  engine::Vec3 ground, dryGround, earth;  // the terrain's grass, its drier patches, bare slopes
};

// The setting of a level's mode: farmland for levels 1 to 10 (and the empty arena, 0), forest
// for 11 to 20, rocky badlands from 21 on.
const LevelSetting& settingForLevel(int level);
// The scatter's seed for a level: every level of a mode has its own layout.
std::uint32_t scenerySeed(int level);

}  // namespace content
