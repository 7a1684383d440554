#pragma once

#include "core/Component.h"
#include "math/Math.h"

namespace engine {

// Moves the player (and with it the camera) by script: a teleport, a cut-scene placement. It
// stops the walker's fall and tells the camera the time, so the camera snaps to the new place
// instead of sweeping there. On the player object.
class ScriptedMover : public Component {
 public:
  // Feet position, world space; yawDegrees turns the body and the view when given.
  void moveTo(Vec3 position);
  void moveTo(Vec3 position, float yawDegrees);
};

}  // namespace engine
