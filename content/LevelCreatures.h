#pragma once

#include <filesystem>

#include "math/Math.h"

namespace engine {
class World;
}

namespace hunt {
class GameManager;
}

namespace content {

// Where the level's navigation mesh bake is kept: the app sets "navmesh" beside the saved
// progress of the world's game; without that (tests, tools) it is the build's own folder, shared
// by its programs.
std::filesystem::path levelNavCacheFolder(engine::World& world);
void setLevelNavCacheFolder(engine::World& world, std::filesystem::path folder);
// The bake that comes with the game, made by the build from the game itself: a fresh data folder
// loads it instead of baking, when it was baked from this level's geometry and settings.
std::filesystem::path levelNavShippedFolder();

// The navigation mesh of the level's static colliders, baked once per geometry and loaded after.
// Call after the ground and houses exist and before anything that walks: its creation hook bakes,
// and creation hooks run in creation order once the scene is built.
void buildLevelNavigation(engine::World& world);

// Where the level flow puts the player: placement A (levels 1 to 10) and B (11 to 30), on the
// ground seen from above.
inline constexpr engine::Vec3 kPlacementA{26.1f, 0.0f, 27.5f};
inline constexpr engine::Vec3 kPlacementB{95.41f, 0.0f, 227.436f};

// "NPC Manager" with the roster, the patrol routes, and the 30 creature groups, each with at
// least its kill target of dinosaurs around its placement, guards and patrols mixed. Registers the
// dinosaur templates. Build it after the houses: it reads their boxes below "Houses", and no
// dinosaur's body is placed within two metres of their walls.
void buildLevelCreatures(engine::World& world, hunt::GameManager& manager);

}  // namespace content
