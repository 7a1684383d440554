#include "fps/NpcAttackUnit.h"

#include "audio/SoundSource.h"
#include "core/GameObject.h"
#include "core/World.h"
#include "fps/HealthUnit.h"
#include "fps/NpcBrain.h"
#include "fps/PlayerCore.h"
#include "physics/Collider.h"
#include "physics/Physics.h"

namespace engine {

void NpcAttackUnit::ReadyAttack() {
  brain_ = gameObject().getComponent<NpcBrain>();
  lastAttackTime_ = -1.0e9f;
}

bool NpcAttackUnit::AttackOnce() {
  if (!isActiveAndEnabled()) return false;
  NpcBrain* brain = brain_.get();
  if (!brain) return false;
  const float now = world().time().now;
  if (now < lastAttackTime_ + fireRate) return false;
  lastAttackTime_ = now;
  ++attacks_;
  SoundSource* body = brain->footstepsFx.get();
  if (biteSound && body && body->isActiveAndEnabled()) body->playOneShot(*biteSound, biteVolume);

  Vec3 eye = brain->eyePoint();
  // A creature fighting a creature reaches it within range of its aim point: creatures share a
  // layer, which the cast below cannot tell from the attacker's own body.
  if (NpcBrain* other = brain->TargetAIComponent.get()) {
    HealthUnit* health = other->gameObject().getComponent<HealthUnit>();
    if (!health || math::distance(eye, brain->lastVisibleTargetPosition) > range + radius) return false;
    health->applyDamage(damage, &gameObject(), true);
    ++hits_;
    return true;
  }

  Vec3 toAim = brain->lastVisibleTargetPosition - eye;
  if (math::sqrMagnitude(toAim) < 1e-8f) toAim = transform().forward();
  // What blocks sight blocks a blow, and the player is reached on whatever layer it is. The
  // attacker's own layer is left out so that the cast does not start inside its own body.
  LayerMask mask = brain->searchMask ? brain->searchMask : kAllLayers;
  if (GameObject* player = brain->playerObj.get()) mask |= layerBit(player->layer());
  mask &= ~layerBit(gameObject().layer());
  RaycastHit hit;
  if (!engine::physics(world()).sphereCast(eye, radius, toAim, range, mask, hit)) return false;
  GameObject* struck = hit.gameObject();
  PlayerCore* player = struck ? struck->getComponentInParent<PlayerCore>() : nullptr;
  if (!player) return false;
  player->applyDamage(damage, &gameObject(), true);
  ++hits_;
  return true;
}

}  // namespace engine
