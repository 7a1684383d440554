#include "creatures/AI.h"

#include <cmath>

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

namespace {
const engine::AnimationController::ParameterId kAnimState = engine::AnimationController::parameterId("AnimState");
const engine::AnimationController::ParameterId kAttack = engine::AnimationController::parameterId("Attack");

constexpr float kStepSeconds = 0.3f;  // guard, patrol and engagement steps
constexpr float kAttackedMemorySeconds = 6.0f;
constexpr float kSearchSeconds = 6.0f;

Vec3 flat(Vec3 v) { return {v.x, 0.0f, v.z}; }
}  // namespace

// ---------------------------------------------------------------------------------------------
// Small helpers

float AI::now() const { return world().time().now; }

engine::NavAgent* AI::navAgent() const { return agent.get(); }

Vec3 AI::positionOf(const ObjectRef& object) const {
  GameObject* o = object.get();
  return o ? o->transform().position() : math::kZero;
}

Vec3 AI::aimPointOf(const GameObject& object) const {
  const engine::Transform& t = object.transform();
  return t.position() + t.up() * targetEyeHeight;
}

void AI::setAnimState(int state) {
  if (engine::AnimationController* anim = AnimatorComponent.get()) anim->setInteger(kAnimState, state);
}

void AI::playVoice(const Clip& clip) {
  engine::SoundSource* voice = vocalFx.get();
  if (!voice) return;
  voice->pitch = world().random().range(0.94f, 1.0f);
  voice->spatialBlend = 1.0f;
  if (clip) voice->playOneShot(*clip);
}

bool AI::jokeNotPlaying() const { return !jokeFx || jokePlaying + jokeFx->lengthSeconds < now(); }

void AI::playPair(const Clip& first, const Clip& second) {
  if (!first && !second) return;
  if (!jokeNotPlaying()) return;
  // The draw may fall on the unset clip of a pair: then nothing is heard.
  playVoice(world().random().value() > 0.5f ? first : second);
}

bool AI::hasPlayerObject() const { return static_cast<bool>(playerObj); }

float AI::playerBodyHeight() const {
  engine::CapsuleCollider* body = playerBody_.get();
  return body ? body->worldHeight() : 0.0f;
}

bool AI::playerCrouching() const {
  engine::PlayerWalker* walker = FPSWalker.get();
  return walker && walker->crouched;
}

bool AI::playerProne() const {
  engine::PlayerWalker* walker = FPSWalker.get();
  return walker && walker->prone;
}

void AI::findPlayer() {
  // Through the camera's shared fields; a scene without them falls back to the object tagged
  // "Player", carrying its own weapon set.
  engine::CameraControlBase* camera = engine::CameraControlBase::onMainCamera(world());
  GameObject* player = camera ? camera->playerObj.get() : nullptr;
  if (!player) player = world().findWithTag("Player");
  playerObj = player;
  playerTransform = downNPC ? targetForDownNPCOnly : playerObj;
  weaponObj = camera ? camera->weaponObj : ObjectRef();
  // A camera not set up yet has no weapon object: the player's core names the same one.
  engine::PlayerCore* core = player ? player->getComponent<engine::PlayerCore>() : nullptr;
  if (!weaponObj && core) weaponObj = core->weaponObj;
  GameObject* weapons = weaponObj ? weaponObj.get() : player;
  PlayerArsenalComponent = weapons ? weapons->getComponentInChildren<engine::PlayerArsenal>(true) : nullptr;
  FPSWalker = player ? player->getComponent<engine::PlayerWalker>() : nullptr;
  playerBody_ = player ? player->getComponent<engine::CapsuleCollider>() : nullptr;
}

const char* AI::routineName(RoutineKind kind) {
  switch (kind) {
    case RoutineKind::StandWatch: return "StandWatch";
    case RoutineKind::Patrol: return "Patrol";
    case RoutineKind::AttackTarget: return "AttackTarget";
    case RoutineKind::Shoot: return "Shoot";
    case RoutineKind::RotateTowards: return "RotateTowards";
    case RoutineKind::UpdateModelYaw: return "UpdateModelYaw";
    case RoutineKind::PlayFootSteps: return "PlayFootSteps";
  }
  return "";
}

bool AI::isRunning(RoutineKind kind) const {
  const engine::RoutineHandle& h = routines_[static_cast<int>(kind)];
  return !h.empty() && isRoutineRunning(h);
}

