#include "content/LevelCreatures.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

#include "content/Dinosaurs.h"
#include "content/LevelGround.h"
#include "core/Log.h"
#include "core/World.h"
#include "creatures/AI.h"
#include "fps/NpcRoster.h"
#include "fps/WaypointSet.h"
#include "game/GameManager.h"
#include "nav/Navigation.h"
#include "nav/SceneNavGeometry.h"
#include "physics/BoxCollider.h"

namespace content {

namespace {
using engine::GameObject;
using engine::Vec3;

// The game's own bake folder, when its app has set one.
struct NavCacheFolder final : engine::ContextService {
  explicit NavCacheFolder(engine::AppContext& /*context*/) {}
  std::filesystem::path folder;
};

constexpr int kLevelCrowd = 128;  // agents; the largest level has far fewer

// Bakes (or loads) the mesh when the scene's creation hooks reach it.
class LevelNavMesh : public engine::Component {
 protected:
  void onCreate() override {
    engine::NavSettings settings = engine::NavSettings::largeLevel();
    settings.buildThreads = 2;  // the result does not depend on it; phones have few cores
    engine::NavGeometry geometry = engine::collectSceneNavGeometry(world());
    // A level holds a few dozen creatures: a crowd sized for them walks its agent slots quicker
    // at every step than the engine's default of a thousand.
    engine::NavCrowdSettings crowd = engine::navigation(world()).crowdSettings();
    crowd.maxAgents = kLevelCrowd;
    engine::navigation(world()).setCrowdSettings(crowd);
    if (!engine::navigation(world()).buildOrLoad(geometry, settings, levelNavCacheFolder(world()),
                                                 levelNavShippedFolder())) {
      engine::logWarning("the level has no navigation mesh: its creatures stay where they are");
    }
  }
};

Vec3 onGround(float x, float z) { return {x, groundHeight(x, z), z}; }

// A patrol route: the corners of a square round a point, on the ground.
GameObject& route(engine::World& world, GameObject& parent, std::string name, float cx, float cz,
                  float half) {
  GameObject& o = world.createObject(std::move(name), &parent.transform());
  auto& set = o.addComponent<engine::WaypointSet>();
  const float corners[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
  for (int i = 0; i < 4; ++i) {
    GameObject& w = world.createObject(o.name() + "Point" + std::to_string(i + 1), &o.transform());
    w.transform().setPosition(onGround(cx + corners[i][0] * half, cz + corners[i][1] * half));
    set.wayPoints.emplace_back(w);
  }
  return o;
}

struct Routes {
  std::vector<engine::Handle<engine::WaypointSet>> a, b;
};

// Near the houses of placement A, and in the open at B.
Routes buildRoutes(engine::World& world) {
  GameObject& root = world.createObject("Waypoints");
  Routes r;
  const float aCentres[][3] = {{50.0f, 55.0f, 9.0f}, {38.0f, 30.0f, 8.0f}, {75.0f, 70.0f, 10.0f}};
  const float bCentres[][3] = {{55.0f, 200.0f, 12.0f}, {50.0f, 245.0f, 12.0f}, {30.0f, 222.0f, 10.0f}};
  int n = 0;
  for (const auto& c : aCentres) {
    r.a.emplace_back(route(world, root, "RouteA" + std::to_string(++n), c[0], c[1], c[2])
                         .getComponent<engine::WaypointSet>());
  }
  n = 0;
  for (const auto& c : bCentres) {
    r.b.emplace_back(route(world, root, "RouteB" + std::to_string(++n), c[0], c[1], c[2])
                         .getComponent<engine::WaypointSet>());
  }
  return r;
}

// The i-th creature of a group (from 0): a spot ahead of the placement, spread on a sunflower
// spiral so that no two stand together.
std::pair<float, float> spot(bool placementA, int i) {
  const Vec3 centre = placementA ? Vec3{75.0f, 0.0f, 65.0f} : Vec3{45.0f, 0.0f, 222.0f};
  constexpr float kGolden = 2.3999632f;  // radians
  float radius = 6.0f + 5.0f * std::sqrt(static_cast<float>(i) + 0.5f);
  float angle = kGolden * static_cast<float>(i);
  return {centre.x + radius * std::cos(angle), centre.z + radius * std::sin(angle)};
}

// A creature's body on the ground: the line from its nose to its tail's tip, and how far it reaches
// to either side of that line.
struct Placed {
  engine::Vec2 nose, tail;
  float halfWidth;
};

Placed placed(const DinosaurFootprint& print, float x, float z, float yawDegrees) {
  const float yaw = yawDegrees * 0.0174532925f;
  const engine::Vec2 at{x, z}, ahead{std::sin(yaw), std::cos(yaw)};
  return {at + ahead * print.ahead, at - ahead * print.behind, print.halfWidth};
}

float segmentDistance(engine::Vec2 a, engine::Vec2 b, engine::Vec2 c, engine::Vec2 d) {
  auto toSegment = [](engine::Vec2 p, engine::Vec2 s0, engine::Vec2 s1) {
    engine::Vec2 along = s1 - s0;
    float lengthSquared = glm::dot(along, along);
    float t = lengthSquared > 0.0f ? std::clamp(glm::dot(p - s0, along) / lengthSquared, 0.0f, 1.0f) : 0.0f;
    return glm::length(p - (s0 + along * t));
  };
  auto side = [](engine::Vec2 p, engine::Vec2 q, engine::Vec2 r) {
    return (q.x - p.x) * (r.y - p.y) - (q.y - p.y) * (r.x - p.x);
  };
  if (side(a, b, c) * side(a, b, d) < 0.0f && side(c, d, a) * side(c, d, b) < 0.0f) return 0.0f;  // crossing
  return std::min({toSegment(a, c, d), toSegment(b, c, d), toSegment(c, a, b), toSegment(d, a, b)});
}

bool clearOf(const Placed& body, const std::vector<Placed>& others) {
  constexpr float kSpace = 1.0f;  // metres of ground between two bodies at least
  for (const Placed& other : others) {
    if (segmentDistance(body.nose, body.tail, other.nose, other.tail) <
        body.halfWidth + other.halfWidth + kSpace)
      return false;
  }
  return true;
}

// A built house seen from above: its centre, half its size and its turn, as its box collider
// stands (shown or hidden: the level flow shows them only in some levels).
struct HouseArea {
  engine::Vec2 centre, half;
  float yaw;
};

std::vector<HouseArea> builtHouses(engine::World& world) {
  std::vector<HouseArea> areas;
  GameObject* houses = world.findIncludingInactive("Houses");
  if (!houses) return areas;
  std::vector<engine::BoxCollider*> boxes;
  houses->getComponentsInChildren(boxes, true);
  for (const engine::BoxCollider* box : boxes) {
    const engine::Transform& t = box->transform();
    const Vec3 size = box->size() * t.lossyScale();
    const Vec3 c = box->worldCentre();
    areas.push_back({{c.x, c.z}, {size.x * 0.5f, size.z * 0.5f}, t.eulerAngles().y * 0.0174532925f});
  }
  return areas;
}

// Metres from p to a house's walls seen from above; 0 inside.
float distanceToHouse(engine::Vec2 p, const HouseArea& house) {
  const engine::Vec2 d = p - house.centre;
  const float c = std::cos(house.yaw), s = std::sin(house.yaw);
  // Into the house's own axes (a turn about Y by yaw takes its X to (cos, -sin) on X Z).
  const engine::Vec2 local{d.x * c - d.y * s, d.x * s + d.y * c};
  const engine::Vec2 out = glm::max(glm::abs(local) - house.half, engine::Vec2{0.0f});
  return glm::length(out);
}

// Whether the body keeps kHouseSpace of ground from every house's walls.
bool clearOfHouses(const Placed& body, const std::vector<HouseArea>& houses) {
  constexpr float kHouseSpace = 2.0f;  // metres
  constexpr int kSamples = 8;          // points along the body's line
  for (const HouseArea& house : houses) {
    for (int k = 0; k <= kSamples; ++k) {
      const engine::Vec2 p = glm::mix(body.nose, body.tail, static_cast<float>(k) / kSamples);
      if (distanceToHouse(p, house) < body.halfWidth + kHouseSpace) return false;
    }
  }
  return true;
}

const char* kindFor(int level, int i) {
  // More and bigger dinosaurs as the levels go on; the kill target's first ones are the quick kind.
  int mix = (level + i) % (level < 4 ? 4 : 3);
  return mix == 1 ? kStego : (mix == 2 && level >= 3) ? kRex : kRaptor;
}
}  // namespace

std::filesystem::path levelNavCacheFolder(engine::World& world) {
  const NavCacheFolder* own = world.context().findService<NavCacheFolder>();
  if (own && !own->folder.empty()) return own->folder;
  return HUNT_NAV_CACHE_DIR;
}

void setLevelNavCacheFolder(engine::World& world, std::filesystem::path folder) {
  world.context().service<NavCacheFolder>().folder = std::move(folder);
}

std::filesystem::path levelNavShippedFolder() { return HUNT_NAV_SHIPPED_DIR; }

void buildLevelNavigation(engine::World& world) {
  world.createObject("NavMesh").addComponent<LevelNavMesh>();
}

void buildLevelCreatures(engine::World& world, hunt::GameManager& manager) {
  registerDinosaurTemplates(world);
  world.createObject("NPC Manager").addComponent<engine::NpcRoster>();
  Routes routes = buildRoutes(world);

  const std::vector<HouseArea> houses = builtHouses(world);
  GameObject& root = world.createObject("Levels");
  // Each kind's footprint, posed once for the bodies of all thirty groups.
  DinosaurFootprint prints[std::size(kDinosaurKinds)];
  for (std::size_t k = 0; k < std::size(kDinosaurKinds); ++k)
    prints[k] = dinosaurFootprint(kDinosaurKinds[k]);
  auto footprintOf = [&prints](std::string_view kind) {
    for (std::size_t k = 0; k < std::size(kDinosaurKinds); ++k) {
      if (kind == kDinosaurKinds[k]) return prints[k];
    }
    return DinosaurFootprint{};
  };
  for (int level = 1; level <= 30; ++level) {
    const bool placementA = level <= 10;
    std::string groupName = "Level" + std::to_string(level);
    GameObject& group = world.createObject(groupName, &root.transform());
    group.setActive(false);
    const auto& levelRoutes = placementA ? routes.a : routes.b;
    std::vector<Placed> bodies;
    int slot = 0;  // the next spot of the spiral; one that would put a body into another is passed by
    for (int i = 0; i < hunt::GameManager::killTarget(level); ++i) {
      const char* kind = kindFor(level, i);
      const DinosaurFootprint print = footprintOf(kind);
      float yaw = static_cast<float>((i * 97 + level * 31) % 360);
      auto [x, z] = spot(placementA, slot++);
      for (int tries = 0; tries < 32 && !(clearOf(placed(print, x, z, yaw), bodies) &&
                                          clearOfHouses(placed(print, x, z, yaw), houses));
           ++tries)
        std::tie(x, z) = spot(placementA, slot++);
      bodies.push_back(placed(print, x, z, yaw));
      GameObject* dino = makeDinosaur(world, kind, groupName + "Dino" + std::to_string(i + 1), &group, x,
                                      groundHeight(x, z), z, yaw);
      if (!dino) continue;
      auto* brain = dino->getComponent<hunt::AI>();
      // Every third creature patrols a route, starting at a corner of its own; the rest guard.
      if (i % 3 == 1) {
        brain->waypointGroup = levelRoutes[static_cast<std::size_t>(i / 3) % levelRoutes.size()];
        brain->firstWaypoint = 1 + (i / 3) % 4;
        brain->patrolOnce = false;
      } else {
        brain->standWatch = true;
      }
      dino->setActive(true);  // still inactive in the scene until the level flow shows its group
    }
    manager.levels[static_cast<std::size_t>(level - 1)] = group;
  }
}

}  // namespace content
