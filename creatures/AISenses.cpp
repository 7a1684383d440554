// The brain's senses: sight of its target and the search for one.
#include "creatures/AI.h"

#include <cmath>

#include "creatures/AIShared.h"
#include "game/GameManager.h"
#include "platform/anim/AnimationController.h"
#include "platform/audio/SoundClip.h"
#include "platform/audio/SoundSource.h"
#include "platform/core/DebugDraw.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/kit/CameraControlBase.h"
#include "platform/kit/HealthUnit.h"
#include "platform/kit/NpcAttackUnit.h"
#include "platform/kit/NpcRoster.h"
#include "platform/kit/PlayerArsenal.h"
#include "platform/kit/PlayerCore.h"
#include "platform/kit/PlayerWalker.h"
#include "platform/kit/WaypointSet.h"
#include "platform/kit/WeaponUnit.h"
#include "platform/nav/NavAgent.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"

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

bool AI::belongsTo(const engine::RaycastHit& hit, const GameObject* object) {
  GameObject* struck = hit.gameObject();
  if (!struck || !object) return false;
  return struck == object || struck->transform().isChildOf(object->transform());
}

namespace {
bool insideCapsule(const engine::CapsuleCollider& capsule, Vec3 point) {
  Vec3 bottom, top;
  capsule.worldSphereCentres(bottom, top);
  const Vec3 axis = top - bottom;
  const float lengthSquared = math::dot(axis, axis);
  const float along = lengthSquared > 0.0f ? math::clamp(math::dot(point - bottom, axis) / lengthSquared, 0.0f, 1.0f) : 0.0f;
  return math::distance(point, bottom + axis * along) < capsule.worldRadius();
}
}  // namespace

