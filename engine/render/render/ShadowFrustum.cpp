/*
 * Builds the light's view as a rotation about the world origin, snaps the wanted centre to the
 * texel grid in that view, and sets an orthographic box round it. The sphere test reuses the same
 * view and snapped centre.
 */
#include "render/ShadowFrustum.h"

#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

#include "core/Assert.h"

namespace engine {

ShadowFrustum::ShadowFrustum(Vec3 sunDirection, Vec3 around, float halfSize, float depthRange, int resolution)
    : halfSize_(halfSize), depthRange_(depthRange) {
  ENGINE_ASSERT(halfSize > 0.0f && depthRange > 0.0f && resolution > 0,
                "a shadow frustum needs a positive size, depth and resolution");
  Vec3 along = math::sqrMagnitude(sunDirection) > 0.0f ? math::normalized(sunDirection) : -math::kUp;
  // Any up that is not the light's own axis; the view is a pure rotation about the world origin.
  Vec3 up = std::fabs(along.y) > 0.99f ? math::kForward : math::kUp;
  view_ = glm::lookAtLH(Vec3(0.0f), along, up);
  texel_ = 2.0f * halfSize / static_cast<float>(resolution);
  Vec3 c = Vec3(view_ * Vec4(around, 1.0f));
  // With a half size of 50 and 1000 texels a texel is 0.1, so x = 3.27 snaps to 3.2. Depth is left
  // unsnapped, as it does not shift the grid.
  middle_ = {std::floor(c.x / texel_) * texel_, std::floor(c.y / texel_) * texel_, c.z};
  Mat4 projection = glm::orthoLH_NO(middle_.x - halfSize, middle_.x + halfSize, middle_.y - halfSize,
                                    middle_.y + halfSize, middle_.z - depthRange, middle_.z + depthRange);
  viewProjection_ = projection * view_;
}

Mat4 ShadowFrustum::textureMatrix() const {
  // Halves first and then shifts, taking -1 to 0 and 1 to 1.
  const Mat4 toUnit = glm::scale(glm::translate(Mat4(1.0f), Vec3(0.5f)), Vec3(0.5f));
  return toUnit * viewProjection_;
}

bool ShadowFrustum::touches(Vec3 centre, float radius) const {
  Vec3 p = Vec3(view_ * Vec4(centre, 1.0f)) - middle_;
  const float reach = halfSize_ + radius;
  // Grows the box by the radius on each side, so a sphere just off a corner may pass without
  // touching it.
  return std::fabs(p.x) <= reach && std::fabs(p.y) <= reach && std::fabs(p.z) <= depthRange_ + radius;
}

}  // namespace engine
