/*
 * Stores a triangle mesh for the physics, given either as triangles or as a grid of heights. Both
 * setters check their input first, then replace vertices_, indices_ and grid_ together and call
 * geometryChanged(), so the three agree when a rebuild happens. Refused input ends as an empty
 * mesh, not as the previous one.
 */
#include "physics/MeshCollider.h"

#include "core/GameObject.h"
#include "core/Log.h"

namespace engine {

void MeshCollider::setMesh(std::vector<Vec3> vertices, std::vector<int> indices) {
  // Two empty lists pass the check, which is how setHeightGrid clears the mesh without a second
  // warning.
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
  // Resetting the grid makes heightGrid() return null; an old one would describe ground that is
  // gone.
  grid_ = HeightGrid{};
  geometryChanged();
}

void MeshCollider::setHeightGrid(HeightGrid grid) {
  // Writing !(cell > 0) also refuses NaN. The size test comes last, so corners() is only converted
  // to an unsigned size once both counts are known to be positive.
  if (grid.columns <= 0 || grid.rows <= 0 || !(grid.cell > 0.0f) ||
      grid.heights.size() != static_cast<std::size_t>(grid.corners())) {
    logWarning("mesh collider on '%s': a height grid of %d x %d cells of %g m with %zu heights is refused",
               gameObject().name().c_str(), grid.columns, grid.rows, static_cast<double>(grid.cell),
               grid.heights.size());
    setMesh({}, {});
    return;
  }
  const int side = grid.rows + 1;
  std::vector<Vec3> vertices;
  vertices.reserve(static_cast<std::size_t>(grid.corners()));
  for (int i = 0; i <= grid.columns; ++i) {
    for (int j = 0; j <= grid.rows; ++j) {
      vertices.push_back({grid.x0 + static_cast<float>(i) * grid.cell, grid.at(i, j),
                          grid.z0 + static_cast<float>(j) * grid.cell});
    }
  }
  std::vector<int> indices;
  indices.reserve(static_cast<std::size_t>(grid.columns * grid.rows * 6));
  for (int i = 0; i < grid.columns; ++i) {
    for (int j = 0; j < grid.rows; ++j) {
      // With 3 rows side is 4, so cell (1, 2) has v00 = 6, v01 = 7, v10 = 10 and v11 = 11. It is
      // cell k = 1 * 3 + 2 = 5, giving triangles 10 and 11; swapping the loops would break that
      // numbering.
      const int v00 = i * side + j, v01 = v00 + 1, v10 = v00 + side, v11 = v10 + 1;
      indices.insert(indices.end(), {v00, v01, v11, v00, v11, v10});
    }
  }
  vertices_ = std::move(vertices);
  indices_ = std::move(indices);
  // The grid is moved last because the loops above still read it.
  grid_ = std::move(grid);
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
  // Adding 2 to t avoids the unsigned wrap that size() - 2 would give on an empty mesh.
  for (std::size_t t = 0; t + 2 < indices_.size(); t += 3) {
    Vec3 a = world(indices_[t]), b = world(indices_[t + 1]), c = world(indices_[t + 2]);
    draw.line(a, b, colour);
    draw.line(b, c, colour);
    draw.line(c, a, colour);
  }
}

}  // namespace engine
