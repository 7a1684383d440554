#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <vector>

#include "math/Math.h"

namespace engine {

// One vertex of a generated mesh. The low-poly shapes are flat-shaded (every face has its own
// vertices); the smooth ones share vertices whose normals follow the surface.
struct MeshVertex {
  Vec3 position;
  Vec3 normal;
  Vec3 colour;  // multiplied with the instance colour; white for plain shapes
};

struct MeshData {
  std::vector<MeshVertex> vertices;
  std::vector<std::uint32_t> indices;  // three per triangle, counter-clockwise seen from outside
};

// Meshes generated in code, so the game ships no model files. Unit shapes sit on their local
// origin as documented and are scaled and placed per instance.
namespace meshkit {

// Centred cube of edge 1.
MeshData box();
// Sphere of radius 0.5 around the origin, from an icosahedron split `detail` times (0..3).
MeshData sphere(int detail);
// Cylinder of radius 0.5 from y = 0 to y = 1, with caps.
MeshData cylinder(int segments);
// Cone of base radius 0.5 at y = 0 and apex at y = 1, with a base cap.
MeshData cone(int segments);
// A flat disc of radius 0.5 across the origin, facing +Y, from `segments` triangles.
MeshData disc(int segments);
// Smooth sphere of radius 0.5 around the origin, `segments` around and `rings` from pole to pole
// (an ellipsoid once scaled per axis). Shares its vertices; normals are the surface's.
MeshData ellipsoid(int segments, int rings);
// Smooth tapered round rod along +Y: radius 0.5 at y = 0 narrowing to `topRadius` (0..0.5) at
// y = 1, both ends capped. A top radius of 0 makes a smooth cone.
MeshData taper(int segments, float topRadius);
// A cottage of footprint 1 x 1 from y = 0 to y = 1: walls up to 0.62, a gable roof above, a door
// on the +Z side. Roof and door carry their own vertex colours.
MeshData house();
// A lumpy sphere of radius about 0.5 whose shape follows the seed.
MeshData rock(std::uint32_t seed);
// A grid of cells x cells squares over [-half, half] on X and Z, with heights from `height`;
// vertex colours shade grass to earth by slope and height.
MeshData heightfield(int cells, float half, const std::function<float(float x, float z)>& height);

// A terrain mesh from triangles (three indices each) placed by `placement`: triangles share their
// corners, whose normals are the area-weighted average of the faces round them (smooth hills),
// and whose colours are a faint near-white tint the renderer's ground palette is multiplied by.
// Indices that name no vertex are skipped with their triangle.
MeshData terrain(std::span<const Vec3> vertices, std::span<const int> indices, const Mat4& placement);

// Appends the triangles of `from` to `into`, transformed by `placement`.
void append(MeshData& into, const MeshData& from, const Mat4& placement);

}  // namespace meshkit
}  // namespace engine
