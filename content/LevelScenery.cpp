#include "content/LevelScenery.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>
#include <string>

#include "content/ClearanceMap.h"
#include "content/LevelGround.h"
#include "content/SceneryMeshes.h"
#include "core/World.h"
#include "creatures/Enemy.h"
#include "creatures/EnemyPlayer.h"
#include "fps/NpcBrain.h"
#include "fps/NpcSpawnPoint.h"
#include "fps/PlayerCore.h"
#include "fps/WaypointSet.h"
#include "game/LevelRun.h"
#include "nav/Navigation.h"
#include "physics/BoxCollider.h"
#include "physics/MeshCollider.h"
#include "render/Appearance.h"
#include "render/InstanceBatch.h"

namespace content {

namespace {
using engine::GameObject;
using engine::Vec3;

// Metres, by SceneryKind: tree, bush, rock, grass, fence, prop.
constexpr float kDrawDistance[kSceneryKindCount] = {400.0f, 130.0f, 240.0f, 55.0f, 170.0f, 170.0f};
constexpr Vec3 kPathExtents{2.0f, 6.0f, 2.0f};  // metres: how far a route's end may lie off the mesh

// The way an agent walks from a to b, kept clear; a straight line where the mesh has none.
void markRoute(const engine::NavMesh* mesh, Vec3 a, Vec3 b, ClearanceMap& clear, std::vector<Vec3>& corners) {
  if (!mesh || !mesh->findPath(a, b, kPathExtents, corners)) {
    corners.assign({a, b});
  }
  // The ends too: an agent starts where it stands, a little off the mesh perhaps.
  clear.markSegment(a, corners.front(), LevelScenery::kRouteClearance);
  for (std::size_t i = 1; i < corners.size(); ++i)
    clear.markSegment(corners[i - 1], corners[i], LevelScenery::kRouteClearance);
  clear.markSegment(corners.back(), b, LevelScenery::kRouteClearance);
}

Vec3 positionOf(const engine::Handle<GameObject>& point) {
  const GameObject* o = point.get();
  return o ? o->transform().position() : Vec3{0.0f};
}

// Everything creatures walk and where things start, marked on the map.
void markRoutes(engine::World& world, ClearanceMap& clear, Vec3 player) {
  const engine::NavMesh* mesh = engine::navigation(world).mesh();
  std::vector<Vec3> corners;
  std::vector<engine::WaypointSet*> sets;
  world.findObjectsOfType(sets);
  for (const engine::WaypointSet* set : sets) {
    for (int i = 0; i < set->count(); ++i) {
      const GameObject* from = set->at(i);
      const GameObject* to = set->at((i + 1) % set->count());
      if (from && to)
        markRoute(mesh, from->transform().position(), to->transform().position(), clear, corners);
    }
  }
  std::vector<engine::NpcBrain*> brains;
  world.findObjectsOfType(brains);
  for (const engine::NpcBrain* brain : brains) {
    const Vec3 start = brain->transform().position();
    clear.markDisc(start, LevelScenery::kStartClearance);
    // Its way to the player, which a hunt starts on, and to its first waypoint.
    markRoute(mesh, start, player, clear, corners);
    if (const engine::WaypointSet* set = brain->waypointGroup.get()) {
      if (const GameObject* first = set->at(brain->firstWaypoint - 1))
        markRoute(mesh, start, first->transform().position(), clear, corners);
    }
  }
  std::vector<engine::NpcSpawnPoint*> spawns;
  world.findObjectsOfType(spawns);
  for (const engine::NpcSpawnPoint* spawn : spawns) {
    clear.markDisc(spawn->transform().position(), LevelScenery::kStartClearance);
    markRoute(mesh, spawn->transform().position(), player, clear, corners);
  }
  // The open ground's walkers go straight from point to point; the wanderers start clear.
  std::vector<hunt::EnemyPlayer*> walkers;
  world.findObjectsOfType(walkers);
  for (const hunt::EnemyPlayer* walker : walkers) {
    const auto& points = walker->waypoint;
    for (std::size_t i = 0; i < points.size(); ++i) {
      clear.markSegment(positionOf(points[i]), positionOf(points[(i + 1) % points.size()]),
                        LevelScenery::kRouteClearance);
    }
  }
  std::vector<hunt::Enemy*> wanderers;
  world.findObjectsOfType(wanderers);
  for (const hunt::Enemy* wanderer : wanderers)
    clear.markDisc(wanderer->transform().position(), LevelScenery::kStartClearance);
  clear.markDisc(player, LevelScenery::kStartClearance * 1.5f);
}

// The houses' boxes (shown or hidden), marked, and those shown for their yards' fences.
std::vector<SceneryHouse> markHouses(engine::World& world, ClearanceMap& clear) {
  std::vector<SceneryHouse> shown;
  GameObject* houses = world.findIncludingInactive("Houses");
  if (!houses) return shown;
  std::vector<engine::BoxCollider*> boxes;
  houses->getComponentsInChildren(boxes, true);
  for (const engine::BoxCollider* box : boxes) {
    const engine::Transform& t = box->transform();
    const Vec3 size = box->size() * t.lossyScale();
    clear.markBox(t.position(), size, t.eulerAngles().y, LevelScenery::kHouseClearance);
    if (box->gameObject().activeInHierarchy()) shown.push_back({t.position(), size});
  }
  return shown;
}
}  // namespace

engine::Mat4 LevelScenery::placement(const SceneryItem& item) const {
  engine::Mat4 model = glm::translate(engine::Mat4(1.0f), item.position);
  model = glm::rotate(model, glm::radians(item.yawDegrees), Vec3{0.0f, 1.0f, 0.0f});
  return glm::scale(model, item.size / sceneryNominalSize(item.kind, *setting_));
}

void LevelScenery::onCreate() {
  const int level = hunt::LevelRun::of(world()).Level;
  setting_ = &settingForLevel(level);
  ClearanceMap clear({kGroundMin + 4.0f, kGroundMin + 4.0f}, {kGroundMax - 4.0f, kGroundMax - 4.0f});
  Vec3 player{0.0f};
  if (const auto* core = world().findObjectOfType<engine::PlayerCore>())
    player = core->transform().position();
  markRoutes(world(), clear, player);
  const std::vector<SceneryHouse> houses = markHouses(world(), clear);
  items_ = scatterScenery(*setting_, scenerySeed(level), clear, houses, groundHeight);
  counts_ = countByKind(items_);

  batches_ = 0;
  for (std::size_t k = 0; k < kSceneryKindCount; ++k) {
    if (counts_[k] == 0) continue;
    const auto kind = static_cast<SceneryKind>(k);
    GameObject& holder = world().createObject(std::string("Scenery") + std::to_string(k), &transform());
    auto& batch = holder.addComponent<engine::InstanceBatch>(sceneryMesh(kind, *setting_), counts_[k]);
    // Grass is too thin to throw a shadow worth its cost, and past a few dozen metres too small to
    // see; small things fade into the fog before the trees do.
    batch.castsShadow = kind != SceneryKind::Grass;
    batch.drawDistance = kDrawDistance[k];
    for (const SceneryItem& item : items_) {
      if (item.kind != kind) continue;
      batch.add(placement(item), item.tint);
    }
    ++batches_;
  }
  buildSolids();
}

void LevelScenery::buildSolids() {
  struct Solid {
    const char* name;
    int layer;
    std::vector<Vec3> vertices;
    std::vector<int> indices;
  };
  Solid wood{"SceneryWood", kSceneryWoodLayer, {}, {}}, stone{"SceneryStone", kSceneryStoneLayer, {}, {}};
  // Each kind's solid once, its corners shared: the drawn shapes repeat a corner on every face.
  struct Shape {
    std::vector<Vec3> corners;
    std::vector<int> indices;
  };
  std::array<Shape, kSceneryKindCount> shapes;
  for (std::size_t k = 0; k < kSceneryKindCount; ++k) {
    if (counts_[k] == 0) continue;
    const engine::MeshData solid = scenerySolid(static_cast<SceneryKind>(k), *setting_);
    Shape& shape = shapes[k];
    for (std::uint32_t i : solid.indices) {
      const Vec3 p = solid.vertices[i].position;
      const auto found = std::find(shape.corners.begin(), shape.corners.end(), p);
      shape.indices.push_back(static_cast<int>(found - shape.corners.begin()));
      if (found == shape.corners.end()) shape.corners.push_back(p);
    }
  }
  for (const SceneryItem& item : items_) {
    const Shape& shape = shapes[static_cast<std::size_t>(item.kind)];
    if (shape.indices.empty()) continue;
    const bool stony = item.kind == SceneryKind::Rock ||
                       (item.kind == SceneryKind::Prop && setting_->prop == PropShape::Bones);
    Solid& into = stony ? stone : wood;
    const engine::Mat4 model = placement(item);
    const int base = static_cast<int>(into.vertices.size());
    for (const Vec3& p : shape.corners) into.vertices.push_back(Vec3(model * engine::Vec4(p, 1.0f)));
    for (int i : shape.indices) into.indices.push_back(base + i);
  }
  solidTriangles_ = 0;
  for (Solid* solid : {&wood, &stone}) {
    if (solid->indices.empty()) continue;
    solidTriangles_ += solid->indices.size() / 3;
    GameObject& holder = world().createObject(solid->name, &transform());
    holder.setLayer(solid->layer);
    // Drawn by the batches: the collider is not to be drawn as ground.
    holder.addComponent<engine::Appearance>().look = engine::Appearance::Look::Hidden;
    holder.addComponent<engine::MeshCollider>().setMesh(std::move(solid->vertices),
                                                        std::move(solid->indices));
  }
}

void buildLevelScenery(engine::World& world) { world.createObject("Scenery").addComponent<LevelScenery>(); }

}  // namespace content
