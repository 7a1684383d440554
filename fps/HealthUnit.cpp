#include "fps/HealthUnit.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "anim/AnimationController.h"
#include "audio/SoundSource.h"
#include "core/GameObject.h"
#include "core/World.h"
#include "fps/DamageEntry.h"
#include "fps/NpcAttackUnit.h"
#include "fps/NpcBrain.h"
#include "fps/NpcRoster.h"
#include "fps/NpcSpawnPoint.h"
#include "fps/PopUpSpawner.h"
#include "fps/RunState.h"
#include "fps/ShotRules.h"
#include "nav/NavAgent.h"
#include "physics/RigidBodyPart.h"

namespace engine {

namespace {
const AnimationController::ParameterId kAnimState = AnimationController::parameterId("AnimState");

// One scratch list of body parts for every creature of a world. Made when the first creature is
// switched on, so that a death in play allocates nothing.
constexpr std::size_t kPartRoom = 16;
struct PartScratch : WorldService {
  explicit PartScratch(World& /*world*/) { parts.reserve(kPartRoom); }
  std::vector<RigidBodyPart*> parts;
};
}  // namespace

void HealthUnit::onEnable() {
  popUps_ = PopUpSpawner::firstLive(world());
  world().service<PartScratch>();
}

void HealthUnit::cry(const std::shared_ptr<const SoundClip>& clip) {
  if (!clip) return;
  const NpcBrain* brain = gameObject().getComponent<NpcBrain>();
  SoundSource* voice = brain ? brain->vocalFx.get() : gameObject().getComponent<SoundSource>();
  if (voice && voice->isActiveAndEnabled()) voice->playOneShot(*clip);
}

bool HealthUnit::applyDamage(float damage, GameObject* attacker, bool melee) {
  return applyDamage(damage, attacker, transform().position(), melee);
}

bool HealthUnit::applyDamage(float damage, GameObject* attacker, Vec3 hitPosition, bool melee) {
  if (dead_ || !(damage > 0.0f) || !std::isfinite(damage)) return false;
  if (DamageEntry* entry = gameObject().getComponent<DamageEntry>()) {
    return dieThroughEntry(*entry, damage, attacker, hitPosition);
  }
  NpcBrain* brain = gameObject().getComponent<NpcBrain>();
  if (brain) {
    brain->huntPlayer = true;
    brain->attackedTime = world().time().now;
    if (melee && brain->playerIsBehind && damage < hitPoints) damage *= kBehindMeleeFactor;
  }
  if (onHit) onHit(attacker);
  hitPoints -= damage;
  if (hitPoints > 0.0f) {
    cry(hurtSound);
    return false;
  }
  if (PopUpSpawner* popUps = popUps_.get()) popUps->instantiatPopUp(hitPosition);
  die();
  return true;
}

bool HealthUnit::applyShot(float damage, bool headHit, bool headShotRule, bool bodyShotPath,
                           GameObject* attacker) {
  if (dead_ || !(damage > 0.0f) || !std::isfinite(damage)) return false;
  // The level's shot rules are for the hunt's creatures; one of its own damage call falls at once.
  if (DamageEntry* entry = gameObject().getComponent<DamageEntry>()) {
    lastHitHead_ = headHit;
    return dieThroughEntry(*entry, damage, attacker, transform().position());
  }
  float dealt = ShotRules::damageFor(damage, hitPoints, headHit, headShotRule, bodyShotPath, bodyShots_);
  if (bodyShotPath) ++bodyShots_;
  lastHitHead_ = headHit;
  if (dealt > 0.0f) return applyDamage(dealt, attacker, false);
  // A hit held back by the body-shot path still tells the brain, and still hurts to hear.
  if (NpcBrain* brain = gameObject().getComponent<NpcBrain>()) {
    brain->huntPlayer = true;
    brain->attackedTime = world().time().now;
  }
  cry(hurtSound);
  return false;
}

bool HealthUnit::dieThroughEntry(DamageEntry& entry, float damage, GameObject* attacker, Vec3 hitPosition) {
  if (onHit) onHit(attacker);
  hitPoints = 0.0f;
  if (PopUpSpawner* popUps = popUps_.get()) popUps->instantiatPopUp(hitPosition);
  constexpr float kLargestAmount = 1.0e9f;  // within int, so the rounding is defined
  entry.ApplyDamageToEnemy(static_cast<int>(std::min(damage, kLargestAmount)));
  die();
  return true;
}

int HealthUnit::rigidBodyPartCount() const {
  std::vector<RigidBodyPart*>& parts = world().service<PartScratch>().parts;
  parts.clear();
  gameObject().getComponentsInChildren<RigidBodyPart>(parts, true);
  return static_cast<int>(parts.size());
}

bool HealthUnit::diesAnimated() const { return !useRagdoll && rigidBodyPartCount() > 1; }

void HealthUnit::die() {
  dead_ = true;
  if (onDeath) onDeath();
  const bool animated = diesAnimated();
  NpcBrain* brain = gameObject().getComponent<NpcBrain>();
  // The death cry is heard over whatever the voice was saying, which the animated death cuts.
  if (brain && animated) {
    if (SoundSource* voice = brain->vocalFx.get()) voice->stop();
  }
  cry(deathSound);
  if (brain) {
    if (NpcRoster* roster = brain->NpcRosterComponent.get()) roster->remove(*brain);
    if (NpcSpawnPoint* spawn = brain->NpcSpawnPointComponent.get()) spawn->remove(*brain);
    brain->stopAllRoutines();
    // A dead creature is neither a target nor a companion any more.
    brain->setEnabled(false);
  }
  NavAgent* agent = gameObject().getComponent<NavAgent>();
  if (animated) {
    if (brain) {
      if (AnimationController* anim = brain->AnimatorComponent.get()) anim->setInteger(kAnimState, 5);
    }
    if (NpcAttackUnit* attack = gameObject().getComponent<NpcAttackUnit>()) attack->setEnabled(false);
    if (agent) agent->setEnabled(false);
    if (run) run->countKill(scorePerKill);
    return;
  }
  if (agent) agent->stop();
  // Only a creature with a brain leaves the scene; a bare target stays where it fell.
  if (!brain) return;
  if (!deadModel.empty()) {
    Transform& t = transform();
    world().templates().instantiate(world(), deadModel, t.position(), t.rotation(), t.parent());
  }
  world().destroy(gameObject());
}

}  // namespace engine
