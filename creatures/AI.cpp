/*
 * Sets a creature up, carries out its movement orders and starts the timed routines that run its
 * behaviour. Enabling collects the components and finds the player, after which SpawnNPC picks one
 * opening routine: hunting, guarding or patrolling. The routines share state through plain
 * members: speedAmt is set before a travel order, attackFinished blocks such orders during an
 * attack, and stepInterval carries the gait to the footsteps and the model's yaw. Each routine
 * kind has one tracked handle, so that it can be awaited, replaced or stopped by kind.
 */
#include "creatures/AI.h"

#include <cmath>

#include "anim/AnimationController.h"
#include "audio/SoundClip.h"
#include "audio/SoundSource.h"
#include "core/DebugDraw.h"
#include "core/Log.h"
#include "core/World.h"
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

// jokePlaying is the moment the joke began. onEnable sets it two clip lengths below zero, so a 5
// second joke gives -10 + 5 = -5 and counts as over from time 0.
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
  // downNPC redirects playerTransform but not playerObj: a hunter's target becomes the given
  // object, while following still measures from the player.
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
  if (!started.empty() && isRoutineRunning(started))
    tracked(kind) = started;
  else if (!isRunning(kind))
    tracked(kind) = started;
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
    engine::logWarning("creature '%s': the scene has no \"NPC Manager\" with a roster",
                       gameObject().name().c_str());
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
  // Without a separate model the creature animates itself. SpawnNPC then leaves UpdateModelYaw
  // out, because it would turn the creature's own transform.
  if (!objectWithAnims) objectWithAnims = self;
  AnimatorComponent = objectWithAnims->getComponent<engine::AnimationController>();

  // Must come before SpawnNPC, which reads playerTransform and the player's body height for a
  // hunter. The same goes for the agent below, since SpawnNPC gives up without one.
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
  // Stops the caller too when that is one of this brain's routines: StandWatch and Patrol call
  // this and return straight after, so put nothing in between.
  stopAllRoutines();
  for (engine::RoutineHandle& h : routines_) h = {};
  // A routine cut short leaves its flags as they were; start again from a clean slate.
  turning = false;
  // Needed before the orders below: TravelToPoint ignores them while attackFinished is false,
  // which is how an interrupted Shoot leaves it.
  attackFinished = true;

  engine::NavAgent* a = navAgent();
  // Off the navigation mesh no routine is started, so the creature does nothing until SpawnNPC is
  // called again.
  if (!a || !a->isOnNavMesh()) {
    engine::logWarning("%s", kNoNavMeshMessage);
    return;
  }
  spawnTime = now();
  startTracked(RoutineKind::PlayFootSteps, PlayFootSteps());
  if (objectWithAnims.get() != myTransform.get()) startTracked(RoutineKind::UpdateModelYaw, UpdateModelYaw());

  if (huntPlayer) {
    target = playerTransform;
    // A low aim point, a quarter of the body height: 0.5 for a body 2 metres tall, 0 without a
    // body capsule.
    targetEyeHeight = playerBodyHeight() * 0.25f;
    if (GameObject* t = target.get()) lastVisibleTargetPosition = aimPointOf(*t);
    attackRange = 2048.0f;
    startTracked(RoutineKind::AttackTarget, AttackTarget());
    speedAmt = runSpeed;
    TravelToPoint(playerObj);
    return;
  }
  engine::WaypointSet* set = waypointGroup.get();
  // firstWaypoint counts from 1 and the set from 0, so 1 means index 0.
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
  // An attack in progress holds the creature in place: the order is dropped, not queued, and the
  // routines give theirs again on a later pass.
  if (!attackFinished) return;
  engine::NavAgent* a = navAgent();
  if (!a) return;
  a->setDestination(position);
  setOff(*a);
}

void AI::TravelToPoint(const ObjectRef& object) {
  GameObject* o = object.get();
  if (!o) return TravelToPoint(positionOf(object));
  if (!attackFinished) return;
  engine::NavAgent* a = navAgent();
  if (!a) return;
  a->setDestination(*o);
  setOff(*a);
}

