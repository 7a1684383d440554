#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "content/LevelGround.h"
#include "content/LevelScenery.h"
#include "creatures/AI.h"
#include "creatures/EnemyPlayer.h"
#include "fps/ImpactView.h"
#include "fps/PlayerArsenal.h"
#include "fps/ScriptedMover.h"
#include "fps/WaypointSet.h"
#include "fps/WeaponUnit.h"
#include "input/Input.h"
#include "nav/Navigation.h"
#include "physics/BoxCollider.h"
#include "physics/CharacterMover.h"
#include "physics/Collider.h"
#include "physics/Physics.h"
#include "render/InstanceBatch.h"
#include "tests/game/LevelRig.h"

using namespace hunt;
using namespace hunt::test;
using content::LevelScenery;
using content::SceneryItem;
using content::SceneryKind;
using engine::Vec3;

namespace {

// Points along the ways creatures walk, a metre apart, bucketed on a coarse grid so that every
// item is checked against the points near it only.
class RouteSamples {
 public:
  static constexpr float kBucket = 8.0f;  // metres
  void addPath(const std::vector<Vec3>& corners) {
    for (std::size_t i = 1; i < corners.size(); ++i) addLeg(corners[i - 1], corners[i]);
  }
  void addLeg(Vec3 a, Vec3 b) {
    const float length = std::hypot(b.x - a.x, b.z - a.z);
    const int steps = std::max(1, static_cast<int>(length));
    for (int s = 0; s <= steps; ++s) add(a + (b - a) * (static_cast<float>(s) / static_cast<float>(steps)));
  }
  // The nearest sample within `reach` of p, on the ground seen from above; reach must be <= kBucket.
  bool near(Vec3 p, float reach, Vec3& found) const {
    const int bx = bucket(p.x), bz = bucket(p.z);
    for (const Sample& s : samples_) {
      if (std::abs(s.bx - bx) > 1 || std::abs(s.bz - bz) > 1) continue;
      if (std::hypot(s.at.x - p.x, s.at.z - p.z) < reach) {
        found = s.at;
        return true;
      }
    }
    return false;
  }
  std::size_t size() const { return samples_.size(); }

 private:
  struct Sample {
    Vec3 at;
    int bx, bz;
  };
  static int bucket(float v) { return static_cast<int>(std::floor(v / kBucket)); }
  void add(Vec3 p) { samples_.push_back({p, bucket(p.x), bucket(p.z)}); }
  std::vector<Sample> samples_;
};

// The ways of the level being played: each patrol route's legs as the navigation mesh walks them,
// each creature's way from where it starts to its first waypoint, and the walkers' straight legs.
RouteSamples routesOf(engine::World& world) {
  RouteSamples samples;
  const engine::NavMesh* mesh = engine::navigation(world).mesh();
  EXPECT_TRUE(mesh);
  if (!mesh) return samples;
  std::vector<Vec3> corners;
  auto walk = [&](Vec3 a, Vec3 b) {
    if (mesh->findPath(a, b, {2.0f, 6.0f, 2.0f}, corners)) samples.addPath(corners);
  };
  std::vector<engine::WaypointSet*> sets;
  world.findObjectsOfType(sets);
  for (const engine::WaypointSet* set : sets) {
    for (int i = 0; i < set->count(); ++i)
      walk(set->at(i)->transform().position(), set->at((i + 1) % set->count())->transform().position());
  }
  std::vector<AI*> brains;
  world.findObjectsOfType(brains);
  for (const AI* brain : brains) {
    const Vec3 start = brain->transform().position();
    samples.addLeg(start, start);
    if (const engine::WaypointSet* set = brain->waypointGroup.get())
      walk(start, set->at(brain->firstWaypoint - 1)->transform().position());
  }
  std::vector<EnemyPlayer*> walkers;
  world.findObjectsOfType(walkers);
  for (const EnemyPlayer* walker : walkers) {
    for (std::size_t i = 0; i + 1 < walker->waypoint.size(); ++i)
      samples.addLeg(walker->waypoint[i]->transform().position(),
                     walker->waypoint[i + 1]->transform().position());
  }
  return samples;
}

const LevelScenery& sceneryOf(LevelRig& rig) { return *rig.world->findObjectOfType<LevelScenery>(); }

bool same(const SceneryItem& a, const SceneryItem& b) {
  return a.kind == b.kind && a.position == b.position && a.yawDegrees == b.yawDegrees && a.size == b.size;
}
}  // namespace

