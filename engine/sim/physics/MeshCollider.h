#pragma once

#include <span>
#include <vector>

#include "physics/Collider.h"

namespace engine {

// A regular grid of ground heights in a mesh's local space: (columns + 1) x (rows + 1) corners,
// corner (i, j) at (x0 + i * cell, heights[i * (rows + 1) + j], z0 + j * cell).
struct HeightGrid {
  float x0 = 0.0f, z0 = 0.0f;
  float cell = 1.0f;  // metres [Limit: > 0]
  int columns = 0;    // cells along x
  int rows = 0;       // cells along z
  std::vector<float> heights;

  int corners() const { return (columns + 1) * (rows + 1); }
  float at(int i, int j) const { return heights[static_cast<std::size_t>(i * (rows + 1) + j)]; }
};

// A static triangle mesh, usually ground: vertices in the object's local space and three indices
// per triangle. A triangle's front is the side that cross(b - a, c - a) points to (for ground:
// that cross product points up); ray casts hit front faces only, sweeps and triggers both sides.
// A mesh trigger overlaps primitives, not other meshes.
class MeshCollider : public Collider {
 public:
  MeshCollider() : Collider(Kind::Mesh) {}

  // Takes the mesh. Indices must come in threes and name existing vertices; a bad mesh is refused
  // with a warning and the collider keeps no triangles.
  void setMesh(std::vector<Vec3> vertices, std::vector<int> indices);
  // Ground over a regular grid: the mesh of its corners, each cell split along the diagonal from
  // corner (i, j) to (i + 1, j + 1) into triangles 2k and 2k + 1 (k = i * rows + j), facing up.
  // The physics keeps the grid as a height field, which the character mover and rays follow for
  // a fraction of a triangle tree's cost; the mesh is what drawing and navigation read. A grid
  // with no cells, a cell size that is not positive or the wrong number of heights is refused
  // with a warning and the collider keeps no triangles.
  void setHeightGrid(HeightGrid grid);
  std::span<const Vec3> vertices() const { return vertices_; }
  std::span<const int> indices() const { return indices_; }
  int triangleCount() const { return static_cast<int>(indices_.size() / 3); }
  // The grid the mesh was made from, or null for a mesh given as triangles.
  const HeightGrid* heightGrid() const { return grid_.columns > 0 ? &grid_ : nullptr; }

 protected:
  void drawShape(DebugDraw& draw, DebugDraw::Colour colour) const override;

 private:
  friend class Physics;
  std::vector<Vec3> vertices_;
  std::vector<int> indices_;
  HeightGrid grid_;
};

}  // namespace engine
