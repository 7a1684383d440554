#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "tests/physics/PhysicsRig.h"

using namespace engine;
using engine::test::PhysicsRig;

namespace {
// Hilly ground of 2 m cells (16 x 12) with a sharp ridge, turned, scaled and moved off the origin
// so that the grid's space differs from the world's; given either as the grid's triangles
// (setMesh) or as the grid itself (setHeightGrid). A box stands on it to bump into.
struct Hills : PhysicsRig {
  static constexpr int kColumns = 16, kRows = 12;
  static constexpr float kCell = 2.0f;
  GameObject& hills = object("hills", {3, -1, -2});
  MeshCollider& mesh = hills.addComponent<MeshCollider>();

  static HeightGrid grid() {
    HeightGrid g;
    g.x0 = -kColumns * 0.5f * kCell;
    g.z0 = -kRows * 0.5f * kCell + 1.0f;
    g.cell = kCell;
    g.columns = kColumns;
    g.rows = kRows;
    for (int i = 0; i <= kColumns; ++i) {
      for (int j = 0; j <= kRows; ++j) {
        const float x = g.x0 + static_cast<float>(i) * kCell, z = g.z0 + static_cast<float>(j) * kCell;
        g.heights.push_back(0.8f * std::sin(x / 3.0f) * std::cos(z / 4.0f) + (i == 11 ? 0.6f : 0.0f));
      }
    }
    return g;
  }

  Hills(bool asGrid, float scale) {
    hills.transform().setLocalEulerAngles({0, 30, 0});
    hills.transform().setLocalScale(Vec3(scale));
    if (asGrid) {
      mesh.setHeightGrid(grid());
    } else {
      // The triangles setHeightGrid makes, given as a plain mesh.
      MeshCollider& probe = object("probe").addComponent<MeshCollider>();
      probe.setHeightGrid(grid());
      std::vector<Vec3> vertices(probe.vertices().begin(), probe.vertices().end());
      std::vector<int> indices(probe.indices().begin(), probe.indices().end());
      world.destroy(probe.gameObject());
      t.frames(1);
      mesh.setMesh(std::move(vertices), std::move(indices));
    }
    box("crate", {5, 0, 4}, {2, 3, 2});
  }
};

// Nearly the same hit: within a millimetre or two (Bullet's own tolerance on a sweep). A cast
// that starts in the ground reports it at distance 0 on both, at whichever triangle came first.
void expectSameHit(const RaycastHit& mesh, const RaycastHit& grid, const Collider& meshCollider,
                   const Collider& gridCollider) {
  EXPECT_EQ(mesh.collider == &meshCollider, grid.collider == &gridCollider);
  EXPECT_NEAR(mesh.distance, grid.distance, 1e-3f);
  if (mesh.distance == 0.0f) return;
  EXPECT_NEAR(math::distance(mesh.point, grid.point), 0.0f, 2e-3f);
  EXPECT_NEAR(math::distance(mesh.normal, grid.normal), 0.0f, 1e-3f);
}
}  // namespace

TEST(HeightGridTest, MakesTheGridsMeshFacingUp) {
  PhysicsRig rig;
  MeshCollider& mesh = rig.object("ground").addComponent<MeshCollider>();
  HeightGrid g;
  g.x0 = 10.0f;
  g.z0 = -4.0f;
  g.cell = 2.0f;
  g.columns = 2;
  g.rows = 1;
  g.heights = {0, 1, 2, 3, 4, 5};  // (i, j): (0,0) (0,1) (1,0) (1,1) (2,0) (2,1)
  mesh.setHeightGrid(g);
  ASSERT_EQ(mesh.triangleCount(), 4);
  ASSERT_EQ(mesh.vertices().size(), 6u);
  EXPECT_EQ(mesh.vertices()[3], Vec3(12, 3, -2));
  for (int t = 0; t < mesh.triangleCount(); ++t) {
    const auto corner = [&](int k) {
      return mesh.vertices()[static_cast<std::size_t>(mesh.indices()[t * 3 + k])];
    };
    EXPECT_GT(math::cross(corner(1) - corner(0), corner(2) - corner(0)).y, 0.0f) << "triangle " << t;
  }
  RaycastHit hit;
  // Cell 1 (i = 1, j = 0): its second triangle is the half below its diagonal (x - 12 > z + 4).
  ASSERT_TRUE(rig.physics.raycast({13.5f, 10, -3.5f}, {0, -1, 0}, 20.0f, hit));
  EXPECT_EQ(hit.faceIndex, 3);
  // Corners 2, 3, 4, 5 at (12, -4), (12, -2), (14, -4), (14, -2): the height rises 1 m a metre
  // along x and 0.5 m along z, less on the first triangle.
  EXPECT_NEAR(hit.point.y, 2.0f + 1.5f + 0.25f, 1e-4f);
  ASSERT_TRUE(rig.physics.raycast({12.5f, 10, -2.5f}, {0, -1, 0}, 20.0f, hit));
  EXPECT_EQ(hit.faceIndex, 2);
  EXPECT_NEAR(hit.point.y, 2.0f + 0.5f + 0.75f, 1e-4f);
  EXPECT_TRUE(engine::test::near(hit.normal, math::normalized(Vec3(-1.0f, 1.0f, -0.5f)), 1e-4f));
  EXPECT_FALSE(rig.physics.raycast({13, -10, -3}, {0, 1, 0}, 20.0f, hit)) << "from below: a back face";
}

