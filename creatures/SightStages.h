#pragma once

#include <span>

#include "math/Math.h"
#include "physics/RaycastHit.h"

namespace engine {
class Collider;
class GameObject;
}  // namespace engine

namespace hunt {

// The stages of a creature's sense check (AI::CanSeeTarget), one job each and each a function of
// what it is handed alone, so that every stage can be tried on its own. The brain gathers its
// fields, calls them in order and writes the results back.
struct SightStages {
  using Vec3 = engine::Vec3;

  static constexpr float kSpawnGraceSeconds = 1.0f;  // senses nothing this long after spawning
  static constexpr float kShotHeardSeconds = 2.0f;   // a shot is heard this long after it starts
  static constexpr float kDropDeafSeconds = 2.5f;    // shots go unheard this long after a drop
  static constexpr float kLeanNearMetres = 2.0f;     // nearer than this, the body is aimed at
  static constexpr float kLeanThreshold = 0.1f;      // absolute lean amount that counts as leaning
  static constexpr float kBehindDot = -0.45f;        // cos of about 117 degrees off the facing

  // ---- Points ----
  // The creature's eye, or any point raised along an up vector: position + up x height.
  static Vec3 raised(Vec3 position, Vec3 up, float height) { return position + up * height; }
  // What a target is aimed at on the player's body: a quarter of the capsule's height up.
  static float bodyAimHeight(float capsuleHeight) { return capsuleHeight * 0.25f; }

  // ---- The player's shot ----
  struct Listening {
    bool heardPlayer = false;
    bool huntPlayer = false;
    float now = 0.0f;
    float dropTime = 0.0f;  // game clock of the player's last drop of a carried object
    float distance = 0.0f;  // eye to the player's body point, metres
    float listenRange = 0.0f;
    bool targetIsPlayerSide = false;  // no target, the player or its lean point
    bool hasWeapon = false;
  };
  // Whether the creature listens for the player's shots now: it has not heard or been set on the
  // player already, the player has not just let go of a carried object, and is within hearing.
  static bool listensForShots(const Listening& in);
  // Whether the last loud shot that started at loudShotTime is still heard at now.
  static bool shotHeard(float loudShotTime, float now) { return loudShotTime + kShotHeardSeconds > now; }

  // ---- The lean point ----
  enum class LeanSwap { Keep, ToLean, ToBody };
  struct Leaning {
    float distance = 0.0f;  // eye to the player's body point, metres
    float attackRangeAmt = 0.0f;
    float leanAmount = 0.0f;  // signed; its size counts
    bool hasLeanPoint = false;
    bool targetIsBody = false;
    bool targetIsLean = false;
    bool alert = false;  // hit lately or heard the player
  };
  // An alert creature aims at the lean point of a player leaning more than 2 m away, and back at
  // the body once the player comes nearer than 2 m or stands upright; the thresholds themselves
  // switch neither way, and beyond the engagement range nothing changes.
  static LeanSwap leanSwap(const Leaning& in);

  // ---- Range ----
  // The engagement range is inclusive: a target exactly at it is still cast for.
  static bool inSightRange(float targetDistance, float attackRangeAmt) {
    return targetDistance <= attackRangeAmt;
  }

  // ---- Field of view ----
  struct Alertness {
    bool huntPlayer = false;
    float now = 0.0f;
    float timeout = 0.0f;       // searching until then
    float attackedTime = 0.0f;  // last hit taken
    bool targetIsPlayer = false;
    bool heardPlayer = false;
    bool playerSprinting = false;
  };
  // Whether the behind check applies: only to the player's body, and only for a creature that is
  // neither hunting, searching, hit within 6 s, nor has heard the player, and a player that is not
  // sprinting. There is no other limit to the field of view.
  static bool blindBehind(const Alertness& in);
  // Whether a target in direction (unit, from the eye) is behind a creature facing forward (unit).
  static bool isBehind(Vec3 direction, Vec3 forward) {
    return engine::math::dot(direction, forward) < kBehindDot;
  }

  // ---- The cast ----
  // A creature of the player's side that has not been told the player attacked it.
  static bool friendlyToPlayer(int factionNum, bool playerAttacked) {
    return !playerAttacked && factionNum == 1;
  }
  // The layers cast against: the search mask, and for a friendly creature the layers of the
  // player's body and lean point (negative: none), whose hits block its view. A hostile
  // creature's cast leaves them out: a body hit would count as seeing the body, and would hide a
  // lean point that the body happens to cover from where the creature stands.
  static engine::LayerMask castMask(engine::LayerMask searchMask, bool friendly, int bodyLayer,
                                    int leanLayer);

  // ---- What blocks the view ----
  // The hit belongs to object: it is the object or one of its descendants.
  static bool belongsTo(const engine::RaycastHit& hit, const engine::GameObject* object);
  struct Blockers {
    const engine::GameObject* target = nullptr;
    const engine::GameObject* self = nullptr;
    // For a friendly creature, the player's body capsule and lean collider; none otherwise.
    const engine::Collider* playerBody = nullptr;
    const engine::Collider* leanCollider = nullptr;
  };
  struct Verdict {
    bool blocked = false;
    const engine::RaycastHit* targetHit = nullptr;  // the hit that ended the walk on the target
  };
  // Walks the hits in the order given (the cast's, not sorted by distance): a hit on neither the
  // target nor the creature blocks; so does one on the player's body or lean collider when those
  // are given; the first hit on the target ends the walk as seen; hits on the creature itself are
  // passed over. No hits: seen.
  static Verdict walkHits(std::span<const engine::RaycastHit> hits, const Blockers& blockers);
  // Whether point lies inside the capsule round the segment bottom-top. A cast that starts inside
  // a collider does not report it, so a creature standing inside the player's body needs this.
  static bool insideCapsule(Vec3 bottom, Vec3 top, float radius, Vec3 point);

  // ---- A target creature heard fighting ----
  // With its view blocked, a creature not hunting the player still hears its target creature if
  // that one attacked within the last 2 s (its attack time is still ahead) within hearing range.
  static bool hearsTargetFighting(bool huntPlayer, float otherAttackTime, float now, float distance,
                                  float listenRange) {
    return !huntPlayer && otherAttackTime > now && distance < listenRange;
  }
};

}  // namespace hunt
