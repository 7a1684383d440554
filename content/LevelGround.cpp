#include "content/LevelGround.h"

#include <cmath>
#include <string>
#include <vector>

#include "platform/core/World.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/MeshCollider.h"

namespace content {

namespace {
constexpr float kMin = -200.0f;   // metres, both axes
constexpr float kMax = 400.0f;
constexpr float kCell = 10.0f;    // metres; fine enough for hills this gentle
}  // namespace

float groundHeight(float x, float z) {
  return 1.6f * std::sin(x / 41.0f) * std::cos(z / 37.0f) + 0.9f * std::sin((x + z) / 23.0f) - 1.5f;
}

void buildGround(engine::World& world) {
  const int cells = static_cast<int>((kMax - kMin) / kCell);
  const int side = cells + 1;
  std::vector<engine::Vec3> vertices;
  vertices.reserve(static_cast<std::size_t>(side * side));
  for (int i = 0; i < side; ++i) {
    for (int j = 0; j < side; ++j) {
      float x = kMin + static_cast<float>(i) * kCell;
      float z = kMin + static_cast<float>(j) * kCell;
      vertices.push_back({x, groundHeight(x, z), z});
    }
  }
  std::vector<int> indices;
  indices.reserve(static_cast<std::size_t>(cells * cells * 6));
  for (int i = 0; i < cells; ++i) {
    for (int j = 0; j < cells; ++j) {
      int v00 = i * side + j;
      int v01 = v00 + 1;         // +z
      int v10 = v00 + side;      // +x
      int v11 = v10 + 1;
      // Wound so that each triangle faces up.
      indices.insert(indices.end(), {v00, v01, v11, v00, v11, v10});
    }
  }
  engine::GameObject& terrain = world.createObject("Terrain");
  terrain.setLayer(kTerrainLayer);
  auto& mesh = terrain.addComponent<engine::MeshCollider>();
  mesh.setMesh(std::move(vertices), std::move(indices));
  mesh.walkable = true;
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
  int n = 0;
  for (const auto& h : layout) {
    engine::GameObject& house = world.createObject("House" + std::to_string(++n), &houses.transform());
    house.setLayer(kHousesLayer);
    // Sunk a metre into the ground so that no slope shows a gap below the walls.
    house.transform().setPosition({h.x, groundHeight(h.x, h.z) + h.size.y * 0.5f - 1.0f, h.z});
    auto& box = house.addComponent<engine::BoxCollider>();
    box.setSize(h.size);
    box.obstacle = true;
  }
}

}  // namespace content
