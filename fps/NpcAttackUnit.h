#pragma once

#include <memory>

#include "core/Component.h"
#include "core/Object.h"

namespace engine {

class NpcBrain;
struct SoundClip;

// A creature's attack: one blow or bite at a time toward the brain's last known aim point, a short
// sphere cast from the creature's eye, hurting the player (or a targeted creature) it reaches.
class NpcAttackUnit : public Component {
 public:
  float range = 2.5f;     // metres from the eye point [Limit: > 0]
  float radius = 0.3f;    // of the swept sphere, metres; keep it under the eye height [Limit: >= 0]
  float damage = 10.0f;   // hit points per attack [Limit: > 0, finite; any other hurts nothing]
  float fireRate = 1.0f;  // seconds from one attack to the next [Limit: >= 0]
  // Heard with every attack made, hit or miss, through the brain's footstep source: the voice is
  // cut by an attack that cancels the taunt, the bite must not be. Wired by content; may be null.
  std::shared_ptr<const SoundClip> biteSound;
  // A scale on the footstep source's own volume. [Limit: >= 0; the output's limiter bends what
  // goes above full scale, and one that is not finite is not played]
  float biteVolume = 1.5f;

  // Takes the brain and the player's references again; the next attack may come at once.
  void ReadyAttack();
  // One attack, unless still inside the previous one's fire-rate window. True when it hit.
  bool AttackOnce();
  // Attacks made and attacks that hit, since the creature was made.
  int attacks() const { return attacks_; }
  int hits() const { return hits_; }

 private:
  Handle<NpcBrain> brain_;
  float lastAttackTime_ = -1.0e9f;
  int attacks_ = 0;
  int hits_ = 0;
};

}  // namespace engine