void AI::startTracked(RoutineKind kind, engine::Routine routine) {
  engine::RoutineHandle started = startRoutine(std::move(routine));
  // A routine that ended inside its first step may already have started its successor.
  if (!started.empty() && isRoutineRunning(started)) tracked(kind) = started;
  else if (!isRunning(kind)) tracked(kind) = started;
}

void AI::stopTracked(RoutineKind kind) {
  engine::RoutineHandle& h = tracked(kind);
  if (!h.empty()) stopRoutine(h);
  h = {};
}

// ---------------------------------------------------------------------------------------------
// Engine calls

void AI::onStart() {
  hits.reserve(kSightHitsReserve);  // the sight cast fills it each look; grown here, not in a frame
  NPCMgrObj = world().find("NPC Manager");
  NpcRosterComponent = NPCMgrObj ? NPCMgrObj->getComponent<engine::NpcRoster>() : nullptr;
  if (!NpcRosterComponent) {
    engine::logWarning("creature '%s': the scene has no \"NPC Manager\" with a roster", gameObject().name().c_str());
  }
  // Draw first: a creature that does not survive never joins the roster.
  if (world().random().value() > randomSpawnChance) {
    world().destroy(gameObject());
    return;
  }
  if (engine::NpcRoster* roster = NpcRosterComponent.get()) roster->add(*this);
}

void AI::onEnable() {
  GameObject& self = gameObject();
  myTransform = self;
  upVec = math::kUp;
  startPosition = transform().position();
  timeout = 0.0f;
  attackedTime = -16.0f;
  if (jokeFx) jokePlaying = -2.0f * jokeFx->lengthSeconds;
  collisionState = false;

  auto makeSource = [&](float volume) -> engine::SoundSource& {
    engine::SoundSource& s = self.addComponent<engine::SoundSource>();
    s.spatialBlend = 1.0f;
    s.volume = volume;
    s.pitch = 1.0f;
    s.dopplerLevel = 0.0f;
    s.bypassEffects = true;
    s.bypassListenerEffects = true;
    s.bypassReverbZones = true;
    s.maxDistance = 10.0f;
    s.rolloff = engine::Rolloff::Linear;
    s.playOnStart = false;
    return s;
  };
  footstepsFx = makeSource(footStepVol);
  vocalFx = makeSource(vocalVol);

  searchMask = kSearchMask;
  if (!objectWithAnims) objectWithAnims = self;
  AnimatorComponent = objectWithAnims->getComponent<engine::AnimationController>();

  findPlayer();

  NpcAttackUnitComponent = self.getComponent<engine::NpcAttackUnit>();
  HealthUnitComponent = self.getComponent<engine::HealthUnit>();
  agent = self.getComponent<engine::NavAgent>();
  if (engine::NavAgent* a = navAgent()) {
    a->setSpeed(runSpeed);
    a->setAcceleration(60.0f);
  }

  colliders.clear();
  std::vector<engine::Collider*> found;
  self.getComponentsInChildren<engine::Collider>(found, true);
  for (engine::Collider* c : found) colliders.emplace_back(c);
  attackRangeAmt = attackRange;

  setAnimState(0);
  if (!spawned) SpawnNPC();
  if (engine::NpcAttackUnit* attack = NpcAttackUnitComponent.get()) attack->ReadyAttack();
}

void AI::onDisable() {
  stopAllRoutines();
  for (engine::RoutineHandle& h : routines_) h = {};
}

// ---------------------------------------------------------------------------------------------
// Operations

void AI::SpawnNPC() {
  stopAllRoutines();
  for (engine::RoutineHandle& h : routines_) h = {};
  // A routine cut short leaves its flags as they were; start again from a clean slate.
  turning = false;
  attackFinished = true;

  engine::NavAgent* a = navAgent();
  if (!a || !a->isOnNavMesh()) {
    engine::logWarning("%s", kNoNavMeshMessage);
    return;
  }
  spawnTime = now();
  startTracked(RoutineKind::PlayFootSteps, PlayFootSteps());
  if (objectWithAnims.get() != myTransform.get()) startTracked(RoutineKind::UpdateModelYaw, UpdateModelYaw());

  if (huntPlayer) {
    target = playerTransform;
    targetEyeHeight = playerBodyHeight() * 0.25f;
    if (GameObject* t = target.get()) lastVisibleTargetPosition = aimPointOf(*t);
    attackRange = 2048.0f;
    startTracked(RoutineKind::AttackTarget, AttackTarget());
    speedAmt = runSpeed;
    TravelToPoint(positionOf(playerObj));
    return;
  }
  engine::WaypointSet* set = waypointGroup.get();
  GameObject* first = set ? set->at(firstWaypoint - 1) : nullptr;
  if (standWatch || !first) {
    TravelToPoint(startPosition);
    startTracked(RoutineKind::StandWatch, StandWatch());
    return;
  }
  curWayPoint = first;
  speedAmt = runSpeed;
  startPosition = first->transform().position();
  TravelToPoint(startPosition);
  startTracked(RoutineKind::Patrol, Patrol());
}

