/*
 * Works out a creature's hearing, aiming and seeing decisions from values the caller gathers,
 * keeping no state between calls. castMask and walkHits go together: the mask settles which layers
 * a cast tests, and walkHits judges the reported hits. For a friendly creature the caller must
 * also fill in the player's colliders in Blockers, or a hit on a targeted player counts as seen.
 */
#include "creatures/SightStages.h"

#include <cmath>

#include "core/GameObject.h"
#include "creatures/AIShared.h"
#include "physics/Collider.h"

namespace hunt {

namespace math = engine::math;

bool SightStages::listensForShots(const Listening& in) {
  return !in.heardPlayer && !in.huntPlayer && in.now > in.dropTime + kDropDeafSeconds &&
         in.distance < in.listenRange && in.targetIsPlayerSide && in.hasWeapon;
}

SightStages::LeanSwap SightStages::leanSwap(const Leaning& in) {
  if (!in.hasLeanPoint || in.distance >= in.attackRangeAmt) return LeanSwap::Keep;
  const float lean = std::fabs(in.leanAmount);
  // For example, at 3 m an alert creature aiming at the body swaps for a lean of -0.4, and swaps
  // back once the lean falls to 0.05.
  if (in.distance > kLeanNearMetres && lean > kLeanThreshold && in.targetIsBody && in.alert)
    return LeanSwap::ToLean;
  if ((in.distance < kLeanNearMetres || lean < kLeanThreshold) && in.targetIsLean) return LeanSwap::ToBody;
  return LeanSwap::Keep;
}

bool SightStages::blindBehind(const Alertness& in) {
  return !in.huntPlayer && in.timeout < in.now &&
         in.now > in.attackedTime + ai_detail::kAttackedMemorySeconds && in.targetIsPlayer &&
         !in.heardPlayer && !in.playerSprinting;
}

engine::LayerMask SightStages::castMask(engine::LayerMask searchMask, bool friendly, int bodyLayer,
                                        int leanLayer) {
  engine::LayerMask mask = searchMask;
  if (!friendly) return mask;
  if (bodyLayer >= 0) mask |= engine::layerBit(bodyLayer);
  if (leanLayer >= 0) mask |= engine::layerBit(leanLayer);
  return mask;
}

bool SightStages::belongsTo(const engine::RaycastHit& hit, const engine::GameObject* object) {
  engine::GameObject* struck = hit.gameObject();
  if (!struck || !object) return false;
  return struck == object || struck->transform().isChildOf(object->transform());
}

SightStages::Verdict SightStages::walkHits(std::span<const engine::RaycastHit> hits,
                                           const Blockers& blockers) {
  for (const engine::RaycastHit& hit : hits) {
    const bool onTarget = belongsTo(hit, blockers.target);
    if (!onTarget && !belongsTo(hit, blockers.self)) return {true, nullptr};
    // Tested before the target is accepted, because these colliders may belong to the target
    // itself, and for a friendly creature they must still block.
    if ((blockers.playerBody && hit.collider == blockers.playerBody) ||
        (blockers.leanCollider && hit.collider == blockers.leanCollider)) {
      return {true, nullptr};
    }
    if (onTarget) return {false, &hit};
  }
  return {false, nullptr};
}

bool SightStages::insideCapsule(Vec3 bottom, Vec3 top, float radius, Vec3 point) {
  const Vec3 axis = top - bottom;
  const float lengthSquared = math::dot(axis, axis);
  // With bottom equal to top the capsule is a sphere, and dividing by the zero length is avoided.
  // The clamp keeps the nearest point on the segment.
  const float along =
      lengthSquared > 0.0f ? math::clamp(math::dot(point - bottom, axis) / lengthSquared, 0.0f, 1.0f) : 0.0f;
  return math::distance(point, bottom + axis * along) < radius;
}

}  // namespace hunt
