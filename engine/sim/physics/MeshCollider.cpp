#include "physics/MeshCollider.h"

#include "core/GameObject.h"
#include "core/Log.h"

namespace engine {

void MeshCollider::setMesh(std::vector<Vec3> vertices, std::vector<int> indices) {
  bool valid = indices.size() % 3 == 0;
  for (int index : indices) valid = valid && index >= 0 && static_cast<std::size_t>(index) < vertices.size();
  if (!valid) {
    logWarning(
        "mesh collider on '%s': %zu indices for %zu vertices are not whole triangles of existing "
        "vertices; the mesh is refused",
        gameObject().name().c_str(), indices.size(), vertices.size());
    vertices.clear();
    indices.clear();
  }
  vertices_ = std::move(vertices);
  indices_ = std::move(indices);
  geometryChanged();
}

void MeshCollider::drawShape(DebugDraw& draw, DebugDraw::Colour colour) const {
  // The physics shape's own placement: position + rotation x (lossy scale x local point).
  const Transform& t = transform();
  Vec3 position = t.position(), scale = t.lossyScale();
  Quat rotation = t.rotation();
  auto world = [&](int i) {
    return position + math::rotate(rotation, scale * (vertices_[static_cast<std::size_t>(i)] + centre()));
  };
  for (std::size_t t = 0; t + 2 < indices_.size(); t += 3) {
    Vec3 a = world(indices_[t]), b = world(indices_[t + 1]), c = world(indices_[t + 2]);
    draw.line(a, b, colour);
    draw.line(b, c, colour);
    draw.line(c, a, colour);
  }
}

}  // namespace engine
