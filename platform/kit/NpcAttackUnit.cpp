/*
 * Carries out a creature's attack: a sphere is cast from the brain's eye point towards its last
 * visible target position, and a player or creature it strikes takes the damage. ReadyAttack must
 * run first, since AttackOnce gives up without the brain it finds.
 */
#include "platform/kit/NpcAttackUnit.h"

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/kit/HealthUnit.h"
#include "platform/kit/NpcBrain.h"
#include "platform/kit/PlayerCore.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"

namespace engine {

void NpcAttackUnit::ReadyAttack() {
  brain_ = gameObject().getComponent<NpcBrain>();
  // Far enough in the past that the first attack need not wait.
  lastAttackTime_ = -1.0e9f;
}

bool NpcAttackUnit::AttackOnce() {
  if (!isActiveAndEnabled()) return false;
  NpcBrain* brain = brain_.get();
  if (!brain) return false;
  const float now = world().time().now;
  if (now < lastAttackTime_ + fireRate) return false;
  // Set before the cast, so a miss uses up the interval too: with a fireRate of 2, an attack at 10
  // blocks the next until 12.
  lastAttackTime_ = now;
  ++attacks_;

  Vec3 eye = brain->eyePoint();
  Vec3 toAim = brain->lastVisibleTargetPosition - eye;
  // An aim point on top of the eye gives no direction to cast in.
  if (math::sqrMagnitude(toAim) < 1e-8f) toAim = transform().forward();
  RaycastHit hit;
  // The creature's own colliders sit in its search mask's blind layers, so the cast starts clear.
  LayerMask mask = brain->searchMask ? brain->searchMask : kAllLayers;
  if (!world().physics().sphereCast(eye, radius, toAim, range, mask, hit)) return false;
  GameObject* struck = hit.gameObject();
  if (!struck) return false;
  // The collider struck may belong to a child object, so the search goes up through its parents.
  if (PlayerCore* player = struck->getComponentInParent<PlayerCore>()) {
    player->applyDamage(damage, &gameObject(), true);
    ++hits_;
    return true;
  }
  if (HealthUnit* health = struck->getComponentInParent<HealthUnit>()) {
    if (&health->gameObject() == &gameObject()) return false;
    health->applyDamage(damage, &gameObject(), true);
    ++hits_;
    return true;
  }
  return false;
}

}  // namespace engine
