#pragma once

#include "core/Component.h"

namespace engine {

// A creature's own damage call, for creatures that live without the full brain. A HealthUnit on
// the same object hands every hit that lands to it and dies with it: one call is death, whatever
// the hit points and the level's shot rules. The game's creature derives from it; the kit finds it
// on the creature by this type.
class DamageEntry : public Component {
 public:
  // The amount is the hit's damage, rounded down; the creature decides what it means.
  virtual void ApplyDamageToEnemy(int damage) = 0;
};

}  // namespace engine
