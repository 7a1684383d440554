#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "content/ClearanceMap.h"
#include "content/LevelSetting.h"
#include "content/SceneryMeshes.h"
#include "content/SceneryScatter.h"
#include "render/MeshPicture.h"

namespace content {
namespace {

using engine::Vec2;
using engine::Vec3;

float gentleHills(float x, float z) { return 0.5f * std::sin(x / 30.0f) + 0.3f * std::cos(z / 20.0f); }

float distanceToSegment(Vec3 p, Vec3 a, Vec3 b) {
  const Vec2 d{b.x - a.x, b.z - a.z}, q{p.x - a.x, p.z - a.z};
  const float t = std::clamp((q.x * d.x + q.y * d.y) / (d.x * d.x + d.y * d.y), 0.0f, 1.0f);
  return std::hypot(q.x - d.x * t, q.y - d.y * t);
}

TEST(ClearanceMap, AFootprintIsClearOnlyAwayFromWhatIsMarked) {
  ClearanceMap map({0.0f, 0.0f}, {100.0f, 100.0f});
  map.markSegment({10.0f, 0.0f, 50.0f}, {90.0f, 0.0f, 50.0f}, 3.0f);
  map.markBox({30.0f, 0.0f, 20.0f}, {8.0f, 4.0f, 6.0f}, 0.0f, 1.0f);
  map.markDisc({70.0f, 0.0f, 80.0f}, 5.0f);
  struct Case {
    const char* name;
    float x, z, radius;
    bool clear;
  } cases[] = {
      {"on the route", 50.0f, 50.0f, 0.3f, false},
      {"beside the route, reaching it", 50.0f, 55.0f, 2.5f, false},
      {"well off the route", 50.0f, 60.0f, 2.5f, true},
      {"past the route's end", 96.0f, 50.0f, 1.0f, true},
      {"in the box", 30.0f, 20.0f, 0.2f, false},
      {"in the box's margin", 34.6f, 20.0f, 0.2f, false},
      {"beyond the margin", 37.0f, 20.0f, 1.0f, true},
      {"in the disc", 73.0f, 80.0f, 0.5f, false},
      {"outside the disc", 70.0f, 88.0f, 2.0f, true},
      {"reaching past the area's edge", 1.0f, 90.0f, 2.0f, false},
  };
  for (const Case& c : cases) EXPECT_EQ(map.isClear(c.x, c.z, c.radius), c.clear) << c.name;
}

// A level's worth of ground: a route across, a house, a disc where something starts.
struct Field {
  ClearanceMap clear{{-200.0f, -200.0f}, {400.0f, 400.0f}};
  std::vector<SceneryHouse> houses{{{20.0f, 0.0f, 20.0f}, {8.0f, 5.0f, 6.0f}}};
  Vec3 routeA{-90.0f, 0.0f, -10.0f}, routeB{90.0f, 0.0f, 30.0f};
  // A second route straight through the house's yard, where its fence must leave a gap.
  Vec3 yardA{20.0f, 0.0f, 40.0f}, yardB{20.0f, 0.0f, 27.0f};
  Field() {
    clear.markSegment(routeA, routeB, 3.0f);
    clear.markSegment(yardA, yardB, 3.0f);
    clear.markBox(houses[0].centre, houses[0].size, 0.0f, 2.0f);
    clear.markDisc({-40.0f, 0.0f, 60.0f}, 4.0f);
  }
  std::vector<SceneryItem> scatter(int level, std::uint32_t seed) const {
    return scatterScenery(settingForLevel(level), seed, clear, houses, gentleHills);
  }
};

bool same(const SceneryItem& a, const SceneryItem& b) {
  return a.kind == b.kind && a.position == b.position && a.yawDegrees == b.yawDegrees && a.size == b.size &&
         a.tint == b.tint && a.footprint == b.footprint;
}

TEST(SceneryScatter, TheSameSeedGivesTheSameSceneryAndAnotherSeedAnother) {
  Field f;
  for (int level : {1, 11, 21}) {
    SCOPED_TRACE(level);
    const std::vector<SceneryItem> first = f.scatter(level, scenerySeed(level));
    const std::vector<SceneryItem> again = f.scatter(level, scenerySeed(level));
    ASSERT_EQ(first.size(), again.size());
    for (std::size_t i = 0; i < first.size(); ++i) EXPECT_TRUE(same(first[i], again[i])) << "item " << i;
    const std::vector<SceneryItem> other = f.scatter(level, scenerySeed(level + 1));
    std::size_t shared = 0;
    for (const SceneryItem& a : other) {
      shared += std::count_if(first.begin(), first.end(), [&](const SceneryItem& b) { return same(a, b); });
    }
    EXPECT_LT(shared, first.size() / 20) << "another level has a layout of its own";
  }
}

// Every item stands on the ground, clear of the routes, the house and the start, its whole
// footprint included; the yard's fence keeps a gap for the route through it.
TEST(SceneryScatter, NothingStandsOnARouteInAHouseOrWhereSomethingStarts) {
  Field f;
  for (int level : {1, 11, 21}) {
    SCOPED_TRACE(level);
    const std::vector<SceneryItem> items = f.scatter(level, scenerySeed(level));
    ASSERT_GT(items.size(), 100u);
    for (const SceneryItem& item : items) {
      // The map marks the cells whose centres lie within 3 m, so 3 m less half a cell's diagonal
      // is sure to be clear.
      const float reach = item.footprint + 2.29f;
      EXPECT_GT(distanceToSegment(item.position, f.routeA, f.routeB), reach);
      EXPECT_GT(distanceToSegment(item.position, f.yardA, f.yardB), reach);
      const SceneryHouse& h = f.houses[0];
      const bool inHouse = std::abs(item.position.x - h.centre.x) < h.size.x * 0.5f + item.footprint &&
                           std::abs(item.position.z - h.centre.z) < h.size.z * 0.5f + item.footprint;
      EXPECT_FALSE(inHouse) << item.position.x << " " << item.position.z;
      EXPECT_GT(std::hypot(item.position.x + 40.0f, item.position.z - 60.0f), item.footprint + 3.29f);
      // On the ground, sunk a little into it (a boulder by a fifth of its height) so that no slope
      // shows a gap beneath.
      const float ground = gentleHills(item.position.x, item.position.z);
      EXPECT_LE(item.position.y, ground);
      EXPECT_GE(item.position.y, ground - 0.2f * item.size.y - 0.25f);
    }
  }
  const std::array<std::size_t, kSceneryKindCount> farm = countByKind(f.scatter(1, scenerySeed(1)));
  EXPECT_GT(farm[static_cast<std::size_t>(SceneryKind::Fence)], 10u) << "the yard is fenced";
}

// Each mode has its own setting: what grows and how thickly, its own prop, its own colours.
TEST(SceneryScatter, EachModeHasASettingOfItsOwn) {
  Field f;
  auto counts = [&](int level) { return countByKind(f.scatter(level, scenerySeed(level))); };
  const auto farm = counts(1), forest = counts(11), badlands = counts(21);
  auto n = [](const auto& c, SceneryKind k) { return c[static_cast<std::size_t>(k)]; };
  EXPECT_GT(n(forest, SceneryKind::Tree), 3 * n(farm, SceneryKind::Tree)) << "the forest is thick with trees";
  EXPECT_GT(n(farm, SceneryKind::Tree), n(badlands, SceneryKind::Tree)) << "the badlands have few";
  EXPECT_GT(n(badlands, SceneryKind::Rock), 3 * n(farm, SceneryKind::Rock)) << "and many rocks";
  EXPECT_GT(n(farm, SceneryKind::Grass), n(badlands, SceneryKind::Grass));
  for (const auto& c : {farm, forest, badlands}) {
    for (SceneryKind k :
         {SceneryKind::Tree, SceneryKind::Bush, SceneryKind::Rock, SceneryKind::Grass, SceneryKind::Prop})
      EXPECT_GT(n(c, k), 0u) << static_cast<int>(k);
  }
  EXPECT_EQ(settingForLevel(0).name, settingForLevel(10).name);
  const LevelSetting* settings[] = {&settingForLevel(1), &settingForLevel(11), &settingForLevel(21)};
  for (int a = 0; a < 3; ++a) {
    for (int b = a + 1; b < 3; ++b) {
      EXPECT_NE(settings[a]->tree, settings[b]->tree);
      EXPECT_NE(settings[a]->prop, settings[b]->prop);
      EXPECT_NE(settings[a]->ground, settings[b]->ground);
      // The trees are drawn in the setting's own colours.
      engine::MeshData ta = sceneryMesh(SceneryKind::Tree, *settings[a]);
      engine::MeshData tb = sceneryMesh(SceneryKind::Tree, *settings[b]);
      EXPECT_NE(ta.vertices.back().colour, tb.vertices.back().colour);
    }
  }
}

// A house is built of many parts: boards, tiles, a door and windows on a footing, within its box.
TEST(SceneryMeshes, AHouseIsBuiltOfBoardsTilesADoorAndWindowsWithinItsBox) {
  const Vec3 size{8.0f, 4.3f, 6.0f};
  engine::MeshData house = houseMesh(size, 1);
  EXPECT_GT(house.indices.size() / 3, 1000u);
  float top = -1.0f;
  int doorFacing = 0, glassFacing = 0;
  for (const engine::MeshVertex& v : house.vertices) {
    EXPECT_LE(std::abs(v.position.x), size.x * 0.5f + 0.5f);
    EXPECT_LE(std::abs(v.position.z), size.z * 0.5f + 0.5f);
    top = std::max(top, v.position.y);
    // The door's brown and the windows' glass, facing out.
    if (v.colour == Vec3{0.36f, 0.22f, 0.13f} && v.normal.z > 0.9f) ++doorFacing;
    if (v.colour == Vec3{0.2f, 0.27f, 0.34f} && std::abs(v.normal.y) < 0.1f) ++glassFacing;
  }
  EXPECT_NEAR(top, size.y + 0.7f, 0.75f) << "the chimney may stand above the ridge";
  EXPECT_GT(doorFacing, 0);
  EXPECT_GE(glassFacing, 6 * 6) << "six windows";
}

}  // namespace
}  // namespace content

