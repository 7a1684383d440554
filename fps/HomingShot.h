#pragma once

#include "core/AppContext.h"
#include "core/Component.h"
#include "core/GameObject.h"
#include "core/Object.h"
#include "fps/ReachedEvent.h"

namespace engine {

// What the kit's weapons need of the game's homing objects: a weapon points one at the object it
// hit, switches it on, and keeps its kill handler subscribed to onReached while the weapon is
// enabled. The game's homing object raises onReached when it arrives.
class HomingShot : public Component {
 public:
  Handle<GameObject> target;  // the object to fly to; none: the homing object does nothing

  // Raised once per homing object, when it reaches its target; one per running game.
  static ReachedEvent& onReached(World& world);
  // The homing object whose arrival is being raised, while onReached runs; null otherwise.
  static HomingShot* raising(World& world);

  // The game's homing-arrival bus, a service of its context.
  struct Bus : ContextService {
    explicit Bus(AppContext& /*context*/) {}
    ReachedEvent onReached;
    HomingShot* raising_ = nullptr;
  };

 protected:
  // Raises onReached with this object as raising().
  void raiseReached();
};

}  // namespace engine
