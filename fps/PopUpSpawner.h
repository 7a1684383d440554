#pragma once

#include "core/Component.h"
#include "math/Math.h"

namespace engine {

class World;

// What the kit needs of the game's pop-up texts: the creature damage component finds the first
// one in the scene when it is enabled and asks it for a pop-up over the killing hit.
//
// Live spawners are listed with their world while enabled, so that finding one costs the same
// however many objects the scene holds (a crowd of creatures switched on together would otherwise
// search the scene once each). A derived class that adds its own enable or disable hook calls
// these.
class PopUpSpawner : public Component {
 public:
  // Shows one pop-up over a world position.
  virtual void instantiatPopUp(Vec3 position) = 0;

  // The first spawner switched on among those live in the world now; none when there is none.
  static PopUpSpawner* firstLive(World& world);

 protected:
  void onEnable() override;
  void onDisable() override;
};

}  // namespace engine
