#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <vector>

#include "content/ClearanceMap.h"
#include "content/LevelSetting.h"
#include "math/Math.h"

namespace content {

enum class SceneryKind { Tree, Bush, Rock, Grass, Fence, Prop, Count };
inline constexpr std::size_t kSceneryKindCount = static_cast<std::size_t>(SceneryKind::Count);

// One piece of scattered scenery: where it stands on the ground, how it is turned, how big it is
// (metres: width, height, depth of its own shape) and the tint over its colours. `footprint` is
// the radius round `position` (XZ) that it covers.
struct SceneryItem {
  SceneryKind kind;
  engine::Vec3 position;
  float yawDegrees;
  engine::Vec3 size;
  engine::Vec4 tint;
  float footprint;
};

// A house's box seen from above, for the fences round its yard.
struct SceneryHouse {
  engine::Vec3 centre;
  engine::Vec3 size;
};

// The rule that places a level's scenery: the same setting, seed, clearance and ground always
// give the same items in the same order. Trees, bushes, rocks, grass and props stand on a
// jittered grid thinned by a clustering noise; fences close the houses' yards and cross the open
// ground in lines. Nothing's footprint touches a marked cell of `clear`; fences leave a gap where
// a route crosses them.
std::vector<SceneryItem> scatterScenery(const LevelSetting& setting, std::uint32_t seed,
                                        const ClearanceMap& clear, std::span<const SceneryHouse> houses,
                                        const std::function<float(float x, float z)>& ground);

// How many of each kind, indexed by SceneryKind.
std::array<std::size_t, kSceneryKindCount> countByKind(std::span<const SceneryItem> items);

}  // namespace content
