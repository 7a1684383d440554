#include "content/LevelGround.h"

#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <string>
#include <vector>

#include "content/SceneryMeshes.h"
#include "core/World.h"
#include "physics/BoxCollider.h"
#include "physics/MeshCollider.h"
#include "render/Appearance.h"
#include "render/InstanceBatch.h"

namespace content {

namespace {
constexpr float kMin = kGroundMin;
constexpr float kMax = kGroundMax;
constexpr float kCell = 10.0f;  // metres; fine enough for hills this gentle
}  // namespace

float groundHeight(float x, float z) {
  return 1.6f * std::sin(x / 41.0f) * std::cos(z / 37.0f) + 0.9f * std::sin((x + z) / 23.0f) - 1.5f;
}

void buildGround(engine::World& world) {
  const int cells = static_cast<int>((kMax - kMin) / kCell);
  engine::HeightGrid grid;
  grid.x0 = grid.z0 = kMin;
  grid.cell = kCell;
  grid.columns = grid.rows = cells;
  grid.heights.reserve(static_cast<std::size_t>(grid.corners()));
  for (int i = 0; i <= cells; ++i) {
    for (int j = 0; j <= cells; ++j) {
      grid.heights.push_back(
          groundHeight(kMin + static_cast<float>(i) * kCell, kMin + static_cast<float>(j) * kCell));
    }
  }
  engine::GameObject& terrain = world.createObject("Terrain");
  terrain.setLayer(kTerrainLayer);
  auto& mesh = terrain.addComponent<engine::MeshCollider>();
  mesh.setHeightGrid(std::move(grid));
  mesh.walkable = true;

  // Walls round the edge: past it there is no ground, and a player who walked off would fall for
  // good. Navigation ignores them (its mesh ends at the edge anyway); the third-person camera
  // collides with them as with the terrain. They are not drawn: past the edge the ground simply
  // ends in the fog, where a drawn wall would stand as a pale band along the horizon.
  constexpr float kWallThickness = 2.0f;  // metres
  constexpr float kWallHeight = 100.0f;   // metres, from well below the lowest ground
  constexpr float kWallBottom = -20.0f;
  const float span = kMax - kMin + 2.0f * kWallThickness;
  const float middle = (kMin + kMax) * 0.5f;
  const float y = kWallBottom + kWallHeight * 0.5f;
  const struct {
    const char* name;
    engine::Vec3 centre;
    engine::Vec3 size;
  } walls[] = {
      {"EdgeWest", {kMin - kWallThickness * 0.5f, y, middle}, {kWallThickness, kWallHeight, span}},
      {"EdgeEast", {kMax + kWallThickness * 0.5f, y, middle}, {kWallThickness, kWallHeight, span}},
      {"EdgeSouth", {middle, y, kMin - kWallThickness * 0.5f}, {span, kWallHeight, kWallThickness}},
      {"EdgeNorth", {middle, y, kMax + kWallThickness * 0.5f}, {span, kWallHeight, kWallThickness}},
  };
  for (const auto& w : walls) {
    engine::GameObject& wall = world.createObject(w.name, &terrain.transform());
    wall.setLayer(kTerrainLayer);
    wall.transform().setPosition(w.centre);
    wall.addComponent<engine::BoxCollider>().setSize(w.size);
    wall.addComponent<engine::Appearance>().look = engine::Appearance::Look::Hidden;
  }
}

void buildHouses(engine::World& world, engine::GameObject& houses) {
  // Near the first placement, where the first ten levels start, clear of the walkers' routes.
  const struct {
    float x, z;
    engine::Vec3 size;
  } layout[] = {
      {38.0f, 15.0f, {8.0f, 5.0f, 6.0f}},
      {15.0f, 40.0f, {6.0f, 4.0f, 6.0f}},
      {45.0f, 50.0f, {7.0f, 6.0f, 6.0f}},
      {12.0f, 12.0f, {7.0f, 4.5f, 5.0f}},
  };
  // The box is sunk a metre into the ground so that no slope shows a gap below the walls; the
  // drawn house stands on the ground at its middle, its footing reaching down, its ridge at the
  // box's top.
  constexpr float kSunk = 1.0f, kDrawnSunk = 0.3f;  // metres
  engine::MeshData drawn;
  int n = 0;
  for (const auto& h : layout) {
    engine::GameObject& house = world.createObject("House" + std::to_string(++n), &houses.transform());
    house.setLayer(kHousesLayer);
    const float ground = groundHeight(h.x, h.z);
    house.transform().setPosition({h.x, ground + h.size.y * 0.5f - kSunk, h.z});
    auto& box = house.addComponent<engine::BoxCollider>();
    box.setSize(h.size);
    box.obstacle = true;
    house.addComponent<engine::Appearance>().look = engine::Appearance::Look::Hidden;
    const engine::Vec3 shape{h.size.x, h.size.y - (kSunk - kDrawnSunk), h.size.z};
    engine::meshkit::append(drawn, houseMesh(shape, static_cast<std::uint32_t>(n)),
                            glm::translate(engine::Mat4(1.0f), engine::Vec3{h.x, ground - kDrawnSunk, h.z}));
  }
  engine::GameObject& drawing = world.createObject("HouseDrawing", &houses.transform());
  drawing.addComponent<engine::InstanceBatch>(std::move(drawn), 1)
      .add(engine::Mat4(1.0f), {1.0f, 1.0f, 1.0f, 1.0f});
}

}  // namespace content
