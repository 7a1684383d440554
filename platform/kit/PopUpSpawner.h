#pragma once

#include "platform/core/Component.h"
#include "platform/math/Math.h"

namespace engine {

// What the kit needs of the game's pop-up texts: the creature damage component finds the first
// one in the scene when it is enabled and asks it for a pop-up over the killing hit.
class PopUpSpawner : public Component {
 public:
  // Shows one pop-up over a world position.
  virtual void instantiatPopUp(Vec3 position) = 0;
};

}  // namespace engine
