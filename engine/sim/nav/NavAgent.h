#pragma once

#include <cstddef>
#include <cstdint>

#include "core/Component.h"
#include "core/Object.h"
#include "math/Math.h"

namespace engine {

class GameObject;
class Navigation;

// Walks its object over this world's navigation mesh. The crowd owns the position while the agent
// is on the mesh: each frame, after the late frame steps, the object is moved to where the crowd
// put it. Move the object yourself only through warp().
//
// The agent joins the crowd when enabled, reading its object's position then, and leaves when
// disabled or destroyed. An object that is not on the mesh when it joins stays where it is,
// warns once, and reports isOnNavMesh() false until it is warped onto the mesh.
class NavAgent : public Component {
 public:
  // Movement limits; they take effect on the next frame.
  float speed() const { return speed_; }
  // Limits outside their range (NaN and infinity included) are a caller's bug and assert.
  void setSpeed(float metresPerSecond);  // [Limit: >= 0]
  float acceleration() const { return acceleration_; }
  void setAcceleration(float metresPerSecondSquared);  // [Limit: >= 0]
  // While it moves (not stopped), the agent turns its object toward its horizontal velocity by at
  // most this many degrees per second, keeping it upright; stopped, it leaves the facing alone so
  // that other code may turn it. 0 never turns. [Limit: >= 0]
  float angularSpeed() const { return angularSpeed_; }
  void setAngularSpeed(float degreesPerSecond);
  float radius() const { return radius_; }
  // Spacing between agents; walls keep the mesh's own agent radius. [Limit: > 0, at most the crowd's
  // maxAgentRadius]
  void setRadius(float metres);
  float height() const { return height_; }
  void setHeight(float metres);  // [Limit: > 0]
  float stoppingDistance() const { return stoppingDistance_; }
  // Arrival this close to the destination, along the path. Above 0 the agent brakes on the way in,
  // within its acceleration, so that it comes to rest there rather than coasting on past it.
  // [Limit: >= 0]
  void setStoppingDistance(float metres);

  // Heads for target, or for the nearest point of the mesh to it (within the crowd's
  // destinationSearchExtents). False when off the mesh, or when nothing of the mesh is near target.
  bool setDestination(Vec3 target);
  // Heads for where target stands now, and with a stopping distance keeps that distance from
  // where target stands each frame (straight across, braking the sooner the faster target comes
  // closer): an agent that runs at something moving comes to rest in front of it, not where it
  // was. The path is not planned again on its own: set the destination again to follow further.
  bool setDestination(GameObject& target);
  // Where the agent is heading: the target as moved onto the mesh.
  Vec3 destination() const { return destination_; }
  // A destination is set and not reached yet.
  bool hasPath() const { return hasPath_; }
  // The crowd only found its way part of the way: it waits at the closest point it can reach.
  bool isPathPartial() const;
  // Drops the destination; the agent slows to a halt.
  void resetPath();

  // Halts at once and holds still, keeping the path; resume() walks on.
  bool isStopped() const { return stopped_; }
  void stop();
  void resume();

  // Metres per second; zero off the mesh.
  Vec3 velocity() const;
  // Along the path to the destination; zero without a path.
  float remainingDistance() const;
  bool isOnNavMesh() const { return crowdIndex_ >= 0; }
  // Moves the agent and its object to position, dropping its path. False, with a warning, when
  // position is not on the mesh: the agent then stays where it was.
  bool warp(Vec3 position);

 protected:
  void onEnable() override;
  void onDisable() override;

 private:
  friend class Navigation;

  Navigation* navigation_ = nullptr;  // while enabled
  int crowdIndex_ = -1;               // slot in the crowd while on the mesh
  std::size_t activeSlot_ = 0;        // position in the navigation's list of agents on the mesh

  float speed_ = 3.5f;
  float acceleration_ = 8.0f;
  float angularSpeed_ = 120.0f;
  float radius_ = 0.5f;
  float height_ = 2.0f;
  float stoppingDistance_ = 0.0f;
  float brakeSpeed_ = -1.0f;   // the crowd's speed while braking for the stopping distance; < 0: not braking
  Handle<GameObject> chased_;  // the destination's object, when it was given as one
  Vec3 chasedLast_{0.0f, 0.0f, 0.0f};  // where it stood in the last frame

  Vec3 destination_{0.0f, 0.0f, 0.0f};
  Vec3 requested_{0.0f, 0.0f, 0.0f};  // the destination as asked for, before snapping to the mesh
  bool hasPath_ = false;
  bool stopped_ = false;
  bool coarse_ = false;  // steering with the crowd's coarse avoidance (far from the focus)
  // The upright yaw (degrees) the navigation last turned its object to, while the object has not
  // been turned or moved by anyone else since (its change count is still turnStamp_).
  bool turnKnown_ = false;
  float turnYaw_ = 0.0f;
  std::uint32_t turnStamp_ = 0;
};

}  // namespace engine
