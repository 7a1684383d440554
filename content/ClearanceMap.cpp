/*
 * Keeps one byte per ground cell and answers whether a spot is free. Each marking method works out
 * bounds around its shape and hands markWhere a test, which markWhere runs on the cell centres
 * inside those bounds. Marks are only ever added, so the order of marking does not matter, but a
 * query sees just what was marked before it. World Z is stored in the y of the Vec2 corners.
 */
#include "content/ClearanceMap.h"

#include <algorithm>
#include <cmath>

#include "core/Assert.h"

namespace content {

using engine::Vec2;
using engine::Vec3;

ClearanceMap::ClearanceMap(Vec2 min, Vec2 max, float cellSize) : min_(min), max_(max), cell_(cellSize) {
  ENGINE_ASSERT(cellSize > 0.0f && max.x > min.x && max.y > min.y,
                "a clearance map needs an area and a cell");
  // Rounded up so that a partial cell at the far edge is still stored: 10.5 m at 1 m cells gives
  // 11 columns. The grid can therefore reach past max_.
  columns_ = static_cast<int>(std::ceil((max.x - min.x) / cellSize));
  rows_ = static_cast<int>(std::ceil((max.y - min.y) / cellSize));
  marked_.assign(static_cast<std::size_t>(columns_) * static_cast<std::size_t>(rows_), 0);
}

// Floor, not a plain cast: 0.3 m below the minimum must give column -1, where truncation would
// give 0 and pass for inside.
int ClearanceMap::column(float x) const { return static_cast<int>(std::floor((x - min_.x) / cell_)); }
int ClearanceMap::row(float z) const { return static_cast<int>(std::floor((z - min_.y) / cell_)); }

template <class Inside>
void ClearanceMap::markWhere(float x0, float z0, float x1, float z1, Inside inside) {
  // A shape wholly off the grid leaves the first index above the last, so nothing is visited.
  const int c0 = std::max(column(x0), 0), c1 = std::min(column(x1), columns_ - 1);
  const int r0 = std::max(row(z0), 0), r1 = std::min(row(z1), rows_ - 1);
  for (int r = r0; r <= r1; ++r) {
    const float z = min_.y + (static_cast<float>(r) + 0.5f) * cell_;
    for (int c = c0; c <= c1; ++c) {
      const float x = min_.x + (static_cast<float>(c) + 0.5f) * cell_;
      if (inside(x, z)) marked_[static_cast<std::size_t>(r) * static_cast<std::size_t>(columns_) + c] = 1;
    }
  }
}

void ClearanceMap::markDisc(Vec3 centre, float radius) {
  markWhere(centre.x - radius, centre.z - radius, centre.x + radius, centre.z + radius,
            [&](float x, float z) { return std::hypot(x - centre.x, z - centre.z) <= radius; });
}

void ClearanceMap::markSegment(Vec3 a, Vec3 b, float radius) {
  const Vec2 p{a.x, a.z}, q{b.x, b.z}, along = q - p;
  const float lengthSquared = along.x * along.x + along.y * along.y;
  markWhere(std::min(p.x, q.x) - radius, std::min(p.y, q.y) - radius, std::max(p.x, q.x) + radius,
            std::max(p.y, q.y) + radius, [&](float x, float z) {
              Vec2 d{x - p.x, z - p.y};
              // The nearest point of the segment, held between its ends; when a equals b, t stays
              // 0 and the shape is a disc.
              float t = lengthSquared > 0.0f
                            ? std::clamp((d.x * along.x + d.y * along.y) / lengthSquared, 0.0f, 1.0f)
                            : 0.0f;
              Vec2 off = d - along * t;
              return off.x * off.x + off.y * off.y <= radius * radius;
            });
}

void ClearanceMap::markBox(Vec3 centre, Vec3 size, float yawDegrees, float margin) {
  const float yaw = yawDegrees * 0.017453293f;
  const float c = std::cos(yaw), s = std::sin(yaw);
  const float hx = size.x * 0.5f + margin, hz = size.z * 0.5f + margin;
  // Half the diagonal, so the bounds hold the box at every yaw.
  const float reach = std::hypot(hx, hz);
  markWhere(centre.x - reach, centre.z - reach, centre.x + reach, centre.z + reach, [&](float x, float z) {
    // Into the box's own axes (yaw turns +Z towards +X).
    float dx = x - centre.x, dz = z - centre.z;
    float lx = dx * c - dz * s, lz = dx * s + dz * c;
    return std::abs(lx) <= hx && std::abs(lz) <= hz;
  });
}

bool ClearanceMap::isMarked(float x, float z) const {
  const int c = column(x), r = row(z);
  if (c < 0 || r < 0 || c >= columns_ || r >= rows_) return true;
  return marked_[static_cast<std::size_t>(r) * static_cast<std::size_t>(columns_) + c] != 0;
}

bool ClearanceMap::isClear(float x, float z, float radius) const {
  // Tested against the real edges, since the last cells may extend beyond them.
  if (x - radius < min_.x || z - radius < min_.y || x + radius > max_.x || z + radius > max_.y) return false;
  // The cells whose squares come within the radius.
  const int c0 = column(x - radius), c1 = column(x + radius);
  const int r0 = row(z - radius), r1 = row(z + radius);
  for (int r = std::max(r0, 0); r <= std::min(r1, rows_ - 1); ++r) {
    const float zLow = min_.y + static_cast<float>(r) * cell_;
    // Distance to the cell's nearest edge, 0 when z lies within the row. With z = 2.3 and a row
    // from 3 to 4 it is 0.7. Measuring to the square rather than its centre blocks a footprint
    // that merely touches a marked cell.
    const float dz = std::max({zLow - z, 0.0f, z - (zLow + cell_)});
    for (int c = std::max(c0, 0); c <= std::min(c1, columns_ - 1); ++c) {
      if (!marked_[static_cast<std::size_t>(r) * static_cast<std::size_t>(columns_) + c]) continue;
      const float xLow = min_.x + static_cast<float>(c) * cell_;
      const float dx = std::max({xLow - x, 0.0f, x - (xLow + cell_)});
      if (dx * dx + dz * dz <= radius * radius) return false;
    }
  }
  return true;
}

}  // namespace content
