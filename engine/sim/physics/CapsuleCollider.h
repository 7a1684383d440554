#pragma once

#include "physics/Collider.h"

namespace engine {

// A capsule along its object's local Y axis: a cylinder capped by two half spheres.
class CapsuleCollider : public Collider {
 public:
  CapsuleCollider() : Collider(Kind::Capsule) {}

  // Metres in the object's local space. [Limit: > 0] Default 0.5.
  float radius() const { return radius_; }
  void setRadius(float radius);
  // Full height, caps included, metres in the object's local space; a height below two radii
  // gives a sphere. [Limit: > 0] Default 2.
  float height() const { return height_; }
  void setHeight(float height);

  // Radius times the larger of the lossy scale's X and Z.
  float worldRadius() const;
  // Height times the lossy scale's Y, at least two world radii.
  float worldHeight() const;
  // The centres of the two cap spheres in world space (bottom, top).
  void worldSphereCentres(Vec3& bottom, Vec3& top) const;

 protected:
  CapsuleCollider(float radius, float height) : Collider(Kind::Capsule), radius_(radius), height_(height) {}
  void drawShape(DebugDraw& draw, DebugDraw::Colour colour) const override;

 private:
  friend class Physics;
  float radius_ = 0.5f;
  float height_ = 2.0f;
};

}  // namespace engine
