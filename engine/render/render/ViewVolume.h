#pragma once

#include <array>

#include "math/Math.h"

namespace engine {

// The six planes of a view's clip volume, for throwing out what cannot show before it is drawn.
class ViewVolume {
 public:
  ViewVolume() = default;
  // From a world-to-clip matrix with OpenGL's -1..1 depth.
  explicit ViewVolume(const Mat4& viewProjection);

  // Whether any part of a sphere may be inside (conservative near the volume's corners).
  bool touches(Vec3 centre, float radius) const;

 private:
  std::array<Vec4, 6> planes_{};  // inside where dot(xyz, p) + w >= 0, xyz of unit length
};

}  // namespace engine
