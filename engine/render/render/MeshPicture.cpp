/*
 * Draws a mesh into a pixel buffer on the processor. Vertices are turned into the viewer's axes,
 * and their bounds set one scale and centre that fit the mesh inside the margins. Triangles are
 * then filled into a colour and depth buffer twice as fine as the picture each way, the nearest
 * surface winning at each sample. Last, each block of four samples is averaged into one pixel,
 * whose alpha tells how much of it the mesh covers.
 */
#include "render/MeshPicture.h"

#include <algorithm>
#include <cmath>
#include <glm/common.hpp>
#include <glm/trigonometric.hpp>
#include <limits>

#include "core/Assert.h"

namespace engine {

namespace {
constexpr int kSamples = 2;  // per pixel along each axis
// Together with the diffuse part this reaches 1.1 for a face square to the light, which is why the
// shaded colour is clamped.
constexpr float kAmbient = 0.42f;
constexpr float kDiffuse = 0.68f;

// The mesh's point in the picture's space: x right, y up, z towards the viewer.
Vec3 toView(Vec3 p, float cosYaw, float sinYaw, float cosPitch, float sinPitch) {
  // Turned about +Y: +Z comes towards +X (the viewer) for a positive yaw.
  const float x1 = p.x * cosYaw + p.z * sinYaw;
  const float z1 = -p.x * sinYaw + p.z * cosYaw;
  // The picture's axes: right = +Z, up = +Y, towards the viewer = +X; then tipped so the top shows.
  const Vec3 v{z1, p.y, x1};
  return {v.x, v.y * cosPitch - v.z * sinPitch, v.y * sinPitch + v.z * cosPitch};
}
}  // namespace

RgbaImage meshPicture(const MeshData& mesh, int width, int height, const MeshPictureView& view) {
  ENGINE_ASSERT(width > 0 && height > 0 && width <= 4096 && height <= 4096,
                "meshPicture takes a picture of 1 to 4096 pixels each way");
  RgbaImage image;
  image.width = width;
  image.height = height;
  image.pixels.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4, 0);
  // A mesh without a whole triangle gives a fully transparent picture of the size asked for.
  if (mesh.vertices.empty() || mesh.indices.size() < 3) return image;

  const float yaw = glm::radians(view.yawDegrees), pitch = glm::radians(view.pitchDegrees);
  const float cy = std::cos(yaw), sy = std::sin(yaw), cp = std::cos(pitch), sp = std::sin(pitch);
  std::vector<Vec3> points(mesh.vertices.size());
  Vec2 low{std::numeric_limits<float>::max()}, high{std::numeric_limits<float>::lowest()};
  for (std::size_t i = 0; i < points.size(); ++i) {
    points[i] = toView(mesh.vertices[i].position, cy, sy, cp, sp);
    low = glm::min(low, Vec2(points[i]));
    high = glm::max(high, Vec2(points[i]));
  }
  const int w = width * kSamples, h = height * kSamples;
  // The margin is taken off both sides: at 0.06 a picture 200 wide has 400 samples across, of
  // which 352 are for the mesh.
  const Vec2 room = Vec2{static_cast<float>(w), static_cast<float>(h)} * (1.0f - 2.0f * view.margin);
  // The floor keeps a mesh with no width or height in this view from causing a division by zero.
  const Vec2 extent = glm::max(high - low, Vec2{1e-6f});
  // The tighter direction sets the scale for both, so proportions are kept.
  const float scale = std::min(room.x / extent.x, room.y / extent.y);
  const Vec2 middle = (low + high) * 0.5f;
  auto toPixel = [&](Vec3 p) {
    return Vec3{static_cast<float>(w) * 0.5f + (p.x - middle.x) * scale,
                static_cast<float>(h) * 0.5f - (p.y - middle.y) * scale, p.z};
  };

