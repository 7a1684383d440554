// The brain's senses: sight of its target and the search for one.
#include <cmath>

#include "anim/AnimationController.h"
#include "audio/SoundClip.h"
#include "audio/SoundSource.h"
#include "core/DebugDraw.h"
#include "core/Log.h"
#include "core/World.h"
#include "creatures/AI.h"
#include "creatures/AIShared.h"
#include "creatures/SightStages.h"
#include "fps/CameraControlBase.h"
#include "fps/HealthUnit.h"
#include "fps/NpcAttackUnit.h"
#include "fps/NpcRoster.h"
#include "fps/PlayerArsenal.h"
#include "fps/PlayerCore.h"
#include "fps/PlayerWalker.h"
#include "fps/WaypointSet.h"
#include "fps/WeaponUnit.h"
#include "game/GameManager.h"
#include "nav/NavAgent.h"
#include "physics/CapsuleCollider.h"
#include "physics/Collider.h"
#include "physics/Physics.h"

namespace hunt {

using engine::GameObject;
using engine::Vec3;
namespace math = engine::math;
using namespace ai_detail;

// ---------------------------------------------------------------------------------------------
// Senses

GameObject* AI::leanPoint() const {
  engine::PlayerWalker* walker = FPSWalker.get();
  return walker ? walker->leanObj.get() : nullptr;
}

void AI::CanSeeTarget() {
  const float t = now();
  // A creature just spawned senses nothing for a second, and changes nothing either.
  if (t < spawnTime + SightStages::kSpawnGraceSeconds) return;
  if (dropGoneTarget()) return;

  const Vec3 eye = SightStages::raised(transform().position(), upVec, eyeHeight);
  if (sensePlayer(t, eye)) return;

  if (!lookingForTarget()) {
    targetVisible = false;
    return;
  }
  const GameObject& current = *target.get();
  lineToTarget(eye, current);
  if (!SightStages::inSightRange(targetDistance, attackRangeAmt)) {
    sightBlocked = true;
    targetVisible = false;
    return;
  }

  castSight(eye);
  if (unnoticedBehind(t)) {
    sightBlocked = true;
    playerIsBehind = true;
    targetVisible = false;
    return;
  }
  playerIsBehind = false;

  if (!viewBlocked(eye, current)) {
    GameObject* lean = leanPoint();
    pursueTarget = lean && &current == lean;
    targetVisible = true;
    return;
  }
  sightBlocked = true;
  listenToTargetFight(t);
  targetVisible = false;
}

// A target whose brain is off or whose object has left the scene is dropped.
bool AI::dropGoneTarget() {
  engine::NpcBrain* targetBrain = TargetAIComponent.get();
  GameObject* current = target.get();
  if ((TargetAIComponent && (!targetBrain || !targetBrain->isActiveAndEnabled())) ||
      (current && !current->activeInHierarchy())) {
    target.reset();
    TargetAIComponent.reset();
    targetVisible = false;
    heardTarget = false;
    return true;
  }
  return false;
}

// A creature hostile to the player may hear its shot, is pointed at it while hunting, and swaps
// between its body and its lean point as the player leans round a corner. True when a shot was
// heard, which ends the check with the view as it was.
bool AI::sensePlayer(float t, Vec3 eye) {
  engine::CapsuleCollider* body = playerBody_.get();
  if (SightStages::friendlyToPlayer(factionNum, playerAttacked) || !body) return false;
  GameObject* lean = leanPoint();
  const float bodyAim = SightStages::bodyAimHeight(body->worldHeight());
  const float distance =
      math::distance(eye, SightStages::raised(positionOf(playerTransform), upVec, bodyAim));
  engine::PlayerWalker* walker = FPSWalker.get();
  const bool targetIsLean = lean && target.get() == lean;

  SightStages::Listening listening;
  listening.heardPlayer = heardPlayer;
  listening.huntPlayer = huntPlayer;
  listening.now = t;
  listening.dropTime = walker ? walker->dropTime : -1.0e9f;
  listening.distance = distance;
  listening.listenRange = listenRange;
  listening.targetIsPlayerSide = !target || target == playerTransform || targetIsLean;
  engine::PlayerArsenal* arsenal = PlayerArsenalComponent.get();
  engine::WeaponUnit* weapon = arsenal ? arsenal->weapon(arsenal->selectedSlot()) : nullptr;
  listening.hasWeapon = weapon != nullptr;
  if (SightStages::listensForShots(listening)) {
    WeaponUnitComponent = weapon;
    if (SightStages::shotHeard(weapon->loudShotTime, t)) {
      if (targetIsLean) {
        targetEyeHeight = 0.0f;
        target = lean;
        pursueTarget = true;
      } else {
        targetEyeHeight = bodyAim;
        target = playerTransform;
      }
      timeout = t + kSearchSeconds;
      heardPlayer = true;
      return true;
    }
  }

  if (huntPlayer) {
    targetEyeHeight = bodyAim;
    target = playerTransform;
  }

  SightStages::Leaning leaning;
  leaning.distance = distance;
  leaning.attackRangeAmt = attackRangeAmt;
  leaning.leanAmount = walker ? walker->leanAmt : 0.0f;
  leaning.hasLeanPoint = lean != nullptr;
  leaning.targetIsBody = target == playerTransform;
  leaning.targetIsLean = lean && target.get() == lean;
  leaning.alert = attackedTime + kAttackedMemorySeconds > t || heardPlayer;
  switch (SightStages::leanSwap(leaning)) {
    case SightStages::LeanSwap::ToLean:
      targetEyeHeight = 0.0f;
      target = lean;
      break;
    case SightStages::LeanSwap::ToBody:
      targetEyeHeight = bodyAim;
      target = playerTransform;
      break;
    case SightStages::LeanSwap::Keep: break;
  }
  return false;
}

// Only the player, its lean point or a live creature is looked for.
bool AI::lookingForTarget() const {
  engine::NpcBrain* targetBrain = TargetAIComponent.get();
  GameObject* current = target.get();
  GameObject* lean = leanPoint();
  return (current && target == playerTransform) || (lean && current == lean) ||
         (targetBrain && targetBrain->isActiveAndEnabled() && current);
}

// The line from the eye to the target's aim point.
void AI::lineToTarget(Vec3 eye, const GameObject& current) {
  targetPos = aimPointOf(current);
  targetDistance = math::distance(eye, targetPos);
  targetDirection = math::normalized(targetPos - eye);
}

// One cast along that line that returns every hit.
void AI::castSight(Vec3 eye) {
  const bool friendly = SightStages::friendlyToPlayer(factionNum, playerAttacked);
  engine::CapsuleCollider* body = playerBody_.get();
  engine::Collider* leanCollider = FPSWalker ? FPSWalker->leanCol.get() : nullptr;
  const engine::LayerMask mask =
      SightStages::castMask(searchMask, friendly, body ? body->gameObject().layer() : -1,
                            leanCollider ? leanCollider->gameObject().layer() : -1);
  engine::physics(world()).raycastAll(eye, targetDirection, targetDistance, mask, hits);
  sightBlocked = false;
}

// A player behind a creature that is not alert is not seen.
bool AI::unnoticedBehind(float t) const {
  SightStages::Alertness alertness;
  alertness.huntPlayer = huntPlayer;
  alertness.now = t;
  alertness.timeout = timeout;
  alertness.attackedTime = attackedTime;
  alertness.targetIsPlayer = target == playerTransform;
  alertness.heardPlayer = heardPlayer;
  alertness.playerSprinting = FPSWalker && FPSWalker->sprintActive;
  return SightStages::blindBehind(alertness) && SightStages::isBehind(targetDirection, transform().forward());
}

// What the cast hit, for the target in sight: the first hit on the target is kept in attackHit.
bool AI::viewBlocked(Vec3 eye, const GameObject& current) {
  SightStages::Blockers blockers;
  blockers.target = &current;
  blockers.self = &gameObject();
  engine::CapsuleCollider* body = playerBody_.get();
  if (SightStages::friendlyToPlayer(factionNum, playerAttacked)) {
    if (body) {
      Vec3 bottom, top;
      body->worldSphereCentres(bottom, top);
      if (SightStages::insideCapsule(bottom, top, body->worldRadius(), eye)) return true;
    }
    blockers.playerBody = body;
    blockers.leanCollider = FPSWalker ? FPSWalker->leanCol.get() : nullptr;
  }
  const SightStages::Verdict verdict = SightStages::walkHits(hits, blockers);
  if (verdict.targetHit) attackHit = *verdict.targetHit;
  return verdict.blocked;
}

// With the view blocked, a target creature heard fighting nearby is still searched for.
void AI::listenToTargetFight(float t) {
  engine::NpcBrain* targetBrain = TargetAIComponent.get();
  if (!targetBrain) return;
  auto* other = dynamic_cast<AI*>(targetBrain);
  const float otherAttackTime = other ? other->attackTime : -16.0f;
  const float distance = math::distance(transform().position(), targetBrain->transform().position());
  if (SightStages::hearsTargetFighting(huntPlayer, otherAttackTime, t, distance, listenRange)) {
    timeout = t + kSearchSeconds;
    heardTarget = true;
  }
}

void AI::SearchTarget() {
  if (!attackFinished) return;
  engine::NpcBrain* targetBrain = TargetAIComponent.get();
  GameObject* lean = leanPoint();
  if (target && (target == playerTransform || (lean && target.get() == lean) ||
                 (targetBrain && targetBrain->isActiveAndEnabled()))) {
    if (!huntPlayer) {
      speedAmt = runSpeed;
      TravelToPoint(target);
    }
    return;
  }
  timeout = 0.0f;
  damaged = false;
}

}  // namespace hunt
