#pragma once

#include <cstdint>
#include <vector>

#include "math/Math.h"

namespace content {

// The ground that scenery must leave free, as a grid of metre cells seen from above: routes
// creatures walk, the houses, the places where creatures and the player start. Marking costs the
// cells a shape covers; asking whether a footprint is clear costs the cells under it.
class ClearanceMap {
 public:
  // Covers [min, max] on X and Z; cellSize in metres.
  ClearanceMap(engine::Vec2 min, engine::Vec2 max, float cellSize = 1.0f);

  // Every cell whose centre lies within `radius` of the point, or of the segment a..b (XZ).
  void markDisc(engine::Vec3 centre, float radius);
  void markSegment(engine::Vec3 a, engine::Vec3 b, float radius);
  // The cells of a box's footprint (centre, full size, turned by yawDegrees), grown by margin.
  void markBox(engine::Vec3 centre, engine::Vec3 size, float yawDegrees, float margin);

  // No marked cell within `radius` of the point; the area's outside counts as blocked.
  bool isClear(float x, float z, float radius) const;
  bool isMarked(float x, float z) const;

  engine::Vec2 min() const { return min_; }
  engine::Vec2 max() const { return max_; }

 private:
  template <class Inside>
  void markWhere(float x0, float z0, float x1, float z1, Inside inside);
  int column(float x) const;
  int row(float z) const;

  engine::Vec2 min_, max_;
  float cell_;
  int columns_, rows_;
  std::vector<std::uint8_t> marked_;
};

}  // namespace content