TEST(HeightGridTest, RefusesABadGridWithAWarning) {
  PhysicsRig rig;
  MeshCollider& mesh = rig.object("ground").addComponent<MeshCollider>();
  HeightGrid g;
  g.columns = 2;
  g.rows = 2;
  g.heights = {0, 1, 2};
  LogCapture log;
  mesh.setHeightGrid(g);
  EXPECT_EQ(mesh.triangleCount(), 0);
  EXPECT_EQ(mesh.heightGrid(), nullptr);
  EXPECT_EQ(log.count(LogLevel::Warning), 1u);
  EXPECT_TRUE(log.contains(LogLevel::Warning, "height grid"));
  RaycastHit hit;
  EXPECT_FALSE(rig.physics.raycast({0, 10, 0}, {0, -1, 0}, 20.0f, hit));
}

// The same queries against the grid as triangles and as a height field: rays, sphere casts and
// single moves of a character mover (up, sideways, down: the mover's sweeps), from seeded starts.
// Unscaled, as the level's ground is: a scaled mesh's sweeps are Bullet's own whole cast, not the
// exact one both take here.
TEST(HeightGridTest, RaysSweepsAndMovesMeetTheFieldWhereTheyMeetTheMesh) {
  Hills asMesh(false, 1.0f), asGrid(true, 1.0f);
  std::mt19937 random(11);
  std::uniform_real_distribution<float> unit(-1.0f, 1.0f);
  int groundHits = 0;
  for (int i = 0; i < 300; ++i) {
    SCOPED_TRACE("query " + std::to_string(i));
    Vec3 origin(unit(random) * 14.0f, 1.5f + unit(random) * 1.5f, unit(random) * 12.0f);
    Vec3 direction(unit(random), unit(random) - 0.4f, unit(random));
    RaycastHit a, b;
    bool hitA = asMesh.physics.raycast(origin, direction, 20.0f, kAllLayers, a);
    bool hitB = asGrid.physics.raycast(origin, direction, 20.0f, kAllLayers, b);
    ASSERT_EQ(hitA, hitB);
    if (hitA) {
      expectSameHit(a, b, asMesh.mesh, asGrid.mesh);
      if (a.collider == &asMesh.mesh) {
        ++groundHits;
        EXPECT_EQ(a.faceIndex, b.faceIndex);
      }
    }
    const float radius = 0.1f + 0.4f * (unit(random) + 1.0f);
    hitA = asMesh.physics.sphereCast(origin, radius, direction, 6.0f, kAllLayers, a);
    hitB = asGrid.physics.sphereCast(origin, radius, direction, 6.0f, kAllLayers, b);
    ASSERT_EQ(hitA, hitB);
    if (hitA) expectSameHit(a, b, asMesh.mesh, asGrid.mesh);
  }
  EXPECT_GT(groundHits, 100);

  CharacterMover* movers[2];
  Hills* rigs[2] = {&asMesh, &asGrid};
  for (int k = 0; k < 2; ++k) {
    movers[k] = &rigs[k]->object("walker").addComponent<CharacterMover>();
    movers[k]->setCentre({0, 0.9f, 0});
  }
  int landed = 0;
  for (int i = 0; i < 300; ++i) {
    SCOPED_TRACE("move " + std::to_string(i));
    const Vec3 start(unit(random) * 12.0f, 0.0f, unit(random) * 10.0f);
    const Vec3 motion(unit(random) * 0.4f, unit(random) * 0.3f - 0.2f, unit(random) * 0.4f);
    Vec3 end[2];
    CollisionFlags flags[2];
    for (int k = 0; k < 2; ++k) {
      // Stand on the ground first (from 3 m above the start), then make the move.
      movers[k]->transform().setPosition(start + Vec3(0, 3.0f, 0));
      movers[k]->move({0, -6.0f, 0});
      flags[k] = movers[k]->move(motion);
      end[k] = movers[k]->transform().position();
    }
    EXPECT_EQ(flags[0], flags[1]);
    EXPECT_NEAR(math::distance(end[0], end[1]), 0.0f, 2e-3f);
    if (hasFlag(flags[0], CollisionFlags::Below)) ++landed;
  }
  EXPECT_GT(landed, 200);
}

