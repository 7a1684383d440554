#pragma once

#include <functional>

#include "platform/core/Component.h"

namespace engine {

class GameObject;

// A creature's hit points and death. A kill is counted once, at death, and only for the animated
// death: a body of more than one rigid-body part that is not switched to ragdoll.
class HealthUnit : public Component {
 public:
  float hitPoints = 100.0f;
  bool useRagdoll = false;  // die as a ragdoll instead of by the death animation
  int scorePerKill = 200;
  // Counters the kit adds a counted kill to; wired by the scene's content, each may be null.
  int* killCounter = nullptr;
  int* scoreCounter = nullptr;
  // Told of every hit that lands on a living creature (the creature's brain listens).
  std::function<void(GameObject* attacker)> onHit;

  // Hits for `damage`. Returns true when this hit killed the creature.
  bool applyDamage(float damage, GameObject* attacker);
  bool dead() const { return dead_; }
  // Whether a death now would be the animated, counted one.
  bool diesAnimated() const;
  int rigidBodyPartCount() const;

 private:
  void die();
  bool dead_ = false;
};

}  // namespace engine
