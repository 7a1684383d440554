#pragma once

#include "math/Math.h"

namespace engine {

// The crowd's budget, fixed when a mesh is set: all of it is allocated then, so that moving the
// agents allocates nothing. Not part of the bake key.
//
// Per agent, Detour itself fixes the rest: a path corridor of 256 polygons (a longer path is
// walked in pieces, replanned on the way), 4 corners of steering look-ahead and 6 neighbours
// for avoidance. Per frame the path queue spends at most a fixed number of search iterations
// (over a 4096-node pool), so a burst of new destinations spreads over several frames.
struct NavCrowdSettings {
  // Agents past it are refused (the world's limit probe counts each; the first warns). A world's
  // navigation starts from its WorldLimits::navAgents. [Limit: 1..65535]
  int maxAgents = 1024;
  float maxAgentRadius = 1.0f;  // metres; larger agent radii are clamped to it [Limit: > 0]
  // How far from the mesh a destination may be and still be moved onto it (half sizes, metres).
  Vec3 destinationSearchExtents{8.0f, 4.0f, 8.0f};
};

}  // namespace engine