// A scaled field: its cells and heights grow with the object, as the mesh's triangles do.
TEST(HeightGridTest, AScaledFieldMeetsRaysWhereTheScaledMeshDoes) {
  Hills asMesh(false, 1.25f), asGrid(true, 1.25f);
  std::mt19937 random(12);
  std::uniform_real_distribution<float> unit(-1.0f, 1.0f);
  int groundHits = 0;
  for (int i = 0; i < 200; ++i) {
    SCOPED_TRACE("ray " + std::to_string(i));
    Vec3 origin(unit(random) * 18.0f, 2.0f + unit(random) * 1.5f, unit(random) * 15.0f);
    Vec3 direction(unit(random), unit(random) - 0.4f, unit(random));
    RaycastHit a, b;
    bool hitA = asMesh.physics.raycast(origin, direction, 25.0f, kAllLayers, a);
    bool hitB = asGrid.physics.raycast(origin, direction, 25.0f, kAllLayers, b);
    ASSERT_EQ(hitA, hitB);
    if (!hitA) continue;
    expectSameHit(a, b, asMesh.mesh, asGrid.mesh);
    if (a.collider == &asMesh.mesh) {
      ++groundHits;
      EXPECT_EQ(a.faceIndex, b.faceIndex);
    }
  }
  EXPECT_GT(groundHits, 80);
}

// A level's ground: 600 m square in 10 m cells. Long, low sight lines across it, lines from the
// ground's own height and vertical lines down the cells' edges, as the mesh sees them.
TEST(HeightGridTest, LongLowRaysAcrossALevelMeetTheFieldWhereTheyMeetTheMesh) {
  HeightGrid grid;
  grid.x0 = grid.z0 = -200.0f;
  grid.cell = 10.0f;
  grid.columns = grid.rows = 60;
  const auto height = [](float x, float z) {
    return 1.6f * std::sin(x / 41.0f) * std::cos(z / 37.0f) + 0.9f * std::sin((x + z) / 23.0f) - 1.5f;
  };
  for (int i = 0; i <= 60; ++i)
    for (int j = 0; j <= 60; ++j) grid.heights.push_back(height(-200.0f + 10.0f * i, -200.0f + 10.0f * j));
  PhysicsRig asMesh, asGrid;
  MeshCollider& mesh = asMesh.object("ground").addComponent<MeshCollider>();
  {
    MeshCollider& probe = asMesh.object("probe").addComponent<MeshCollider>();
    probe.setHeightGrid(grid);
    mesh.setMesh({probe.vertices().begin(), probe.vertices().end()},
                 {probe.indices().begin(), probe.indices().end()});
    asMesh.world.destroy(probe.gameObject());
    asMesh.t.frames(1);
  }
  MeshCollider& field = asGrid.object("ground").addComponent<MeshCollider>();
  field.setHeightGrid(grid);
  std::mt19937 random(13);
  std::uniform_real_distribution<float> unit(-1.0f, 1.0f);
  int hits = 0;
  for (int i = 0; i < 3000; ++i) {
    SCOPED_TRACE("ray " + std::to_string(i));
    Vec3 origin, direction;
    float length = 300.0f;
    if (i % 3 == 2) {
      // Straight down a cell's edge or corner.
      origin = Vec3(-200.0f + 10.0f * std::floor(30.0f + 30.0f * unit(random)), 20.0f,
                    -200.0f + (i % 2 ? 10.0f * std::floor(30.0f + 30.0f * unit(random))
                                     : 300.0f * (unit(random) + 1.0f)));
      direction = Vec3(0, -1, 0);
      length = 40.0f;
    } else {
      origin = Vec3(100.0f + 290.0f * unit(random), 0.0f, 100.0f + 290.0f * unit(random));
      origin.y = height(origin.x, origin.z) + (i % 3 == 0 ? 1.6f : 0.3f * (unit(random) + 1.0f));
      direction = Vec3(unit(random), 0.03f * unit(random), unit(random));
    }
    RaycastHit a, b;
    const bool hitA = asMesh.physics.raycast(origin, direction, length, kAllLayers, a);
    const bool hitB = asGrid.physics.raycast(origin, direction, length, kAllLayers, b);
    ASSERT_EQ(hitA, hitB) << origin.x << " " << origin.y << " " << origin.z << " dir " << direction.x << " "
                          << direction.y << " " << direction.z;
    if (!hitA) continue;
    ++hits;
    EXPECT_NEAR(a.distance, b.distance, 1e-3f);
    if (i % 3 != 2) {  // on an edge, either triangle is right
      EXPECT_EQ(a.faceIndex, b.faceIndex);
    }
  }
  EXPECT_GT(hits, 1000);
}
