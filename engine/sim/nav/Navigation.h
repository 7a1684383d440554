#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <vector>

#include "core/World.h"
#include "nav/NavCrowd.h"
#include "nav/NavCrowdSettings.h"
#include "nav/NavGeometry.h"
#include "nav/NavMesh.h"
#include "nav/NavSettings.h"

namespace engine {

class NavAgent;

// A world's navigation: its mesh and the crowd that walks every NavAgent over it. Created on
// first use by world.service<Navigation>(); it outlives scene loads, and a new level replaces the
// mesh. Agents move after the late frame steps (frame step 6), by the frame's game step, so a
// time scale of 0 holds them.
class Navigation final : public WorldService, public WorldSystem {
 public:
  explicit Navigation(World& world);
  ~Navigation() override;
  Navigation(const Navigation&) = delete;
  Navigation& operator=(const Navigation&) = delete;

  // A level's mesh without rebuilding it at every load: loads cacheDir's bake for this geometry
  // and settings when one is there and sound, else shippedDir's (a read-only folder of bakes
  // that came with the game; none when empty), else builds (rejected bakes are rebuilt, with a
  // warning) and writes the bake to cacheDir. Then makes it this world's mesh. False, with a
  // warning, when nothing could be built; the previous mesh then stays. The mesh keeps geometry,
  // for carveBox. A bake is only ever taken for the inputs it was baked from: its name and its
  // header carry the key of the geometry and settings.
  bool buildOrLoad(const NavGeometry& geometry, const NavSettings& settings,
                   const std::filesystem::path& cacheDir, const std::filesystem::path& shippedDir = {});
  // Where buildOrLoad keeps the bake of a key.
  static std::filesystem::path cacheFile(const std::filesystem::path& cacheDir, std::uint64_t key);

  // Replaces the mesh. Agents drop their paths and join again where they stand.
  void setMesh(NavMesh mesh);
  void clearMesh();
  // A solid box put up while the mesh is in use becomes an obstacle: see NavMesh::carveBox. The
  // tiles it reaches are rebuilt and agents walking over them plan their paths anew. Returns the
  // number of tiles rebuilt (0 without a mesh).
  int carveBox(Vec3 centre, Vec3 size, Quat rotation);
  const NavMesh* mesh() const { return mesh_ ? &*mesh_ : nullptr; }

  // Reallocates the crowd when a mesh is set; agents join again where they stand.
  void setCrowdSettings(const NavCrowdSettings& settings);
  const NavCrowdSettings& crowdSettings() const { return crowdSettings_; }

  // Agents walking on the mesh now.
  int agentCount() const { return static_cast<int>(active_.size()); }
  // Agents whose path search waits in the crowd's queue or is still running.
  int agentsWaitingForPath() const { return crowd_ ? crowd_->waitingForPath() : 0; }
  // Records every call made to the crowd into log (null: stop), this crowd's and every later
  // one's; see NavCrowd::setLog.
  void setCrowdLog(std::vector<NavCrowd::Call>* log);
  // How often buildOrLoad built, and how often it loaded a bake instead.
  int buildCount() const { return builds_; }
  int loadCount() const { return loads_; }

  // Where detail matters (the player): agents farther than nearMetres from it, across the ground,
  // steer round each other with the crowd's coarse avoidance, which samples far fewer velocities;
  // nearer ones, and all of them while no focus is set, with the full one. An agent changes over
  // a tenth of nearMetres past the line, so one walking along it does not flip every frame.
  void setFocus(Vec3 point, float nearMetres);
  void clearFocus();

  // One crowd step by deltaSeconds, then each object moved to its agent. The frame calls it;
  // tools and benchmarks may too.
  void step(float deltaSeconds);

  void afterLateUpdate() override;

 private:
  friend class NavAgent;

  void enroll(NavAgent& agent);
  void withdraw(NavAgent& agent);
  bool join(NavAgent& agent, Vec3 position);
  void leave(NavAgent& agent);
  void rejoinAll();
  void pushParams(NavAgent& agent);
  static NavCrowd::AgentParams paramsOf(const NavAgent& agent);
  // Each agent's avoidance from its distance to the focus, before the crowd steps.
  void updateDetail();
  // The speed the crowd is given: 0 while stopped, the braking speed while braking, else speed.
  static float crowdSpeedOf(const NavAgent& agent);
  // Lowers the agent's speed to what its acceleration can stop within distanceLeft (metres), less
  // closing, the speed at which what it runs at comes towards it.
  void brake(NavAgent& agent, float distanceLeft, float closing);
  // For an agent heading for an object: the straight distance to where it stands now, and how
  // fast it comes closer (metres per second). False when the agent heads for a point.
  static bool chaseGap(NavAgent& agent, float deltaSeconds, float& gap, float& closing);
  void stopBraking(NavAgent& agent);
  // Drops the path where the agent is (arrived, or the crowd gave up), braking to a halt.
  void arrive(NavAgent& agent);
  void hold(NavAgent& agent);
  bool moveTo(NavAgent& agent, Vec3 target);
  void clearPath(NavAgent& agent);
  bool warp(NavAgent& agent, Vec3 position);
  Vec3 velocityOf(const NavAgent& agent) const;
  float remainingDistanceOf(const NavAgent& agent) const;
  // Faces a moving agent's object along its horizontal velocity, at most angularSpeed per second,
  // keeping it upright.
  static void turnAlongVelocity(NavAgent& agent, Vec3 velocity, float deltaSeconds);
  bool partialPathOf(const NavAgent& agent) const;

  World& world_;
  std::optional<NavMesh> mesh_;
  std::unique_ptr<NavCrowd> crowd_;  // null without a mesh
  std::vector<NavCrowd::Call>* crowdLog_ = nullptr;
  NavCrowdSettings crowdSettings_;
  std::vector<NavAgent*> enrolled_;  // every enabled agent, on the mesh or not
  std::vector<NavAgent*> active_;    // agents in the crowd; reserved for the budget
  int builds_ = 0;
  int loads_ = 0;
  bool hasFocus_ = false;
  Vec3 focus_{0.0f, 0.0f, 0.0f};
  float focusNear_ = 0.0f;
};

// The world's navigation service, created on first use.
inline Navigation& navigation(World& world) { return world.service<Navigation>(); }

}  // namespace engine