void AI::CanSeeTarget() {
  const float t = now();
  // A creature just spawned senses nothing for a second, and changes nothing either.
  if (t < spawnTime + 1.0f) return;

  // A target whose brain is off or whose object has left the scene is dropped.
  engine::NpcBrain* targetBrain = TargetAIComponent.get();
  GameObject* current = target.get();
  if ((TargetAIComponent && (!targetBrain || !targetBrain->isActiveAndEnabled())) ||
      (current && !current->activeInHierarchy())) {
    target.reset();
    TargetAIComponent.reset();
    targetVisible = false;
    heardTarget = false;
    return;
  }

  GameObject* lean = leanPoint();
  engine::CapsuleCollider* body = playerBody_.get();
  const Vec3 eye = transform().position() + upVec * eyeHeight;

  // A creature hostile to the player may hear its shot, is pointed at it while hunting, and swaps
  // between its body and its lean point as the player leans round a corner.
  if ((factionNum != 1 || playerAttacked) && body) {
    const float bodyHeight = body->worldHeight();
    const Vec3 bodyPoint = positionOf(playerTransform) + upVec * (bodyHeight * 0.25f);
    const float distance = math::distance(eye, bodyPoint);
    engine::PlayerWalker* walker = FPSWalker.get();
    const float dropTime = walker ? walker->dropTime : -1.0e9f;
    const bool targetIsPlayerSide = !target || target == playerTransform || (lean && target.get() == lean);
    engine::PlayerArsenal* arsenal = PlayerArsenalComponent.get();
    engine::WeaponUnit* weapon = arsenal ? arsenal->weapon(arsenal->selectedSlot()) : nullptr;
    if (!heardPlayer && !huntPlayer && t > dropTime + 2.5f && distance < listenRange && targetIsPlayerSide && weapon) {
      WeaponUnitComponent = weapon;
      if (weapon->loudShotTime + 2.0f > t) {
        if (lean && target.get() == lean) {
          targetEyeHeight = 0.0f;
          target = lean;
          pursueTarget = true;
        } else {
          targetEyeHeight = bodyHeight * 0.25f;
          target = playerTransform;
        }
        timeout = t + kSearchSeconds;
        heardPlayer = true;
        return;
      }
    }
    if (huntPlayer) {
      targetEyeHeight = bodyHeight * 0.25f;
      target = playerTransform;
    }
    if (distance < attackRangeAmt) {
      const float leanAmount = walker ? std::fabs(walker->leanAmt) : 0.0f;
      if (distance > 2.0f && leanAmount > 0.1f && target == playerTransform && lean &&
          (attackedTime + kAttackedMemorySeconds > t || heardPlayer)) {
        targetEyeHeight = 0.0f;
        target = lean;
      }
      if ((distance < 2.0f || leanAmount < 0.1f) && lean && target.get() == lean) {
        targetEyeHeight = bodyHeight * 0.25f;
        target = playerTransform;
      }
    }
  }

  // Only the player, its lean point or a live creature is looked for.
  targetBrain = TargetAIComponent.get();
  current = target.get();
  const bool relevant = (current && target == playerTransform) || (lean && current == lean) ||
                        (targetBrain && targetBrain->isActiveAndEnabled() && current);
  if (!relevant) {
    targetVisible = false;
    return;
  }

  // The line from the eye to the target's aim point; beyond the engagement range the view counts
  // as blocked without casting.
  targetPos = aimPointOf(*current);
  targetDistance = math::distance(eye, targetPos);
  targetDirection = math::normalized(targetPos - eye);
  if (targetDistance > attackRangeAmt) {
    sightBlocked = true;
    targetVisible = false;
    return;
  }

  // One cast along that line that returns every hit. A friendly creature's view is blocked by the
  // player's body and lean point, so the cast must reach them whatever layer the player is on. A hostile
  // creature's cast leaves them out: a body hit would count as seeing the body, and would hide a
  // lean point that the body happens to cover from where the creature stands.
  engine::LayerMask mask = searchMask;
  if (!playerAttacked && factionNum == 1) {
    if (body) mask |= engine::layerBit(body->gameObject().layer());
    if (engine::Collider* leanCollider = FPSWalker ? FPSWalker->leanCol.get() : nullptr)
      mask |= engine::layerBit(leanCollider->gameObject().layer());
  }
  world().physics().raycastAll(eye, targetDirection, targetDistance, mask, hits);
  sightBlocked = false;

  // A player behind a creature that is not alert is not seen.
  if (!huntPlayer && timeout < t && t > attackedTime + kAttackedMemorySeconds && target == playerTransform &&
      !heardPlayer && !(FPSWalker && FPSWalker->sprintActive)) {
    if (math::dot(math::normalized(targetPos - eye), transform().forward()) < -0.45f) {
      sightBlocked = true;
      playerIsBehind = true;
      targetVisible = false;
      return;
    }
  }
  playerIsBehind = false;

  // The hits in the order the cast returned them: anything but the target or the creature itself
  // blocks, and so does the player's body for a friendly creature; the first hit on the target ends
  // the walk.
  GameObject* self = &gameObject();
  engine::Collider* leanCollider = FPSWalker ? FPSWalker->leanCol.get() : nullptr;
  // A cast from inside a collider does not report it: a friendly creature that has walked into the
  // player stands inside the body that blocks its view.
  bool blocked = !playerAttacked && factionNum == 1 && body && insideCapsule(*body, eye);
  for (const engine::RaycastHit& hit : hits) {
    if (blocked) break;
    if (!belongsTo(hit, current) && !belongsTo(hit, self)) {
      blocked = true;
      break;
    }
    if (!playerAttacked && factionNum == 1 && (hit.collider == body || (leanCollider && hit.collider == leanCollider))) {
      blocked = true;
      break;
    }
    if (belongsTo(hit, current)) {
      attackHit = hit;
      break;
    }
  }

  if (!blocked) {
    // Seen, also when the cast hit nothing.
    pursueTarget = lean && current == lean;
    targetVisible = true;
    return;
  }

  // Blocked; a target creature heard fighting nearby is still searched for.
  sightBlocked = true;
  if (targetBrain && !huntPlayer) {
    auto* other = dynamic_cast<AI*>(targetBrain);
    float otherAttackTime = other ? other->attackTime : -16.0f;
    if (otherAttackTime > t &&
        math::distance(transform().position(), targetBrain->transform().position()) < listenRange) {
      timeout = t + kSearchSeconds;
      heardTarget = true;
    }
  }
  targetVisible = false;
}

void AI::SearchTarget() {
  if (!attackFinished) return;
  engine::NpcBrain* targetBrain = TargetAIComponent.get();
  GameObject* lean = leanPoint();
  if (target && (target == playerTransform || (lean && target.get() == lean) ||
                 (targetBrain && targetBrain->isActiveAndEnabled()))) {
    if (!huntPlayer) {
      speedAmt = runSpeed;
      TravelToPoint(positionOf(target));
    }
    return;
  }
  timeout = 0.0f;
  damaged = false;
}

}  // namespace hunt