void AI::TravelToPoint(Vec3 position) {
  if (!attackFinished) return;
  engine::NavAgent* a = navAgent();
  if (!a) return;
  a->setDestination(position);
  a->resume();
  a->setSpeed(std::max(0.0f, speedAmt));
  SetSpeed(speedAmt);
}

void AI::SetSpeed(float speed) {
  engine::NavAgent* a = navAgent();
  const bool hasPath = a && a->hasPath();
  if (speed > walkSpeed && hasPath) {
    setAnimState(2);
    stepInterval = runStepTime;
  } else if (speed > 0.0f && hasPath) {
    setAnimState(1);
    stepInterval = walkStepTime;
  } else {
    if (attackFinished && attackTime < now()) setAnimState(0);
    stepInterval = -1.0f;
  }
}

GameObject* AI::PickNextWaypoint(int n) {
  engine::WaypointSet* set = waypointGroup.get();
  if (!set) return nullptr;
  if (countBackwards) {
    if (n != 0) return set->at(n - 1);
    countBackwards = false;
    return set->at(1);
  }
  if (n < set->count() - 1) return set->at(n + 1);
  countBackwards = true;
  return set->at(n - 1);
}

void AI::InitializeAnim() {
  if (!animInit && !animInitialized) {
    animInit = true;
    animInitialized = true;
  } else {
    animInit = false;
  }
}

void AI::slowDown() {
  runSpeed = 0.1f;
  walkSpeed = 0.1f;
  if (engine::AnimationController* anim = AnimatorComponent.get()) anim->setSpeed(0.2f);
}

void AI::setNormal() {
  // The speeds stay at their slowed values: only the animation recovers.
  if (engine::AnimationController* anim = AnimatorComponent.get()) anim->setSpeed(1.0f);
}

void AI::CommandNPC() {
  if (factionNum == 1 && followOnUse && now() > commandedTime + 0.5f) {
    orderedMove = false;
    cancelRotate = false;
    commandedTime = now();
    if (attackFinished && !turning) {
      stopTracked(RoutineKind::RotateTowards);
      startTracked(RoutineKind::RotateTowards, RotateTowards(positionOf(playerObj), 10.0f, 2.0f, false));
    }
    if (followPlayer) {
      playPair(stayFx1, stayFx2);
      startPosition = transform().position();
      followPlayer = false;
    } else {
      playPair(followFx1, followFx2);
      followPlayer = true;
    }
  }
  if (jokeFx && factionNum == 1 && followOnUse) {
    if (jokeCount == 0) talkedTime = now();
    if (now() < talkedTime + 0.5f) {
      talkedTime = now();
      jokeCount += 1;
      if (jokeCount > jokeActivate) {
        playVoice(jokeFx2 && world().random().value() <= 0.5f ? jokeFx2 : jokeFx);
        jokePlaying = now();
        jokeCount = 0;
      }
    } else {
      jokeCount = 0;
    }
  }
}

void AI::GoToPosition(Vec3 position, bool runToPos) {
  orderedMove = runToPos;
  cancelRotate = true;
  startPosition = position;
}

void AI::ChangeFaction(int factionChange) {
  target.reset();
  factionNum = factionChange;
}

// ---------------------------------------------------------------------------------------------
// Shared steps of the routines

void AI::rangeUpdate() {
  attackRangeAmt = attackedTime + kAttackedMemorySeconds > now() ? attackRange * 6.0f : attackRange;
}