// In every level of every mode the scenery stands off the ways its creatures walk, out of the
// houses and clear of where creatures start: routes a creature follows keep two metres either side
// free of any item's footprint.
TEST(LevelScenery, EveryLevelKeepsItsRoutesHousesAndStartsClear) {
  LevelRig rig(1);
  for (int level = 1; level <= 30; ++level) {
    SCOPED_TRACE("level " + std::to_string(level));
    if (level > 1) rig.start(level);
    const LevelScenery& scenery = sceneryOf(rig);
    ASSERT_GT(scenery.count(SceneryKind::Tree), 10u);
    ASSERT_GT(scenery.count(SceneryKind::Rock), 10u);
    ASSERT_GT(scenery.count(SceneryKind::Prop), 0u);
    const RouteSamples routes = routesOf(*rig.world);
    ASSERT_GT(routes.size(), 100u);
    std::vector<engine::BoxCollider*> houses;
    rig.world->findIncludingInactive("Houses")->getComponentsInChildren(houses, true);
    ASSERT_EQ(houses.size(), 4u);
    int onRoute = 0, inHouse = 0;
    for (const SceneryItem& item : scenery.items()) {
      Vec3 found;
      if (routes.near(item.position, item.footprint + 2.0f, found) && ++onRoute <= 3) {
        ADD_FAILURE() << "kind " << static_cast<int>(item.kind) << " at " << item.position.x << " "
                      << item.position.z << " stands on the way through " << found.x << " " << found.z;
      }
      for (const engine::BoxCollider* h : houses) {
        const Vec3 c = h->transform().position(), size = h->size();
        if (std::abs(item.position.x - c.x) < size.x * 0.5f + item.footprint &&
            std::abs(item.position.z - c.z) < size.z * 0.5f + item.footprint && ++inHouse <= 3) {
          ADD_FAILURE() << "kind " << static_cast<int>(item.kind) << " inside " << h->gameObject().name();
        }
      }
    }
    EXPECT_EQ(onRoute, 0);
    EXPECT_EQ(inHouse, 0);
  }
}

// Each kind is one instance batch, grass left out of the shadows; what stops a walker or a shot
// is one static mesh per surface, on its own layer, that the navigation mesh leaves out.
TEST(LevelScenery, OneBatchPerKindAndOneStaticSolidPerSurface) {
  LevelRig rig(4);
  engine::GameObject* root = rig.world->find("Scenery");
  ASSERT_TRUE(root);
  std::vector<engine::Collider*> colliders;
  root->getComponentsInChildren(colliders, true);
  ASSERT_EQ(colliders.size(), 2u);
  for (const engine::Collider* c : colliders) {
    EXPECT_EQ(c->kind(), engine::Collider::Kind::Mesh);
    EXPECT_FALSE(c->isTrigger());
    EXPECT_FALSE(c->isKinematic());
    EXPECT_FALSE(c->walkable || c->obstacle) << "not in the navigation mesh";
    const int layer = c->gameObject().layer();
    EXPECT_TRUE(layer == content::kSceneryWoodLayer || layer == content::kSceneryStoneLayer);
    EXPECT_EQ(engine::layerBit(layer) & AI::kSearchMask, 0u) << "creatures see as they did";
  }
  std::vector<engine::InstanceBatch*> batches;
  root->getComponentsInChildren(batches);
  const LevelScenery& scenery = sceneryOf(rig);
  EXPECT_EQ(batches.size(), scenery.batchCount());
  EXPECT_LE(batches.size(), content::kSceneryKindCount);
  std::size_t drawn = 0, shadowless = 0;
  for (const engine::InstanceBatch* b : batches) {
    drawn += b->instances().size();
    shadowless += b->castsShadow ? 0 : b->instances().size();
  }
  EXPECT_EQ(drawn, scenery.items().size());
  EXPECT_EQ(shadowless, scenery.count(SceneryKind::Grass));
  EXPECT_EQ(std::string(scenery.setting().name), "farmland");
}

