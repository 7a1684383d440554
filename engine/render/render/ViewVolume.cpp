#include "render/ViewVolume.h"

#include <glm/geometric.hpp>

namespace engine {

ViewVolume::ViewVolume(const Mat4& m) {
  // Rows of the matrix, added and subtracted: each clip inequality (-w <= x <= w ...) as a plane.
  auto row = [&m](int r) { return Vec4(m[0][r], m[1][r], m[2][r], m[3][r]); };
  const Vec4 w = row(3);
  for (int axis = 0; axis < 3; ++axis) {
    planes_[static_cast<std::size_t>(2 * axis)] = w + row(axis);
    planes_[static_cast<std::size_t>(2 * axis + 1)] = w - row(axis);
  }
  for (Vec4& p : planes_) {
    float length = glm::length(Vec3(p));
    if (length > 0.0f) p /= length;
  }
}

bool ViewVolume::touches(Vec3 centre, float radius) const {
  for (const Vec4& p : planes_) {
    if (glm::dot(Vec3(p), centre) + p.w < -radius) return false;
  }
  return true;
}

}  // namespace engine
