#pragma once

#include <array>
#include <vector>

#include "math/Math.h"

namespace engine {

// What a navigation mesh is built from: the level's static surfaces as a triangle soup, each
// triangle walkable or an obstacle, plus the solid volumes of obstacles. Winding does not matter.
//
// Surfaces alone leave the floor under a closed box walkable (a sealed island inside a house);
// the volumes carve that out, so every solid obstacle should add both, as addBox does.
struct NavGeometry {
  // Recast's own area codes, which Physics::collectStaticGeometry also writes.
  static constexpr unsigned char kObstacle = 0;
  static constexpr unsigned char kWalkable = 63;

  // A convex footprint in the XZ plane, solid from minY to maxY.
  struct Volume {
    static constexpr int kMaxPoints = 8;
    std::array<Vec2, kMaxPoints> points{};  // (x, z), convex, either winding
    int pointCount = 0;                     // [Limit: 3..kMaxPoints]
    float minY = 0.0f;                      // metres
    float maxY = 0.0f;                      // metres

    // The footprint's extent in x (lo.x..hi.x) and z (lo.y..hi.y).
    void footprintBounds(Vec2& lo, Vec2& hi) const {
      lo = hi = points[0];
      for (int i = 1; i < pointCount; ++i) {
        lo = glm::min(lo, points[i]);
        hi = glm::max(hi, points[i]);
      }
    }
  };

  std::vector<Vec3> vertices;
  std::vector<int> triangles;        // three indices into vertices per triangle
  std::vector<unsigned char> areas;  // per triangle: kWalkable or kObstacle
  std::vector<Volume> volumes;

  std::size_t triangleCount() const { return areas.size(); }

  void addTriangle(Vec3 a, Vec3 b, Vec3 c, unsigned char area);
  // A flat walkable rectangle centred on center, sizeX by sizeZ metres.
  void addGroundPlane(Vec3 center, float sizeX, float sizeZ);
  // size is the full extent in metres. An obstacle gets all six faces and its volume; walkable
  // ground gets only its top face (a platform, or a ramp when rotated). A tilted obstacle's volume
  // is its outline seen from above over its full height, so it carves a little more than the box.
  void addBox(Vec3 center, Vec3 size, unsigned char area);
  void addBox(Vec3 center, Vec3 size, Quat rotation, unsigned char area);
  // A solid volume with no surfaces of its own.
  void addVolume(const Volume& volume);
};

}  // namespace engine
