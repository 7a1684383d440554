#pragma once

#include "platform/math/Math.h"
#include "platform/nav/NavCrowdSettings.h"

class dtCrowd;

namespace engine {

class NavMesh;

// The Detour crowd behind Navigation: agent slots by index, all allocated by init().
class NavCrowd {
 public:
  struct AgentParams {
    float radius = 0.5f;        // metres
    float height = 2.0f;        // metres
    float speed = 3.5f;         // metres per second
    float acceleration = 8.0f;  // metres per second squared
  };
  enum class Target { None, Pending, Valid, Failed };

  NavCrowd() = default;
  NavCrowd(const NavCrowd&) = delete;
  NavCrowd& operator=(const NavCrowd&) = delete;
  ~NavCrowd();

  bool init(const NavMesh& mesh, const NavCrowdSettings& settings);

  // The slot, or -1 when the crowd is full. position must be on the mesh.
  int add(Vec3 position, const AgentParams& params);
  void remove(int index);
  void setParams(int index, const AgentParams& params);

  // Moves target onto the mesh within extents; false when no polygon is that close.
  bool requestTarget(int index, Vec3 target, Vec3 extents, Vec3& snapped);
  // Drops the target; the agent slows to a stop within its acceleration.
  void clearTarget(int index);
  // Zero velocity at once, path kept.
  void halt(int index);

  void update(float deltaSeconds);

  Vec3 position(int index) const;
  Vec3 velocity(int index) const;
  Target target(int index) const;
  // The corridor ends on the target's polygon (not a partial path).
  bool reachesTarget(int index) const;
  // Along the steering corners, then straight on to the corridor's end.
  float remainingDistance(int index) const;

 private:
  dtCrowd* crowd_ = nullptr;
  float maxAgentRadius_ = 0.0f;
};

}  // namespace engine
