#pragma once

#include "platform/core/Component.h"

namespace engine {

// One physics part of a creature's body. A body of more than one part can die by its animated
// death; the physics service gives these parts their bodies.
class RigidBodyPart : public Component {};

}  // namespace engine