// A tuft of grass reads as grass from a few metres off, not as a few dark hairs: seen from the side
// (from wherever round it), its blades fill a good part of the outline they make.
TEST(SceneryMeshes, AGrassTuftFillsMuchOfItsOutlineFromEveryWayRound) {
  const engine::MeshData tuft =
      content::sceneryMesh(content::SceneryKind::Grass, content::settingForLevel(1));
  for (float yaw : {0.0f, 30.0f, 60.0f, 90.0f}) {
    engine::MeshPictureView view;
    view.yawDegrees = yaw;
    view.pitchDegrees = 8.0f;
    const engine::RgbaImage picture = engine::meshPicture(tuft, 80, 80, view);
    int x0 = 80, x1 = -1, y0 = 80, y1 = -1, covered = 0;
    for (int y = 0; y < 80; ++y) {
      for (int x = 0; x < 80; ++x) {
        if (picture.pixels[static_cast<std::size_t>((y * 80 + x) * 4 + 3)] < 128) continue;
        ++covered;
        x0 = std::min(x0, x), x1 = std::max(x1, x), y0 = std::min(y0, y), y1 = std::max(y1, y);
      }
    }
    ASSERT_GT(covered, 0);
    const float outline = static_cast<float>((x1 - x0 + 1) * (y1 - y0 + 1));
    EXPECT_GT(static_cast<float>(covered) / outline, 0.4f) << "seen turned by " << yaw << " degrees";
  }
}
