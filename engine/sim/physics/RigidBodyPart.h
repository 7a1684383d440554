#pragma once

#include "core/Component.h"
#include "core/GameObject.h"
#include "physics/Collider.h"

namespace engine {

// One physics part of a creature's body. A body of more than one part can die by its animated
// death; the physics service gives these parts their bodies: the collider on the part's own
// object is a kinematic body (it follows the animated transform, queries and triggers see it, and
// navigation leaves it out of the static geometry). A part without a collider has no body.
class RigidBodyPart : public Component {
 public:
  // The collider on the same object, or none.
  Collider* collider() const { return gameObject().getComponent<Collider>(); }
  // The part has a collider that the physics service holds now.
  bool hasBody() const {
    Collider* c = collider();
    return c && c->isRegistered();
  }
};

}  // namespace engine
