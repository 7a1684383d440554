#pragma once

#include <cstdint>

namespace engine {

// How walkable space is split into regions before it becomes polygons. Watershed gives the best
// polygons and is the slowest; monotone is fastest but makes long thin polygons; layers sits
// between and copes best with many small obstacles.
enum class NavPartition : std::uint8_t { Watershed, Monotone, Layers };

// Per-scene navigation mesh settings. Every field except buildThreads is part of the bake key:
// changing one rebuilds the cached mesh. Lengths are metres, angles degrees.
//
// The defaults suit small scenes and tests. A 400 m x 400 m level with 30 houses takes about
// 0.75 s with them on one core; largeLevel() halves that, and a second core halves it again.
// One tile for such a level (tileSize 0) takes 1.3 s with watershed regions.
struct NavSettings {
  // ---- The agent the mesh is made for ----
  float agentRadius = 0.5f;  // clearance kept from walls and obstacles [Limit: >= 0]
  float agentHeight = 2.0f;  // ceilings lower than this block [Limit: > 0]
  float maxClimb = 0.4f;     // steps up to this are walkable [Limit: >= 0]
  float maxSlope = 45.0f;    // steeper surfaces are not walkable [Limit: 0..89]

  // ---- Voxels ----
  float cellSize = 0.3f;    // across; about agentRadius / 2 keeps narrow gaps open [Limit: > 0]
  float cellHeight = 0.2f;  // up; maxClimb and agentHeight are rounded to it [Limit: > 0]
  int tileSize = 64;        // cells per tile side; 0 = one tile for the whole level [Limit: 0 or 16..1024]

  // ---- Regions ----
  NavPartition partition = NavPartition::Watershed;
  int regionMinSize = 8;     // cells; walkable islands smaller than its square are dropped [Limit: >= 0]
  int regionMergeSize = 20;  // cells; regions smaller than its square merge into a neighbour [Limit: >= 0]

  // ---- Polygons ----
  float edgeMaxLength = 12.0f;        // longest polygon edge along a wall; 0 = no limit [Limit: >= 0]
  float edgeMaxError = 1.3f;          // cells a wall outline may stray from the voxels [Limit: 0.1..3]
  int vertsPerPoly = 6;               // [Limit: 3..6]
  float detailSampleDistance = 6.0f;  // cells between height samples; 0 = none [Limit: 0 or >= 0.9]
  float detailSampleMaxError = 1.0f;  // cell heights the detail mesh may stray [Limit: >= 0]

  // Worker threads for the tiles; 0 = one per hardware thread. The result does not depend on it.
  int buildThreads = 0;  // [Limit: >= 0]

  // A 400 m level with houses: the default voxels in 128-cell tiles, with layer regions.
  static NavSettings largeLevel();

  // The first setting that is out of its limits, as text; null when all are within them.
  const char* problem() const;
  // How far above or below the mesh a point may be and still count as on it: steps the agent can
  // take, but never less than the voxel height the mesh surface is rounded to.
  float heightTolerance() const;
};

}  // namespace engine
