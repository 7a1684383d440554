#pragma once

#include <memory>
#include <vector>

#include "core/Object.h"
#include "fps/DamageEntry.h"
#include "math/Math.h"
#include "physics/CharacterMover.h"

namespace engine {
class ClipPlayer;
class GameObject;
struct AnimationClip;
}  // namespace engine

namespace hunt {

// A creature that walks a fixed route of waypoints through its character mover, with gravity:
// it pauses at each waypoint, turns back at the ends when loop is set, and stops for good when
// ApplyDamageToEnemy kills it. The horizontal step is patrolSpeed per frame, so the walk follows
// the frame rate and ignores the time scale, except that nothing runs at a time scale of 0.
// A HealthUnit beside it hands the player's hits to ApplyDamageToEnemy.
class EnemyPlayer : public engine::DamageEntry {
 public:
  using Clip = std::shared_ptr<const engine::AnimationClip>;

  bool attacking = false;
  std::vector<engine::Handle<engine::GameObject>> waypoint;  // the route, in order
  Clip idleAnim;                                             // while pausing at a waypoint
  engine::Vec3 newDir{0.0f, 0.0f, 0.0f};
  engine::Handle<engine::GameObject> ToVehicle;
  float minimumdistance = 8.5f;
  Clip walkAnim;  // while walking
  Clip runAnim;
  Clip deathAnim;  // on death
  Clip hitAnim;
  float patrolSpeed = 0.03f;  // metres per frame, not per second
  float RunSpeed = 0.1f;
  bool loop = true;            // turn back at the ends of the route instead of stopping
  float dampingLook = 6.0f;    // turning rate factor, per second
  float pauseDuration = 0.0f;  // game seconds to stand at each waypoint
  float gravity = 20.0f;       // metres per second squared, downward
  float curTime = 0.0f;        // game time at which the current pause began; 0: no pause running
  int currentWaypoint = 0;     // index of the waypoint being approached
  engine::Handle<engine::CharacterMover> character;                      // taken on start
  engine::CollisionFlags collisionFlags = engine::CollisionFlags::None;  // of the last move
  float verticalSpeed = 0.0f;                                            // metres per second, up positive
  engine::Handle<engine::ClipPlayer> animation;                          // taken on start
  bool forward = true;  // walking the route in ascending order
  bool attack = false;
  bool dead = false;  // set by the damage call; stops all behaviour
  int p = 0;

  static constexpr float kArriveDistance = 0.5f;  // metres from a waypoint that count as there

  // One step toward the current waypoint, walking the route forward (forw) or backward.
  void patrol(bool forw);
  // The last move touched ground below.
  bool IsGrounded() const;
  // Kills the creature: it stops where it stands and plays its death clip. The amount does not
  // matter: one call is death.
  void ApplyDamageToEnemy(int damage) override;

 protected:
  void onStart() override;
  void onUpdate() override;

 private:
  // Plays a clip by its name unless it already plays, so that asking every frame keeps it going.
  void keepPlaying(const Clip& clip);

  bool warnedMissingWaypoint_ = false;
};

}  // namespace hunt
