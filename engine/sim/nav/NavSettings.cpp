/*
 * Checks navigation settings against their limits and derives the values that depend on them. A
 * reader of stored settings can use the same check, as its result is a fixed string or null.
 */
#include "nav/NavSettings.h"

#include <algorithm>
#include <cmath>

namespace engine {

// At the default 0.3 m cell a tile is 128 * 0.3 = 38.4 m wide instead of 19.2 m, so an area needs
// about a quarter as many tiles.
NavSettings NavSettings::largeLevel() {
  NavSettings s;
  s.tileSize = 128;
  s.partition = NavPartition::Layers;
  return s;
}

const char* NavSettings::problem() const {
  // NaN compares false with everything, so the range tests alone would let it pass.
  auto finite = [](float v) { return std::isfinite(v); };
  if (!finite(agentRadius) || agentRadius < 0.0f) return "agentRadius must be >= 0";
  if (!finite(agentHeight) || agentHeight <= 0.0f) return "agentHeight must be > 0";
  if (!finite(maxClimb) || maxClimb < 0.0f) return "maxClimb must be >= 0";
  if (!finite(maxSlope) || maxSlope < 0.0f || maxSlope > 89.0f) return "maxSlope must be within 0..89";
  if (!finite(cellSize) || cellSize <= 0.0f) return "cellSize must be > 0";
  if (!finite(cellHeight) || cellHeight <= 0.0f) return "cellHeight must be > 0";
  if (tileSize != 0 && (tileSize < 16 || tileSize > 1024)) return "tileSize must be 0 or within 16..1024";
  if (regionMinSize < 0 || regionMergeSize < 0) return "region sizes must be >= 0";
  if (!finite(edgeMaxLength) || edgeMaxLength < 0.0f) return "edgeMaxLength must be >= 0";
  if (!finite(edgeMaxError) || edgeMaxError < 0.1f || edgeMaxError > 3.0f)
    return "edgeMaxError must be within 0.1..3";
  if (vertsPerPoly < 3 || vertsPerPoly > 6) return "vertsPerPoly must be within 3..6";
  if (!finite(detailSampleDistance) || detailSampleDistance < 0.0f ||
      (detailSampleDistance > 0.0f && detailSampleDistance < 0.9f))
    return "detailSampleDistance must be 0 or >= 0.9";
  if (!finite(detailSampleMaxError) || detailSampleMaxError < 0.0f)
    return "detailSampleMaxError must be >= 0";
  if (buildThreads < 0) return "buildThreads must be >= 0";
  return nullptr;
}

// The defaults give max(0.4, 2 * 0.2) = 0.4 m; with cellHeight 0.3 the voxel term wins and gives
// 0.6 m.
float NavSettings::heightTolerance() const { return std::max(maxClimb, 2.0f * cellHeight); }

}  // namespace engine
