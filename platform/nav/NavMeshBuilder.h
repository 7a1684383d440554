#pragma once

#include <optional>

#include "platform/nav/NavGeometry.h"
#include "platform/nav/NavMesh.h"
#include "platform/nav/NavSettings.h"

namespace engine {

// Voxelises NavGeometry with Recast, tile by tile on worker threads, and assembles the Detour
// tiles in a fixed order, so the mesh is the same whatever the thread count.
class NavMeshBuilder {
 public:
  static std::optional<NavMesh> build(const NavGeometry& geometry, const NavSettings& settings);
};

}  // namespace engine
