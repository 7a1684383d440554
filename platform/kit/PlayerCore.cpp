/*
 * Runs the player's health, use ray, pause and zoom. The frame step reads the KitInput on the same
 * object, flips the zoom, casts the use ray from the main camera and then honours a raised zoom
 * block. Presses are ignored once hit points reach 0, while the block request is still handled.
 */
#include "platform/kit/PlayerCore.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/kit/KitInput.h"
#include "platform/kit/NpcBrain.h"
#include "platform/physics/Physics.h"
#include "platform/render/Camera.h"

namespace engine {

void PlayerCore::applyDamage(float damage, GameObject* attacker, bool melee) {
  (void)melee;  // both kinds hurt alike; the attack units decide how much
  // The negated test also catches NaN, which fails every comparison; isfinite then stops infinity.
  if (!(damage > 0.0f) || !std::isfinite(damage) || dead()) return;
  hitPoints = std::max(0.0f, hitPoints - damage);
  lastAttacker_ = attacker;
  ++hitsTaken_;
}

bool PlayerCore::UseOn(NpcBrain& brain) {
  if (!brain.isActiveAndEnabled() || brain.factionNum != 1 || !brain.followOnUse) return false;
  brain.CommandNPC();
  return true;
}

bool PlayerCore::Use(Vec3 origin, Vec3 direction) {
  RaycastHit hit;
  if (!world().physics().raycast(origin, direction, useRange, hit)) return false;
  GameObject* struck = hit.gameObject();
  // The ray can start inside the player's own body, so a hit on it commands nobody.
  if (!struck || struck->getComponentInParent<PlayerCore>() == this) return false;
  NpcBrain* brain = struck->getComponentInParent<NpcBrain>();
  return brain && UseOn(*brain);
}

void PlayerCore::togglePause() {
  World& w = world();
  if (w.timeScale() > 0.0f) {
    savedTimeScale_ = w.timeScale();
    paused_ = true;
    w.setTimeScale(0.0f);
  } else {
    paused_ = false;
    w.setTimeScale(savedTimeScale_);
  }
}

void PlayerCore::onUpdate() {
  const KitInput* in = gameObject().getComponent<KitInput>();
  if (in && in->zoomPress && !dead()) zoomed_ = !zoomed_;
  // The use ray leaves from the view, so what the crosshair is on is what gets commanded.
  if (in && in->usePress && !dead()) {
    if (const Camera* camera = Camera::main(world())) Use(camera->transform().position(), camera->transform().forward());
  }
  // Handled after the zoom press, so a request raised in the same frame wins.
  if (zoomBlockRequest && *zoomBlockRequest) {
    zoomed_ = false;
    *zoomBlockRequest = false;
  }
}

}  // namespace engine
