/*
 * Answers queries on a Detour mesh held in Impl and hands building, saving and loading to
 * NavMeshBuilder and NavMeshFile. Point and path queries snap their input to the nearest polygon
 * first, then check that the result is really within the requested extents. keyOf() fingerprints
 * the input of a bake, so that a stored one can be matched against it. Carving appends a box to
 * the kept geometry and has the builder replace the tiles around it.
 */
#include "nav/NavMesh.h"

#include <cmath>

#include "core/Assert.h"
#include "core/Log.h"
#include "nav/NavHash.h"
#include "nav/NavMeshBuilder.h"
#include "nav/NavMeshFile.h"
#include "nav/NavMeshImpl.h"

namespace engine {

namespace {
// Bump when the builder's output changes for the same input, so that old bakes are rebuilt.
constexpr std::uint32_t kBuilderVersion = 1;

// Goes field by field, so padding bytes stay out of the key, and so does buildThreads, which only
// spreads the work. A new setting that shapes the mesh must be added here, or bakes made with
// another value of it would still match.
void hashSettings(NavHash& h, const NavSettings& s) {
  h.addValue(s.agentRadius);
  h.addValue(s.agentHeight);
  h.addValue(s.maxClimb);
  h.addValue(s.maxSlope);
  h.addValue(s.cellSize);
  h.addValue(s.cellHeight);
  h.addValue(s.tileSize);
  h.addValue(s.partition);
  h.addValue(s.regionMinSize);
  h.addValue(s.regionMergeSize);
  h.addValue(s.edgeMaxLength);
  h.addValue(s.edgeMaxError);
  h.addValue(s.vertsPerPoly);
  h.addValue(s.detailSampleDistance);
  h.addValue(s.detailSampleMaxError);
}
}  // namespace

// Makes the query object, so mesh must be allocated and initialised before this is called.
bool NavMesh::Impl::finish() {
  query = dtAllocNavMeshQuery();
  return query && dtStatusSucceed(query->init(mesh, kQueryNodes));
}

std::uint64_t NavMesh::keyOf(const NavGeometry& geometry, const NavSettings& settings) {
  NavHash h;
  h.addValue(kBuilderVersion);
  hashSettings(h, settings);
  // The counts mark where one array ends and the next begins. The areas need none, since their
  // number follows from the triangle indices.
  h.addValue(geometry.vertices.size());
  h.add(geometry.vertices.data(), geometry.vertices.size() * sizeof(Vec3));
  h.addValue(geometry.triangles.size());
  h.add(geometry.triangles.data(), geometry.triangles.size() * sizeof(int));
  h.add(geometry.areas.data(), geometry.areas.size());
  h.addValue(geometry.volumes.size());
  for (const NavGeometry::Volume& v : geometry.volumes) {
    // Only the points in use are hashed; what the unused array slots hold must not change the key.
    h.add(v.points.data(), static_cast<std::size_t>(v.pointCount) * sizeof(Vec2));
    h.addValue(v.pointCount);
    h.addValue(v.minY);
    h.addValue(v.maxY);
  }
  return h.value();
}

std::optional<NavMesh> NavMesh::build(const NavGeometry& geometry, const NavSettings& settings) {
  return NavMeshBuilder::build(geometry, settings);
}

bool NavMesh::save(const std::filesystem::path& path) const { return NavMeshFile::save(*this, path); }

std::optional<NavMesh> NavMesh::load(const std::filesystem::path& path,
                                     std::optional<std::uint64_t> expectedKey) {
  return NavMeshFile::load(path, expectedKey);
}

// The constructor, moves and destructor are defined here because unique_ptr needs the complete
// Impl to delete it, and the header only declares that type.
NavMesh::NavMesh(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
NavMesh::NavMesh(NavMesh&& other) noexcept = default;
NavMesh& NavMesh::operator=(NavMesh&& other) noexcept = default;
NavMesh::~NavMesh() = default;

std::uint64_t NavMesh::key() const { return impl_->key; }
const NavSettings& NavMesh::settings() const { return impl_->settings; }

int NavMesh::tileCount() const {
  const dtNavMesh& mesh = *impl_->mesh;
  int count = 0;
  for (int i = 0; i < mesh.getMaxTiles(); ++i) {
    const dtMeshTile* tile = mesh.getTile(i);
    // getMaxTiles() is the capacity; a slot without a header holds no tile.
    if (tile && tile->header) ++count;
  }
  return count;
}

int NavMesh::polygonCount() const {
  const dtNavMesh& mesh = *impl_->mesh;
  int count = 0;
  for (int i = 0; i < mesh.getMaxTiles(); ++i) {
    const dtMeshTile* tile = mesh.getTile(i);
    if (tile && tile->header) count += tile->header->polyCount;
  }
  return count;
}

std::optional<Vec3> NavMesh::nearestPoint(Vec3 point, Vec3 halfExtents) const {
  ENGINE_ASSERT(halfExtents.x >= 0.0f && halfExtents.y >= 0.0f && halfExtents.z >= 0.0f,
                "search extents are not negative");
  dtPolyRef ref = 0;
  float nearest[3];
  impl_->query->findNearestPoly(dtPoint(point), dtPoint(halfExtents), &impl_->filter, &ref, nearest);
  // ref stays 0 when the search finds nothing, and nearest then holds no usable point, so ref is
  // tested first.
  if (!ref || !withinExtents(nearest, dtPoint(point), dtPoint(halfExtents))) return std::nullopt;
  return toVec3(nearest);
}

bool NavMesh::isOnMesh(Vec3 point) const {
  const NavSettings& s = impl_->settings;
  float tolerance = s.heightTolerance();
  // A narrow box: only polygons under the point itself can say it is over them.
  Vec3 halfExtents{s.cellSize, tolerance * 2.0f, s.cellSize};
  dtPolyRef ref = 0;
  float nearest[3];
  bool overPoly = false;
  impl_->query->findNearestPoly(dtPoint(point), dtPoint(halfExtents), &impl_->filter, &ref, nearest,
                                &overPoly);
  // Being over a polygon is judged in the XZ plane only, so the height is compared separately.
  // With a tolerance of 0.5, a point 0.6 above the surface is found by the search, which reaches
  // 1.0 up and down, but is not on the mesh.
  return ref && overPoly && std::abs(point.y - nearest[1]) <= tolerance;
}

// Works in three steps: snap both ends to polygons, search for the chain of polygons between them,
// then pull a straight line through that chain to get the corners.
bool NavMesh::findPath(Vec3 from, Vec3 to, Vec3 halfExtents, std::vector<Vec3>& corners) const {
  corners.clear();
  const dtNavMeshQuery& query = *impl_->query;
  dtPolyRef start = 0, end = 0;
  float startPoint[3], endPoint[3];
  query.findNearestPoly(dtPoint(from), dtPoint(halfExtents), &impl_->filter, &start, startPoint);
  query.findNearestPoly(dtPoint(to), dtPoint(halfExtents), &impl_->filter, &end, endPoint);
  if (!start || !end || !withinExtents(startPoint, dtPoint(from), dtPoint(halfExtents)) ||
      !withinExtents(endPoint, dtPoint(to), dtPoint(halfExtents))) {
    return false;
  }
  std::vector<dtPolyRef> polys(kMaxPathCorners);
  int polyCount = 0;
  if (dtStatusFailed(query.findPath(start, end, startPoint, endPoint, &impl_->filter, polys.data(),
                                    &polyCount, kMaxPathCorners)) ||
      polyCount == 0) {
    return false;
  }
  // A partial path ends on its last polygon, at the point of it nearest the goal.
  if (polys[static_cast<std::size_t>(polyCount - 1)] != end) {
    query.closestPointOnPoly(polys[static_cast<std::size_t>(polyCount - 1)], endPoint, endPoint, nullptr);
  }
  std::vector<float> points(static_cast<std::size_t>(kMaxPathCorners) * 3);
  int count = 0;
  // The two null arguments are the per-corner flags and polygon refs, which are not needed here.
  if (dtStatusFailed(query.findStraightPath(startPoint, endPoint, polys.data(), polyCount, points.data(),
                                            nullptr, nullptr, &count, kMaxPathCorners))) {
    return false;
  }
  corners.reserve(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) corners.push_back(toVec3(&points[static_cast<std::size_t>(i) * 3]));
  return !corners.empty();
}

void NavMesh::keepGeometry(NavGeometry geometry) { impl_->geometry = std::move(geometry); }

bool NavMesh::hasGeometry() const { return impl_->geometry.has_value(); }

int NavMesh::carveBox(Vec3 centre, Vec3 size, Quat rotation) {
  if (!impl_->geometry) {
    logWarning("navigation mesh keeps no geometry: a box carved into it is not an obstacle");
    return 0;
  }
  NavGeometry& geometry = *impl_->geometry;
  const std::size_t volumesBefore = geometry.volumes.size();
  // The box stays in the kept geometry, so a later carve that rebuilds the same tile includes it
  // again.
  geometry.addBox(centre, size, rotation, NavGeometry::kObstacle);
  if (geometry.volumes.size() == volumesBefore) return 0;  // flat: no footprint to carve
  const NavGeometry::Volume& volume = geometry.volumes.back();
  Vec2 lo, hi;
  // Taken from the hull and not from size, so rotation is accounted for. An unrotated box of size
  // (2, 1, 4) at (10, 0, 5) gives lo (9, 3) and hi (11, 7).
  volume.footprintBounds(lo, hi);
  return NavMeshBuilder::rebuildTiles(*this, lo, hi);
}

dtNavMesh& NavMesh::detourMesh() const { return *impl_->mesh; }

}  // namespace engine
