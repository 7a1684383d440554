#pragma once

#include <cstdint>

#include "math/Math.h"

namespace engine {

class Collider;
class GameObject;

// Bit i selects layer i (GameObject::layer(), 0..31).
using LayerMask = std::uint32_t;
inline constexpr LayerMask kAllLayers = 0xFFFFFFFFu;
constexpr LayerMask layerBit(int layer) { return LayerMask{1} << layer; }

// One hit of a query. The collider pointer is valid for the frame; hold a Handle<Collider>
// across frames.
struct RaycastHit {
  Vec3 point{0.0f, 0.0f, 0.0f};   // world space; for a sphere cast, the contact point
  Vec3 normal{0.0f, 0.0f, 0.0f};  // unit, world space, pointing away from the hit surface
  float distance = 0.0f;          // metres along the query's direction (sphere cast: of the centre)
  Collider* collider = nullptr;   // the collider hit (a child's collider reports the child)
  int faceIndex = -1;             // triangle index for a MeshCollider, else -1

  GameObject* gameObject() const;
};

}  // namespace engine
