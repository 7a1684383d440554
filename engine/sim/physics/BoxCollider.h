#pragma once

#include "physics/Collider.h"

namespace engine {

// A box around the collider's centre, aligned with its object's axes.
class BoxCollider : public Collider {
 public:
  BoxCollider() : Collider(Kind::Box) {}

  // Full edge lengths in the object's local space, metres. [Limit: each > 0] Default 1 x 1 x 1.
  Vec3 size() const { return size_; }
  void setSize(Vec3 size);

  // Half the edge lengths in world space: size x lossy scale / 2.
  Vec3 worldHalfExtents() const;

 protected:
  void drawShape(DebugDraw& draw, DebugDraw::Colour colour) const override;

 private:
  Vec3 size_{1.0f, 1.0f, 1.0f};
};

}  // namespace engine
