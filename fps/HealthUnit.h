#pragma once

#include <functional>
#include <memory>
#include <string>

#include "core/Component.h"
#include "core/Object.h"
#include "math/Math.h"

namespace engine {

class DamageEntry;
class GameObject;
class PopUpSpawner;
class RunState;
class SoundSource;
struct SoundClip;

// A creature's hit points and death. Every hit tells the creature's brain (it hunts the player from
// then on); a kill is counted once, at death, and only for the animated death: a body of more than
// one rigid-body part that is not switched to ragdoll. The animated death leaves the body in place
// playing its death state; any other death removes a creature that has a brain, a dead model
// taking its place. A creature with its own damage call (DamageEntry) dies by the first hit that
// lands, through that call.
class HealthUnit : public Component {
 public:
  static constexpr float kBehindMeleeFactor = 32.0f;  // a blow from behind that would not kill

  float hitPoints = 100.0f;
  bool useRagdoll = false;  // die as a ragdoll instead of by the death animation
  int scorePerKill = 200;
  std::string deadModel;  // template placed where a removed creature stood; empty for none
  // The level run a counted kill adds to (with scorePerKill coins); wired by the scene's
  // content, null for a creature outside the run.
  RunState* run = nullptr;
  // Cries on a hit that does not kill and at death, through the brain's voice (vocalFx), or the
  // sound source on the creature's object when it has no brain; clips wired by the scene's
  // content, unset ones silent.
  std::shared_ptr<const SoundClip> hurtSound, deathSound;
  // Told of every hit that lands on a living creature.
  std::function<void(GameObject* attacker)> onHit;
  // Told once, at death, before the kit's own death handling: what a creature without a brain
  // does when it falls (stop wandering, play its death clip) is the content's to wire.
  std::function<void()> onDeath;

  // Hits for `damage` (a melee blow when `melee`). Returns true when this hit killed the creature.
  // The killing hit asks the scene's pop-up texts (found when this component is enabled) for one
  // at hitPosition, or at the creature's own position when none is given.
  bool applyDamage(float damage, GameObject* attacker, bool melee = false);
  // A player's shot, by the level's shot rules (ShotRules). Returns true when it killed.
  bool applyShot(float damage, bool headHit, bool headShotRule, bool bodyShotPath, GameObject* attacker);
  int bodyShotsTaken() const { return bodyShots_; }
  bool lastHitWasHead() const { return lastHitHead_; }
  bool applyDamage(float damage, GameObject* attacker, Vec3 hitPosition, bool melee = false);
  bool dead() const { return dead_; }
  // Whether a death now would be the animated, counted one.
  bool diesAnimated() const;
  int rigidBodyPartCount() const;

 protected:
  void onEnable() override;

 private:
  void die();
  void cry(const std::shared_ptr<const SoundClip>& clip);
  bool dieThroughEntry(DamageEntry& entry, float damage, GameObject* attacker, Vec3 hitPosition);
  bool dead_ = false;
  int bodyShots_ = 0;
  bool lastHitHead_ = false;
  Handle<PopUpSpawner> popUps_;
};

}  // namespace engine
