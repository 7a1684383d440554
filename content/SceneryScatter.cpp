#include "content/SceneryScatter.h"

#include <algorithm>
#include <cmath>

namespace content {

using engine::Vec2;
using engine::Vec3;
using engine::Vec4;

namespace {
constexpr float kDegrees = 57.29578f;

std::uint32_t mix(std::uint32_t h) {
  h ^= h >> 16;
  h *= 0x7feb352dU;
  h ^= h >> 15;
  h *= 0x846ca68bU;
  h ^= h >> 16;
  return h;
}

// Repeatable numbers from a cell's coordinates: the same cell gives the same draws whatever was
// drawn before it, so one kind's change moves no other kind's items.
class Draws {
 public:
  Draws(std::uint32_t seed, std::uint32_t salt, int i, int j)
      : state_(mix(seed ^ mix(salt * 0x9e3779b9U ^ mix(static_cast<std::uint32_t>(i) * 73856093U ^
                                                       static_cast<std::uint32_t>(j) * 19349663U)))) {}
  // Uniform in [0, 1).
  float next() {
    state_ = mix(state_ + 0x6d2b79f5U);
    return static_cast<float>(state_ >> 8) / 16777216.0f;
  }
  float range(float lo, float hi) { return lo + (hi - lo) * next(); }