void AI::collisionSwitchOff() {
  GameObject* player = playerObj.get();
  engine::CapsuleCollider* body = playerBody_.get();
  if (!player || !player->activeInHierarchy() || collisionState || !body) return;
  engine::Physics& physics = world().physics();
  for (const auto& c : colliders) {
    if (engine::Collider* collider = c.get()) physics.ignoreCollision(*collider, *body);
  }
  collisionState = true;
}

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
    if (d > 2.0f * pickNextDestDist) {
      speedAmt = runSpeed;
      lastRunTime = now();
    } else if (now() > lastRunTime + 2.0f) {
      speedAmt = walkSpeed;
    }
    TravelToPoint(playerPosition);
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
    if (attackTime < now()) {
      const Vec3 position = transform().position();
      const float playerDistance = math::distance(positionOf(playerObj), position);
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
        TravelToPoint(positionOf(playerObj));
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
    if (world().time().levelAge < 1.0f) co_await engine::waitSeconds(1.0f);

    engine::NpcBrain* targetBrain = TargetAIComponent.get();
    const bool targetBrainOff = targetBrain && !targetBrain->isActiveAndEnabled();
    if (!target || (targetBrainOff && !huntPlayer)) {
      timeout = 0.0f;
      heardPlayer = false;
      heardTarget = false;
      damaged = false;
      TargetAIComponent.reset();
      co_return;
    }

    engine::Random& random = world().random();
    if (now() > lastTauntTime + tauntDelay && random.value() < tauntChance && (alertTaunt || alertSnds.empty()) &&
        !tauntSnds.empty()) {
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
      TravelToPoint(positionOf(target));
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
        timeout = now() + kSearchSeconds;
        if (distance > shootRange) {
          if (!huntPlayer) SearchTarget();
        } else {
          if (!turning) {
            stopTracked(RoutineKind::RotateTowards);
            startTracked(RoutineKind::RotateTowards, RotateTowards(lastVisibleTargetPosition, 20.0f, 2.0f, true));
          }
          speedAmt = 0.0f;
          SetSpeed(0.0f);
          if (engine::NavAgent* a = navAgent()) a->setSpeed(0.0f);
        }
        InitializeAnim();
        speedAmt = runSpeed;

        const Vec3 forward = transform().forward();
        const Vec3 toAim = flat(lastVisibleTargetPosition - (transform().position() + transform().up() * eyeHeight));
        const float angle = math::angle(toAim, forward);
        if (distance < shootRange && angle < shootAngle) {
          if (attackFinished && !downNPC) {
            startTracked(RoutineKind::Shoot, Shoot());
            co_await tracked(RoutineKind::Shoot);
          } else {
            speedAmt = 0.0f;
            SetSpeed(0.0f);
            if (engine::NavAgent* a = navAgent()) a->stop();
            GameManager::levelFailed = true;
          }
        }
      } else if (!huntPlayer && attackFinished) {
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
  co_await engine::waitSeconds(delayShootTime + world().random().range(shotDuration, shotDuration + 0.75f));

  attackFinished = true;
  health = HealthUnitComponent.get();
  if (health && health->hitPoints > 0.0f) setAnimState(0);
}

engine::Routine AI::RotateTowards(Vec3 position, float rotationSpeed, float turnTimer, bool attacking) {
  const float turnTime = now();
  SetSpeed(0.0f);
  if (engine::NavAgent* a = navAgent()) a->stop();
  while (now() < turnTime + turnTimer && !cancelRotate) {
    turning = true;
    GameObject* t = target.get();
    engine::NpcBrain* targetBrain = TargetAIComponent.get();
    if (pursueTarget) {
      if (GameObject* lean = leanPoint()) position = lean->transform().position();
    } else if (t && attacking && (target == playerTransform || (targetBrain && targetBrain->isActiveAndEnabled()))) {
      lastVisibleTargetPosition = aimPointOf(*t);
    } else {
      lastVisibleTargetPosition = position;
    }
    const Vec3 direction = flat(lastVisibleTargetPosition - transform().position());
    if (direction.x == 0.0f || direction.z == 0.0f) break;
    const engine::Quat goal = math::lookRotation(direction, math::kUp);
    const engine::Quat turned =
        math::slerp(transform().rotation(), goal, math::clamp01(rotationSpeed * world().time().deltaSeconds));
    transform().setRotation(math::fromEuler(0.0f, math::toEuler(turned).y, 0.0f));
    co_await engine::nextFrame();
  }
  cancelRotate = false;
  turning = false;
}

engine::Routine AI::UpdateModelYaw() {
  for (;;) {
    const float goal = stepInterval > 0.0f ? movingYaw : idleYaw;
    yawAmt = math::moveTowards(yawAmt, goal, 180.0f * world().time().deltaSeconds);
    // Rewriting an unchanged pose would mark the model moved, and make the next physics query of
    // the frame look over every collider again: write only a yaw that the model does not show.
    if (GameObject* model = objectWithAnims.get()) {
      engine::Transform& t = model->transform();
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
      const auto& clip = footSteps[static_cast<std::size_t>(world().random().range(0, static_cast<int>(footSteps.size())))];
      if (clip) steps->playOneShot(*clip);
    }
    co_await engine::waitSeconds(stepInterval);
  }
}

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

void AI::CanSeeTarget() {
  const float t = now();
  // 1. Nothing changes in the first second after spawning.
  if (t < spawnTime + 1.0f) return;

  // 2. A dead, disabled or vanished target is dropped.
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

  // 3. The player: heard, hunted, or aimed at round a corner.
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
      if (weapon->shootStartTime + 2.0f > t && !weapon->silentShots) {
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

  // 4. Only the player, the lean point or a live creature is looked for.
  targetBrain = TargetAIComponent.get();
  current = target.get();
  const bool relevant = (current && target == playerTransform) || (lean && current == lean) ||
                        (targetBrain && targetBrain->isActiveAndEnabled() && current);
  if (!relevant) {
    targetVisible = false;
    return;
  }

  // 5, 6. Where to look, and whether it is in range.
  targetPos = aimPointOf(*current);
  targetDistance = math::distance(eye, targetPos);
  targetDirection = math::normalized(targetPos - eye);
  if (targetDistance > attackRangeAmt) {
    sightBlocked = true;
    targetVisible = false;
    return;
  }

  // 7. One cast that returns every hit.
  world().physics().raycastAll(eye, targetDirection, targetDistance, searchMask, hits);
  sightBlocked = false;

  // 8. A player behind the creature is not seen by a creature that is not alert.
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

  // 10. The hits as the cast returned them.
  GameObject* self = &gameObject();
  engine::Collider* leanCollider = FPSWalker ? FPSWalker->leanCol.get() : nullptr;
  bool blocked = false;
  for (const engine::RaycastHit& hit : hits) {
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
    // 11. Seen, also when the cast hit nothing.
    pursueTarget = lean && current == lean;
    targetVisible = true;
    return;
  }

  // 12. Blocked; a creature heard fighting nearby is still searched for.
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

// ---------------------------------------------------------------------------------------------
// Debug drawing

void AI::onDebugDraw(engine::DebugDraw& draw) {
  if (!drawDebugGizmos) return;
  using Colour = engine::DebugDraw::Colour;
  const Colour yellow{1.0f, 0.92f, 0.016f, 1.0f};
  const Colour red{1.0f, 0.0f, 0.0f, 1.0f};
  const Colour green{0.0f, 1.0f, 0.0f, 1.0f};
  const Colour blue{0.0f, 0.0f, 1.0f, 1.0f};
  const engine::Transform& t = transform();
  const Vec3 position = t.position();
  draw.wireSphere(position, 0.2f, yellow);
  draw.wireSphere(position + Vec3{0.0f, eyeHeight, 0.0f}, 0.2f, red);
  const Vec3 eye = position + t.up() * eyeHeight;
  engine::RaycastHit hit;
  const bool blocked = world().physics().linecast(eye, lastVisibleTargetPosition, hit);
  draw.line(eye, lastVisibleTargetPosition, blocked ? red : green);
  draw.wireSphere(lastVisibleTargetPosition, 0.2f, blocked ? red : green);
  if (GameObject* aimed = target.get()) draw.line(eye, aimPointOf(*aimed), yellow);
  draw.wireSphere(position + t.forward() * 0.6f + t.up() * eyeHeight, 0.2f, green);
  agent = gameObject().getComponent<engine::NavAgent>();
  if (engine::NavAgent* a = navAgent()) {
    const Vec3 side = math::rotate(math::angleAxis(-90.0f, t.up()), t.forward()) * a->radius();
    draw.wireSphere(eye + side, 0.2f, blue);
    draw.wireSphere(eye - side, 0.2f, blue);
  }
}

}  // namespace hunt
