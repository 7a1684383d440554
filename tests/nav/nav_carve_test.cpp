#include <gtest/gtest.h>
#include <recastnavigation/DetourNavMesh.h>  // tile bytes, which the engine does not show

#include <cmath>
#include <vector>

#include "core/Log.h"
#include "nav/NavAgent.h"
#include "nav/NavMesh.h"
#include "nav/Navigation.h"
#include "tests/core/TestWorld.h"
#include "tests/nav/NavTestLevel.h"

using namespace engine;
using namespace engine::test;

namespace {
// A wall put up after the bake, running on from the level's box: together they bar the way
// between -x and +x from z = -5 to z = 15, so crossing at z = 8 means going round its far end.
constexpr Vec3 kWallCentre{0.0f, 1.0f, 10.0f};
constexpr Vec3 kWallSize{2.0f, 2.0f, 10.0f};

bool insideWall(Vec3 p, float margin) {
  return std::abs(p.x - kWallCentre.x) < kWallSize.x * 0.5f + margin &&
         std::abs(p.z - kWallCentre.z) < kWallSize.z * 0.5f + margin;
}

// A tile's own shape: its vertices and each polygon's corners (the links to its neighbours,
// which Detour writes into the tile when it joins a mesh, are left out).
struct TileBytes {
  int x, z;
  dtTileRef ref;
  std::vector<float> data;
};
std::vector<TileBytes> tilesOf(const NavMesh& mesh) {
  const dtNavMesh& nav = mesh.detourMesh();
  std::vector<TileBytes> out;
  for (int i = 0; i < nav.getMaxTiles(); ++i) {
    const dtMeshTile* tile = nav.getTile(i);
    if (!tile || !tile->header) continue;
    TileBytes& t = out.emplace_back(TileBytes{tile->header->x, tile->header->y, nav.getTileRef(tile), {}});
    t.data.assign(tile->verts, tile->verts + tile->header->vertCount * 3);
    for (int p = 0; p < tile->header->polyCount; ++p) {
      const dtPoly& poly = tile->polys[p];
      t.data.push_back(-1.0f);  // between polygons
      for (int v = 0; v < poly.vertCount; ++v) t.data.push_back(static_cast<float>(poly.verts[v]));
    }
  }
  return out;
}
const TileBytes* find(const std::vector<TileBytes>& tiles, int x, int z) {
  for (const TileBytes& t : tiles) {
    if (t.x == x && t.z == z) return &t;
  }
  return nullptr;
}
}  // namespace

// Only the tiles the wall reaches are built again, and they come out as a bake that had the wall
// from the start would make them; every other tile stays, untouched, as it was.
TEST(NavCarve, RebuildsOnlyTheTilesTheBoxReachesAsABakeWithItWould) {
  NavMesh mesh = *NavMesh::build(smallLevel(), smallLevelSettings());
  ASSERT_TRUE(mesh.hasGeometry());
  const std::vector<TileBytes> before = tilesOf(mesh);
  ASSERT_GE(before.size(), 9u);
  ASSERT_TRUE(mesh.isOnMesh({0.0f, 0.0f, 10.0f})) << "open ground before the wall";

  const int rebuilt = mesh.carveBox(kWallCentre, kWallSize, math::identity());
  EXPECT_GT(rebuilt, 0);
  EXPECT_LT(rebuilt, static_cast<int>(before.size()) / 2) << "a 2 x 10 m wall reaches few tiles";
  EXPECT_FALSE(mesh.isOnMesh({0.0f, 0.0f, 10.0f}));
  EXPECT_FALSE(mesh.isOnMesh({0.9f, 0.0f, 14.0f}));
  EXPECT_TRUE(mesh.isOnMesh({3.0f, 0.0f, 10.0f}));

  NavGeometry walled = smallLevel();
  walled.addBox(kWallCentre, kWallSize, NavGeometry::kObstacle);
  const std::vector<TileBytes> baked = tilesOf(*NavMesh::build(walled, smallLevelSettings()));
  const std::vector<TileBytes> after = tilesOf(mesh);
  ASSERT_EQ(after.size(), baked.size());
  int replaced = 0;
  for (const TileBytes& tile : after) {
    SCOPED_TRACE(testing::Message() << "tile " << tile.x << ", " << tile.z);
    const TileBytes* fresh = find(baked, tile.x, tile.z);
    const TileBytes* old = find(before, tile.x, tile.z);
    ASSERT_TRUE(fresh && old);
    EXPECT_EQ(tile.data, fresh->data);
    if (tile.ref != old->ref) {
      ++replaced;
    } else {
      EXPECT_EQ(tile.data, old->data);
    }
  }
  EXPECT_EQ(replaced, rebuilt);
}

