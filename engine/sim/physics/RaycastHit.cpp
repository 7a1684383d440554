/*
 * Gives the object owning a hit's collider, null without one.
 */
#include "physics/RaycastHit.h"

#include "physics/Collider.h"

namespace engine {

GameObject* RaycastHit::gameObject() const { return collider ? &collider->gameObject() : nullptr; }

}  // namespace engine
