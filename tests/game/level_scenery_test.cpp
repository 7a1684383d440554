#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "content/LevelScenery.h"
#include "creatures/AI.h"
#include "creatures/EnemyPlayer.h"
#include "fps/WaypointSet.h"
#include "nav/Navigation.h"
#include "physics/BoxCollider.h"
#include "physics/Collider.h"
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

// Draw-only, so the ways creatures walk cannot change: no collider anywhere below the scenery,
// each kind one instance batch, grass left out of the shadows.
TEST(LevelScenery, IsDrawOnlyAndOneBatchPerKind) {
  LevelRig rig(4);
  engine::GameObject* root = rig.world->find("Scenery");
  ASSERT_TRUE(root);
  std::vector<engine::Collider*> colliders;
  root->getComponentsInChildren(colliders, true);
  EXPECT_TRUE(colliders.empty());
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
