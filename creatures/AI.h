#pragma once

#include <limits>
#include <memory>
#include <vector>

#include "core/Component.h"
#include "core/GameObject.h"
#include "core/Object.h"
#include "fps/NpcBrain.h"
#include "math/Math.h"
#include "physics/RaycastHit.h"

namespace engine {
class AnimationController;
class CapsuleCollider;
class Collider;
class HealthUnit;
class PlayerArsenal;
class PlayerWalker;
class SoundSource;
class WeaponUnit;
struct SoundClip;
}  // namespace engine

namespace hunt {

// The creature brain: a creature's configuration, its references to the player and the kit, and
// its run-time state. It brings the creature into play when enabled (or when its spawn point says
// so), moves it through its navigation agent and behaves through timed routines: guard, patrol,
// engage, attack, turn, model yaw and footsteps. Transforms are held as handles to their objects.
class AI : public engine::NpcBrain {
 public:
  using ObjectRef = engine::Handle<engine::GameObject>;
  using Clip = std::shared_ptr<const engine::SoundClip>;
  using Vec3 = engine::Vec3;

  static constexpr engine::LayerMask kSearchMask = 1059841;  // layers 0, 10, 11, 13 and 20

  // ---- References ----
  bool downNPC = false;  // heads for targetForDownNPCOnly, never attacks; arriving fails the level
  ObjectRef targetForDownNPCOnly;
  // spawned, playerObj, playerTransform: NpcBrain
  ObjectRef NPCMgrObj;
  engine::Handle<engine::PlayerWalker> FPSWalker;  // the player's walker
  // NpcAttackUnitComponent: NpcBrain
  engine::Handle<engine::PlayerArsenal> PlayerArsenalComponent;
  engine::Handle<engine::WeaponUnit> WeaponUnitComponent;  // cached when a shot is heard
  engine::Handle<engine::HealthUnit> HealthUnitComponent;
  // NpcSpawnPointComponent, NpcRosterComponent, TargetAIComponent, agent: NpcBrain
  std::vector<engine::Handle<engine::Collider>> colliders;
  bool collisionState = false;
  // AnimatorComponent: NpcBrain
  ObjectRef objectWithAnims;  // model child with the animation controller and the yaw offset
  ObjectRef myTransform;
  Vec3 upVec{0.0f, 1.0f, 0.0f};

  // ---- Movement and patrol ----
  float randomSpawnChance = 1.0f;  // probability of surviving start-up [Limit: 0..1]
  float runSpeed = 6.0f;           // metres per second
  float walkSpeed = 1.0f;          // metres per second
  float speedAmt = 1.0f;           // what TravelToPoint hands to the agent
  float lastRunTime = 0.0f;
  float idleYaw = 0.0f;    // degrees, model yaw while standing
  float movingYaw = 0.0f;  // degrees, model yaw while moving
  float yawAmt = 0.0f;
  // huntPlayer: NpcBrain
  bool patrolOnce = false;
  // walkOnPatrol: NpcBrain
  ObjectRef curWayPoint;
  // waypointGroup, firstWaypoint, standWatch: NpcBrain
  bool countBackwards = false;
  float pickNextDestDist = 2.5f;  // metres, arrival radius
  Vec3 startPosition{0.0f, 0.0f, 0.0f};
  float spawnTime = 0.0f;
  float walkStepTime = 1.0f;  // seconds between footsteps walking
  float runStepTime = 1.0f;   // seconds between footsteps running
  float stepInterval = 0.0f;  // -1 while standing

  // ---- Factions and commands ----
  // factionNum: NpcBrain
  bool playerAttacked = false;  // a faction-1 creature treats the player as hostile
  // attackedTime, followPlayer, followOnUse, leadPlayer, orderedMove: NpcBrain
  float commandedTime = 0.0f;
  float talkedTime = 0.0f;
  int jokeActivate = 33;
  float jokePlaying = 0.0f;
  int jokeCount = 0;

  // ---- Sounds ----
  float vocalVol = 0.7f;
  Clip stayFx1, stayFx2, followFx1, followFx2;
  // moveToFx1, moveToFx2: NpcBrain
  Clip jokeFx, jokeFx2;
  std::vector<Clip> tauntSnds;
  bool cancelAttackTaunt = false;
  float lastTauntTime = 0.0f;
  float tauntDelay = 2.0f;
  float tauntChance = 0.5f;
  float tauntVol = 0.7f;
  std::vector<Clip> alertSnds;
  float alertVol = 0.7f;
  bool alertTaunt = false;
  // vocalFx, footstepsFx: NpcBrain
  std::vector<Clip> footSteps;
  float footStepVol = 0.5f;

  // ---- Ranges and attack ----
  float shootRange = 15.0f;   // metres: stop, turn and attack within it
  float attackRange = 30.0f;  // metres: base engagement range
  float listenRange = 30.0f;  // metres: hearing range
  float shotDuration = 0.0f;  // seconds, base of an attack's random recovery
  float attackRangeAmt = 30.0f;
  // sneakRangeMod: NpcBrain
  float shootAngle = 3.0f;       // degrees
  float delayShootTime = 0.35f;  // seconds of wind-up
  // eyeHeight: NpcBrain
  bool drawDebugGizmos = false;