namespace {
// The item of `kind` whose nearest other solid item stands farthest off: room to walk up to it.
const SceneryItem* loneItem(const LevelScenery& scenery, SceneryKind kind, float& room) {
  const SceneryItem* best = nullptr;
  room = 0.0f;
  for (const SceneryItem& item : scenery.items()) {
    if (item.kind != kind) continue;
    float nearest = 1e9f;
    for (const SceneryItem& other : scenery.items()) {
      if (&other == &item || other.kind == SceneryKind::Grass || other.kind == SceneryKind::Bush) continue;
      nearest = std::min(nearest,
                         std::hypot(other.position.x - item.position.x, other.position.z - item.position.z) -
                             other.footprint);
    }
    if (nearest > room) {
      room = nearest;
      best = &item;
    }
  }
  return best;
}

// A broadleaf trunk's radius: a fifth of a ninth of the tree's width (content/SceneryMeshes).
float trunkRadius(const SceneryItem& tree) { return 0.045f * tree.size.x; }
}  // namespace

// A shot or a look meets a trunk, a rock and a fence where they are drawn, each with its surface,
// and goes through grass and bushes.
TEST(LevelScenery, RaysMeetTrunksRocksAndFencesButNotGrassOrBushes) {
  LevelRig rig(4);
  const LevelScenery& scenery = sceneryOf(rig);
  const struct {
    SceneryKind kind;
    float height;  // share of the item's height the ray crosses at
    int layer;     // -1: the ray passes through
  } cases[] = {
      {SceneryKind::Tree, 0.15f, content::kSceneryWoodLayer},
      {SceneryKind::Rock, 0.5f, content::kSceneryStoneLayer},
      {SceneryKind::Fence, 0.42f, content::kSceneryWoodLayer},
      {SceneryKind::Grass, 0.3f, -1},
      {SceneryKind::Bush, 0.4f, -1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE("kind " + std::to_string(static_cast<int>(c.kind)));
    float room = 0.0f;
    const SceneryItem* item = loneItem(scenery, c.kind, room);
    ASSERT_TRUE(item);
    ASSERT_GT(room, 1.0f);
    // Across a fence segment (its length runs along its own X), towards the others' middles.
    const float yaw = glm::radians(item->yawDegrees);
    const Vec3 across =
        c.kind == SceneryKind::Fence ? Vec3{std::sin(yaw), 0.0f, std::cos(yaw)} : Vec3{1, 0, 0};
    // From the item's foot, which is sunk a little into the ground.
    const Vec3 aim = item->position + Vec3{0.0f, c.height * item->size.y, 0.0f};
    const float back = item->footprint + std::min(room, 3.0f) * 0.5f;
    const Vec3 from = aim - across * back;
    engine::RaycastHit hit;
    const bool struck = engine::physics(*rig.world).raycast(from, across, back * 2.0f, hit);
    const int layer = struck && hit.gameObject() ? hit.gameObject()->layer() : -1;
    if (c.layer < 0) {
      EXPECT_NE(layer, content::kSceneryWoodLayer);
      EXPECT_NE(layer, content::kSceneryStoneLayer);
      continue;
    }
    ASSERT_EQ(layer, c.layer);
    EXPECT_LT(hit.distance, back) << "struck on its near side";
    if (c.kind == SceneryKind::Tree) {
      EXPECT_NEAR(hit.distance, back - trunkRadius(*item), 0.1f);
    }
  }
  // The player's weapon splinters the wood and chips the stone.
  auto* weapon = rig.world->findObjectOfType<engine::PlayerArsenal>()->currentWeapon();
  ASSERT_TRUE(weapon);
  weapon->spread = weapon->aimSpread = 0.0f;
  for (const auto& [kind, surface] : {std::pair{SceneryKind::Tree, engine::ImpactView::Surface::Wood},
                                      std::pair{SceneryKind::Rock, engine::ImpactView::Surface::Stone}}) {
    float room = 0.0f;
    const SceneryItem* item = loneItem(scenery, kind, room);
    const Vec3 aim = item->position + Vec3{0.0f, 0.4f * item->size.y, 0.0f};
    rig.frames(10);  // the weapon is ready again
    const engine::WeaponUnit::Shot shot = weapon->Fire(aim - Vec3{item->footprint + 1.0f, 0, 0}, {1, 0, 0});
    ASSERT_TRUE(shot.fired);
    EXPECT_FALSE(shot.hit);
    EXPECT_EQ(shot.surface, surface) << shot.struck;
  }
}

// Walking straight at a trunk, the player stops against its bark, or slides round it, but never
// walks into it; a walk through grass goes on as over open ground.
TEST(LevelScenery, ThePlayerWalkingIntoATrunkStopsAtItsBark) {
  LevelRig rig(4);
  const LevelScenery& scenery = sceneryOf(rig);
  float room = 0.0f;
  const SceneryItem* tree = loneItem(scenery, SceneryKind::Tree, room);
  ASSERT_TRUE(tree);
  ASSERT_GT(room, 2.0f);
  engine::PlayerCore& player = rig.player();
  auto* mover = player.gameObject().getComponent<engine::CharacterMover>();
  ASSERT_TRUE(mover);
  const float start = tree->footprint + std::min(room, 4.0f) * 0.5f;
  const Vec3 from{tree->position.x - start, 0.0f, tree->position.z};
  player.gameObject().getComponent<engine::ScriptedMover>()->moveTo(
      {from.x, content::groundHeight(from.x, from.z) + 0.1f, from.z}, 90.0f);
  rig.frames(5);
  rig.world->service<engine::Input>().setAxis("Vertical", 1.0f);
  const float closest = trunkRadius(*tree) + mover->worldRadius() - 0.05f;
  float nearest = 1e9f;
  for (int f = 0; f < 40; ++f) {  // 4 s: far past the trunk at walking pace
    rig.frames(1);
    const Vec3 feet = player.transform().position();
    nearest = std::min(nearest, std::hypot(feet.x - tree->position.x, feet.z - tree->position.z));
  }
  rig.world->service<engine::Input>().setAxis("Vertical", 0.0f);
  EXPECT_GE(nearest, closest);
  EXPECT_LT(nearest, closest + 0.3f) << "it did walk up to the trunk";
}
// The same level is laid out the same way every time it loads; the next level of the mode differs.
TEST(LevelScenery, TheSameLevelLoadsTheSameSceneryAndTheNextADifferentOne) {
  LevelRig rig(14);
  const std::vector<SceneryItem> first = sceneryOf(rig).items();
  EXPECT_EQ(std::string(sceneryOf(rig).setting().name), "forest");
  rig.start(14);
  const std::vector<SceneryItem>& again = sceneryOf(rig).items();
  ASSERT_EQ(first.size(), again.size());
  for (std::size_t i = 0; i < first.size(); ++i) EXPECT_TRUE(same(first[i], again[i])) << "item " << i;
  rig.start(15);
  const std::vector<SceneryItem>& next = sceneryOf(rig).items();
  std::size_t shared = 0;
  for (std::size_t i = 0; i < std::min(first.size(), next.size()); ++i)
    shared += same(first[i], next[i]) ? 1 : 0;
  EXPECT_LT(shared, first.size() / 20);
}
