/*
 * Moves a creature along its route as a small state machine. Each frame the update either hands
 * the current direction to the patrol step or, once the index has run off an end of the list,
 * turns it round. The patrol step waits at a waypoint or walks toward it, and reads ground contact
 * from the flags its previous move left. Death is a flag tested before anything else.
 */
#include "creatures/EnemyPlayer.h"

#include "anim/AnimationClip.h"
#include "anim/ClipPlayer.h"
#include "core/Log.h"
#include "core/World.h"

namespace hunt {

using engine::Vec3;
namespace math = engine::math;

void EnemyPlayer::onStart() {
  animation = gameObject().getComponent<engine::ClipPlayer>();
  character = gameObject().getComponent<engine::CharacterMover>();
  if (!character) {
    engine::logWarning("EnemyPlayer on '%s' has no character mover; it stands still",
                       gameObject().name().c_str());
  }
}

void EnemyPlayer::onUpdate() {
  if (dead || world().timeScale() == 0.0f) return;
  const int count = static_cast<int>(waypoint.size());
  // With three waypoints the index climbs to 3, turns to 2, falls to -1 and turns to 1. On an
  // empty route the two turns alternate and patrol is never called.
  if (forward && currentWaypoint < count) {
    patrol(true);
  } else if (!forward && currentWaypoint >= 0) {
    patrol(false);
  } else if (loop) {
    // At the far end it heads for the last waypoint, where it already stands, and so pauses there
    // twice; at the near end it heads straight for waypoint 1.
    if (forward) {
      currentWaypoint = count - 1;
      forward = false;
    } else {
      currentWaypoint = 1;
      forward = true;
    }
  }
}

void EnemyPlayer::patrol(bool forw) {
  const float dt = world().time().deltaSeconds;
  if (IsGrounded()) {
    verticalSpeed = 0.0f;
  } else {
    verticalSpeed -= gravity * dt;
  }

  engine::GameObject* point = currentWaypoint >= 0 && currentWaypoint < static_cast<int>(waypoint.size())
                                  ? waypoint[static_cast<std::size_t>(currentWaypoint)].get()
                                  : nullptr;
  if (!point) {
    if (!warnedMissingWaypoint_) {
      warnedMissingWaypoint_ = true;
      engine::logWarning("EnemyPlayer on '%s': waypoint %d is missing; it stands still",
                         gameObject().name().c_str(), currentWaypoint);
    }
    return;
  }

  engine::Transform& self = transform();
  const Vec3 position = self.position();
  Vec3 target = point->transform().position();
  // Levelled, so a waypoint above or below still counts as reached and the creature does not tilt.
  target.y = position.y;
  const Vec3 offset = target - position;

  if (math::magnitude(offset) < kArriveDistance) {
    keepPlaying(idleAnim);
    const float now = world().time().now;
    // The first frame of a pause stamps its start: stamped at 10 with a duration of 2, it ends at
    // 12. A duration of 0 passes in that same frame.
    if (curTime == 0.0f) curTime = now;
    if (now - curTime >= pauseDuration) {
      curTime = 0.0f;
      currentWaypoint += forw ? 1 : -1;
    }
    return;
  }

  keepPlaying(walkAnim);
  // At 0.02 s a frame this covers 0.12 of the remaining turn.
  self.setRotation(math::slerp(self.rotation(), math::lookRotation(offset), dt * dampingLook));
  if (engine::CharacterMover* mover = character.get()) {
    collisionFlags =
        mover->move(math::normalized(offset) * patrolSpeed + Vec3(0.0f, verticalSpeed, 0.0f) * dt);
  }
}

bool EnemyPlayer::IsGrounded() const {
  return engine::hasFlag(collisionFlags, engine::CollisionFlags::Below);
}

void EnemyPlayer::ApplyDamageToEnemy(int damage) {
  (void)damage;  // one call is death, whatever the amount
  dead = true;
  engine::ClipPlayer* clips = animation.get();
  if (!clips) return;
  if (deathAnim) {
    clips->play(deathAnim->name);
  } else {
    // Updates no longer touch the clips after death, so a walk clip could otherwise run on.
    clips->stop();
  }
}

void EnemyPlayer::keepPlaying(const Clip& clip) {
  engine::ClipPlayer* clips = animation.get();
  if (!clip || !clips || clips->isPlaying(clip->name)) return;
  clips->play(clip->name);
}

}  // namespace hunt
