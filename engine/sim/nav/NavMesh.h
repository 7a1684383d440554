#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <vector>

#include "math/Math.h"
#include "nav/NavGeometry.h"
#include "nav/NavSettings.h"

class dtNavMesh;

namespace engine {

// A baked navigation mesh (Detour tiles) and the queries game code asks of it.
//
// Built from a level's NavGeometry, or loaded from a file that a previous build saved. Movable,
// not copyable. Queries are for the main thread.
class NavMesh {
 public:
  // Identifies a bake: the geometry, every setting that shapes the mesh, and the builder version.
  static std::uint64_t keyOf(const NavGeometry& geometry, const NavSettings& settings);

  // The entry point for level geometry. Empty or all-obstacle geometry, or settings out of their
  // limits, give no mesh and a warning. Malformed geometry (indices out of range) is a bug and stops.
  static std::optional<NavMesh> build(const NavGeometry& geometry, const NavSettings& settings);

  // Written whole to a temporary file and renamed over path, so a crash never leaves half a file.
  // Returns false, with a warning, when the file cannot be written.
  bool save(const std::filesystem::path& path) const;
  // Rejects, with a warning, a file that is missing, truncated, corrupt, of another format
  // version, or (when expectedKey is given) baked from other input.
  static std::optional<NavMesh> load(const std::filesystem::path& path,
                                     std::optional<std::uint64_t> expectedKey = std::nullopt);

  NavMesh(NavMesh&& other) noexcept;
  NavMesh& operator=(NavMesh&& other) noexcept;
  ~NavMesh();

  std::uint64_t key() const;
  const NavSettings& settings() const;
  int tileCount() const;
  int polygonCount() const;

  // The closest point of the mesh within halfExtents (metres) of point, if any.
  std::optional<Vec3> nearestPoint(Vec3 point, Vec3 halfExtents) const;
  // Over a polygon and within settings().heightTolerance() of its surface. A point inside a solid
  // obstacle, or hanging in the air above the ground, is not on the mesh.
  bool isOnMesh(Vec3 point) const;
  // The way an agent would walk from `from` to `to` (each within halfExtents of the mesh): the
  // corners of the straight path, both ends included, into `corners` (cleared first). False, with
  // `corners` empty, when either end is off the mesh. When `to` cannot be reached the path ends
  // where the mesh comes closest to it. At most kMaxPathCorners corners; for load-time tools,
  // since it allocates.
  static constexpr int kMaxPathCorners = 256;
  bool findPath(Vec3 from, Vec3 to, Vec3 halfExtents, std::vector<Vec3>& corners) const;

  // A built mesh keeps the geometry it was built from; a loaded one has none until it is given the
  // geometry it was baked from (Navigation::buildOrLoad does that).
  void keepGeometry(NavGeometry geometry);
  bool hasGeometry() const;
  // Carves a solid box (centre, full size in metres, rotation) into the mesh while it is in use:
  // only the tiles the box reaches, its surroundings up to the agent's radius included, are built
  // again, from the kept geometry with every box carved so far, and swapped in on the same grid.
  // Crowd agents on a replaced tile find their polygon again and plan their paths anew. Returns
  // how many tiles were rebuilt: 0 when the box reaches no tile, or, with a warning, when the mesh
  // keeps no geometry. Costs one tile build per tile reached, and nothing until a box is carved.
  int carveBox(Vec3 centre, Vec3 size, Quat rotation);

  // For tools and benchmarks that drive Detour directly; owned by this mesh.
  dtNavMesh& detourMesh() const;

  struct Impl;

 private:
  friend class NavMeshBuilder;
  friend class NavMeshFile;
  explicit NavMesh(std::unique_ptr<Impl> impl);

  std::unique_ptr<Impl> impl_;
};

}  // namespace engine
