// The brain's timed routines (guard, patrol, engagement, one attack, turn, model yaw, footsteps) and
// the steps they share.
#include <cmath>

#include "anim/AnimationController.h"
#include "audio/SoundClip.h"
#include "audio/SoundSource.h"
#include "core/DebugDraw.h"
#include "core/Log.h"
#include "core/World.h"
#include "creatures/AI.h"
#include "creatures/AIShared.h"
#include "fps/CameraControlBase.h"
#include "fps/HealthUnit.h"
#include "fps/NpcAttackUnit.h"
#include "fps/NpcRoster.h"
#include "fps/PlayerArsenal.h"
#include "fps/PlayerCore.h"
#include "fps/PlayerWalker.h"
#include "fps/WaypointSet.h"
#include "fps/WeaponUnit.h"
#include "game/LevelRun.h"
#include "nav/NavAgent.h"
#include "physics/CapsuleCollider.h"

namespace hunt {

using engine::GameObject;
using engine::Vec3;
namespace math = engine::math;
using namespace ai_detail;

// ---------------------------------------------------------------------------------------------
// Shared steps of the routines

void AI::rangeUpdate() {
  // For a while after being attacked the creature engages from six times as far: 30 metres becomes
  // 180.
  attackRangeAmt = attackedTime + kAttackedMemorySeconds > now() ? attackRange * 6.0f : attackRange;
}

void AI::collisionSwitchOff() {
  GameObject* player = playerObj.get();
  if (!player || !player->activeInHierarchy() || collisionState || !playerBody_) return;
  // The pairs stay solid. The player's body capsule is the character mover that walks it, and an
  // ignored pair only lets a mover pass through: the player would walk into the creature and see
  // the world from inside its body. Kinematic parts never push the player, so there is nothing
  // else to switch off.
  collisionState = true;
}

// A heard sound is enough to engage even with no target chosen. AttackTarget then ends at its
// first check and clears the heard flags, so the brain does not keep re-entering it.
bool AI::engagementCheck() const { return (target && targetVisible) || heardPlayer || heardTarget; }

void AI::rosterQuery() {
  if (engine::NpcRoster* roster = NpcRosterComponent.get()) {
    roster->SelectTarget(gameObject(), *this, transform().position(), attackRangeAmt, factionNum);
  }
}

void AI::standStill() {
  speedAmt = 0.0f;
  if (engine::NavAgent* a = navAgent()) a->stop();
  SetSpeed(0.0f);
  if (attackFinished && attackTime < now()) setAnimState(0);
}

void AI::followThePlayer() {
  Vec3 playerPosition = positionOf(playerObj);
  float d = math::distance(transform().position(), playerPosition);
  if (d > pickNextDestDist) {
    // The band between the two distances keeps the gait from flickering. With pickNextDestDist at
    // 2.5, it runs beyond 5 metres; between 2.5 and 5 it keeps its speed until 2 seconds after the
    // last run and then walks; within 2.5 it stands.
    if (d > 2.0f * pickNextDestDist) {
      speedAmt = runSpeed;
      lastRunTime = now();
    } else if (now() > lastRunTime + 2.0f) {
      speedAmt = walkSpeed;
    }
    TravelToPoint(playerObj);
  } else {
    standStill();
  }
}

// ---------------------------------------------------------------------------------------------
// Routines

engine::Routine AI::StandWatch() {
  for (;;) {
    if (huntPlayer) {
      SpawnNPC();
      co_return;
    }
    rangeUpdate();
    collisionSwitchOff();
    CanSeeTarget();
    if (engagementCheck()) {
      startTracked(RoutineKind::AttackTarget, AttackTarget());
      co_await tracked(RoutineKind::AttackTarget);
    } else {
      rosterQuery();
    }
    // attackTime lies 2 seconds after the last strike: until then no movement order is given here
    // and the creature holds its place.
    if (attackTime < now()) {
      const Vec3 position = transform().position();
      const float playerDistance = math::distance(positionOf(playerObj), position);
      // An ordered move outranks following the player. Otherwise a creature that is not following
      // walks back to startPosition once it is farther off than the arrival radius.
      if ((!followPlayer || orderedMove) && math::distance(startPosition, position) > pickNextDestDist) {
        speedAmt = orderedMove ? runSpeed : walkSpeed;
        InitializeAnim();
        TravelToPoint(startPosition);
      } else if (followPlayer && !orderedMove && hasPlayerObject() && playerDistance > pickNextDestDist) {
        if (playerDistance > 2.0f * pickNextDestDist) {
          speedAmt = runSpeed;
          lastRunTime = now();
        } else if (now() > lastRunTime + 2.0f) {
          speedAmt = walkSpeed;
        }
        InitializeAnim();
        TravelToPoint(playerObj);
      } else {
        standStill();
      }
    }
    if (animInit) {
      co_await engine::nextFrame();
    } else {
      co_await engine::waitSeconds(kStepSeconds);
    }
  }
}

engine::Routine AI::Patrol() {
  for (;;) {
    if (huntPlayer) {
      SpawnNPC();
      co_return;
    }
    engine::WaypointSet* set = waypointGroup.get();
    GameObject* point = curWayPoint.get();
    if (!point || !set) {
      startTracked(RoutineKind::StandWatch, StandWatch());
      co_return;
    }
    // Read before curWayPoint can move on below: on the pass that arrives, the travel order still
    // names this waypoint, and the next pass heads for the new one.
    const Vec3 waypointPosition = point->transform().position();
    const float waypointDist = math::distance(waypointPosition, transform().position());
    const int waypointNumber = set->indexOf(point);

    if (patrolOnce && waypointNumber == set->count() - 1) {
      if (waypointDist < pickNextDestDist) {
        speedAmt = 0.0f;
        startPosition = waypointPosition;
        startTracked(RoutineKind::StandWatch, StandWatch());
        co_return;
      }
    } else if (waypointDist < pickNextDestDist) {
      // A single waypoint has no next one: PickNextWaypoint would ask for index -1, so the
      // creature guards this one instead.
      if (set->count() == 1) {
        speedAmt = 0.0f;
        startPosition = waypointPosition;
        startTracked(RoutineKind::StandWatch, StandWatch());
        co_return;
      }
      curWayPoint = PickNextWaypoint(waypointNumber);
      if (spawned && math::distance(transform().position(), waypointPosition) < pickNextDestDist) {
        walkOnPatrol = true;
      }
    }

    rangeUpdate();
    collisionSwitchOff();
    CanSeeTarget();
    if (engagementCheck()) {
      startTracked(RoutineKind::AttackTarget, AttackTarget());
      co_await tracked(RoutineKind::AttackTarget);
      co_await engine::waitSeconds(kStepSeconds);
      continue;
    }
    rosterQuery();

    if (attackTime < now()) {
      if (orderedMove && !followPlayer) {
        if (math::distance(transform().position(), startPosition) <= pickNextDestDist) {
          standStill();
          startTracked(RoutineKind::StandWatch, StandWatch());
          co_return;
        }
        speedAmt = runSpeed;
        TravelToPoint(startPosition);
      } else if (orderedMove == followPlayer) {
        speedAmt = walkOnPatrol ? walkSpeed : runSpeed;
        TravelToPoint(waypointPosition);
      } else {
        followThePlayer();
      }
    }
    co_await engine::waitSeconds(kStepSeconds);
  }
}

engine::Routine AI::AttackTarget() {
  for (;;) {
    // In a level's first second the fight is held back by one second: entered at an age of 0.4, it
    // goes on at about 1.4.
    if (world().time().levelAge < 1.0f) co_await engine::waitSeconds(1.0f);

    engine::NpcBrain* targetBrain = TargetAIComponent.get();
    const bool targetBrainOff = targetBrain && !targetBrain->isActiveAndEnabled();
    // A target whose brain is switched off counts as gone, except for a hunter, which takes its
    // target anew below. The heard flags are cleared so that engagementCheck does not send the
    // guard or patrol straight back here.
    if (!target || (targetBrainOff && !huntPlayer)) {
      timeout = 0.0f;
      heardPlayer = false;
      heardTarget = false;
      damaged = false;
      TargetAIComponent.reset();
      co_return;
    }

    engine::Random& random = world().random();
    // Taunts wait until the alert has sounded, unless there are no alert clips. With a tauntDelay
    // of 2 and a tauntChance of 0.5, each pass more than 2 seconds after the last taunt or alert
    // has an even chance.
    if (now() > lastTauntTime + tauntDelay && random.value() < tauntChance &&
        (alertTaunt || alertSnds.empty()) && !tauntSnds.empty()) {
      if (engine::SoundSource* voice = vocalFx.get()) voice->volume = tauntVol;
      playVoice(tauntSnds[static_cast<std::size_t>(random.range(0, static_cast<int>(tauntSnds.size())))]);
      lastTauntTime = now();
    }
    if (!alertTaunt && !alertSnds.empty()) {
      if (engine::SoundSource* voice = vocalFx.get()) voice->volume = alertVol;
      playVoice(alertSnds[static_cast<std::size_t>(random.range(0, static_cast<int>(alertSnds.size())))]);
      lastTauntTime = now();
      alertTaunt = true;
    }

    const float distance = math::distance(transform().position(), positionOf(target));

    if (huntPlayer) {
      InitializeAnim();
      target = playerTransform;
      speedAmt = runSpeed;
      TravelToPoint(target);
    } else {
      if (heardPlayer && (target == playerTransform || target == leanPoint())) {
        InitializeAnim();
        speedAmt = runSpeed;
        SearchTarget();
      }
      if (heardTarget) {
        InitializeAnim();
        speedAmt = runSpeed;
        SearchTarget();
      }
      // Compared with the range that the guard or patrol set before starting this routine; this
      // loop does not call rangeUpdate itself.
      if (distance > attackRangeAmt) {
        speedAmt = walkSpeed;
        target.reset();
        co_return;
      }
    }

    if (GameObject* t = target.get()) {
      GameObject* lean = leanPoint();
      lastVisibleTargetPosition = pursueTarget && lean ? lean->transform().position() : aimPointOf(*t);
      CanSeeTarget();
      if (targetVisible) {
        // Renewed on each pass that sees the target, so the search below lasts kSearchSeconds from
        // the last sighting.
        timeout = now() + kSearchSeconds;
        if (distance > shootRange) {
          if (!huntPlayer) SearchTarget();
        } else {
          // A turn in progress is left to finish, as it re-aims by itself; restarting it on each
          // pass would also restart its 2 second limit.
          if (!turning) {
            stopTracked(RoutineKind::RotateTowards);
            startTracked(RoutineKind::RotateTowards,
                         RotateTowards(lastVisibleTargetPosition, 20.0f, 2.0f, true));
          }
          speedAmt = 0.0f;
          SetSpeed(0.0f);
          if (engine::NavAgent* a = navAgent()) a->setSpeed(0.0f);
        }
        InitializeAnim();
        speedAmt = runSpeed;

        const Vec3 forward = transform().forward();
        const Vec3 toAim =
            flat(lastVisibleTargetPosition - (transform().position() + transform().up() * eyeHeight));
        const float angle = math::angle(toAim, forward);
        // With the default values the creature must be nearer than 15 metres and face within 3
        // degrees of the target. Until then RotateTowards goes on turning it between passes.
        if (distance < shootRange && angle < shootAngle) {
          // A downNPC creature does not strike: reaching its target takes the other branch, which
          // stops it and marks the level failed.
          if (attackFinished && !downNPC) {
            startTracked(RoutineKind::Shoot, Shoot());
            co_await tracked(RoutineKind::Shoot);
          } else {
            speedAmt = 0.0f;
            SetSpeed(0.0f);
            if (engine::NavAgent* a = navAgent()) a->stop();
            LevelRun::of(world()).levelFailed = true;
          }
        }
      } else if (!huntPlayer && attackFinished) {
        // Out of sight, the target is searched for until timeout and then given up. Clearing
        // alertTaunt lets the alert sound again at the next engagement.
        if (timeout <= now()) {
          heardPlayer = false;
          heardTarget = false;
          alertTaunt = false;
          speedAmt = 0.0f;
          SetSpeed(0.0f);
          if (engine::NavAgent* a = navAgent()) a->stop();
          target.reset();
          co_return;
        }
        InitializeAnim();
        speedAmt = runSpeed;
        SetSpeed(runSpeed);
        SearchTarget();
      }
    }

    if (animInit) {
      co_await engine::nextFrame();
    } else {
      co_await engine::waitSeconds(kStepSeconds);
    }
  }
}

engine::Routine AI::Shoot() {
  // Must come first: while it is false TravelToPoint drops orders, and the SetSpeed call below
  // does not switch to the idle animation.
  attackFinished = false;
  speedAmt = 0.0f;
  SetSpeed(0.0f);
  if (engine::NavAgent* a = navAgent()) a->stop();
  engine::HealthUnit* health = HealthUnitComponent.get();
  if (health && health->hitPoints > 0.0f) {
    setAnimState(3);
    if (engine::AnimationController* anim = AnimatorComponent.get()) anim->setTrigger(kAttack);
  }
  co_await engine::waitSeconds(delayShootTime);

  if (engine::NpcAttackUnit* attack = NpcAttackUnitComponent.get()) attack->AttackOnce();
  if (cancelAttackTaunt) {
    if (engine::SoundSource* voice = vocalFx.get()) voice->stop();
  }
  attackTime = now() + 2.0f;
  // The recovery: with delayShootTime 0.35 and shotDuration 0 it lasts 0.35 to 1.1 seconds, so the
  // whole attack takes about 0.7 to 1.45.
  co_await engine::waitSeconds(delayShootTime + world().random().range(shotDuration, shotDuration + 0.75f));

  attackFinished = true;
  health = HealthUnitComponent.get();
  if (health && health->hitPoints > 0.0f) setAnimState(0);
}

engine::Routine AI::RotateTowards(Vec3 position, float rotationSpeed, float turnTimer, bool attacking) {
  const float turnTime = now();
  SetSpeed(0.0f);
  if (engine::NavAgent* a = navAgent()) a->stop();
  // Ends by time or by cancelRotate, not on facing the goal, so an attacking creature can keep
  // tracking a moving target until turnTimer runs out.
  while (now() < turnTime + turnTimer && !cancelRotate) {
    turning = true;
    GameObject* t = target.get();
    engine::NpcBrain* targetBrain = TargetAIComponent.get();
    if (pursueTarget) {
      if (GameObject* lean = leanPoint()) position = lean->transform().position();
    } else if (t && attacking &&
               (target == playerTransform || (targetBrain && targetBrain->isActiveAndEnabled()))) {
      lastVisibleTargetPosition = aimPointOf(*t);
    } else {
      lastVisibleTargetPosition = position;
    }
    const Vec3 direction = flat(lastVisibleTargetPosition - transform().position());
    if (direction.x == 0.0f || direction.z == 0.0f) break;
    const engine::Quat goal = math::lookRotation(direction, math::kUp);
    // Covers a share of the remaining angle, so the turn eases out: at speed 20 and 0.02 seconds a
    // frame, 0.4 of what is left. The clamp keeps a long frame (0.1 seconds would give 2) from
    // turning past the goal.
    const engine::Quat turned =
        math::slerp(transform().rotation(), goal, math::clamp01(rotationSpeed * world().time().deltaSeconds));
    // Just the yaw is kept, so that a target standing higher or lower does not tip the body.
    transform().setRotation(math::fromEuler(0.0f, math::toEuler(turned).y, 0.0f));
    co_await engine::nextFrame();
  }
  // Reached when the loop ends, but not when the routine is stopped from outside, which is why
  // SpawnNPC resets turning itself.
  cancelRotate = false;
  turning = false;
}

engine::Routine AI::UpdateModelYaw() {
  for (;;) {
    const float goal = stepInterval > 0.0f ? movingYaw : idleYaw;
    // The model turns 180 degrees a second, so a change of 90 degrees between idle and moving yaw
    // takes half a second.
    yawAmt = math::moveTowards(yawAmt, goal, 180.0f * world().time().deltaSeconds);
    // Rewriting an unchanged pose would mark the model moved, and make the next physics query of
    // the frame look over every collider again: write only a yaw that the model does not show.
    if (GameObject* model = objectWithAnims.get()) {
      engine::Transform& t = model->transform();
      // modelYawShown_ begins as NaN, which is unequal to any number, so the first pass writes.
      // Comparing the rotation as well restores the yaw if something else has turned the model.
      if (yawAmt != modelYawShown_ || t.localRotation() != modelRotationShown_) {
        t.setLocalEulerAngles({0.0f, yawAmt, 0.0f});
        modelYawShown_ = yawAmt;
        modelRotationShown_ = t.localRotation();
      }
    }
    co_await engine::nextFrame();
  }
}

engine::Routine AI::PlayFootSteps() {
  for (;;) {
    engine::SoundSource* steps = footstepsFx.get();
    if (!footSteps.empty() && stepInterval > 0.0f && steps) {
      steps->pitch = 1.0f;
      steps->volume = footStepVol;
      const auto& clip =
          footSteps[static_cast<std::size_t>(world().random().range(0, static_cast<int>(footSteps.size())))];
      if (clip) steps->playOneShot(*clip);
    }
    // stepInterval is read again for each wait, so a change between walking and running shows from
    // the next step on.
    co_await engine::waitSeconds(stepInterval);
  }
}

}  // namespace hunt
