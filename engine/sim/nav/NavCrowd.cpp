/*
 * Wraps a Detour crowd so that the rest of the engine deals in slot indices, Vec3 and AgentParams.
 * init() must succeed before the other calls, since they use crowd_ unchecked; the same goes for
 * the indices they take. Agents are added, given a target that is first snapped to the mesh, and
 * moved by update(); the const methods then read the state Detour left in each slot. Calls that
 * change an agent or step the crowd are also written to the log while one is set.
 */
#include "nav/NavCrowd.h"

#include <DetourCommon.h>
#include <DetourCrowd.h>

#include <algorithm>

#include "nav/NavMeshImpl.h"

namespace engine {

namespace {
// Full steering: turns anticipated, other agents avoided and kept apart, paths shortened.
constexpr unsigned char kUpdateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OBSTACLE_AVOIDANCE |
                                       DT_CROWD_SEPARATION | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO;
// Avoidance settings by index: Detour's own (75 velocity samples an agent a step), and a coarse
// one of one refinement pass (11 samples) for agents nobody watches closely.
constexpr unsigned char kFullAvoidance = 0;
constexpr unsigned char kCoarseAvoidance = 1;
}  // namespace

void NavCrowd::setUpAvoidance(dtCrowd& crowd) {
  // Starts from a copy of the full setting, so the coarse one differs only in its sampling
  // pattern: 5 directions on 2 rings plus the centre give 5 * 2 + 1 = 11 samples.
  dtObstacleAvoidanceParams coarse = *crowd.getObstacleAvoidanceParams(kFullAvoidance);
  coarse.adaptiveDivs = 5;
  coarse.adaptiveRings = 2;
  coarse.adaptiveDepth = 1;
  crowd.setObstacleAvoidanceParams(kCoarseAvoidance, &coarse);
}

NavCrowd::~NavCrowd() { dtFreeCrowd(crowd_); }

bool NavCrowd::init(const NavMesh& mesh, const NavCrowdSettings& settings) {
  // Frees the crowd of an earlier init(), so calling it again replaces the agents and does not
  // leak; on the first call the pointer is null, which Detour accepts.
  dtFreeCrowd(crowd_);
  crowd_ = dtAllocCrowd();
  maxAgentRadius_ = settings.maxAgentRadius;
  if (!crowd_ || !crowd_->init(settings.maxAgents, settings.maxAgentRadius, &mesh.detourMesh())) return false;
  setUpAvoidance(*crowd_);
  return true;
}

void NavCrowd::toDetour(const AgentParams& params, float maxAgentRadius, dtCrowdAgentParams& p) {
  // Clears the fields not set below, such as the user data pointer and the query filter index,
  // which becomes 0, the filter requestTarget() searches with.
  p = dtCrowdAgentParams{};
  // The crowd sizes its neighbour grid and placement search from the maximum radius, so a larger
  // agent may not enter it. The ranges below scale with the clamped value: radius 0.5 gives 6 m
  // for collisions and 15 m for path shortcuts.
  p.radius = std::min(params.radius, maxAgentRadius);
  p.height = params.height;
  p.maxAcceleration = params.acceleration;
  p.maxSpeed = params.speed;
  p.collisionQueryRange = p.radius * 12.0f;
  p.pathOptimizationRange = p.radius * 30.0f;
  p.separationWeight = 2.0f;
  p.updateFlags = kUpdateFlags;
  p.obstacleAvoidanceType = params.coarseAvoidance ? kCoarseAvoidance : kFullAvoidance;
}

int NavCrowd::add(Vec3 position, const AgentParams& params) {
  dtCrowdAgentParams p;
  toDetour(params, maxAgentRadius_, p);
  const int index = crowd_->addAgent(dtPoint(position), &p);
  // Logged after the call, unlike the other methods, because the slot is known only then; a
  // refused agent is logged with -1.
  if (log_) record({Call::Kind::Add, index, position, {}, params, 0.0f});
  return index;
}

void NavCrowd::remove(int index) {
  if (log_) record({Call::Kind::Remove, index, {}, {}, {}, 0.0f});
  crowd_->removeAgent(index);
}

void NavCrowd::setParams(int index, const AgentParams& params) {
  if (log_) record({Call::Kind::SetParams, index, {}, {}, params, 0.0f});
  dtCrowdAgentParams p;
  toDetour(params, maxAgentRadius_, p);
  crowd_->updateAgentParameters(index, &p);
}

bool NavCrowd::requestTarget(int index, Vec3 target, Vec3 extents, Vec3& snapped) {
  // Logged before the search, so requests that find no polygon are in the log too.
  if (log_) record({Call::Kind::RequestTarget, index, target, extents, {}, 0.0f});
  const dtNavMeshQuery* query = crowd_->getNavMeshQuery();
  dtPolyRef ref = 0;
  float nearest[3];
  query->findNearestPoly(dtPoint(target), dtPoint(extents), crowd_->getFilter(0), &ref, nearest);
  // Detour picks candidates by their bounding boxes, so the nearest point of a large polygon can
  // lie outside the search box; hence the second check. On this return snapped is left untouched.
  if (!ref || !withinExtents(nearest, dtPoint(target), dtPoint(extents))) return false;
  snapped = toVec3(nearest);
  return crowd_->requestMoveTarget(index, ref, nearest);
}

void NavCrowd::clearTarget(int index) {
  if (log_) record({Call::Kind::ClearTarget, index, {}, {}, {}, 0.0f});
  crowd_->resetMoveTarget(index);
}

void NavCrowd::halt(int index) {
  if (log_) record({Call::Kind::Halt, index, {}, {}, {}, 0.0f});
  dtCrowdAgent* agent = crowd_->getEditableAgent(index);
  // Clears the actual, the adjusted and the desired velocity together. Target state and corridor
  // are not touched, so a later update() can speed the agent up again.
  dtVset(agent->vel, 0, 0, 0);
  dtVset(agent->nvel, 0, 0, 0);
  dtVset(agent->dvel, 0, 0, 0);
  agent->desiredSpeed = 0.0f;
}

void NavCrowd::update(float deltaSeconds) {
  if (log_) record({Call::Kind::Update, -1, {}, {}, {}, deltaSeconds});
  crowd_->update(deltaSeconds, nullptr);
}

int NavCrowd::waitingForPath() const {
  int waiting = 0;
  for (int i = 0; i < crowd_->getAgentCount(); ++i) {
    const dtCrowdAgent* agent = crowd_->getAgent(i);
    // The loop runs over the crowd's full capacity, so free slots must be skipped: they may still
    // hold the state of a removed agent.
    if (agent->active && (agent->targetState == DT_CROWDAGENT_TARGET_REQUESTING ||
                          agent->targetState == DT_CROWDAGENT_TARGET_WAITING_FOR_QUEUE ||
                          agent->targetState == DT_CROWDAGENT_TARGET_WAITING_FOR_PATH)) {
      ++waiting;
    }
  }
  return waiting;
}

Vec3 NavCrowd::position(int index) const { return toVec3(crowd_->getAgent(index)->npos); }

Vec3 NavCrowd::velocity(int index) const { return toVec3(crowd_->getAgent(index)->vel); }

NavCrowd::Target NavCrowd::target(int index) const {
  switch (crowd_->getAgent(index)->targetState) {
    case DT_CROWDAGENT_TARGET_NONE:
    case DT_CROWDAGENT_TARGET_VELOCITY: return Target::None;
    case DT_CROWDAGENT_TARGET_FAILED: return Target::Failed;
    case DT_CROWDAGENT_TARGET_VALID: return Target::Valid;
    // The remaining states are the three that waitingForPath() counts.
    default: return Target::Pending;
  }
}

bool NavCrowd::reachesTarget(int index) const {
  const dtCrowdAgent* agent = crowd_->getAgent(index);
  // For an unreachable target Detour keeps a corridor to the closest polygon it found and still
  // reports it as valid, so the last polygon has to be compared as well.
  return agent->targetState == DT_CROWDAGENT_TARGET_VALID &&
         agent->corridor.getLastPoly() == agent->targetRef;
}

float NavCrowd::remainingDistance(int index) const {
  const dtCrowdAgent* agent = crowd_->getAgent(index);
  // Without a finished path there are no corners to follow, so the straight line stands in as an
  // estimate.
  if (agent->targetState != DT_CROWDAGENT_TARGET_VALID) return dtVdist(agent->npos, agent->targetPos);
  const float* from = agent->npos;
  float distance = 0.0f;
  for (int i = 0; i < agent->ncorners; ++i) {
    distance += dtVdist(from, &agent->cornerVerts[i * 3]);
    from = &agent->cornerVerts[i * 3];
  }
  // Detour looks only a few corners ahead. If the last one is flagged as the end, the sum is
  // complete: legs of 3 m and 4 m give 7. Otherwise the stretch from that corner to the corridor's
  // target is added.
  bool endSeen = agent->ncorners > 0 && (agent->cornerFlags[agent->ncorners - 1] & DT_STRAIGHTPATH_END);
  if (!endSeen) distance += dtVdist(from, agent->corridor.getTarget());
  return distance;
}

}  // namespace engine
