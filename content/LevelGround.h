#pragma once

namespace engine {
class GameObject;
class World;
}  // namespace engine

namespace content {

inline constexpr int kTerrainLayer = 9;
inline constexpr int kHousesLayer = 10;

// Height of the level's ground at a point (metres): gentle hills over the level area.
float groundHeight(float x, float z);

// The terrain collider over the level area (-200..400 m on both axes), walled round its edge.
void buildGround(engine::World& world);
// The houses, as box colliders below `houses` (the level flow hides them from level 11 on).
void buildHouses(engine::World& world, engine::GameObject& houses);

}  // namespace content
