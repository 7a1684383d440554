/*
 * Keeps a sphere's radius in local units and works out its world size from the transform's scale
 * on each call, so no world value is cached here.
 */
#include "physics/SphereCollider.h"

#include <algorithm>
#include <cmath>

#include "core/Assert.h"
#include "core/Transform.h"

namespace engine {

void SphereCollider::setRadius(float radius) {
  ENGINE_ASSERT(radius > 0.0f, "a sphere collider's radius must be positive");
  radius_ = radius;
  geometryChanged();
}

float SphereCollider::worldRadius() const {
  // A mirrored axis counts by its size: scale (-3, 1, 2) with radius 0.5 gives 1.5.
  Vec3 s = glm::abs(transform().lossyScale());
  return radius_ * std::max({s.x, s.y, s.z});
}

void SphereCollider::drawShape(DebugDraw& draw, DebugDraw::Colour colour) const {
  draw.wireSphere(worldCentre(), worldRadius(), colour);
}

}  // namespace engine
