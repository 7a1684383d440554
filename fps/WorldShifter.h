#pragma once

#include "core/Component.h"
#include "math/Math.h"

namespace engine {

// Keeps the player near the world's origin, where float positions are finest: when the player
// strays farther than shiftThreshold it moves every root object of the scene back by the
// player's horizontal position, and notes the time, so the camera snaps instead of sweeping
// across the jump. On the player object. A threshold of 0 never shifts. The navigation mesh does
// not move with the scene: leave it off where creatures navigate.
class WorldShifter : public Component {
 public:
  float shiftThreshold = 0.0f;   // metres from the origin [Limit: >= 0; 0: off]
  float lastShiftTime = -10.0f;  // game clock of the last re-centre

  // Moves every root object by offset (metres) now.
  void shift(Vec3 offset);

 protected:
  void onUpdate() override;
};

}  // namespace engine
