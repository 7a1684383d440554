#pragma once

#include "core/Component.h"
#include "math/Math.h"

namespace engine {

// What a shot's impact shows where it lands. The kit tells it what was struck and where; the game
// decides how each surface looks (its own class derives from this one).
class ImpactView : public Component {
 public:
  enum class Surface { Flesh, Ground, Wood, Stone };

  // `normal` points back out of what was struck; `distance` is metres from the shooter.
  virtual void show(Surface surface, Vec3 point, Vec3 normal, float distance) = 0;
};

}  // namespace engine
