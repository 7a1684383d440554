/*
 * Derives a capsule's world shape from its local radius, height and scale, and draws it from the
 * same values.
 */
#include "physics/CapsuleCollider.h"

#include <algorithm>
#include <cmath>

#include "core/Assert.h"
#include "core/Transform.h"

namespace engine {

void CapsuleCollider::setRadius(float radius) {
  ENGINE_ASSERT(radius > 0.0f, "a capsule collider's radius must be positive");
  radius_ = radius;
  geometryChanged();
}

void CapsuleCollider::setHeight(float height) {
  ENGINE_ASSERT(height > 0.0f, "a capsule collider's height must be positive");
  height_ = height;
  geometryChanged();
}

// The sign is dropped so that a mirrored scale still gives a positive radius.
float CapsuleCollider::worldRadius() const {
  Vec3 s = glm::abs(transform().lossyScale());
  return radius_ * std::max(s.x, s.z);
}

// Radius 0.5 and height 2 at scale (3, 1, 1) give a world radius of 1.5, so the height rises from
// 2 to 3 and the shape is a sphere.
float CapsuleCollider::worldHeight() const {
  return std::max(height_ * std::abs(transform().lossyScale().y), 2.0f * worldRadius());
}

void CapsuleCollider::worldSphereCentres(Vec3& bottom, Vec3& top) const {
  Vec3 centre = worldCentre();
  // worldHeight() is at least two radii, so this length is not negative and bottom and top cannot
  // swap; for a sphere both centres coincide.
  Vec3 axis = math::rotate(shapeRotation(), math::kUp) * (worldHeight() * 0.5f - worldRadius());
  bottom = centre - axis;
  top = centre + axis;
}

void CapsuleCollider::drawShape(DebugDraw& draw, DebugDraw::Colour colour) const {
  Vec3 bottom, top;
  worldSphereCentres(bottom, top);
  float r = worldRadius();
  draw.wireSphere(bottom, r, colour);
  draw.wireSphere(top, r, colour);
  Quat rotation = shapeRotation();
  const Vec3 sides[] = {math::kRight, -math::kRight, math::kForward, -math::kForward};
  for (Vec3 side : sides) {
    Vec3 offset = math::rotate(rotation, side) * r;
    draw.line(bottom + offset, top + offset, colour);
  }
}

}  // namespace engine