  // ---- Target state ----
  // target: NpcBrain
  bool targetVisible = false;
  Vec3 targetPos{0.0f, 0.0f, 0.0f};
  float attackTime = -16.0f;
  bool attackFinished = true;
  bool turning = false;
  bool cancelRotate = false;
  float targetDistance = 0.0f;
  Vec3 targetDirection{0.0f, 0.0f, 0.0f};
  std::vector<engine::RaycastHit> hits;
  static constexpr std::size_t kSightHitsReserve = 32;
  bool sightBlocked = false;
  // playerIsBehind, targetEyeHeight: NpcBrain
  bool pursueTarget = false;
  // lastVisibleTargetPosition: NpcBrain
  float timeout = 0.0f;
  // heardPlayer: NpcBrain
  bool heardTarget = false;
  bool damaged = false;
  // searchMask: NpcBrain
  engine::RaycastHit attackHit;

  // ---- Step pacing ----
  bool animInit = false;
  bool animInitialized = false;

  // ---- Declared for the kit and scene data; no operation here reads them ----
  ObjectRef weaponObj;
  engine::Handle<engine::HealthUnit> TargetHealthUnitComponent;
  engine::Handle<engine::AnimationController> AnimationComponent;
  float animSpeed = 1.0f;
  bool recycleNpcObjOnDeath = false;
  float walkAnimSpeed = 1.0f;
  float runAnimSpeed = 1.0f;
  bool ignoreFriendlyFire = false;
  bool playerFollow = false;
  float stepTime = 0.0f;
  float shootAnimSpeed = 1.0f;
  float randShotDelay = 0.75f;
  float lastVisibleTime = 0.0f;
  float targetRadius = 0.0f;
  bool followed = false;
  bool damagedState = false;
  float lastDamageTime = 0.0f;

  // ---- Operations ----
  void SpawnNPC() override;
  void TravelToPoint(Vec3 position);
  // To where object stands, coming to rest in front of it however it moves meanwhile (the agent's
  // stopping distance is kept from it frame by frame).
  void TravelToPoint(const ObjectRef& object);
  void SetSpeed(float speed);
  // The next waypoint after the one at index n (from 0); null without a waypoint set.
  engine::GameObject* PickNextWaypoint(int n);
  void InitializeAnim();
  void slowDown() override;
  void setNormal() override;
  void CommandNPC() override;
  void GoToPosition(Vec3 position, bool runToPos) override;
  void ChangeFaction(int factionChange);
  void CanSeeTarget();
  void SearchTarget();

  // ---- Timed routines ----
  engine::Routine StandWatch();
  engine::Routine Patrol();
  engine::Routine AttackTarget();
  engine::Routine Shoot();
  engine::Routine RotateTowards(Vec3 position, float rotationSpeed, float turnTimer, bool attacking);
  engine::Routine UpdateModelYaw();
  engine::Routine PlayFootSteps();

  // ---- The player as the brain finds it ----
  float playerBodyHeight() const override;
  bool playerCrouching() const override;
  bool playerProne() const override;

  // What is running, for tools: the routine of each kind that this brain started last.
  enum class RoutineKind {
    StandWatch,
    Patrol,
    AttackTarget,
    Shoot,
    RotateTowards,
    UpdateModelYaw,
    PlayFootSteps
  };
  static constexpr int kRoutineKinds = 7;
  static const char* routineName(RoutineKind kind);
  bool isRunning(RoutineKind kind) const;

  static constexpr const char* kNoNavMeshMessage =
      "<color=red>NPC can't find Navmesh:</color> Please bake Navmesh for this scene or reposition NPC "
      "closer to navmesh.";

 protected:
  void onEnable() override;
  void onStart() override;
  void onDisable() override;
  void onDebugDraw(engine::DebugDraw& draw) override;

 private:
  float now() const;
  engine::NavAgent* navAgent() const;
  // The rest of a travel order, once the destination is set.
  void setOff(engine::NavAgent& agent);
  engine::Vec3 positionOf(const ObjectRef& object) const;
  engine::Vec3 aimPointOf(const engine::GameObject& object) const;
  void setAnimState(int state);
  void playVoice(const Clip& clip);
  bool jokeNotPlaying() const;
  void playPair(const Clip& first, const Clip& second);
  bool hasPlayerObject() const;
  // The player's lean point (the walker's part that moves sideways when leaning); none without one.
  engine::GameObject* leanPoint() const;
  // The stages of CanSeeTarget (SightStages holds what each decides).
  bool dropGoneTarget();
  bool sensePlayer(float now, Vec3 eye);
  bool lookingForTarget() const;
  void lineToTarget(Vec3 eye, const engine::GameObject& current);
  void castSight(Vec3 eye);
  bool unnoticedBehind(float now) const;
  bool viewBlocked(Vec3 eye, const engine::GameObject& current);
  void listenToTargetFight(float now);
  void findPlayer();
  void rangeUpdate();
  void collisionSwitchOff();
  bool engagementCheck() const;
  void rosterQuery();
  void standStill();
  void followThePlayer();
  void startTracked(RoutineKind kind, engine::Routine routine);
  void stopTracked(RoutineKind kind);
  engine::RoutineHandle& tracked(RoutineKind kind) { return routines_[static_cast<int>(kind)]; }

  engine::RoutineHandle routines_[kRoutineKinds];
  engine::Handle<engine::CapsuleCollider> playerBody_;  // the player's body capsule
  // What UpdateModelYaw last wrote to the model, so that an unchanged pose is not written again.
  float modelYawShown_ = std::numeric_limits<float>::quiet_NaN();
  engine::Quat modelRotationShown_{1.0f, 0.0f, 0.0f, 0.0f};
};

}  // namespace hunt
