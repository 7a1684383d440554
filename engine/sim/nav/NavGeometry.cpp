/*
 * Appends triangles and solid volumes to the arrays a navigation mesh is built from. Boxes are the
 * main route: their corners are rotated into place, turned into faces, and for obstacles also
 * projected onto the XZ plane, where a convex hull gives the volume's footprint. The arrays must
 * grow in step, with three indices and one area per triangle.
 */
#include "nav/NavGeometry.h"

#include <algorithm>

#include "core/Assert.h"

namespace engine {

namespace {
// Twice the signed area of triangle o, a, b: positive for a left turn, zero when the points are
// collinear or coincide.
float cross2(Vec2 o, Vec2 a, Vec2 b) { return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x); }

// Andrew's monotone chain over at most eight points; collinear points are dropped.
int convexHull(std::array<Vec2, 8> points, int count,
               std::array<Vec2, NavGeometry::Volume::kMaxPoints>& hull) {
  // The chain needs the points ordered by x, then y; equal points end up side by side and are
  // dropped by the turn test.
  std::sort(points.begin(), points.begin() + count,
            [](Vec2 a, Vec2 b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
  std::array<Vec2, 17> chain{};
  int k = 0;
  for (int i = 0; i < count; ++i) {
    while (k >= 2 && cross2(chain[k - 2], chain[k - 1], points[i]) <= 0.0f) --k;
    chain[k++] = points[i];
  }
  // Walks back to build the other half. The last sorted point is already on the chain, so it
  // starts one before it, and lower keeps the finished first half from being popped.
  for (int i = count - 2, lower = k + 1; i >= 0; --i) {
    while (k >= lower && cross2(chain[k - 2], chain[k - 1], points[i]) <= 0.0f) --k;
    chain[k++] = points[i];
  }
  // The closing point repeats the first, so it is not counted: a square leaves k = 5 and n = 4.
  // Eight points on one line leave n = 2.
  int n = std::min(k - 1, NavGeometry::Volume::kMaxPoints);
  for (int i = 0; i < n; ++i) hull[i] = chain[i];
  return n;
}
}  // namespace

void NavGeometry::addTriangle(Vec3 a, Vec3 b, Vec3 c, unsigned char area) {
  ENGINE_ASSERT(area == kWalkable || area == kObstacle, "a navigation triangle is walkable or an obstacle");
  int base = static_cast<int>(vertices.size());
  vertices.insert(vertices.end(), {a, b, c});
  triangles.insert(triangles.end(), {base, base + 1, base + 2});
  areas.push_back(area);
}

void NavGeometry::addGroundPlane(Vec3 center, float sizeX, float sizeZ) {
  addBox(center, {sizeX, 0.0f, sizeZ}, kWalkable);
}

void NavGeometry::addBox(Vec3 center, Vec3 size, unsigned char area) {
  addBox(center, size, math::identity(), area);
}

void NavGeometry::addBox(Vec3 center, Vec3 size, Quat rotation, unsigned char area) {
  ENGINE_ASSERT(area == kWalkable || area == kObstacle, "a navigation box is walkable or an obstacle");
  ENGINE_ASSERT(size.x >= 0.0f && size.y >= 0.0f && size.z >= 0.0f, "a box size is not negative");
  Vec3 h = size * 0.5f;
  // Corner i has +x when bit 0 is set, +y for bit 1, +z for bit 2.
  std::array<Vec3, 8> corner{};
  for (int i = 0; i < 8; ++i) {
    Vec3 local{(i & 1) ? h.x : -h.x, (i & 2) ? h.y : -h.y, (i & 4) ? h.z : -h.z};
    corner[i] = center + math::rotate(rotation, local);
  }
  int base = static_cast<int>(vertices.size());
  auto quad = [&](int a, int b, int c, int d) {
    triangles.insert(triangles.end(), {base + a, base + b, base + c, base + a, base + c, base + d});
    // Two entries, as the quad was split into two triangles.
    areas.insert(areas.end(), 2, area);
  };
  if (area == kWalkable) {
    // The four corners with bit 1 set, in order round the top face.
    vertices.insert(vertices.end(), {corner[2], corner[3], corner[7], corner[6]});
    quad(0, 1, 2, 3);
    return;
  }
  vertices.insert(vertices.end(), corner.begin(), corner.end());
  quad(2, 6, 7, 3);  // top
  quad(0, 1, 5, 4);  // bottom
  quad(0, 4, 6, 2);  // -x
  quad(1, 3, 7, 5);  // +x
  quad(0, 2, 3, 1);  // -z
  quad(4, 5, 7, 6);  // +z

  Volume volume;
  std::array<Vec2, 8> footprint{};
  volume.minY = volume.maxY = corner[0].y;
  for (int i = 0; i < 8; ++i) {
    footprint[i] = {corner[i].x, corner[i].z};
    volume.minY = std::min(volume.minY, corner[i].y);
    volume.maxY = std::max(volume.maxY, corner[i].y);
  }
  // An upright box projects its eight corners onto four distinct points, so size (2, 1, 4) at the
  // origin gives x from -1 to 1 and z from -2 to 2. A box without width or depth gives a line,
  // which is no volume.
  volume.pointCount = convexHull(footprint, 8, volume.points);
  if (volume.pointCount >= 3) volumes.push_back(volume);
}

void NavGeometry::addVolume(const Volume& volume) {
  ENGINE_ASSERT(volume.pointCount >= 3 && volume.pointCount <= Volume::kMaxPoints,
                "a navigation volume has 3 to 8 footprint points");
  ENGINE_ASSERT(volume.minY <= volume.maxY, "a navigation volume's minY is not above its maxY");
  volumes.push_back(volume);
}

}  // namespace engine
