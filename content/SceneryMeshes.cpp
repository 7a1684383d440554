#include "content/SceneryMeshes.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

namespace content {

using engine::Mat4;
using engine::MeshData;
using engine::MeshVertex;
using engine::Vec3;
namespace meshkit = engine::meshkit;

namespace {
constexpr float kPi = 3.14159265f;

void triangle(MeshData& m, Vec3 a, Vec3 b, Vec3 c, Vec3 colour) {
  const Vec3 n = engine::math::normalized(engine::math::cross(b - a, c - a));
  const auto base = static_cast<std::uint32_t>(m.vertices.size());
  m.vertices.push_back({a, n, colour});
  m.vertices.push_back({b, n, colour});
  m.vertices.push_back({c, n, colour});
  m.indices.insert(m.indices.end(), {base, base + 1, base + 2});
}

// A four-cornered face, turned to face `outward` whichever way its corners were listed.
void face(MeshData& m, Vec3 a, Vec3 b, Vec3 c, Vec3 d, Vec3 outward, Vec3 colour) {
  if (engine::math::dot(engine::math::cross(b - a, c - a), outward) < 0.0f) std::swap(b, d);
  triangle(m, a, b, c, colour);
  triangle(m, a, c, d, colour);
}

// A box from lo to hi (its six faces), in one colour.
void block(MeshData& m, Vec3 lo, Vec3 hi, Vec3 colour) {
  const Vec3 c = (lo + hi) * 0.5f;
  auto p = [&](int x, int y, int z) { return Vec3{x ? hi.x : lo.x, y ? hi.y : lo.y, z ? hi.z : lo.z}; };
  face(m, p(0, 0, 0), p(0, 1, 0), p(1, 1, 0), p(1, 0, 0), Vec3{0, 0, -1}, colour);
  face(m, p(0, 0, 1), p(1, 0, 1), p(1, 1, 1), p(0, 1, 1), Vec3{0, 0, 1}, colour);
  face(m, p(0, 0, 0), p(0, 0, 1), p(0, 1, 1), p(0, 1, 0), Vec3{-1, 0, 0}, colour);
  face(m, p(1, 0, 0), p(1, 1, 0), p(1, 1, 1), p(1, 0, 1), Vec3{1, 0, 0}, colour);
  face(m, p(0, 1, 0), p(0, 1, 1), p(1, 1, 1), p(1, 1, 0), Vec3{0, 1, 0}, colour);
  (void)c;
}

// A generated shape placed and painted in one colour.
void part(MeshData& into, MeshData shape, const Mat4& placement, Vec3 colour) {
  for (MeshVertex& v : shape.vertices) v.colour = colour;
  meshkit::append(into, shape, placement);
}

Mat4 at(Vec3 position, Vec3 scale) { return glm::scale(glm::translate(Mat4(1.0f), position), scale); }

float jitter(std::uint32_t seed, int i) {
  std::uint32_t h = seed * 747796405U + static_cast<std::uint32_t>(i) * 2891336453U;
  h ^= h >> 15;
  h *= 0x2c1b3c6dU;
  h ^= h >> 12;
  return static_cast<float>(h & 0xffffU) / 65535.0f;
}

// The trunk, which a walker bumps into and a shot splinters: the boughs and crowns let both by.
void trunk(MeshData& m, const LevelSetting& s) {
  switch (s.tree) {
    case TreeShape::Broadleaf:
      part(m, meshkit::cylinder(5), at({0, 0, 0}, {0.09f, 0.6f, 0.09f}), s.bark);
      break;
    case TreeShape::Conifer:
      part(m, meshkit::cylinder(5), at({0, 0, 0}, {0.08f, 0.34f, 0.08f}), s.bark);
      break;
    case TreeShape::Dead: part(m, meshkit::cone(6), at({0, 0, 0}, {0.16f, 1.0f, 0.16f}), s.bark); break;
  }
}

MeshData tree(const LevelSetting& s) {
  MeshData m;
  trunk(m, s);
  switch (s.tree) {
    case TreeShape::Broadleaf: {
      const Vec3 lumps[] = {{0.0f, 0.68f, 0.0f}, {0.18f, 0.56f, 0.1f}, {-0.16f, 0.6f, -0.12f}};
      const float sizes[] = {0.82f, 0.58f, 0.6f};
      for (int i = 0; i < 3; ++i) {
        const float w = sizes[i];
        part(m, meshkit::sphere(0), at(lumps[i], {w, w * 0.62f, w}),
             s.leaves * (0.9f + 0.08f * static_cast<float>(i)));
      }
      break;
    }
    case TreeShape::Conifer: {
      // The lowest boughs start above a walker's head on all but the smallest trees.
      const float bases[] = {0.22f, 0.43f, 0.62f}, widths[] = {1.0f, 0.74f, 0.48f},
                  heights[] = {0.4f, 0.36f, 0.38f};
      for (int i = 0; i < 3; ++i) {
        part(m, meshkit::cone(6), at({0, bases[i], 0}, {widths[i], heights[i], widths[i]}),
             s.leaves * (0.92f + 0.08f * static_cast<float>(i)));
      }
      break;
    }
    case TreeShape::Dead: {
      // Bare branches reaching out and up.
      const float heights[] = {0.45f, 0.6f, 0.72f}, turns[] = {20.0f, 150.0f, 260.0f};
      for (int i = 0; i < 3; ++i) {
        Mat4 b = glm::translate(Mat4(1.0f), Vec3{0, heights[i], 0});
        b = glm::rotate(b, glm::radians(turns[i]), Vec3{0, 1, 0});
        b = glm::rotate(b, glm::radians(-50.0f), Vec3{0, 0, 1});
        part(m, meshkit::cone(5), glm::scale(b, Vec3{0.06f, 0.42f, 0.06f}), s.bark * 0.92f);
      }
      break;
    }
  }
  return m;
}

MeshData bush(const LevelSetting& s) {
  MeshData m;
  const Vec3 lumps[] = {{0.0f, 0.35f, 0.0f}, {0.25f, 0.28f, 0.1f}, {-0.22f, 0.3f, -0.12f}};
  const float sizes[] = {0.75f, 0.5f, 0.55f};
  for (int i = 0; i < 3; ++i) {
    part(m, meshkit::sphere(0), at(lumps[i], {sizes[i], sizes[i] * 1.1f, sizes[i]}),
         s.bush * (0.9f + 0.1f * static_cast<float>(i)));
  }
  return m;
}

// A single stone, then a formation's: a tall stone with smaller ones leaning on it.
struct RockLump {
  Vec3 centre, size;
};
constexpr RockLump kRockLumps[] = {
    {{0.0f, 0.5f, 0.0f}, {1.0f, 1.4f, 1.0f}},
    {{0.0f, 0.55f, 0.0f}, {0.7f, 1.5f, 0.7f}},
    {{0.3f, 0.32f, 0.22f}, {0.5f, 0.8f, 0.5f}},
    {{-0.28f, 0.26f, -0.2f}, {0.45f, 0.65f, 0.5f}},
};

MeshData rock(const LevelSetting& s) {
  MeshData m;
  if (s.rockLumps <= 1) {
    part(m, meshkit::rock(11), at(kRockLumps[0].centre, kRockLumps[0].size), s.rock);
    return m;
  }
  // Each stone of a formation of its own shape and shade.
  for (int i = 0; i < std::min(s.rockLumps, 3); ++i) {
    part(m, meshkit::rock(11U + static_cast<std::uint32_t>(i) * 5U),
         at(kRockLumps[i + 1].centre, kRockLumps[i + 1].size),
         s.rock * (1.0f - 0.07f * static_cast<float>(i)));
  }
  return m;
}

MeshData grass(const LevelSetting& s) {
  // A clump of broad blades, each with two sides so that it is seen from every way round: an outer
  // ring leaning out and an inner pair standing taller, darker at the root and lighter at the tip,
  // so that a tuft reads as grass from a few metres off rather than as a few dark hairs.
  MeshData m;
  const Vec3 root = s.grass * 0.62f, tip = s.grass * 1.25f;
  constexpr int kOuter = 6, kBlades = kOuter + 2;
  for (int i = 0; i < kBlades; ++i) {
    const bool inner = i >= kOuter;
    const float a = inner ? kPi * static_cast<float>(i - kOuter) + 0.8f
                          : 2.0f * kPi * static_cast<float>(i) / kOuter + 0.5f * jitter(5, i);
    const float lean = inner ? 0.05f + 0.06f * jitter(11, i) : 0.16f + 0.16f * jitter(7, i);
    const float half = inner ? 0.12f : 0.16f;  // half the blade's width at its root
    const float from = inner ? 0.02f : 0.07f;  // its root's distance from the middle
    const float height = inner ? 0.9f + 0.1f * jitter(9, i) : 0.55f + 0.3f * jitter(9, i);
    const Vec3 out{std::sin(a), 0.0f, std::cos(a)}, side{std::cos(a), 0.0f, -std::sin(a)};
    const Vec3 b0 = out * from - side * half, b1 = out * from + side * half;
    const Vec3 t = out * (from + lean) + side * (0.04f * (jitter(13, i) - 0.5f)) + Vec3{0, height, 0};
    const Vec3 n = engine::math::cross(b1 - b0, t - b0);
    const auto base = static_cast<std::uint32_t>(m.vertices.size());
    for (Vec3 normal : {n, -n}) {
      const Vec3 u = engine::math::normalized(normal);
      m.vertices.push_back({b0, u, root});
      m.vertices.push_back({b1, u, root});
      m.vertices.push_back({t, u, tip});
    }
    m.indices.insert(m.indices.end(), {base, base + 1, base + 2, base + 3, base + 5, base + 4});
  }
  return m;
}

MeshData fence(const LevelSetting& s) {
  // In metres: posts at both ends of a 2.8 m segment, two rails between.
  MeshData m;
  const float half = 1.4f;
  for (float x : {-half, half})
    block(m, {x - 0.07f, 0.0f, -0.06f}, {x + 0.07f, 1.15f, 0.06f}, s.fenceWood * 0.9f);
  block(m, {-half, 0.82f, -0.03f}, {half, 0.94f, 0.03f}, s.fenceWood);
  block(m, {-half, 0.42f, -0.03f}, {half, 0.54f, 0.03f}, s.fenceWood * 1.05f);
  return m;
}

MeshData prop(const LevelSetting& s) {
  MeshData m;
  const Mat4 lying = glm::rotate(Mat4(1.0f), glm::radians(90.0f), Vec3{0, 0, 1});
  switch (s.prop) {
    case PropShape::HayBale:
      // A round bale on its side, 1.5 m long, 1.3 m across.
      part(m, meshkit::cylinder(10),
           glm::translate(Mat4(1.0f), Vec3{0.75f, 0.65f, 0}) * lying * at({0, 0, 0}, {1.3f, 1.5f, 1.3f}),
           s.propColour);
      break;
    case PropShape::Log:
      part(m, meshkit::cylinder(7),
           glm::translate(Mat4(1.0f), Vec3{2.5f, 0.3f, 0}) * lying * at({0, 0, 0}, {0.6f, 5.0f, 0.6f}),
           s.propColour);
      block(m, {-2.52f, 0.08f, -0.2f}, {-2.48f, 0.52f, 0.2f}, s.propColour * 1.6f);  // the sawn end
      break;
    case PropShape::Bones: {
      // A long-dead dinosaur's spine and ribs, half sunk in the dust.
      block(m, {-1.6f, 0.25f, -0.1f}, {1.6f, 0.45f, 0.1f}, s.propColour);
      for (int i = 0; i < 5; ++i) {
        const float x = -1.1f + 0.55f * static_cast<float>(i),
                    h = 1.5f - 0.15f * std::abs(static_cast<float>(i) - 1.5f);
        for (float side : {-1.0f, 1.0f}) {
          Mat4 r = glm::translate(Mat4(1.0f), Vec3{x, 0.0f, side * 0.8f});
          r = glm::rotate(r, glm::radians(side * 28.0f), Vec3{1, 0, 0});
          part(m, meshkit::box(), r * at({0, h * 0.5f, 0}, {0.1f, h, 0.12f}), s.propColour * 0.95f);
        }
      }
      part(m, meshkit::sphere(0), at({1.9f, 0.3f, 0}, {0.7f, 0.5f, 0.5f}), s.propColour * 1.02f);
      break;
    }
  }
  return m;
}
}  // namespace

MeshData sceneryMesh(SceneryKind kind, const LevelSetting& setting) {
  switch (kind) {
    case SceneryKind::Tree: return tree(setting);
    case SceneryKind::Bush: return bush(setting);
    case SceneryKind::Rock: return rock(setting);
    case SceneryKind::Grass: return grass(setting);
    case SceneryKind::Fence: return fence(setting);
    case SceneryKind::Prop: return prop(setting);
    case SceneryKind::Count: break;
  }
  return {};
}

MeshData scenerySolid(SceneryKind kind, const LevelSetting& setting) {
  switch (kind) {
    case SceneryKind::Tree: {
      MeshData m;
      trunk(m, setting);
      return m;
    }
    case SceneryKind::Rock: {
      // Each stone as a plain twenty-sided lump its average size: the drawn ones are four times
      // the triangles, which a stony level's many rocks would pay for in memory, and no walker or
      // shot tells the difference.
      MeshData m;
      const int lumps = std::clamp(setting.rockLumps, 1, 3);
      for (int i = 0; i < lumps; ++i) {
        const Vec3 size = lumps == 1 ? kRockLumps[0].size : kRockLumps[i + 1].size;
        const Vec3 centre = lumps == 1 ? kRockLumps[0].centre : kRockLumps[i + 1].centre;
        part(m, meshkit::sphere(0), at(centre, size * Vec3{0.95f, 0.95f * 0.7f, 0.95f}), setting.rock);
      }
      return m;
    }
    case SceneryKind::Fence:
    case SceneryKind::Prop: return sceneryMesh(kind, setting);
    case SceneryKind::Bush:
    case SceneryKind::Grass:
    case SceneryKind::Count: break;
  }
  return {};
}

Vec3 sceneryNominalSize(SceneryKind kind, const LevelSetting& setting) {
  switch (kind) {
    case SceneryKind::Fence: return {2.8f, 1.15f, 0.12f};
    case SceneryKind::Prop:
      switch (setting.prop) {
        case PropShape::HayBale: return {1.5f, 1.3f, 1.3f};
        case PropShape::Log: return {5.0f, 0.6f, 0.6f};
        case PropShape::Bones: return {3.2f, 1.6f, 1.8f};
      }
      break;
    default: break;
  }
  return {1.0f, 1.0f, 1.0f};
}

MeshData houseMesh(Vec3 size, std::uint32_t seed) {
  MeshData m;
  const float hx = size.x * 0.5f, hz = size.z * 0.5f, ridge = size.y;
  const float eave = std::max(2.3f, ridge * 0.56f);
  const Vec3 plank{0.72f + 0.1f * jitter(seed, 1), 0.52f + 0.06f * jitter(seed, 2), 0.34f};
  const Vec3 tileRed{0.6f + 0.08f * jitter(seed, 3), 0.24f, 0.17f};
  const Vec3 stone{0.52f, 0.5f, 0.47f}, frame{0.88f, 0.86f, 0.8f}, glass{0.2f, 0.27f, 0.34f},
      door{0.36f, 0.22f, 0.13f};

  // Stone footing, down into the ground so that no slope shows a gap.
  block(m, {-hx - 0.12f, -0.8f, -hz - 0.12f}, {hx + 0.12f, 0.3f, hz + 0.12f}, stone);

  // Clapboard walls: each board's lower edge stands a little proud, so boards read as lines.
  constexpr float kBoard = 0.24f, kProud = 0.035f;
  int board = 0;
  for (float y = 0.3f; y < eave - 0.01f; y += kBoard, ++board) {
    const float top = std::min(y + kBoard, eave);
    const Vec3 shade = plank * (0.92f + 0.1f * jitter(seed, 100 + board));
    // Each board's proud lower edge is closed underneath, or the step would show as a slit.
    for (float sz : {-1.0f, 1.0f}) {  // the long walls, facing -Z and +Z
      const float z = sz * hz;
      face(m, {-hx, y, z + sz * kProud}, {hx, y, z + sz * kProud}, {hx, top, z}, {-hx, top, z}, {0, 0, sz},
           shade);
      face(m, {-hx, y, z}, {hx, y, z}, {hx, y, z + sz * kProud}, {-hx, y, z + sz * kProud}, {0, -1, 0},
           shade * 0.6f);
    }
    for (float sx : {-1.0f, 1.0f}) {  // the gable ends, facing -X and +X
      const float x = sx * hx;
      face(m, {x + sx * kProud, y, -hz}, {x + sx * kProud, y, hz}, {x, top, hz}, {x, top, -hz}, {sx, 0, 0},
           shade);
      face(m, {x, y, -hz}, {x, y, hz}, {x + sx * kProud, y, hz}, {x + sx * kProud, y, -hz}, {0, -1, 0},
           shade * 0.6f);
    }
  }
  // The gables' boards narrow towards the ridge.
  for (float y = eave; y < ridge - 0.05f; y += kBoard, ++board) {
    const float top = std::min(y + kBoard, ridge);
    const float w0 = hz * (ridge - y) / (ridge - eave), w1 = hz * (ridge - top) / (ridge - eave);
    const Vec3 shade = plank * (0.92f + 0.1f * jitter(seed, 100 + board));
    for (float sx : {-1.0f, 1.0f}) {
      const float x = sx * hx;
      face(m, {x + sx * kProud, y, -w0}, {x + sx * kProud, y, w0}, {x, top, w1}, {x, top, -w1}, {sx, 0, 0},
           shade);
      face(m, {x, y, -w0}, {x, y, w0}, {x + sx * kProud, y, w0}, {x + sx * kProud, y, -w0}, {0, -1, 0},
           shade * 0.6f);
    }
  }
  for (float sx : {-1.0f, 1.0f}) {
    for (float sz : {-1.0f, 1.0f}) {
      const Vec3 corner{sx * hx, 0.0f, sz * hz};
      const float t = 0.09f + kProud;  // half the trim's width
      block(m, {corner.x - t, 0.25f, corner.z - t}, {corner.x + t, eave, corner.z + t}, plank * 0.7f);
    }
  }

  // Tiled roof: rows of tiles from the eaves up to the ridge, each row's lower edge lifted off the
  // one below, each tile a shade of its own.
  constexpr float kOverhang = 0.45f, kRow = 0.4f, kTile = 0.55f;
  const float run = hz + kOverhang, rise = (ridge - eave) * (run / hz);
  const float slope = std::hypot(run, rise);
  const int rows = std::max(1, static_cast<int>(slope / kRow));
  const int tiles = std::max(1, static_cast<int>((size.x + 2.0f * kOverhang) / kTile));
  const float x0 = -hx - kOverhang, tileWidth = (size.x + 2.0f * kOverhang) / static_cast<float>(tiles);
  for (float sz : {-1.0f, 1.0f}) {
    const Vec3 outward = engine::math::normalized(Vec3{0.0f, run, sz * rise});
    auto onRoof = [&](float t) {  // 0 at the eave, 1 at the ridge
      return Vec3{0.0f, ridge - rise + rise * t + 0.02f, sz * (run - run * t)};
    };
    for (int r = 0; r < rows; ++r) {
      const Vec3 low = onRoof(static_cast<float>(r) / static_cast<float>(rows)) + outward * 0.05f;
      const Vec3 high = onRoof(static_cast<float>(r + 1) / static_cast<float>(rows));
      for (int t = 0; t < tiles; ++t) {
        const float xa = x0 + tileWidth * static_cast<float>(t), xb = xa + tileWidth;
        const Vec3 shade = tileRed * (0.85f + 0.22f * jitter(seed, 1000 + r * 97 + t));
        face(m, {xa, low.y, low.z}, {xb, low.y, low.z}, {xb, high.y, high.z}, {xa, high.y, high.z}, outward,
             shade);
      }
      // The lifted edge's face, down the slope, so no slit shows between the rows.
      const Vec3 under = onRoof(static_cast<float>(r) / static_cast<float>(rows));
      face(m, {x0, under.y, under.z}, {-x0, under.y, under.z}, {-x0, low.y, low.z}, {x0, low.y, low.z},
           Vec3{0.0f, -rise, sz * run}, tileRed * 0.55f);
    }
    // The underside of the overhang, seen from below the eaves.
    const Vec3 e = onRoof(0.0f);
    face(m, {x0, e.y - 0.06f, e.z}, {-x0, e.y - 0.06f, e.z}, {-x0, eave, sz * hz}, {x0, eave, sz * hz},
         Vec3{0, -1, 0}, plank * 0.6f);
  }
  // Ridge cap and chimney.
  block(m, {x0, ridge - 0.02f, -0.12f}, {-x0, ridge + 0.12f, 0.12f}, tileRed * 0.75f);
  const float cx = hx * 0.45f;
  block(m, {cx - 0.35f, ridge - 1.0f, -0.9f}, {cx + 0.35f, ridge + 0.7f, -0.3f}, stone * 0.9f);

  // Door in the middle of the +Z wall, in a frame.
  const float doorTop = std::min(2.05f, eave - 0.25f);
  const float zf = hz + kProud + 0.01f;
  block(m, {-0.62f, 0.25f, hz}, {0.62f, doorTop + 0.12f, zf + 0.04f}, frame);
  block(m, {-0.5f, 0.25f, zf + 0.04f}, {0.5f, doorTop, zf + 0.07f}, door);
  block(m, {0.3f, 1.0f, zf + 0.07f}, {0.38f, 1.08f, zf + 0.12f}, Vec3{0.8f, 0.7f, 0.3f});  // handle
  // Windows: on the +Z wall beside the door, two on the back, one on each gable end.
  auto window = [&](Vec3 centre, Vec3 outward) {
    const Vec3 across = std::abs(outward.z) > 0.5f ? Vec3{1, 0, 0} : Vec3{0, 0, 1};
    const Vec3 lo = centre - across * 0.55f - Vec3{0, 0.5f, 0},
               hi = centre + across * 0.55f + Vec3{0, 0.5f, 0};
    auto slab = [&](Vec3 a, Vec3 b, float out0, float out1, Vec3 colour) {
      block(m, glm::min(a + outward * out0, b + outward * out1),
            glm::max(a + outward * out0, b + outward * out1), colour);
    };
    slab(lo, hi, 0.0f, 0.05f, frame);
    slab(lo + across * 0.08f + Vec3{0, 0.08f, 0}, hi - across * 0.08f - Vec3{0, 0.08f, 0}, 0.05f, 0.06f,
         glass);
    slab(centre - across * 0.47f - Vec3{0, 0.03f, 0}, centre + across * 0.47f + Vec3{0, 0.03f, 0}, 0.06f,
         0.08f, frame);
    slab(centre - across * 0.03f - Vec3{0, 0.42f, 0}, centre + across * 0.03f + Vec3{0, 0.42f, 0}, 0.06f,
         0.08f, frame);
  };
  const float sill = std::min(1.45f, eave - 0.7f);
  if (hx > 2.4f) {
    window({-hx * 0.6f, sill, hz + kProud}, {0, 0, 1});
    window({hx * 0.6f, sill, hz + kProud}, {0, 0, 1});
  }
  window({-hx * 0.45f, sill, -hz - kProud}, {0, 0, -1});
  window({hx * 0.45f, sill, -hz - kProud}, {0, 0, -1});
  window({-hx - kProud, sill, 0.0f}, {-1, 0, 0});
  window({hx + kProud, sill, 0.0f}, {1, 0, 0});
  return m;
}

}  // namespace content
