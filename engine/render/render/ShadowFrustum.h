#pragma once

#include "math/Math.h"

namespace engine {

// The sun's view over a square of fixed size round a point: an orthographic box looking along the
// light. The light's rotation never changes with the point, and the box's window moves in whole
// texels of the map, so a still shadow keeps the same texels as the box follows the camera and its
// edges do not crawl.
class ShadowFrustum {
 public:
  ShadowFrustum() = default;
  // `sunDirection` is the way the light travels; `halfSize` metres each side of `around`;
  // `depthRange` metres before and behind it along the light; `resolution` texels a side.
  ShadowFrustum(Vec3 sunDirection, Vec3 around, float halfSize, float depthRange, int resolution);

  // World to clip space of the map (OpenGL's -1..1 depth).
  const Mat4& viewProjection() const { return viewProjection_; }
  // World to map coordinates: x and y 0..1 across the map, z the depth 0..1 the map stores.
  Mat4 textureMatrix() const;
  // Whether a sphere can cast a shadow into the box (conservative).
  bool touches(Vec3 centre, float radius) const;
  // Metres one texel spans.
  float texelSize() const { return texel_; }

 private:
  Mat4 view_{1.0f};
  Mat4 viewProjection_{1.0f};
  Vec3 middle_{0.0f};  // the box's centre in the light's view, snapped
  float halfSize_ = 1.0f;
  float depthRange_ = 1.0f;
  float texel_ = 1.0f;
};

}  // namespace engine