  const Vec3 light = glm::normalize(Vec3{-0.35f, 0.8f, 0.55f});
  std::vector<float> depth(static_cast<std::size_t>(w) * static_cast<std::size_t>(h),
                           std::numeric_limits<float>::lowest());
  std::vector<Vec3> colour(depth.size(), Vec3{0.0f});
  for (std::size_t t = 0; t + 2 < mesh.indices.size(); t += 3) {
    const std::uint32_t ia = mesh.indices[t], ib = mesh.indices[t + 1], ic = mesh.indices[t + 2];
    if (ia >= points.size() || ib >= points.size() || ic >= points.size()) continue;
    const Vec3 a = toPixel(points[ia]), b = toPixel(points[ib]), c = toPixel(points[ic]);
    // Twice the signed area on the sample grid. Either sign is accepted; triangles seen edge-on
    // are dropped, since the weights below divide by it.
    const float area = (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
    if (std::abs(area) < 1e-6f) continue;
    // Flat: the face's own normal, turned to the viewer (the nearer face wins the depth test).
    Vec3 normal = glm::cross(points[ib] - points[ia], points[ic] - points[ia]);
    if (glm::length(normal) < 1e-12f) continue;
    normal = glm::normalize(normal);
    // Swapping axes in toView mirrors the mesh, so corner order no longer tells front from back.
    // Turning the normal to positive z lights the side that is seen.
    if (normal.z < 0.0f) normal = -normal;
    const Vec3 base = (mesh.vertices[ia].colour + mesh.vertices[ib].colour + mesh.vertices[ic].colour) / 3.0f;
    const Vec3 shaded = glm::clamp(base * (kAmbient + kDiffuse * std::max(0.0f, glm::dot(normal, light))),
                                   Vec3{0.0f}, Vec3{1.0f});
    const int x0 = std::max(0, static_cast<int>(std::floor(std::min({a.x, b.x, c.x}))));
    const int x1 = std::min(w - 1, static_cast<int>(std::ceil(std::max({a.x, b.x, c.x}))));
    const int y0 = std::max(0, static_cast<int>(std::floor(std::min({a.y, b.y, c.y}))));
    const int y1 = std::min(h - 1, static_cast<int>(std::ceil(std::max({a.y, b.y, c.y}))));
    for (int y = y0; y <= y1; ++y) {
      for (int x = x0; x <= x1; ++x) {
        const float px = static_cast<float>(x) + 0.5f, py = static_cast<float>(y) + 0.5f;
        // The weights are the shares of the small triangles facing each corner, measured at the
        // sample's centre. Dividing by the signed area makes them positive inside for both corner
        // orders, and a negative one means the sample is outside.
        const float wa = ((b.x - px) * (c.y - py) - (b.y - py) * (c.x - px)) / area;
        const float wb = ((c.x - px) * (a.y - py) - (c.y - py) * (a.x - px)) / area;
        const float wc = 1.0f - wa - wb;
        if (wa < 0.0f || wb < 0.0f || wc < 0.0f) continue;
        const float z = wa * a.z + wb * b.z + wc * c.z;
        const std::size_t at =
            static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x);
        // Larger z is nearer. At equal depth the triangle drawn first stays, which also settles
        // samples on a shared edge.
        if (z <= depth[at]) continue;
        depth[at] = z;
        colour[at] = shaded;
      }
    }
  }

  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      Vec3 sum{0.0f};
      int covered = 0;
      for (int sy2 = 0; sy2 < kSamples; ++sy2) {
        for (int sx2 = 0; sx2 < kSamples; ++sx2) {
          const std::size_t at = static_cast<std::size_t>(y * kSamples + sy2) * static_cast<std::size_t>(w) +
                                 static_cast<std::size_t>(x * kSamples + sx2);
          // Samples still at the starting depth were never drawn on.
          if (depth[at] == std::numeric_limits<float>::lowest()) continue;
          sum += colour[at];
          ++covered;
        }
      }
      if (covered == 0) continue;
      // Divided by the covered samples only, so the empty ground does not darken the edges;
      // coverage goes into alpha alone.
      const Vec3 mean = sum / static_cast<float>(covered);
      std::uint8_t* out = &image.pixels[(static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                                         static_cast<std::size_t>(x)) *
                                        4];
      out[0] = static_cast<std::uint8_t>(std::lround(mean.x * 255.0f));
      out[1] = static_cast<std::uint8_t>(std::lround(mean.y * 255.0f));
      out[2] = static_cast<std::uint8_t>(std::lround(mean.z * 255.0f));
      // One to four covered samples give 63, 127, 191 and 255.
      out[3] = static_cast<std::uint8_t>(covered * 255 / (kSamples * kSamples));
    }
  }
  return image;
}

}  // namespace engine
