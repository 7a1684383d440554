#pragma once

#include <vector>

#include "math/Math.h"
#include "nav/NavCrowdSettings.h"

class dtCrowd;
struct dtCrowdAgentParams;

namespace engine {

class NavMesh;

// The Detour crowd behind Navigation: agent slots by index, all allocated by init().
class NavCrowd {
 public:
  struct AgentParams {
    float radius = 0.5f;           // metres
    float height = 2.0f;           // metres
    float speed = 3.5f;            // metres per second
    float acceleration = 8.0f;     // metres per second squared
    bool coarseAvoidance = false;  // fewer velocity samples when steering round other agents
  };
  enum class Target { None, Pending, Valid, Failed };

  // One call that changed the crowd, as recorded by a call log (setLog).
  struct Call {
    enum class Kind : unsigned char { Add, Remove, SetParams, RequestTarget, ClearTarget, Halt, Update };
    Kind kind = Kind::Update;
    int index = -1;        // the agent's slot; for Add the slot it got (-1: refused)
    Vec3 point{};          // Add: the position; RequestTarget: the target before snapping
    Vec3 extents{};        // RequestTarget: the search half sizes
    AgentParams params{};  // Add, SetParams
    float seconds = 0.0f;  // Update: the step
  };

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

  // Appends every call that changes the crowd to log (null: stop), so that the same work can be
  // replayed into another crowd set up the same way. The log must outlive the recording; reserve
  // it beforehand, as growing it allocates.
  void setLog(std::vector<Call>* log) { log_ = log; }
  // The Detour settings add() and setParams() give an agent with these parameters.
  static void toDetour(const AgentParams& params, float maxAgentRadius, dtCrowdAgentParams& out);
  // The avoidance settings init() gives a Detour crowd: the full one, and the coarse one.
  static void setUpAvoidance(dtCrowd& crowd);
  // Agents whose path request waits in the crowd's path queue or for its search to end.
  int waitingForPath() const;

  Vec3 position(int index) const;
  Vec3 velocity(int index) const;
  Target target(int index) const;
  // The corridor ends on the target's polygon (not a partial path).
  bool reachesTarget(int index) const;
  // Along the steering corners, then straight on to the corridor's end.
  float remainingDistance(int index) const;

 private:
  void record(const Call& call) {
    if (log_) log_->push_back(call);
  }

  dtCrowd* crowd_ = nullptr;
  float maxAgentRadius_ = 0.0f;
  std::vector<Call>* log_ = nullptr;
};

}  // namespace engine
