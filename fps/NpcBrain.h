#pragma once

#include <memory>

#include "core/Component.h"
#include "core/GameObject.h"
#include "core/Object.h"
#include "math/Math.h"
#include "physics/RaycastHit.h"

namespace engine {

class AnimationController;
class NavAgent;
class NpcAttackUnit;
class NpcRoster;
class NpcSpawnPoint;
class SoundSource;
struct SoundClip;
class WaypointSet;

// The fields and calls of a creature's brain that the kit's creature side reads and writes (the
// roster, spawn points, the attack unit, the damage component, the player's use and shots). The
// game's brain derives from it; the kit finds the brain on a creature by this type. Transforms are
// held as handles to their objects.
class NpcBrain : public Component {
 public:
  // ---- Set by the kit ----
  bool spawned = false;               // a spawn point configures the brain before it spawns it
  bool huntPlayer = false;            // hunts the player at any range; set by every hit
  float attackedTime = -16.0f;        // game clock of the last hit taken
  Handle<WaypointSet> waypointGroup;  // ordered patrol points
  int firstWaypoint = 1;              // counted from 1
  bool walkOnPatrol = true;
  bool standWatch = false;
  Handle<NpcSpawnPoint> NpcSpawnPointComponent;  // the spawn point that made the creature

  // ---- Read by the kit ----
  int factionNum = 1;  // 1 is the player's side
  bool followPlayer = false;
  bool followOnUse = false;
  bool leadPlayer = false;
  bool orderedMove = false;
  bool heardPlayer = false;
  bool playerIsBehind = false;
  // Factor on the range at which a crouching player is noticed (three quarters of it prone).
  // [Limit: 0..1; 0 never notices a crouching player by sight]
  float sneakRangeMod = 0.4f;
  float eyeHeight = 0.4f;  // metres above the position, along world up [Limit: >= 0]
  std::uint32_t searchMask = 0;
  std::shared_ptr<const SoundClip> moveToFx1, moveToFx2;

  // ---- Target state, shared with the roster and the attack unit ----
  Handle<GameObject> target;
  Handle<NpcBrain> TargetAIComponent;  // the targeted creature's brain; none for the player
  float targetEyeHeight = 0.0f;
  Vec3 lastVisibleTargetPosition{0.0f, 0.0f, 0.0f};

  // ---- References the brain takes at enable ----
  Handle<GameObject> playerObj;
  Handle<GameObject> playerTransform;  // what the brain treats as the player
  Handle<NpcRoster> NpcRosterComponent;
  Handle<NpcAttackUnit> NpcAttackUnitComponent;
  Handle<NavAgent> agent;
  Handle<AnimationController> AnimatorComponent;
  Handle<SoundSource> vocalFx;
  Handle<SoundSource> footstepsFx;

  // ---- Operations the kit calls ----
  virtual void SpawnNPC() = 0;
  virtual void GoToPosition(Vec3 position, bool runToPos) = 0;
  virtual void CommandNPC() = 0;
  virtual void slowDown() = 0;
  virtual void setNormal() = 0;

  // The player's walker as this brain finds it: body capsule height (metres), crouch and prone.
  virtual float playerBodyHeight() const = 0;
  virtual bool playerCrouching() const = 0;
  virtual bool playerProne() const = 0;

  // Eye point: position + world up x eyeHeight.
  Vec3 eyePoint() const { return transform().position() + math::kUp * eyeHeight; }

 protected:
  NpcBrain() = default;
};

}  // namespace engine
