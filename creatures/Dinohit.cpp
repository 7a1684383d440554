/*
 * Turns trigger contacts into damage to the player. The start hook looks up the PlayerCore on its
 * own object, and each contact must then pass the tag test, the check that the biter still lives
 * and the test of that handle before the blow lands.
 */
#include "creatures/Dinohit.h"

#include "audio/SoundSource.h"
#include "core/GameObject.h"
#include "core/Log.h"
#include "creatures/EnemyPlayer.h"
#include "fps/HealthUnit.h"
#include "fps/PlayerCore.h"
#include "physics/Collider.h"

namespace hunt {

void Dinohit::onStart() {
  fpsplayer = gameObject().getComponent<engine::PlayerCore>();
  if (!fpsplayer) {
    engine::logWarning("Dinohit on '%s' finds no PlayerCore there; bites hurt nobody",
                       gameObject().name().c_str());
  }
}

bool Dinohit::biterIsDead(const engine::GameObject& bite) {
  // Either component can mark the death, so both are tested; a biter with neither counts as alive.
  if (const auto* health = bite.getComponentInParent<engine::HealthUnit>(); health && health->dead())
    return true;
  if (const auto* walker = bite.getComponentInParent<EnemyPlayer>(); walker && walker->dead) return true;
  return false;
}

void Dinohit::onTriggerEnter(engine::Collider& other) {
  const engine::GameObject& bite = other.gameObject();
  if (!bite.compareTag(kBiteTag) || biterIsDead(bite)) return;
  engine::PlayerCore* player = fpsplayer.get();
  if (!player) return;
  engine::SoundSource* mouth = bite.getComponentInParent<engine::SoundSource>();
  // Sound is optional: without a clip or an enabled source the damage still lands.
  if (biteSound && mouth && mouth->isActiveAndEnabled()) mouth->playOneShot(*biteSound);
  player->applyDamage(kBiteDamage, nullptr, true);
}

}  // namespace hunt
