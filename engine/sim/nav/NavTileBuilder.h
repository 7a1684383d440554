#pragma once

#include <Recast.h>

#include <string>
#include <vector>

#include "nav/NavGeometry.h"
#include "nav/NavSettings.h"

namespace engine {

// Inside engine/sim/nav only: what NavMeshBuilder decides for the whole level, and one tile's work.
struct NavTilePlan {
  const NavGeometry* geometry = nullptr;
  const NavSettings* settings = nullptr;
  std::vector<unsigned char> triangleAreas;  // Recast areas, slope applied
  float bmin[3] = {};
  float bmax[3] = {};
  int tileCells = 0;
  int tilesX = 0;
  int tilesZ = 0;
  rcConfig config{};  // shared by every tile; each sets its own bounds
};

struct NavTile {
  int x = 0;
  int z = 0;
  std::vector<int> triangles;  // indices of the triangles that reach this tile
  std::vector<int> volumes;
  unsigned char* data = nullptr;  // Detour tile, dtAlloc'd; ownership passes to the mesh
  int dataSize = 0;
  std::string error;  // why the tile failed; empty when it built, walkable or not
};

// Runs one tile through the Recast pipeline into Detour tile data. Safe to run on several threads
// at once for different tiles: it touches nothing shared but the read-only plan.
class NavTileBuilder {
 public:
  static void build(const NavTilePlan& plan, NavTile& tile);
};

}  // namespace engine
