#pragma once

#include <optional>

#include "nav/NavGeometry.h"
#include "nav/NavMesh.h"
#include "nav/NavSettings.h"

namespace engine {

// Voxelises NavGeometry with Recast, tile by tile on worker threads, and assembles the Detour
// tiles in a fixed order, so the mesh is the same whatever the thread count.
class NavMeshBuilder {
 public:
  static std::optional<NavMesh> build(const NavGeometry& geometry, const NavSettings& settings);
  // Builds again, from the mesh's kept geometry, every tile of the mesh whose area (border
  // included) meets the XZ rectangle lo..hi, on the grid the mesh was built on. Returns the number
  // of tiles rebuilt; a tile that fails is dropped, with a warning.
  static int rebuildTiles(NavMesh& mesh, Vec2 lo, Vec2 hi);
};

}  // namespace engine
