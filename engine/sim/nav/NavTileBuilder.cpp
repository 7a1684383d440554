/*
 * Turns one tile of a plan into a block of Detour tile data. Triangles become voxel spans, then
 * open floor, regions, contours and polygons, each stage reading the one before, so their order is
 * fixed. The plan is only read and the outcome goes into the tile, with the Recast context and the
 * intermediate objects local to the call. A failed stage leaves its name and Recast's messages in
 * the tile's error text.
 */
#include "nav/NavTileBuilder.h"

#include <DetourNavMeshBuilder.h>

#include <cmath>

#include "nav/NavMeshImpl.h"

namespace engine {

namespace {

// Recast reports failures through its context; worker threads keep them for the main thread,
// which owns the log.
class BuildContext : public rcContext {
 public:
  // The true switches on both logging and timers, so the timers are switched off again.
  BuildContext() : rcContext(true) { enableTimer(false); }
  std::string errors;

 protected:
  void doLog(const rcLogCategory category, const char* msg, const int len) override {
    // Drops progress messages. What is kept reaches the tile only through fail().
    if (category < RC_LOG_WARNING) return;
    if (!errors.empty()) errors += "; ";
    errors.append(msg, static_cast<std::size_t>(len));
  }
};

// Releases a Recast object on every return path. It also runs when the allocation gave null, which
// Recast's free functions accept. Do not copy one, or the object is freed twice.
template <class T>
struct Freer {
  void (*release)(T*);
  T* p;
  ~Freer() { release(p); }
};

// Always returns false, so a stage can record its error and leave in one statement.
bool fail(NavTile& tile, BuildContext& ctx, const char* step) {
  tile.error = std::string(step) + (ctx.errors.empty() ? "" : ": " + ctx.errors);
  return false;
}

// One tile through the whole Recast pipeline; leaves tile.data empty when nothing is walkable.
bool buildTile(const NavTilePlan& plan, NavTile& tile) {
  const NavGeometry& g = *plan.geometry;
  const NavSettings& s = *plan.settings;
  BuildContext ctx;
  rcConfig cfg = plan.config;
  cfg.tileSize = plan.tileCells;
  // The border is added on both sides. With 64 cells, a border of 5 and 0.3 m cells, the grid is
  // 74 cells wide; tile x = 1 of a plan starting at 0 runs from 19.2 - 1.5 = 17.7 to 38.4 + 1.5 =
  // 39.9 m, which is 22.2 m or 74 cells.
  cfg.width = cfg.height = plan.tileCells + cfg.borderSize * 2;
  const float tileWidth = plan.tileCells * cfg.cs;
  cfg.bmin[0] = plan.bmin[0] + tile.x * tileWidth - cfg.borderSize * cfg.cs;
  cfg.bmin[1] = plan.bmin[1];
  cfg.bmin[2] = plan.bmin[2] + tile.z * tileWidth - cfg.borderSize * cfg.cs;
  cfg.bmax[0] = plan.bmin[0] + (tile.x + 1) * tileWidth + cfg.borderSize * cfg.cs;
  cfg.bmax[1] = plan.bmax[1];
  cfg.bmax[2] = plan.bmin[2] + (tile.z + 1) * tileWidth + cfg.borderSize * cfg.cs;

  Freer<rcHeightfield> solid{rcFreeHeightField, rcAllocHeightfield()};
  if (!solid.p ||
      !rcCreateHeightfield(&ctx, *solid.p, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch))
    return fail(tile, ctx, "heightfield");
  for (int t : tile.triangles) {
    const float* v0 = dtPoint(g.vertices[g.triangles[t * 3]]);
    const float* v1 = dtPoint(g.vertices[g.triangles[t * 3 + 1]]);
    const float* v2 = dtPoint(g.vertices[g.triangles[t * 3 + 2]]);
    // triangleAreas is indexed by triangle, while g.triangles holds three vertex indices for each.
    if (!rcRasterizeTriangle(&ctx, v0, v1, v2, plan.triangleAreas[t], *solid.p, cfg.walkableClimb))
      return fail(tile, ctx, "rasterise");
  }
  // This filter can make spans walkable again, so it must run before the ledge filter or it would
  // undo that filter's marks.
  rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *solid.p);
  rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid.p);
  rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *solid.p);

  Freer<rcCompactHeightfield> chf{rcFreeCompactHeightfield, rcAllocCompactHeightfield()};
  if (!chf.p || !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid.p, *chf.p))
    return fail(tile, ctx, "compact heightfield");
  // Carve solids before eroding, so the agent keeps its radius from them as from walls. A floor up
  // to a step below a volume's base counts as under it: boxes sit on, or sink into, the ground.
  for (int v : tile.volumes) {
    const NavGeometry::Volume& volume = g.volumes[v];
    // Room for kMaxPoints corners, which pointCount must not exceed. The corners are 2D, so their
    // y is the world's z.
    float points[NavGeometry::Volume::kMaxPoints * 3];
    for (int i = 0; i < volume.pointCount; ++i) {
      points[i * 3] = volume.points[i].x;
      points[i * 3 + 1] = volume.minY;
      points[i * 3 + 2] = volume.points[i].y;
    }
    // With maxClimb 0.4 and ch 0.2, a volume from 1.0 to 3.0 clears floors between 0.4 and 3.4,
    // its own top included.
    rcMarkConvexPolyArea(&ctx, points, volume.pointCount, volume.minY - s.maxClimb - cfg.ch,
                         volume.maxY + s.maxClimb, RC_NULL_AREA, *chf.p);
  }
  if (!rcErodeWalkableArea(&ctx, cfg.walkableRadius, *chf.p)) return fail(tile, ctx, "erode");

  // Starts false, so a partition value that matches no case ends as a failed tile.
  bool regions = false;
  switch (s.partition) {
    case NavPartition::Watershed:
      // Watershed regions grow from the distance field, so it must be built first; the other two
      // methods do not need it.
      regions = rcBuildDistanceField(&ctx, *chf.p) &&
                rcBuildRegions(&ctx, *chf.p, cfg.borderSize, cfg.minRegionArea, cfg.mergeRegionArea);
      break;
    case NavPartition::Monotone:
      regions = rcBuildRegionsMonotone(&ctx, *chf.p, cfg.borderSize, cfg.minRegionArea, cfg.mergeRegionArea);
      break;
    case NavPartition::Layers:
      // Layer regions take no merge size, so regionMergeSize has no effect here.
      regions = rcBuildLayerRegions(&ctx, *chf.p, cfg.borderSize, cfg.minRegionArea);
      break;
  }
  if (!regions) return fail(tile, ctx, "regions");

  Freer<rcContourSet> contours{rcFreeContourSet, rcAllocContourSet()};
  if (!contours.p || !rcBuildContours(&ctx, *chf.p, cfg.maxSimplificationError, cfg.maxEdgeLen, *contours.p))
    return fail(tile, ctx, "contours");
  if (contours.p->nconts == 0) return true;

  Freer<rcPolyMesh> polys{rcFreePolyMesh, rcAllocPolyMesh()};
  if (!polys.p || !rcBuildPolyMesh(&ctx, *contours.p, cfg.maxVertsPerPoly, *polys.p))
    return fail(tile, ctx, "polygons");
  Freer<rcPolyMeshDetail> detail{rcFreePolyMeshDetail, rcAllocPolyMeshDetail()};
  if (!detail.p || !rcBuildPolyMeshDetail(&ctx, *polys.p, *chf.p, cfg.detailSampleDist,
                                          cfg.detailSampleMaxError, *detail.p))
    return fail(tile, ctx, "detail mesh");
  // Detour refuses to make a tile without polygons, so leaving here keeps an empty tile from
  // counting as an error.
  if (polys.p->npolys == 0) return true;
  // Detour's vertex indices are 16 bits wide.
  if (polys.p->nverts >= 0xffff) return fail(tile, ctx, "too many vertices in one tile");

  for (int i = 0; i < polys.p->npolys; ++i) {
    // The flag must be set before the area is overwritten: kGroundArea is 0, not RC_WALKABLE_AREA,
    // so in the other order every polygon would get flag 0.
    polys.p->flags[i] = polys.p->areas[i] == RC_WALKABLE_AREA ? NavMesh::Impl::kWalkFlag : 0;
    polys.p->areas[i] = NavMesh::Impl::kGroundArea;
  }

  dtNavMeshCreateParams params{};
  params.verts = polys.p->verts;
  params.vertCount = polys.p->nverts;
  params.polys = polys.p->polys;
  params.polyAreas = polys.p->areas;
  params.polyFlags = polys.p->flags;
  params.polyCount = polys.p->npolys;
  params.nvp = polys.p->nvp;
  params.detailMeshes = detail.p->meshes;
  params.detailVerts = detail.p->verts;
  params.detailVertsCount = detail.p->nverts;
  params.detailTris = detail.p->tris;
  params.detailTriCount = detail.p->ntris;
  // These three are in world units, so they come from the settings and not from cfg, which counts
  // in voxels.
  params.walkableHeight = s.agentHeight;
  params.walkableRadius = s.agentRadius;
  params.walkableClimb = s.maxClimb;
  params.tileX = tile.x;
  params.tileY = tile.z;
  params.tileLayer = 0;
  // The polygon mesh's bounds no longer include the border, unlike cfg.bmin and cfg.bmax.
  rcVcopy(params.bmin, polys.p->bmin);
  rcVcopy(params.bmax, polys.p->bmax);
  params.cs = cfg.cs;
  params.ch = cfg.ch;
  params.buildBvTree = true;
  // Detour allocates the block, so whoever takes it from the tile must release it with dtFree or
  // hand it to a mesh.
  if (!dtCreateNavMeshData(&params, &tile.data, &tile.dataSize)) return fail(tile, ctx, "detour tile");
  return true;
}

}  // namespace

// The bool is dropped because the tile itself carries the result: data when there is a mesh, error
// text when a stage failed.
void NavTileBuilder::build(const NavTilePlan& plan, NavTile& tile) { buildTile(plan, tile); }

}  // namespace engine
