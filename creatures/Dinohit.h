#pragma once

#include <memory>

#include "core/Component.h"
#include "core/Object.h"

namespace engine {
class Collider;
class PlayerCore;
struct SoundClip;
}  // namespace engine

namespace hunt {

// Sits on the player: each time a creature's bite collider (an object tagged "Dinohit") starts to
// touch one of the player's colliders, the player takes a melee blow. A collider that stays inside
// bites once; it bites again only after leaving and coming back. A dead creature does not bite.
class Dinohit : public engine::Component {
 public:
  engine::Handle<engine::PlayerCore> fpsplayer;  // taken on start from this object
  // Heard with each bite that lands, from the biting creature's own sound source (none: unheard).
  std::shared_ptr<const engine::SoundClip> biteSound;

  static constexpr const char* kBiteTag = "Dinohit";
  static constexpr float kBiteDamage = 10.0f;

  // Whether the creature a bite collider belongs to has died (its HealthUnit or its EnemyPlayer).
  static bool biterIsDead(const engine::GameObject& bite);

 protected:
  void onStart() override;
  void onTriggerEnter(engine::Collider& other) override;
};

}  // namespace hunt
