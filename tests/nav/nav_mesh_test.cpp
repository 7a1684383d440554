/*
 * Builds meshes from the small level, or from a few shapes made on the spot, and compares their
 * answers with points worked out by hand from the box, the agent radius and the slopes. Tables of
 * named cases drive the point, slope and refusal tests, with SCOPED_TRACE naming the row that
 * failed. Bad settings and geometry without usable ground must give no mesh and a warning, while
 * malformed geometry arrays must end the process. The bake's bytes and key must not depend on the
 * thread count, since the key decides whether a stored bake still fits its input.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <optional>
#include <vector>

#include "core/Log.h"
#include "nav/NavMesh.h"
#include "tests/nav/NavTestLevel.h"

using namespace engine;
using namespace engine::test;

namespace {
struct Probe {
  const char* name;
  Vec3 point;
  bool onMesh;
};

// The agent radius is 0.5 m, so the mesh stops about half a metre short of walls and edges.
const Probe kSmallLevelProbes[] = {
    {"open ground west of the box", {-12.0f, 0.0f, 0.0f}, true},
    {"open ground near a corner", {17.0f, 0.0f, -17.0f}, true},
    {"a little above the ground", {-12.0f, 0.3f, 0.0f}, true},
    {"a little below the ground", {-12.0f, -0.3f, 0.0f}, true},
    {"beside the box, clear of it", {4.0f, 0.0f, 0.0f}, true},
    {"inside the box at its base", {0.0f, 0.0f, 0.0f}, false},
    {"inside the box off centre", {2.0f, 0.0f, 4.0f}, false},
    {"inside the box at mid height", {-1.0f, 1.5f, 2.0f}, false},
    {"on the box's roof", {0.0f, 3.0f, 0.0f}, false},
    {"against the box's wall", {3.2f, 0.0f, 0.0f}, false},
    {"high above open ground", {-12.0f, 5.0f, 0.0f}, false},
    {"a metre above open ground", {-12.0f, 1.0f, 0.0f}, false},
    {"a metre under open ground", {-12.0f, -1.0f, 0.0f}, false},
    {"past the level's edge", {25.0f, 0.0f, 0.0f}, false},
};

// Takes a half-open range and goes on after a failure, so one run shows every wrong probe. The
// box's +x wall is at 3 m: with a 0.5 m radius the mesh starts near 3.5, which puts the probe at
// 3.2 off it and the one at 4 on it.
void expectProbes(const NavMesh& mesh, const Probe* begin, const Probe* end) {
  for (const Probe* p = begin; p != end; ++p) {
    SCOPED_TRACE(p->name);
    EXPECT_EQ(mesh.isOnMesh(p->point), p->onMesh);
  }
}

std::vector<char> bytesOf(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}
}  // namespace

TEST(NavMesh, KnowsWhichPointsAreOnItWhateverTheTilingAndPartition) {
  struct Variant {
    const char* name;
    // In cells, not metres; 0 asks for a single tile over the whole level.
    int tileSize;
    NavPartition partition;
  };
  const Variant variants[] = {
      {"64-cell tiles, watershed", 64, NavPartition::Watershed},
      {"32-cell tiles, watershed", 32, NavPartition::Watershed},
      {"one tile, watershed", 0, NavPartition::Watershed},
      {"64-cell tiles, monotone", 64, NavPartition::Monotone},
      {"64-cell tiles, layers", 64, NavPartition::Layers},
  };
  for (const Variant& v : variants) {
    SCOPED_TRACE(v.name);
    NavSettings s = smallLevelSettings();
    s.tileSize = v.tileSize;
    s.partition = v.partition;
    std::optional<NavMesh> mesh = NavMesh::build(smallLevel(), s);
    ASSERT_TRUE(mesh);
    // Guards the table itself: a tiled variant that came out as one tile would test nothing new.
    EXPECT_EQ(mesh->tileCount() > 1, v.tileSize != 0);
    expectProbes(*mesh, std::begin(kSmallLevelProbes), std::end(kSmallLevelProbes));
  }
}

TEST(NavMesh, NearestPointMovesAPointOntoTheMeshWithinTheExtents) {
  std::optional<NavMesh> mesh = NavMesh::build(smallLevel(), smallLevelSettings());
  ASSERT_TRUE(mesh);

  // 2 m from the +x wall, 4 m from the -x wall: the +x side, a radius out from the wall.
  std::optional<Vec3> fromInside = mesh->nearestPoint({1.0f, 0.0f, 0.0f}, {5.0f, 2.0f, 5.0f});
  ASSERT_TRUE(fromInside);
  // From x = 1 the mesh edges near 3.5 and -3.5 are 2.5 m and 4.5 m away. The 5 m extents reach
  // both, so the search has to choose the nearer.
  EXPECT_NEAR(fromInside->x, 3.5f, 0.35f);
  EXPECT_NEAR(fromInside->z, 0.0f, 0.1f);
  EXPECT_NEAR(fromInside->y, 0.0f, 0.2f);
  EXPECT_TRUE(mesh->isOnMesh(*fromInside));

  // The mesh is 1.5 m below, inside the 2 m vertical extent, and straight under the point, so x
  // must not move.
  std::optional<Vec3> fromAbove = mesh->nearestPoint({-12.0f, 1.5f, 3.0f}, {1.0f, 2.0f, 1.0f});
  ASSERT_TRUE(fromAbove);
  EXPECT_NEAR(fromAbove->y, 0.0f, 0.2f);
  EXPECT_NEAR(fromAbove->x, -12.0f, 1e-3f);

  EXPECT_FALSE(mesh->nearestPoint({0.0f, 0.0f, 0.0f}, {1.0f, 1.0f, 1.0f}))
      << "the box is wider than the extents";
  EXPECT_FALSE(mesh->nearestPoint({-12.0f, 6.0f, 0.0f}, {1.0f, 1.0f, 1.0f}));
}

TEST(NavMesh, RotatedBoxesCarveAndRampsWalkByTheirSlope) {
  struct Case {
    const char* name;
    Quat rotation;
    unsigned char area;
    Vec3 point;
    bool onMesh;
  };
  // An obstacle 10 x 3 x 10 m turned 45 degrees is a diamond reaching 7.07 m along each axis; a
  // walkable plank 4 x 10 m tilted about x is a ramp whose middle is 1.8 m up.
  const Quat diamond = math::angleAxis(45.0f, math::kUp);
  // At x 0, z 6.3 the two distances add up to 6.3, under 7.07, so the point is inside the diamond
  // though past the square's side at 5. At 4.4, 4.4 they add up to 8.8, which is 1.2 m outside the
  // diamond's edge and so more than the radius away.
  const Case cases[] = {
      {"inside the diamond, outside the square", diamond, NavGeometry::kObstacle, {0.0f, 0.0f, 6.3f}, false},
      {"inside the square, outside the diamond", diamond, NavGeometry::kObstacle, {4.4f, 0.0f, 4.4f}, true},
      {"a gentle ramp's middle",
       math::angleAxis(20.0f, math::kRight),
       NavGeometry::kWalkable,
       {0.0f, 1.8f, 0.0f},
       true},
      {"too steep a ramp's middle",
       math::angleAxis(60.0f, math::kRight),
       NavGeometry::kWalkable,
       {0.0f, 1.8f, 0.0f},
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    NavGeometry g;
    g.addGroundPlane({0.0f, 0.0f, 0.0f}, 40.0f, 40.0f);
    if (c.area == NavGeometry::kObstacle) {
      g.addBox({0.0f, 1.5f, 0.0f}, {10.0f, 3.0f, 10.0f}, c.rotation, c.area);
    } else {
      // A plank without thickness, 5 m from middle to end. At 20 degrees its low end drops 5 * sin
      // 20 = 1.7 m and stops about 0.1 m above the ground; at 60 degrees it is steeper than the
      // agent may walk.
      g.addBox({0.0f, 1.8f, 0.0f}, {4.0f, 0.0f, 10.0f}, c.rotation, c.area);
    }
    std::optional<NavMesh> mesh = NavMesh::build(g, smallLevelSettings());
    ASSERT_TRUE(mesh);
    EXPECT_EQ(mesh->isOnMesh(c.point), c.onMesh);
  }
}

TEST(NavMesh, RefusesWithAWarningWhenThereIsNothingToBuild) {
  struct Case {
    const char* name;
    void (*change)(NavGeometry&, NavSettings&);
    const char* warning;
  };
  // The settings cases expect the warning to name the setting at fault. The geometry cases replace
  // the whole level, as its ground would otherwise still give a mesh.
  const Case cases[] = {
      {"no cell size", [](NavGeometry&, NavSettings& s) { s.cellSize = 0.0f; }, "cellSize"},
      {"vertical slopes", [](NavGeometry&, NavSettings& s) { s.maxSlope = 90.0f; }, "maxSlope"},
      {"seven-sided polygons", [](NavGeometry&, NavSettings& s) { s.vertsPerPoly = 7; }, "vertsPerPoly"},
      {"tiny tiles", [](NavGeometry&, NavSettings& s) { s.tileSize = 8; }, "tileSize"},
      {"no agent height", [](NavGeometry&, NavSettings& s) { s.agentHeight = 0.0f; }, "agentHeight"},
      {"no geometry", [](NavGeometry& g, NavSettings&) { g = NavGeometry{}; }, "no walkable surface"},
      {"only obstacles",
       [](NavGeometry& g, NavSettings&) {
         g = NavGeometry{};
         g.addBox({0, 1, 0}, {4, 2, 4}, NavGeometry::kObstacle);
       },
       "no walkable surface"},
      {"only a wall",
       [](NavGeometry& g, NavSettings&) {
         g = NavGeometry{};
         g.addBox({0, 5, 0}, {40, 10, 0}, math::angleAxis(90.0f, math::kRight), NavGeometry::kWalkable);
       },
       "no walkable surface"},
      {"ground narrower than the agent",
       [](NavGeometry& g, NavSettings&) {
         g = NavGeometry{};
         // The radius of 0.5 m is taken off both sides, and 0.6 - 2 * 0.5 leaves nothing. The
         // ground itself is walkable, hence a different warning.
         g.addGroundPlane({0, 0, 0}, 0.6f, 20.0f);
       },
       "agent's size"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    NavGeometry g = smallLevel();
    NavSettings s = smallLevelSettings();
    // Applied to a level and settings that do build, so this change is the only cause of the
    // refusal.
    c.change(g, s);
    LogCapture log;
    EXPECT_FALSE(NavMesh::build(g, s));
    EXPECT_TRUE(log.contains(LogLevel::Warning, c.warning));
  }
}

TEST(NavMesh, TheSameInputBakesTheSameBytesOnAnyNumberOfThreads) {
  NavTempDir dir;
  NavSettings one = smallLevelSettings();
  one.tileSize = 32;
  one.buildThreads = 1;
  NavSettings many = one;
  many.buildThreads = 5;
  // Both saves are asserted because two missing files would each read as empty and compare equal.
  ASSERT_TRUE(NavMesh::build(smallLevel(), one)->save(dir.path() / "one.bin"));
  ASSERT_TRUE(NavMesh::build(smallLevel(), many)->save(dir.path() / "many.bin"));
  EXPECT_EQ(NavMesh::keyOf(smallLevel(), one), NavMesh::keyOf(smallLevel(), many));
  EXPECT_EQ(bytesOf(dir.path() / "one.bin"), bytesOf(dir.path() / "many.bin"));
}

TEST(NavMesh, TheKeyFollowsTheGeometryAndEveryShapingSetting) {
  const NavGeometry level = smallLevel();
  const NavSettings base = smallLevelSettings();
  const std::uint64_t key = NavMesh::keyOf(level, base);

  NavGeometry moved = level;
  // Even 1 cm on one vertex has to count, or an old bake would be loaded for the moved level.
  moved.vertices.back().x += 0.01f;
  EXPECT_NE(NavMesh::keyOf(moved, base), key);
  NavGeometry flipped = level;
  flipped.areas[0] = NavGeometry::kObstacle;
  EXPECT_NE(NavMesh::keyOf(flipped, base), key);
  NavGeometry uncarved = level;
  uncarved.volumes.clear();
  EXPECT_NE(NavMesh::keyOf(uncarved, base), key);

  NavSettings s = base;
  s.agentRadius = 0.6f;
  EXPECT_NE(NavMesh::keyOf(level, s), key);
  // Back to base each time, so that a comparison measures one setting and not the sum of earlier
  // changes.
  s = base;
  s.partition = NavPartition::Layers;
  EXPECT_NE(NavMesh::keyOf(level, s), key);
  s = base;
  s.detailSampleMaxError = 2.0f;
  EXPECT_NE(NavMesh::keyOf(level, s), key);
  s = base;
  s.buildThreads = 7;
  EXPECT_EQ(NavMesh::keyOf(level, s), key) << "threads do not change the mesh";
}

// EXPECT_DEATH runs the call in a child process and matches what it writes to stderr, so the test
// itself survives. Arrays that contradict each other stop the program, unlike the unusable input
// above, which only warns.
TEST(NavMeshDeathTest, MalformedGeometryIsABug) {
  NavGeometry g = smallLevel();
  g.triangles[4] = 1000;
  EXPECT_DEATH(NavMesh::build(g, smallLevelSettings()), "index is out of range");
  NavGeometry h = smallLevel();
  h.areas.pop_back();
  EXPECT_DEATH(NavMesh::build(h, smallLevelSettings()), "one entry per triangle");
}

// A way across the small level goes round the box, never through it, and starts and ends where
// asked; a point off the mesh has no way to it.
TEST(NavMesh, FindPathGoesRoundTheBoxAndRefusesPointsOffTheMesh) {
  std::optional<NavMesh> mesh = NavMesh::build(smallLevel(), smallLevelSettings());
  ASSERT_TRUE(mesh);
  const Vec3 extents{1.0f, 2.0f, 1.0f};
  std::vector<Vec3> corners;
  ASSERT_TRUE(mesh->findPath({-12.0f, 0.0f, 0.0f}, {12.0f, 0.0f, 0.0f}, extents, corners));
  ASSERT_GE(corners.size(), 3u) << "a straight line would cross the box";
  EXPECT_LT(distanceXZ(corners.front(), {-12.0f, 0.0f, 0.0f}), 0.5f);
  EXPECT_LT(distanceXZ(corners.back(), {12.0f, 0.0f, 0.0f}), 0.5f);
  // Checks 21 points on each segment, both ends included, since corners outside the box do not
  // prove that the line between them stays outside.
  for (std::size_t i = 1; i < corners.size(); ++i) {
    for (int step = 0; step <= 20; ++step) {
      Vec3 p = corners[i - 1] + (corners[i] - corners[i - 1]) * (static_cast<float>(step) / 20.0f);
      EXPECT_FALSE(insideBox(p)) << "x " << p.x << " z " << p.z;
    }
  }
  EXPECT_FALSE(mesh->findPath({-12.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f}, {0.2f, 0.2f, 0.2f}, corners))
      << "the box's middle is no place to walk to";
  // The vector still held the first route; a failed search must empty it so that no caller follows
  // an old path.
  EXPECT_TRUE(corners.empty());
  EXPECT_FALSE(mesh->findPath({60.0f, 0.0f, 0.0f}, {12.0f, 0.0f, 0.0f}, extents, corners));
}
