#pragma once

namespace engine {
class GameObject;
class World;
}  // namespace engine

namespace content {

inline constexpr int kTerrainLayer = 9;
inline constexpr int kHousesLayer = 10;
// The scattered scenery's solids, by what a shot strikes: trunks, fences, logs and bales; rocks
// and bones. Outside the creatures' sight layers, so that what they see and whom they chase stays
// as it was before the scenery stood in the way.
inline constexpr int kSceneryWoodLayer = 15;
inline constexpr int kSceneryStoneLayer = 16;
inline constexpr float kGroundMin = -200.0f;  // metres: the level's ground, both axes
inline constexpr float kGroundMax = 400.0f;

// Height of the level's ground at a point (metres): gentle hills over the level area.
float groundHeight(float x, float z);

// The terrain collider over the level area (-200..400 m on both axes), walled round its edge.
void buildGround(engine::World& world);
// The houses, as box colliders below `houses` (the level flow hides them from level 11 on), drawn
// together by one instance batch below `houses` that hides with them.
void buildHouses(engine::World& world, engine::GameObject& houses);

}  // namespace content
