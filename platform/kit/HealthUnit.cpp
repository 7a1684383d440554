/*
 * Takes hits until the hit points run out, then marks the creature dead and, for an animated
 * death, adds to the wired counters. dead_ is not reset here, so later hits return early.
 */
#include "platform/kit/HealthUnit.h"

#include <cmath>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/kit/RigidBodyPart.h"

namespace engine {

bool HealthUnit::applyDamage(float damage, GameObject* attacker) {
  // The negated comparison also turns away NaN, which would spoil hitPoints for good.
  if (dead_ || !(damage > 0.0f) || !std::isfinite(damage)) return false;
  // Runs before the subtraction, so the listener still sees the old hit points.
  if (onHit) onHit(attacker);
  hitPoints -= damage;
  if (hitPoints > 0.0f) return false;
  die();
  return true;
}

int HealthUnit::rigidBodyPartCount() const {
  std::vector<RigidBodyPart*> parts;
  gameObject().getComponentsInChildren<RigidBodyPart>(parts, true);
  return static_cast<int>(parts.size());
}

bool HealthUnit::diesAnimated() const { return !useRagdoll && rigidBodyPartCount() > 1; }

void HealthUnit::die() {
  dead_ = true;
  if (!diesAnimated()) return;
  if (killCounter) *killCounter += 1;
  if (scoreCounter) *scoreCounter += scorePerKill;
}

}  // namespace engine