 private:
  std::uint32_t state_;
};

// Smooth value noise in 0..1 on a lattice of `scale` metres.
float noise(std::uint32_t seed, std::uint32_t salt, float x, float z, float scale) {
  const float fx = x / scale, fz = z / scale;
  const int ix = static_cast<int>(std::floor(fx)), iz = static_cast<int>(std::floor(fz));
  const float tx = fx - static_cast<float>(ix), tz = fz - static_cast<float>(iz);
  auto corner = [&](int a, int b) { return Draws(seed, salt, a, b).next(); };
  auto ease = [](float t) { return t * t * (3.0f - 2.0f * t); };
  const float sx = ease(tx), sz = ease(tz);
  const float top = corner(ix, iz) + (corner(ix + 1, iz) - corner(ix, iz)) * sx;
  const float bottom = corner(ix, iz + 1) + (corner(ix + 1, iz + 1) - corner(ix, iz + 1)) * sx;
  return top + (bottom - top) * sz;
}

// How thickly a kind grows at a point: 1 everywhere with no clustering, else thick in the groves
// the noise makes and thin in the clearings between them.
float thickness(std::uint32_t seed, std::uint32_t salt, float x, float z, float clustering) {
  const float n = 0.65f * noise(seed, salt, x, z, 55.0f) + 0.35f * noise(seed, salt + 1, x, z, 17.0f);
  const float t = std::clamp((n - 0.32f) / 0.36f, 0.0f, 1.0f);
  return 1.0f - clustering + clustering * t * t * (3.0f - 2.0f * t);
}

Vec4 tint(Draws& d, float spread) {
  const float v = d.range(1.0f - spread, 1.0f + spread);
  return {v * d.range(0.96f, 1.04f), v, v * d.range(0.96f, 1.04f), 1.0f};
}

struct Grid {
  SceneryKind kind;
  float perHectare;
  std::uint32_t salt;
  std::uint32_t noiseSalt;  // kinds that share it grow in the same groves
};

// One item of `kind` in the cell (i, j) of a grid of `cell` metres, or none.
void place(const Grid& grid, const LevelSetting& s, std::uint32_t seed, int i, int j, float cell,
           const ClearanceMap& clear, const std::function<float(float, float)>& ground,
           std::vector<SceneryItem>& out) {
  Draws d(seed, grid.salt, i, j);
  const float x = clear.min().x + (static_cast<float>(i) + d.next()) * cell;
  const float z = clear.min().y + (static_cast<float>(j) + d.next()) * cell;
  float grow = thickness(seed, grid.noiseSalt, x, z, s.clustering);
  // Grass and bushes gather round the groves' edges as well as in them.
  if (grid.kind == SceneryKind::Grass) grow = 0.35f + 0.65f * grow;
  if (d.next() >= grow) return;
  SceneryItem item{grid.kind, {x, 0.0f, z}, d.range(0.0f, 360.0f), {1, 1, 1}, tint(d, 0.12f), 0.5f};
  float sink = 0.0f;  // metres into the ground, so no slope shows a gap beneath
  switch (grid.kind) {
    case SceneryKind::Tree: {
      const float h = d.range(s.treeHeight.x, s.treeHeight.y);
      const float spread = s.tree == TreeShape::Broadleaf ? 0.62f
                           : s.tree == TreeShape::Conifer ? 0.36f
                                                          : 0.5f;
      const float w = h * spread * d.range(0.85f, 1.15f);
      item.size = {w, h, w};
      item.footprint = std::max(w * 0.5f, 1.0f);
      sink = 0.2f;
      break;
    }
    case SceneryKind::Bush: {
      const float w = d.range(1.0f, 2.4f);
      item.size = {w, w * d.range(0.5f, 0.75f), w * d.range(0.8f, 1.2f)};
      item.footprint = std::max(item.size.x, item.size.z) * 0.5f;
      sink = 0.15f;
      break;
    }
    case SceneryKind::Rock: {
      // Mostly small stones, now and then a boulder.
      const float t = d.next();
      const float w = s.rockSize.x + (s.rockSize.y - s.rockSize.x) * t * t;
      item.size = {w, w * d.range(0.5f, 0.85f), w * d.range(0.7f, 1.2f)};
      // A stone's lumps bulge up to a tenth past its nominal size.
      item.footprint = std::max(item.size.x, item.size.z) * 0.6f;
      sink = item.size.y * 0.2f;
      item.tint = tint(d, 0.1f);
      break;
    }
    case SceneryKind::Grass: {
      const float w = d.range(0.7f, 1.3f);
      item.size = {w, d.range(0.5f, 0.95f), w};
      item.footprint = w * 0.5f;
      item.tint = tint(d, 0.18f);
      sink = 0.05f;
      break;
    }
    case SceneryKind::Prop: {
      switch (s.prop) {
        case PropShape::HayBale: item.size = {1.5f, 1.3f, 1.3f}; break;
        case PropShape::Log: item.size = {d.range(3.5f, 6.5f), 0.6f, 0.6f}; break;
        case PropShape::Bones: item.size = {d.range(2.5f, 4.0f), 1.6f, 1.8f}; break;
      }
      item.footprint = std::max(item.size.x, item.size.z) * 0.5f + 0.3f;
      sink = 0.1f;
      break;
    }
    case SceneryKind::Fence:
    case SceneryKind::Count: return;
  }
  if (!clear.isClear(x, z, item.footprint)) return;
  item.position.y = ground(x, z) - sink;
  out.push_back(item);
}

constexpr float kFenceSegment = 2.8f;  // metres between posts
constexpr float kFenceFootprint = kFenceSegment * 0.5f + 0.15f;

// A straight run of fence from a to b, a segment at a time; a segment whose footprint is not clear
// is left out, which leaves a gap where a route crosses.
void fenceRun(Vec2 a, Vec2 b, const LevelSetting& s, Draws& d, const ClearanceMap& clear,
              const std::function<float(float, float)>& ground, std::vector<SceneryItem>& out) {
  const Vec2 along = b - a;
  const float length = std::hypot(along.x, along.y);
  if (length < kFenceSegment) return;
  const int segments = static_cast<int>(length / kFenceSegment);
  const Vec2 step = along / length * kFenceSegment;
  const float yaw = std::atan2(along.x, along.y) * kDegrees - 90.0f;  // the segment's length runs along its X
  for (int k = 0; k < segments; ++k) {
    const Vec2 c = a + step * (static_cast<float>(k) + 0.5f);
    const bool gone = d.next() < s.fenceBroken;
    const float lean = d.range(-1.0f, 1.0f);
    if (gone || !clear.isClear(c.x, c.y, kFenceFootprint)) continue;
    SceneryItem item{SceneryKind::Fence,
                     {c.x, ground(c.x, c.y) - 0.1f, c.y},
                     yaw + lean * s.fenceBroken * 8.0f,
                     {kFenceSegment, 1.15f, 0.12f},
                     tint(d, 0.1f),
                     kFenceFootprint};
    out.push_back(item);
  }
}
}  // namespace

std::vector<SceneryItem> scatterScenery(const LevelSetting& s, std::uint32_t seed, const ClearanceMap& clear,
                                        std::span<const SceneryHouse> houses,
                                        const std::function<float(float, float)>& ground) {
  std::vector<SceneryItem> items;
  const Grid grids[] = {
      {SceneryKind::Tree, s.treesPerHectare, 11, 100}, {SceneryKind::Bush, s.bushesPerHectare, 12, 100},
      {SceneryKind::Rock, s.rocksPerHectare, 13, 200}, {SceneryKind::Grass, s.grassPerHectare, 14, 300},
      {SceneryKind::Prop, s.propsPerHectare, 15, 100},
  };
  const Vec2 span = clear.max() - clear.min();
  for (const Grid& g : grids) {
    if (g.perHectare <= 0.0f) continue;
    const float cell = std::sqrt(10000.0f / g.perHectare);
    const int columns = static_cast<int>(span.x / cell), rows = static_cast<int>(span.y / cell);
    for (int j = 0; j < rows; ++j) {
      for (int i = 0; i < columns; ++i) place(g, s, seed, i, j, cell, clear, ground, items);
    }
  }
  // Yards round the houses, a few metres out from their walls.
  Draws d(seed, 16, 0, 0);
  constexpr float kYard = 4.5f;  // metres from a wall to its fence
  for (const SceneryHouse& h : houses) {
    const float x0 = h.centre.x - h.size.x * 0.5f - kYard, x1 = h.centre.x + h.size.x * 0.5f + kYard;
    const float z0 = h.centre.z - h.size.z * 0.5f - kYard, z1 = h.centre.z + h.size.z * 0.5f + kYard;
    fenceRun({x0, z0}, {x1, z0}, s, d, clear, ground, items);
    fenceRun({x1, z0}, {x1, z1}, s, d, clear, ground, items);
    fenceRun({x0, z1}, {x0, z0}, s, d, clear, ground, items);
    // The door's side (+Z) keeps a gate open in the middle.
    const float mid = h.centre.x;
    fenceRun({x1, z1}, {mid + 1.5f, z1}, s, d, clear, ground, items);
    fenceRun({mid - 1.5f, z1}, {x0, z1}, s, d, clear, ground, items);
  }
  // Lines across the open ground, as old field bounds.
  for (int f = 0; f < s.fieldFences; ++f) {
    Draws line(seed, 17, f, 0);
    const Vec2 a{clear.min().x + line.range(0.1f, 0.9f) * span.x,
                 clear.min().y + line.range(0.1f, 0.9f) * span.y};
    const float heading = line.range(0.0f, 6.2831853f);
    const float length = line.range(25.0f, 70.0f);
    fenceRun(a, a + Vec2{std::sin(heading), std::cos(heading)} * length, s, line, clear, ground, items);
  }
  return items;
}

std::array<std::size_t, kSceneryKindCount> countByKind(std::span<const SceneryItem> items) {
  std::array<std::size_t, kSceneryKindCount> counts{};
  for (const SceneryItem& item : items) ++counts[static_cast<std::size_t>(item.kind)];
  return counts;
}

}  // namespace content
