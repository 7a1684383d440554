/*
 * Builds triangle meshes from formulas and small corner tables, with no state kept between calls.
 * The flat-shaded shapes go through a helper that gives each triangle three vertices of its own
 * and takes the normal from the corner order, so that order decides both facing and lighting. The
 * smooth shapes write shared vertices and index them by row or column arithmetic. Spheres and
 * rocks start from the same subdivided icosahedron, and the terrain sums face normals at shared
 * corners. Finished meshes can be merged by appending one to another under a matrix.
 */
#include "render/MeshKit.h"

#include <array>
#include <cmath>
#include <glm/gtc/matrix_inverse.hpp>
#include <map>
#include <utility>

#include "core/Assert.h"

namespace engine::meshkit {

namespace {
constexpr float kPi = 3.14159265358979f;
constexpr Vec3 kWhite{1.0f, 1.0f, 1.0f};

// The normal is that of (b - a) x (c - a), so swapping two corners turns the face over. The
// corners must not lie on one line, where that product is zero and gives no direction.
void triangle(MeshData& mesh, Vec3 a, Vec3 b, Vec3 c, Vec3 colour = kWhite) {
  Vec3 n = math::normalized(math::cross(b - a, c - a));
  auto base = static_cast<std::uint32_t>(mesh.vertices.size());
  mesh.vertices.push_back({a, n, colour});
  mesh.vertices.push_back({b, n, colour});
  mesh.vertices.push_back({c, n, colour});
  mesh.indices.insert(mesh.indices.end(), {base, base + 1, base + 2});
}

// Corners go round the outline in order; the split runs from a to c. The two halves share no
// vertices, so a quad costs six, and one whose corners are not in a plane shows a crease along
// that diagonal.
void quad(MeshData& mesh, Vec3 a, Vec3 b, Vec3 c, Vec3 d, Vec3 colour = kWhite) {
  triangle(mesh, a, b, c, colour);
  triangle(mesh, a, c, d, colour);
}

// Small integer hash, for repeatable jitter.
float hashUnit(std::uint32_t x) {
  x ^= x >> 16;
  x *= 0x7feb352dU;
  x ^= x >> 15;
  x *= 0x846ca68bU;
  x ^= x >> 16;
  // Keeps 24 bits, which a float holds exactly, so the result covers 0 to 1 with both ends
  // included.
  return static_cast<float>(x & 0xffffffU) / static_cast<float>(0xffffffU);
}

// Vertices and faces of a subdivided icosahedron on the unit sphere.
void icosphere(int detail, std::vector<Vec3>& points, std::vector<std::array<std::uint32_t, 3>>& faces) {
  const float t = (1.0f + std::sqrt(5.0f)) / 2.0f;
  points = {{-1, t, 0},  {1, t, 0},  {-1, -t, 0}, {1, -t, 0}, {0, -1, t},  {0, 1, t},
            {0, -1, -t}, {0, 1, -t}, {t, 0, -1},  {t, 0, 1},  {-t, 0, -1}, {-t, 0, 1}};
  for (Vec3& p : points) p = math::normalized(p);
  faces = {{0, 11, 5},  {0, 5, 1},  {0, 1, 7},  {0, 7, 10}, {0, 10, 11}, {1, 5, 9}, {5, 11, 4},
           {11, 10, 2}, {10, 7, 6}, {7, 1, 8},  {3, 9, 4},  {3, 4, 2},   {3, 2, 6}, {3, 6, 8},
           {3, 8, 9},   {4, 9, 5},  {2, 4, 11}, {6, 2, 10}, {8, 6, 7},   {9, 8, 1}};
  // Each level splits a face into four: 20 faces become 80, 320, then 1280 at detail 3, while the
  // points grow from 12 to 42, 162 and 642.
  for (int level = 0; level < detail; ++level) {
    std::map<std::pair<std::uint32_t, std::uint32_t>, std::uint32_t> middles;
    auto middle = [&](std::uint32_t a, std::uint32_t b) {
      // Two faces meet at an edge and may name its ends in opposite orders. Sorting the pair gives
      // both the same key, so they share one midpoint instead of adding it twice; rock() relies on
      // this to move a corner for all its faces at once.
      auto key = std::minmax(a, b);
      auto found = middles.find(key);
      if (found != middles.end()) return found->second;
      // Pushed back out to the unit sphere, since the midpoint of a straight edge lies inside it.
      points.push_back(math::normalized(points[a] + points[b]));
      auto index = static_cast<std::uint32_t>(points.size() - 1);
      middles.emplace(key, index);
      return index;
    };
    std::vector<std::array<std::uint32_t, 3>> finer;
    for (const auto& f : faces) {
      std::uint32_t ab = middle(f[0], f[1]), bc = middle(f[1], f[2]), ca = middle(f[2], f[0]);
      // Three corner triangles and the middle one, each listed in the same turning direction as
      // its parent.
      finer.push_back({f[0], ab, ca});
      finer.push_back({f[1], bc, ab});
      finer.push_back({f[2], ca, bc});
      finer.push_back({ab, bc, ca});
    }
    faces = std::move(finer);
  }
}

// The icosahedron's faces wind clockwise seen from outside in this left-handed world's terms;
// emit them so that the cross product of the edges points outwards.
void emitSphere(MeshData& mesh, const std::vector<Vec3>& points,
                const std::vector<std::array<std::uint32_t, 3>>& faces) {
  for (const auto& f : faces) {
    Vec3 a = points[f[0]], b = points[f[1]], c = points[f[2]];
    // The sum of the corners points from the origin through the face's centre, which is outwards
    // for a shape that surrounds the origin. A negative dot product means the face looks inwards,
    // and swapping two corners turns it round.
    if (math::dot(math::cross(b - a, c - a), a + b + c) < 0.0f) std::swap(b, c);
    triangle(mesh, a, b, c);
  }
}
}  // namespace

MeshData box() {
  MeshData mesh;
  const float h = 0.5f;
  Vec3 p[8] = {{-h, -h, -h}, {h, -h, -h}, {h, h, -h}, {-h, h, -h},
               {-h, -h, h},  {h, -h, h},  {h, h, h},  {-h, h, h}};
  // Each face lists its corners so that the edges' cross product points out of the cube. For -Z,
  // p0 to p3 is +Y and p0 to p2 is +X+Y, whose product points along -Z. Six faces of six vertices
  // make 36.
  quad(mesh, p[0], p[3], p[2], p[1]);  // -Z
  quad(mesh, p[4], p[5], p[6], p[7]);  // +Z
  quad(mesh, p[0], p[4], p[7], p[3]);  // -X
  quad(mesh, p[1], p[2], p[6], p[5]);  // +X
  quad(mesh, p[3], p[7], p[6], p[2]);  // +Y
  quad(mesh, p[0], p[1], p[5], p[4]);  // -Y
  return mesh;
}

MeshData sphere(int detail) {
  ENGINE_ASSERT(detail >= 0 && detail <= 3, "sphere detail must be 0..3");
  std::vector<Vec3> points;
  std::vector<std::array<std::uint32_t, 3>> faces;
  icosphere(detail, points, faces);
  // The icosphere has radius 1, so halving its points gives the radius of 0.5.
  for (Vec3& p : points) p *= 0.5f;
  MeshData mesh;
  emitSphere(mesh, points, faces);
  return mesh;
}

MeshData cylinder(int segments) {
  ENGINE_ASSERT(segments >= 3, "a cylinder needs at least 3 segments");
  MeshData mesh;
  for (int i = 0; i < segments; ++i) {
    // Both edges of a segment are computed from its index rather than by adding up a step, so
    // rounding does not build up and neighbouring segments get matching edges.
    float a0 = 2.0f * kPi * static_cast<float>(i) / static_cast<float>(segments);
    float a1 = 2.0f * kPi * static_cast<float>(i + 1) / static_cast<float>(segments);
    Vec3 b0{0.5f * std::cos(a0), 0.0f, 0.5f * std::sin(a0)},
        b1{0.5f * std::cos(a1), 0.0f, 0.5f * std::sin(a1)};
    Vec3 t0 = b0 + Vec3{0, 1, 0}, t1 = b1 + Vec3{0, 1, 0};
    // A segment takes two side triangles and one for each cap. The caps run round in opposite
    // directions, t1 to t0 above and b0 to b1 below, so that one faces up and the other down.
    quad(mesh, b0, t0, t1, b1);
    triangle(mesh, {0, 1, 0}, t1, t0);
    triangle(mesh, {0, 0, 0}, b0, b1);
  }
  return mesh;
}

MeshData cone(int segments) {
  ENGINE_ASSERT(segments >= 3, "a cone needs at least 3 segments");
  MeshData mesh;
  for (int i = 0; i < segments; ++i) {
    float a0 = 2.0f * kPi * static_cast<float>(i) / static_cast<float>(segments);
    float a1 = 2.0f * kPi * static_cast<float>(i + 1) / static_cast<float>(segments);
    Vec3 b0{0.5f * std::cos(a0), 0.0f, 0.5f * std::sin(a0)},
        b1{0.5f * std::cos(a1), 0.0f, 0.5f * std::sin(a1)};
    // The side goes up to the apex and back down, which turns its normal outwards; each side keeps
    // its own flat normal at the apex.
    triangle(mesh, b0, {0, 1, 0}, b1);
    triangle(mesh, {0, 0, 0}, b0, b1);
  }
  return mesh;
}

MeshData disc(int segments) {
  ENGINE_ASSERT(segments >= 3, "a disc needs at least 3 segments");
  MeshData mesh;
  // Darker at the heart than at the rim, so a mark reads as a hole with a halo.
  const Vec3 heart{0.55f, 0.55f, 0.55f};
  for (int i = 0; i < segments; ++i) {
    float a0 = 2.0f * kPi * static_cast<float>(i) / static_cast<float>(segments);
    float a1 = 2.0f * kPi * static_cast<float>(i + 1) / static_cast<float>(segments);
    auto base = static_cast<std::uint32_t>(mesh.vertices.size());
    // Written out here because triangle() gives its three corners one colour, while this fan needs
    // a dark centre and a white rim. The rim runs from a1 back to a0 to match the +Y normal.
    mesh.vertices.push_back({{0, 0, 0}, {0, 1, 0}, heart});
    mesh.vertices.push_back({{0.5f * std::cos(a1), 0.0f, 0.5f * std::sin(a1)}, {0, 1, 0}, kWhite});
    mesh.vertices.push_back({{0.5f * std::cos(a0), 0.0f, 0.5f * std::sin(a0)}, {0, 1, 0}, kWhite});
    mesh.indices.insert(mesh.indices.end(), {base, base + 1, base + 2});
  }
  return mesh;
}

MeshData ellipsoid(int segments, int rings) {
  // With a single ring both pole tests below would hold for the same row and no triangle would be
  // written, hence at least two rings.
  ENGINE_ASSERT(segments >= 3 && rings >= 2, "an ellipsoid needs at least 3 segments and 2 rings");
  MeshData mesh;
  for (int r = 0; r <= rings; ++r) {
    float polar = kPi * static_cast<float>(r) / static_cast<float>(rings);
    // The last column repeats the first one's place, so the neighbour to the right is a + 1
    // without wrapping. With 8 segments and 4 rings this makes 9 x 5 = 45 vertices and 48
    // triangles.
    for (int s = 0; s <= segments; ++s) {
      float around = 2.0f * kPi * static_cast<float>(s) / static_cast<float>(segments);
      // On a sphere round the origin the unit direction is also the surface normal, so it serves
      // for both.
      Vec3 n{std::sin(polar) * std::cos(around), std::cos(polar), std::sin(polar) * std::sin(around)};
      mesh.vertices.push_back({n * 0.5f, n, kWhite});
    }
  }
  const auto row = static_cast<std::uint32_t>(segments + 1);
  for (int r = 0; r < rings; ++r) {
    for (int s = 0; s < segments; ++s) {
      std::uint32_t a = static_cast<std::uint32_t>(r) * row + static_cast<std::uint32_t>(s);
      std::uint32_t b = a + row, c = b + 1, d = a + 1;
      // The pole rows' quads fold to one triangle each.
      if (r != 0) mesh.indices.insert(mesh.indices.end(), {a, d, b});
      // Next to the last row b and c both lie on the bottom pole, so this half would have no area;
      // the test before it does the same for a and d at the top.
      if (r != rings - 1) mesh.indices.insert(mesh.indices.end(), {d, c, b});
    }
  }
  return mesh;
}

MeshData taper(int segments, float topRadius) {
  ENGINE_ASSERT(segments >= 3 && topRadius >= 0.0f && topRadius <= 0.5f,
                "a taper needs at least 3 segments and a top radius of 0 to 0.5");
  MeshData mesh;
  // The side's normal leans up by the slope of the narrowing.
  const float slope = 0.5f - topRadius;
  // The side runs inwards by slope for each unit up, so its perpendicular is (1, slope) outwards
  // and up, divided by its length. A top radius of 0 gives 0.447 up and 0.894 outwards; 0.5 gives
  // a level normal.
  const float ny = slope / std::sqrt(1.0f + slope * slope), nr = 1.0f / std::sqrt(1.0f + slope * slope);
  for (int s = 0; s <= segments; ++s) {
    float around = 2.0f * kPi * static_cast<float>(s) / static_cast<float>(segments);
    float c = std::cos(around), sn = std::sin(around);
    Vec3 n{nr * c, ny, nr * sn};
    mesh.vertices.push_back({{0.5f * c, 0.0f, 0.5f * sn}, n, kWhite});
    mesh.vertices.push_back({{topRadius * c, 1.0f, topRadius * sn}, n, kWhite});
  }
  for (int s = 0; s < segments; ++s) {
    // Bottom and top vertices alternate, so a column starts at 2 * s and the next one two further
    // on; the extra column at the end closes the side.
    auto b0 = static_cast<std::uint32_t>(2 * s), t0 = b0 + 1, b1 = b0 + 2, t1 = b0 + 3;
    mesh.indices.insert(mesh.indices.end(), {b0, t1, b1});
    // With a pointed top t0 and t1 are the same point, and this half would have no area.
    if (topRadius > 0.0f) mesh.indices.insert(mesh.indices.end(), {b0, t0, t1});
  }
  // Flat caps with their own vertices, so the side's smooth normals stay its own.
  auto cap = [&](float y, float radius, bool up) {
    if (radius <= 0.0f) return;
    auto centre = static_cast<std::uint32_t>(mesh.vertices.size());
    Vec3 n{0.0f, up ? 1.0f : -1.0f, 0.0f};
    mesh.vertices.push_back({{0.0f, y, 0.0f}, n, kWhite});
    for (int s = 0; s < segments; ++s) {
      float around = 2.0f * kPi * static_cast<float>(s) / static_cast<float>(segments);
      mesh.vertices.push_back({{radius * std::cos(around), y, radius * std::sin(around)}, n, kWhite});
    }
    for (int s = 0; s < segments; ++s) {
      std::uint32_t a = centre + 1 + static_cast<std::uint32_t>(s);
      // The rim has no repeated vertex, unlike the side, so the last triangle wraps back to the
      // first.
      std::uint32_t b = centre + 1 + static_cast<std::uint32_t>((s + 1) % segments);
      if (up) {
        mesh.indices.insert(mesh.indices.end(), {centre, b, a});
      } else {
        mesh.indices.insert(mesh.indices.end(), {centre, a, b});
      }
    }
  };
  cap(0.0f, 0.5f, false);
  cap(1.0f, topRadius, true);
  return mesh;
}

MeshData house() {
  MeshData mesh;
  const Vec3 wall{0.93f, 0.88f, 0.78f}, roof{0.62f, 0.22f, 0.16f}, door{0.35f, 0.22f, 0.12f};
  const float h = 0.5f, eave = 0.62f;
  Vec3 p[8] = {{-h, 0, -h}, {h, 0, -h}, {h, eave, -h}, {-h, eave, -h},
               {-h, 0, h},  {h, 0, h},  {h, eave, h},  {-h, eave, h}};
  quad(mesh, p[0], p[3], p[2], p[1], wall);
  quad(mesh, p[4], p[5], p[6], p[7], wall);
  quad(mesh, p[0], p[4], p[7], p[3], wall);
  quad(mesh, p[1], p[2], p[6], p[5], wall);
  // The floor closes the walls below; no ceiling is made, as the roof covers the opening.
  quad(mesh, p[0], p[1], p[5], p[4], wall);
  // Gable roof along X, overhanging a little.
  const float o = 0.06f;
  Vec3 ridgeL{-h - o, 1.0f, 0}, ridgeR{h + o, 1.0f, 0};
  Vec3 eaveLF{-h - o, eave - 0.04f, -h - o}, eaveRF{h + o, eave - 0.04f, -h - o};
  Vec3 eaveLB{-h - o, eave - 0.04f, h + o}, eaveRB{h + o, eave - 0.04f, h + o};
  // Each slope is a single sheet facing outwards. It falls 0.42 over a depth of 0.56, so above the
  // wall's face at 0.5 it stands at 1 - 0.375 = 0.625, just clear of the wall's top at 0.62.
  // Changing the eave, overhang or ridge must keep that gap.
  quad(mesh, eaveLF, ridgeL, ridgeR, eaveRF, roof);
  quad(mesh, eaveLB, eaveRB, ridgeR, ridgeL, roof);
  // The gables stop at 0.94, below the ridge at 1, so the wall does not poke through the roof.
  triangle(mesh, Vec3{-h, eave, -h}, Vec3{-h, eave, h}, Vec3{-h, 1.0f - o, 0}, wall);
  triangle(mesh, Vec3{h, eave, -h}, Vec3{h, 1.0f - o, 0}, Vec3{h, eave, h}, wall);
  // Door, just proud of the +Z wall.
  const float z = h + 0.005f;
  quad(mesh, {-0.1f, 0, z}, {0.1f, 0, z}, {0.1f, 0.38f, z}, {-0.1f, 0.38f, z}, door);
  return mesh;
}

MeshData rock(std::uint32_t seed) {
  std::vector<Vec3> points;
  std::vector<std::array<std::uint32_t, 3>> faces;
  icosphere(1, points, faces);
  for (std::size_t i = 0; i < points.size(); ++i) {
    // The jitter runs from 0.75 to 1.15, so a corner ends 0.375 to 0.575 from the centre before
    // the flattening below. Multiplying the seed keeps neighbouring seeds apart: seed 1 hashes
    // 7919 to 7960 for its 42 points, and seed 2 starts at 15838.
    float jitter = 0.75f + 0.4f * hashUnit(seed * 7919U + static_cast<std::uint32_t>(i));
    points[i] *= 0.5f * jitter;
    points[i].y *= 0.7f;
  }
  MeshData mesh;
  emitSphere(mesh, points, faces);
  return mesh;
}

namespace {
const Vec3 kGrass{0.33f, 0.52f, 0.22f}, kDryGrass{0.52f, 0.55f, 0.28f}, kEarth{0.45f, 0.36f, 0.25f};

Vec3 groundShade(Vec3 a, Vec3 b, Vec3 c, std::uint32_t cell) {
  Vec3 n = math::normalized(math::cross(b - a, c - a));
  float slope = 1.0f - math::clamp01(std::fabs(n.y));
  Vec3 base = math::lerp(kGrass, kDryGrass, hashUnit(cell) * 0.6f);
  // Level ground has slope 0 and keeps its grass. Tripling makes the earth complete once the
  // normal's y falls to 2/3, a tilt of about 48 degrees.
  return math::lerp(base, kEarth, math::clamp01(slope * 3.0f));
}
}  // namespace

MeshData terrain(std::span<const Vec3> vertices, std::span<const int> indices, const Mat4& placement) {
  // One vertex per input vertex a triangle uses, so neighbouring triangles share it and the
  // light runs smoothly over the hills instead of breaking at every facet.
  MeshData mesh;
  const auto count = static_cast<int>(vertices.size());
  constexpr std::uint32_t kUnused = 0xffffffffU;
  std::vector<std::uint32_t> remap(vertices.size(), kUnused);
  auto vertexFor = [&](int k) {
    std::uint32_t& slot = remap[static_cast<std::size_t>(k)];
    if (slot == kUnused) {
      slot = static_cast<std::uint32_t>(mesh.vertices.size());
      Vec3 p = Vec3(placement * Vec4(vertices[static_cast<std::size_t>(k)], 1.0f));
      // A faint tint from vertex to vertex breaks the palette's evenness over tens of metres.
      float tint = 0.93f + 0.12f * hashUnit(static_cast<std::uint32_t>(k) * 2654435761U);
      // The normal starts at zero because the faces are summed into it below.
      mesh.vertices.push_back({p, Vec3(0.0f), Vec3{tint, tint, tint * 0.97f}});
    }
    return slot;
  };
  // One or two indices left over at the end are ignored, and an empty list gives an empty mesh.
  for (std::size_t i = 0; i + 2 < indices.size(); i += 3) {
    int ia = indices[i], ib = indices[i + 1], ic = indices[i + 2];
    // Must come before vertexFor, which uses the index unchecked; a skipped triangle therefore
    // adds no vertices either.
    if (ia < 0 || ib < 0 || ic < 0 || ia >= count || ib >= count || ic >= count) continue;
    std::uint32_t a = vertexFor(ia), b = vertexFor(ib), c = vertexFor(ic);
    mesh.indices.insert(mesh.indices.end(), {a, b, c});
    // Unnormalised: larger triangles weigh more in their corners' normals.
    Vec3 face = math::cross(mesh.vertices[b].position - mesh.vertices[a].position,
                            mesh.vertices[c].position - mesh.vertices[a].position);
    for (std::uint32_t v : {a, b, c}) mesh.vertices[v].normal += face;
  }
  // Normalised only once every face has been added. Corners whose faces have no area, or cancel
  // out, get straight up instead of a division by zero. Since the sums use placed positions, the
  // placement needs no separate normal matrix.
  for (MeshVertex& v : mesh.vertices)
    v.normal = math::sqrMagnitude(v.normal) > 0.0f ? math::normalized(v.normal) : math::kUp;
  return mesh;
}

MeshData heightfield(int cells, float half, const std::function<float(float, float)>& height) {
  ENGINE_ASSERT(cells >= 1 && half > 0.0f, "a heightfield needs at least one cell and a positive size");
  MeshData mesh;
  const float step = 2.0f * half / static_cast<float>(cells);
  auto at = [&](int i, int j) {
    float x = -half + step * static_cast<float>(i), z = -half + step * static_cast<float>(j);
    // Inner grid points are asked for again by each cell round them, so the height function must
    // give the same answer for the same x and z or the surface would crack.
    return Vec3{x, height(x, z), z};
  };
  for (int j = 0; j < cells; ++j) {
    for (int i = 0; i < cells; ++i) {
      // Going along +Z first and then +X makes the normals point up. With 4 cells and half 10,
      // step is 5 and the first cell spans -10 to -5 on both axes.
      Vec3 a = at(i, j), b = at(i, j + 1), c = at(i + 1, j + 1), d = at(i + 1, j);
      auto cell = static_cast<std::uint32_t>(j * cells + i);
      triangle(mesh, a, b, c, groundShade(a, b, c, cell * 2U));
      triangle(mesh, a, c, d, groundShade(a, c, d, cell * 2U + 1U));
    }
  }
  return mesh;
}

void append(MeshData& into, const MeshData& from, const Mat4& placement) {
  // The inverse transpose keeps normals square to a surface stretched unevenly: doubling x turns
  // (0.707, 0.707, 0) into (0.447, 0.894, 0) once normalised. The placement must be invertible, so
  // no axis may be scaled to zero.
  glm::mat3 normalMatrix = glm::inverseTranspose(glm::mat3(placement));
  // Taken before any vertex is added: if 36 are already there, index 0 of the added mesh becomes
  // 36. The two meshes must be different objects, as the loops read one while growing the other.
  auto base = static_cast<std::uint32_t>(into.vertices.size());
  for (const MeshVertex& v : from.vertices) {
    Vec3 p = Vec3(placement * Vec4(v.position, 1.0f));
    into.vertices.push_back({p, math::normalized(normalMatrix * v.normal), v.colour});
  }
  for (std::uint32_t i : from.indices) into.indices.push_back(base + i);
}

}  // namespace engine::meshkit
