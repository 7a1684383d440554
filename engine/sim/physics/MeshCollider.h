#pragma once

#include <span>
#include <vector>

#include "physics/Collider.h"

namespace engine {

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
  std::span<const Vec3> vertices() const { return vertices_; }
  std::span<const int> indices() const { return indices_; }
  int triangleCount() const { return static_cast<int>(indices_.size() / 3); }

 protected:
  void drawShape(DebugDraw& draw, DebugDraw::Colour colour) const override;

 private:
  friend class Physics;
  std::vector<Vec3> vertices_;
  std::vector<int> indices_;
};

}  // namespace engine