// The case the player meets: a wall goes up across the way of an agent already walking; it goes
// round the wall's end and never sets foot inside it.
TEST(NavCarve, AnAgentOnItsWayGoesRoundABoxCarvedAcrossIt) {
  TestWorld t;
  Navigation& nav = t.world->service<Navigation>();
  nav.setMesh(*NavMesh::build(smallLevel(), smallLevelSettings()));
  GameObject& deer = t.world->createObject("Deer");
  deer.transform().setPosition({-12.0f, 0.0f, 8.0f});
  NavAgent& agent = deer.addComponent<NavAgent>();
  agent.setSpeed(5.0f);
  agent.setAcceleration(20.0f);
  ASSERT_TRUE(agent.setDestination({12.0f, 0.0f, 8.0f}));
  t.frames(30);
  ASSERT_LT(deer.transform().position().x, -5.0f) << "still short of the wall";

  EXPECT_GT(nav.carveBox(kWallCentre, kWallSize, math::identity()), 0);
  float farthest = 0.0f;
  int frames = 0;
  for (; frames < 900 && agent.hasPath(); ++frames) {
    t.frames(1);
    const Vec3 p = deer.transform().position();
    ASSERT_FALSE(insideWall(p, 0.25f)) << "frame " << frames << " at " << p.x << ", " << p.z;
    farthest = std::max(farthest, p.z);
  }
  EXPECT_FALSE(agent.hasPath()) << "did not arrive";
  EXPECT_LT(distanceXZ(deer.transform().position(), {12.0f, 0.0f, 8.0f}), 0.3f);
  EXPECT_GT(farthest, 15.0f) << "went round the wall's far end";
}

// A level's mesh usually comes from its bake on disk: that one carves as well, being given the
// geometry it was baked from. A mesh that was never given it cannot, and says so.
TEST(NavCarve, ALoadedBakeCarvesAndAMeshWithoutGeometryWarns) {
  NavTempDir dir;
  {
    TestWorld first;
    ASSERT_TRUE(
        first.world->service<Navigation>().buildOrLoad(smallLevel(), smallLevelSettings(), dir.path()));
  }
  TestWorld t;
  Navigation& nav = t.world->service<Navigation>();
  ASSERT_TRUE(nav.buildOrLoad(smallLevel(), smallLevelSettings(), dir.path()));
  ASSERT_EQ(nav.loadCount(), 1);
  EXPECT_GT(nav.carveBox(kWallCentre, kWallSize, math::identity()), 0);
  EXPECT_FALSE(nav.mesh()->isOnMesh({0.0f, 0.0f, 10.0f}));

  std::optional<NavMesh> bare =
      NavMesh::load(Navigation::cacheFile(dir.path(), NavMesh::keyOf(smallLevel(), smallLevelSettings())));
  ASSERT_TRUE(bare);
  LogCapture log;
  EXPECT_EQ(bare->carveBox(kWallCentre, kWallSize, math::identity()), 0);
  EXPECT_TRUE(log.contains(LogLevel::Warning, "keeps no geometry"));
  EXPECT_TRUE(bare->isOnMesh({0.0f, 0.0f, 10.0f}));
  EXPECT_EQ(TestWorld().world->service<Navigation>().carveBox(kWallCentre, kWallSize, math::identity()), 0)
      << "no mesh, nothing to carve";
}
