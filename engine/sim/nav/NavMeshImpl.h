#pragma once

// Inside engine/sim/nav only: the Detour objects behind a NavMesh.

#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include <cstdint>
#include <optional>

#include "nav/NavMesh.h"

namespace engine {

struct NavMesh::Impl {
  static constexpr int kQueryNodes = 2048;        // search nodes for this mesh's own queries
  static constexpr unsigned short kWalkFlag = 1;  // every polygon; the default filter drops flag 0
  static constexpr unsigned char kGroundArea = 0;

  Impl() = default;
  Impl(const Impl&) = delete;
  Impl& operator=(const Impl&) = delete;
  ~Impl() {
    dtFreeNavMeshQuery(query);
    dtFreeNavMesh(mesh);
  }

  // Makes the query object once the tiles are in.
  bool finish();

  dtNavMesh* mesh = nullptr;
  dtNavMeshQuery* query = nullptr;
  dtQueryFilter filter;
  NavSettings settings;
  std::uint64_t key = 0;
  // What the tiles are built from, with the boxes carved since: kept so that carving one rebuilds
  // only the tiles it reaches. Empty for a loaded mesh until it is given its geometry.
  std::optional<NavGeometry> geometry;
};

inline const float* dtPoint(const Vec3& v) { return &v.x; }
// Detour picks polygons whose bounds touch the search box, so its nearest point can lie outside it.
inline bool withinExtents(const float* point, const float* center, const float* halfExtents) {
  for (int i = 0; i < 3; ++i) {
    float d = point[i] - center[i];
    if (d > halfExtents[i] || d < -halfExtents[i]) return false;
  }
  return true;
}
inline Vec3 toVec3(const float* p) { return {p[0], p[1], p[2]}; }

}  // namespace engine
