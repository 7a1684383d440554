/*
 * Box size in local space, its scaled world extents and its debug drawing.
 */
#include "physics/BoxCollider.h"

#include <cmath>

#include "core/Assert.h"
#include "core/Transform.h"

namespace engine {

void BoxCollider::setSize(Vec3 size) {
  ENGINE_ASSERT(size.x > 0.0f && size.y > 0.0f && size.z > 0.0f, "a box collider's size must be positive");
  size_ = size;
  geometryChanged();
}

// The absolute value keeps mirrored objects valid: size 2 at scale -3 gives a half extent of 3.
Vec3 BoxCollider::worldHalfExtents() const { return glm::abs(size_ * transform().lossyScale()) * 0.5f; }

void BoxCollider::drawShape(DebugDraw& draw, DebugDraw::Colour colour) const {
  draw.wireBox(worldCentre(), shapeRotation(), worldHalfExtents(), colour);
}

}  // namespace engine
