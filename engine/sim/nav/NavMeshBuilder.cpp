/*
 * Turns level geometry into a tiled Detour mesh, and rebuilds single tiles of one in use. Both
 * paths fill a NavTilePlan with the grid, configuration and triangle areas, list for each tile the
 * triangles and volumes that reach it, and let several threads run NavTileBuilder over the tiles.
 * The finished tiles are then added to the mesh on the calling thread. The plan only points at
 * geometry and settings, so these must outlive the tile builds. A tile that fails is dropped with
 * a warning, while the others are kept.
 */
#include "nav/NavMeshBuilder.h"

#include <Recast.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <system_error>
#include <thread>
#include <vector>

#include "core/Assert.h"
#include "core/Log.h"
#include "nav/NavMeshImpl.h"
#include "nav/NavTileBuilder.h"

namespace engine {

namespace {

// Polygon refs are 32 bits and need at least 10 salt bits; tiles and polygons share the rest.
constexpr int kRefIndexBits = 22;

// The smallest number of bits that can index count items: 1 needs 0, 5 needs 3 and 8 needs 3.
int bitsFor(int count) {
  int bits = 0;
  while ((1 << bits) < count) ++bits;
  return bits;
}

// Must run before anything reads vertices through the triangle indices, as the later steps do so
// unchecked.
void checkGeometry(const NavGeometry& g) {
  ENGINE_ASSERT(g.triangles.size() % 3 == 0, "NavGeometry::triangles holds three indices per triangle");
  ENGINE_ASSERT(g.areas.size() * 3 == g.triangles.size(), "NavGeometry::areas holds one entry per triangle");
  const int vertexCount = static_cast<int>(g.vertices.size());
  for (int index : g.triangles) {
    ENGINE_ASSERT(index >= 0 && index < vertexCount, "a NavGeometry triangle index is out of range");
  }
  for (const NavGeometry::Volume& v : g.volumes) {
    ENGINE_ASSERT(v.pointCount >= 3 && v.pointCount <= NavGeometry::Volume::kMaxPoints,
                  "a NavGeometry volume has 3 to 8 footprint points");
  }
}

// Walkable triangles steeper than the limit are obstacles; winding is ignored.
std::vector<unsigned char> triangleAreas(const NavGeometry& g, float maxSlopeDegrees) {
  // The upward part of a unit normal is the cosine of the slope. With a limit of 45 degrees it
  // must exceed about 0.707: a 30 degree ramp has 0.866 and stays walkable, a 60 degree one has
  // 0.5 and does not.
  const float minUp = std::cos(maxSlopeDegrees * 3.14159265f / 180.0f);
  // Starts with nothing walkable, so obstacles, steep triangles and those without area need no
  // case of their own.
  std::vector<unsigned char> areas(g.areas.size(), RC_NULL_AREA);
  for (std::size_t t = 0; t < g.areas.size(); ++t) {
    if (g.areas[t] != NavGeometry::kWalkable) continue;
    const Vec3& a = g.vertices[g.triangles[t * 3]];
    Vec3 n = math::cross(g.vertices[g.triangles[t * 3 + 1]] - a, g.vertices[g.triangles[t * 3 + 2]] - a);
    float length = math::magnitude(n);
    // The length test comes first to avoid dividing by zero for a degenerate triangle.
    if (length > 0.0f && std::abs(n.y) / length > minUp) areas[t] = RC_WALKABLE_AREA;
  }
  return areas;
}

rcConfig makeConfig(const NavSettings& s) {
  rcConfig c{};
  c.cs = s.cellSize;
  c.ch = s.cellHeight;
  c.walkableSlopeAngle = s.maxSlope;
  // Sizes are rounded to whole cells on the cautious side: height and radius up, climb down. With
  // cells 0.25 high and 0.3 wide, a height of 1.7 becomes 7 cells, a climb of 0.6 becomes 2, and a
  // radius of 0.5 becomes 2.
  c.walkableHeight = static_cast<int>(std::ceil(s.agentHeight / s.cellHeight));
  c.walkableClimb = static_cast<int>(std::floor(s.maxClimb / s.cellHeight));
  c.walkableRadius = static_cast<int>(std::ceil(s.agentRadius / s.cellSize));
  c.maxEdgeLen = static_cast<int>(s.edgeMaxLength / s.cellSize);
  c.maxSimplificationError = s.edgeMaxError;
  // The settings give the side of a square region, while Recast wants its area in cells.
  c.minRegionArea = s.regionMinSize * s.regionMinSize;
  c.mergeRegionArea = s.regionMergeSize * s.regionMergeSize;
  c.maxVertsPerPoly = s.vertsPerPoly;
  // Zero turns the sampling of surface heights off; a spacing under 0.9 cells is treated as that.
  c.detailSampleDist = s.detailSampleDistance < 0.9f ? 0.0f : s.cellSize * s.detailSampleDistance;
  c.detailSampleMaxError = s.cellHeight * s.detailSampleMaxError;
  c.borderSize = c.walkableRadius + 3;  // neighbours' voxels reach in, so tile edges match up
  return c;
}

// Which tiles each triangle and volume reaches, border included.
void assignToTiles(const NavTilePlan& plan, std::vector<NavTile>& tiles) {
  const NavGeometry& g = *plan.geometry;
  const float tileWidth = plan.tileCells * plan.config.cs;
  const float border = plan.config.borderSize * plan.config.cs;
  // With tiles 10 wide, a border of 1 and the origin at 0, an extent from 8 to 9.5 widens to 7 to
  // 10.5 and so reaches tiles 0 and 1. The clamp is needed because the border pushes extents at
  // the level's edge outside the grid.
  auto range = [&](float lo, float hi, float origin, int count, int& first, int& last) {
    first = std::clamp(static_cast<int>(std::floor((lo - border - origin) / tileWidth)), 0, count - 1);
    last = std::clamp(static_cast<int>(std::floor((hi + border - origin) / tileWidth)), 0, count - 1);
  };
  // member selects the list to append to, so triangles and volumes share the loop. The tiles must
  // lie in rows of x, one row per z.
  auto add = [&](float minX, float maxX, float minZ, float maxZ, auto member, int index) {
    int x0, x1, z0, z1;
    range(minX, maxX, plan.bmin[0], plan.tilesX, x0, x1);
    range(minZ, maxZ, plan.bmin[2], plan.tilesZ, z0, z1);
    for (int z = z0; z <= z1; ++z) {
      for (int x = x0; x <= x1; ++x) (tiles[z * plan.tilesX + x].*member).push_back(index);
    }
  };
  for (std::size_t t = 0; t < g.areas.size(); ++t) {
    const Vec3& a = g.vertices[g.triangles[t * 3]];
    const Vec3& b = g.vertices[g.triangles[t * 3 + 1]];
    const Vec3& c = g.vertices[g.triangles[t * 3 + 2]];
    add(std::min({a.x, b.x, c.x}), std::max({a.x, b.x, c.x}), std::min({a.z, b.z, c.z}),
        std::max({a.z, b.z, c.z}), &NavTile::triangles, static_cast<int>(t));
  }
  for (std::size_t v = 0; v < g.volumes.size(); ++v) {
    const NavGeometry::Volume& volume = g.volumes[v];
    Vec2 lo, hi;
    volume.footprintBounds(lo, hi);
    add(lo.x, hi.x, lo.y, hi.y, &NavTile::volumes, static_cast<int>(v));
  }
}

// The geometry's triangles and volumes that reach one tile, border included.
void gatherForTile(const NavTilePlan& plan, NavTile& tile) {
  const NavGeometry& g = *plan.geometry;
  const float tileWidth = plan.tileCells * plan.config.cs;
  const float border = plan.config.borderSize * plan.config.cs;
  // The same test seen from the tile, for a rebuild that has only a few tiles and no full grid to
  // index. Tile 1 with a width of 10 and a border of 1 takes in 9 to 21.
  const float minX = plan.bmin[0] + tile.x * tileWidth - border, maxX = minX + tileWidth + 2.0f * border;
  const float minZ = plan.bmin[2] + tile.z * tileWidth - border, maxZ = minZ + tileWidth + 2.0f * border;
  auto meets = [&](float lx, float hx, float lz, float hz) {
    return hx >= minX && lx <= maxX && hz >= minZ && lz <= maxZ;
  };
  for (std::size_t t = 0; t < g.areas.size(); ++t) {
    const Vec3& a = g.vertices[g.triangles[t * 3]];
    const Vec3& b = g.vertices[g.triangles[t * 3 + 1]];
    const Vec3& c = g.vertices[g.triangles[t * 3 + 2]];
    if (meets(std::min({a.x, b.x, c.x}), std::max({a.x, b.x, c.x}), std::min({a.z, b.z, c.z}),
              std::max({a.z, b.z, c.z}))) {
      tile.triangles.push_back(static_cast<int>(t));
    }
  }
  for (std::size_t v = 0; v < g.volumes.size(); ++v) {
    const NavGeometry::Volume& volume = g.volumes[v];
    Vec2 lo, hi;
    volume.footprintBounds(lo, hi);
    if (meets(lo.x, hi.x, lo.y, hi.y)) tile.volumes.push_back(static_cast<int>(v));
  }
}

void buildTiles(const NavTilePlan& plan, std::vector<NavTile>& tiles, int threadCount) {
  // Hands each tile index to exactly one thread, so the threads write to separate tiles and share
  // only the plan, which they read.
  std::atomic<std::size_t> next{0};
  auto work = [&] {
    for (std::size_t i = next++; i < tiles.size(); i = next++) NavTileBuilder::build(plan, tiles[i]);
  };
  std::vector<std::thread> workers;
  try {
    for (int i = 1; i < threadCount; ++i) workers.emplace_back(work);
  } catch (const std::system_error&) {
    // Fewer threads only make the build slower; the ones already running share the tiles.
  }
  // The calling thread works too, which is why the loop above starts one thread fewer than
  // threadCount; with a count of 1 none is started.
  work();
  // The workers hold references to next, plan and tiles, so they must end before this function
  // returns.
  for (std::thread& w : workers) w.join();
}

int threadsFor(const NavSettings& settings, std::size_t tiles) {
  // hardware_concurrency() may return 0 when the number is unknown, hence the floor of 1. More
  // threads than tiles would find nothing to do.
  int threads = settings.buildThreads > 0
                    ? settings.buildThreads
                    : static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
  return std::min(threads, static_cast<int>(tiles));
}

}  // namespace

std::optional<NavMesh> NavMeshBuilder::build(const NavGeometry& geometry, const NavSettings& settings) {
  checkGeometry(geometry);
  if (const char* problem = settings.problem()) {
    logWarning("navigation mesh not built: %s", problem);
    return std::nullopt;
  }
  NavTilePlan plan;
  plan.geometry = &geometry;
  plan.settings = &settings;
  plan.triangleAreas = triangleAreas(geometry, settings.maxSlope);
  // Besides giving a clear warning, this guarantees at least one triangle, and so the vertex that
  // the bounds below start from.
  if (std::none_of(plan.triangleAreas.begin(), plan.triangleAreas.end(),
                   [](unsigned char a) { return a == RC_WALKABLE_AREA; })) {
    logWarning("navigation mesh not built: the geometry has no walkable surface");
    return std::nullopt;
  }
  rcCalcBounds(dtPoint(geometry.vertices[0]), static_cast<int>(geometry.vertices.size()), plan.bmin,
               plan.bmax);
  // Voxel tops round up; starting the grid just under a cell below the lowest point puts floors
  // at whole cells above it (a flat level's ground) on their true height instead of a cell over.
  plan.bmin[1] -= settings.cellHeight * 0.999f;
  plan.bmax[1] += settings.agentHeight;  // head room over the highest floor
  plan.config = makeConfig(settings);

  int gridX = 0, gridZ = 0;
  rcCalcGridSize(plan.bmin, plan.bmax, settings.cellSize, &gridX, &gridZ);
  // A level narrower than half a cell rounds to 0 cells, which would give no tiles.
  gridX = std::max(gridX, 1);
  gridZ = std::max(gridZ, 1);
  // A tileSize of 0 means one tile that covers the longer side.
  plan.tileCells = settings.tileSize > 0 ? settings.tileSize : std::max(gridX, gridZ);
  // Rounds up so that the remainder gets a tile: 100 cells in tiles of 32 give (100 + 31) / 32 =
  // 4.
  plan.tilesX = (gridX + plan.tileCells - 1) / plan.tileCells;
  plan.tilesZ = (gridZ + plan.tileCells - 1) / plan.tileCells;
  const int tileBits = bitsFor(plan.tilesX * plan.tilesZ);
  // Keeps at least 8 of the shared bits for polygons, which allows up to 14 tile bits, or 16384
  // tiles.
  if (tileBits > kRefIndexBits - 8) {
    logWarning("navigation mesh not built: %d x %d tiles is too many; raise tileSize or cellSize",
               plan.tilesX, plan.tilesZ);
    return std::nullopt;
  }
  // The polygons get the bits the tiles leave over, up to 16. For 100 tiles, 7 bits go to the
  // tiles and 15 remain, so 32768 polygons fit in each; a single tile would leave 22 and is capped
  // at 65536.
  const int maxPolysPerTile = 1 << std::min(kRefIndexBits - tileBits, 16);

  std::vector<NavTile> tiles(static_cast<std::size_t>(plan.tilesX * plan.tilesZ));
  for (int z = 0; z < plan.tilesZ; ++z) {
    for (int x = 0; x < plan.tilesX; ++x) {
      tiles[z * plan.tilesX + x].x = x;
      tiles[z * plan.tilesX + x].z = z;
    }
  }
  assignToTiles(plan, tiles);
  buildTiles(plan, tiles, threadsFor(settings, tiles.size()));

  auto impl = std::make_unique<NavMesh::Impl>();
  impl->settings = settings;
  impl->key = NavMesh::keyOf(geometry, settings);
  // The mesh keeps its own copy, as the plan only points at the caller's geometry and carveBox()
  // needs it later.
  impl->geometry = geometry;
  impl->mesh = dtAllocNavMesh();
  dtNavMeshParams params{};
  rcVcopy(params.orig, plan.bmin);
  params.tileWidth = params.tileHeight = plan.tileCells * settings.cellSize;
  // Rounded up to the power of two that tileBits stands for, so the refs divide as worked out
  // above.
  params.maxTiles = 1 << tileBits;
  params.maxPolys = maxPolysPerTile;
  // A failure is only remembered here, because the loop below still has to free the data of each
  // tile.
  bool ok = impl->mesh && dtStatusSucceed(impl->mesh->init(&params));
  int added = 0;
  for (NavTile& tile : tiles) {
    if (!tile.error.empty()) {
      logWarning("navigation tile (%d, %d) dropped: %s", tile.x, tile.z, tile.error.c_str());
    } else if (tile.data && ok) {
      const auto* header = reinterpret_cast<const dtMeshHeader*>(tile.data);
      if (header->polyCount > maxPolysPerTile) {
        logWarning("navigation tile (%d, %d) dropped: %d polygons, at most %d fit; lower tileSize", tile.x,
                   tile.z, header->polyCount, maxPolysPerTile);
      } else if (dtStatusSucceed(
                     impl->mesh->addTile(tile.data, tile.dataSize, DT_TILE_FREE_DATA, 0, nullptr))) {
        // With DT_TILE_FREE_DATA the mesh owns the buffer once addTile() succeeds; clearing the
        // pointer keeps the dtFree() below from freeing it a second time. Tiles that were refused
        // keep theirs and are freed there.
        tile.data = nullptr;
        ++added;
      }
    }
    dtFree(tile.data);
  }
  // ok is tested first, so finish() never runs on a mesh that failed to initialise.
  if (!ok || !impl->finish()) {
    logWarning("navigation mesh not built: Detour could not allocate it");
    return std::nullopt;
  }
  if (added == 0) {
    logWarning("navigation mesh not built: no walkable area is left once the agent's size is taken off");
    return std::nullopt;
  }
  return NavMesh(std::move(impl));
}

// Builds the replacements for the tiles near the footprint lo to hi and swaps them in. The grid
// comes from the mesh's own parameters, because tiles must keep their origin and width to line up
// with neighbours that stay.
int NavMeshBuilder::rebuildTiles(NavMesh& mesh, Vec2 lo, Vec2 hi) {
  NavMesh::Impl& impl = *mesh.impl_;
  ENGINE_ASSERT(impl.geometry.has_value(), "rebuildTiles needs a mesh that keeps its geometry");
  const NavGeometry& geometry = *impl.geometry;
  const NavSettings& settings = impl.settings;
  dtNavMesh& nav = *impl.mesh;
  const dtNavMeshParams& params = *nav.getParams();

  // The grid the mesh was built on; its height range from the geometry as it is now, which only
  // reaches further when a carved box stands above everything else.
  NavTilePlan plan;
  plan.geometry = &geometry;
  plan.settings = &settings;
  plan.config = makeConfig(settings);
  // The width was stored as cells times cellSize in floating point, so dividing may give 63.9999
  // for 64; rounding recovers the count where truncation would lose a cell.
  plan.tileCells = static_cast<int>(std::lround(params.tileWidth / settings.cellSize));
  rcVcopy(plan.bmin, params.orig);
  float gmin[3], gmax[3];
  rcCalcBounds(dtPoint(geometry.vertices[0]), static_cast<int>(geometry.vertices.size()), gmin, gmax);
  // Only the top is taken from the current bounds. The bottom stays at the mesh's origin, so
  // heights fall on the same voxel steps as in the old tiles.
  plan.bmax[1] = gmax[1] + settings.agentHeight;

  const float border = plan.config.borderSize * plan.config.cs;
  auto cell = [&](float v, float origin) {
    return static_cast<int>(std::floor((v - origin) / params.tileWidth));
  };
  std::vector<NavTile> tiles;
  // Widened by the border, since an obstacle just outside a tile still affects its edge. With
  // tiles 10 wide and a border of 1, a box from 10.5 to 12 covers cells 0 and 1. Cells outside the
  // grid hold no tile and are skipped below.
  for (int z = cell(lo.y - border, plan.bmin[2]); z <= cell(hi.y + border, plan.bmin[2]); ++z) {
    for (int x = cell(lo.x - border, plan.bmin[0]); x <= cell(hi.x + border, plan.bmin[0]); ++x) {
      // A solid box only takes walkable ground away: where no tile stands, none will.
      if (!nav.getTileAt(x, z, 0)) continue;
      NavTile& tile = tiles.emplace_back();
      tile.x = x;
      tile.z = z;
    }
  }
  if (tiles.empty()) return 0;
  // Left until some tile is known to be affected, as it goes through the triangles of the whole
  // level.
  plan.triangleAreas = triangleAreas(geometry, settings.maxSlope);
  for (NavTile& tile : tiles) gatherForTile(plan, tile);
  buildTiles(plan, tiles, threadsFor(settings, tiles.size()));

  for (NavTile& tile : tiles) {
    // The old tile has to go first, because Detour refuses a second one at the same place. The
    // swap starts only after the new tiles are built, so the mesh is unchanged while the threads
    // run. If a build gives an error or no data, as when the box covers the whole floor, the place
    // stays empty.
    nav.removeTile(nav.getTileRefAt(tile.x, tile.z, 0), nullptr, nullptr);
    if (!tile.error.empty()) {
      logWarning("navigation tile (%d, %d) dropped: %s", tile.x, tile.z, tile.error.c_str());
    } else if (tile.data) {
      const auto* header = reinterpret_cast<const dtMeshHeader*>(tile.data);
      if (header->polyCount > params.maxPolys) {
        logWarning("navigation tile (%d, %d) dropped: %d polygons, at most %d fit", tile.x, tile.z,
                   header->polyCount, params.maxPolys);
      } else if (dtStatusSucceed(nav.addTile(tile.data, tile.dataSize, DT_TILE_FREE_DATA, 0, nullptr))) {
        tile.data = nullptr;
      }
    }
    dtFree(tile.data);
  }
  // Counts the tiles that were reached, including those that ended up empty or dropped.
  return static_cast<int>(tiles.size());
}

}  // namespace engine