// Call it after the destination is set: SetSpeed looks for a path and treats the creature as
// standing without one.
void AI::setOff(engine::NavAgent& a) {
  a.resume();
  a.setSpeed(std::max(0.0f, speedAmt));
  SetSpeed(speedAmt);
}

// Sets the animation and the footstep pace for a speed, but not the agent's own speed. The walk
// limit is strict: with walkSpeed 1, a speed of 6 runs (state 2) and a speed of 1 walks (state 1).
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
    // Idle waits until the attack has finished and attackTime, which Shoot sets 2 seconds ahead,
    // has passed; otherwise halting could cut the attack animation off.
    if (attackFinished && attackTime < now()) setAnimState(0);
    // Negative means standing: PlayFootSteps stays silent and UpdateModelYaw turns to idleYaw.
    stepInterval = -1.0f;
  }
}

// Goes to and fro instead of round: with four waypoints the indices run 0, 1, 2, 3, 2, 1, 0, 1.
// countBackwards keeps the direction between calls and flips at either end. The set needs at least
// two waypoints; Patrol deals with a set of one itself.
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

// Raises animInit on the first call and lowers it on later ones. While it is raised, StandWatch
// and AttackTarget wait one frame instead of the usual step, so the pass after the first movement
// comes quickly.
void AI::InitializeAnim() {
  if (!animInit && !animInitialized) {
    animInit = true;
    animInitialized = true;
  } else {
    animInit = false;
  }
}

void AI::slowDown() {
  // Both speeds become equal, so SetSpeed's strict comparison shows walking even for a run. The
  // agent itself slows at its next travel order, which hands it speedAmt.
  runSpeed = 0.1f;
  walkSpeed = 0.1f;
  if (engine::AnimationController* anim = AnimatorComponent.get()) anim->setSpeed(0.2f);
}

void AI::setNormal() {
  // The speeds stay at their slowed values: only the animation recovers.
  if (engine::AnimationController* anim = AnimatorComponent.get()) anim->setSpeed(1.0f);
}

void AI::CommandNPC() {
  // Each accepted use toggles between following and staying. Uses within half a second of the last
  // accepted one are ignored here, yet still reach the joke count below.
  if (factionNum == 1 && followOnUse && now() > commandedTime + 0.5f) {
    orderedMove = false;
    // Cleared first, since a raised cancelRotate would end the new turn before its first frame.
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
  // Counts uses that come less than half a second apart; a longer pause resets the count. With
  // jokeActivate at 33, the 34th use in a row plays a joke and the count starts again.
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
  // Read by the running routine on a later pass. With runToPos, a guard or a patroller not
  // following the player runs there; without it such a guard walks there and such a patroller
  // keeps to its waypoints.
  orderedMove = runToPos;
  cancelRotate = true;
  startPosition = position;
}

void AI::ChangeFaction(int factionChange) {
  // The old target was chosen for the old faction, so it is dropped; the next roster query passes
  // the new number.
  target.reset();
  factionNum = factionChange;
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
  const bool blocked = engine::physics(world()).linecast(eye, lastVisibleTargetPosition, hit);
  draw.line(eye, lastVisibleTargetPosition, blocked ? red : green);
  draw.wireSphere(lastVisibleTargetPosition, 0.2f, blocked ? red : green);
  if (GameObject* aimed = target.get()) draw.line(eye, aimPointOf(*aimed), yellow);
  draw.wireSphere(position + t.forward() * 0.6f + t.up() * eyeHeight, 0.2f, green);
  agent = gameObject().getComponent<engine::NavAgent>();
  if (engine::NavAgent* a = navAgent()) {
    // The two blue spheres lie one agent radius to either side of the eye, showing the agent's
    // width.
    const Vec3 side = math::rotate(math::angleAxis(-90.0f, t.up()), t.forward()) * a->radius();
    draw.wireSphere(eye + side, 0.2f, blue);
    draw.wireSphere(eye - side, 0.2f, blue);
  }
}

}  // namespace hunt
