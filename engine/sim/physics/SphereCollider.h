#pragma once

#include "physics/Collider.h"

namespace engine {

// A sphere around the collider's centre.
class SphereCollider : public Collider {
 public:
  SphereCollider() : Collider(Kind::Sphere) {}

  // Metres in the object's local space. [Limit: > 0] Default 0.5.
  float radius() const { return radius_; }
  void setRadius(float radius);

  // The radius times the largest axis of the lossy scale.
  float worldRadius() const;

 protected:
  void drawShape(DebugDraw& draw, DebugDraw::Colour colour) const override;

 private:
  float radius_ = 0.5f;
};

}  // namespace engine
