/*
 * Keeps one navigation mesh, the crowd that walks on it and the agents that use them. Two lists
 * carry the state: enrolled_ holds the registered agents, active_ those with a place in the crowd,
 * where crowdIndex_ is at least 0. A new mesh or new crowd settings empty active_, drop the crowd
 * and let rejoinAll() put the enrolled agents back. Each step runs the crowd first, then copies
 * positions to the objects, turns them, and decides for those with a path whether they brake or
 * have arrived. The mesh has to exist before a crowd does, and an agent's index is valid only for
 * the crowd that gave it.
 */
#include "nav/Navigation.h"

#include <algorithm>
#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <system_error>

#include "core/Assert.h"
#include "core/GameObject.h"
#include "core/Log.h"
#include "core/Probe.h"
#include "nav/NavAgent.h"
#include "nav/NavCrowd.h"

namespace engine {

namespace {
// Closer than this to the end counts as there, whatever the stopping distance: the crowd's own
// slow-down only approaches the end.
constexpr float kArrivalTolerance = 0.05f;  // metres
// Braking for a stopping distance uses this share of the agent's acceleration: the crowd takes the
// lowered speed a frame late, and the rest makes up for it.
constexpr float kBrakingShare = 0.8f;
}  // namespace

Navigation::Navigation(World& world) : world_(world) {
  crowdSettings_.maxAgents = world.limits().navAgents;
  world.addSystem(*this);
}

// Agents may live on after this object, so each enrolled one loses its pointer back and its crowd
// index here; otherwise it could call into a destroyed service.
Navigation::~Navigation() {
  world_.removeSystem(*this);
  for (NavAgent* agent : enrolled_) {
    agent->navigation_ = nullptr;
    agent->crowdIndex_ = -1;
  }
}

// The key is padded to 16 hex digits, so names have one length: key 0x1f gives
// navmesh-000000000000001f.bin. That is 28 characters and the terminator, which fits the 40-byte
// buffer.
std::filesystem::path Navigation::cacheFile(const std::filesystem::path& cacheDir, std::uint64_t key) {
  char name[40];
  std::snprintf(name, sizeof name, "navmesh-%016" PRIx64 ".bin", key);
  return cacheDir / name;
}

bool Navigation::buildOrLoad(const NavGeometry& geometry, const NavSettings& settings,
                             const std::filesystem::path& cacheDir, const std::filesystem::path& shippedDir) {
  const std::uint64_t key = NavMesh::keyOf(geometry, settings);
  const std::filesystem::path file = cacheFile(cacheDir, key);
  // The writable cache is tried before the shipped folder. Without a shipped folder the second
  // entry is an empty path, which the loop skips.
  for (const std::filesystem::path& bake :
       {file, shippedDir.empty() ? shippedDir : cacheFile(shippedDir, key)}) {
    std::error_code ec;
    // The error_code overload makes an unreadable path count as absent instead of throwing.
    if (bake.empty() || !std::filesystem::exists(bake, ec)) continue;
    if (std::optional<NavMesh> loaded = NavMesh::load(bake, key)) {
      ++loads_;
      loaded->keepGeometry(geometry);
      setMesh(std::move(*loaded));
      return true;
    }
  }
  std::error_code ec;
  std::optional<NavMesh> built = NavMesh::build(geometry, settings);
  if (!built) return false;
  ++builds_;
  // A cache folder that cannot be made costs only the saved bake: the mesh just built is still
  // used and the call still returns true.
  std::filesystem::create_directories(cacheDir, ec);
  if (ec) {
    logWarning("navigation cache folder '%s' unusable (%s); the mesh will be rebuilt next time",
               cacheDir.string().c_str(), ec.message().c_str());
  } else {
    built->save(file);
  }
  setMesh(std::move(*built));
  return true;
}

// The old crowd was initialised from the old mesh, so it goes before the mesh is replaced. Indices
// are reset first, because they mean nothing to the crowd that rejoinAll() creates.
void Navigation::setMesh(NavMesh mesh) {
  for (NavAgent* agent : active_) agent->crowdIndex_ = -1;
  active_.clear();
  crowd_.reset();
  mesh_ = std::move(mesh);
  rejoinAll();
}

// Agents stay enrolled, so a later setMesh() brings them back without a new enroll().
void Navigation::clearMesh() {
  for (NavAgent* agent : active_) agent->crowdIndex_ = -1;
  active_.clear();
  crowd_.reset();
  mesh_.reset();
  for (NavAgent* agent : enrolled_) agent->hasPath_ = false;
}

int Navigation::carveBox(Vec3 centre, Vec3 size, Quat rotation) {
  return mesh_ ? mesh_->carveBox(centre, size, rotation) : 0;
}

// Without a mesh the settings are only stored, and rejoinAll() reads them when one arrives. With a
// mesh the crowd is rebuilt on it and current paths are lost.
void Navigation::setCrowdSettings(const NavCrowdSettings& settings) {
  ENGINE_ASSERT(settings.maxAgents >= 1 && settings.maxAgents <= 65535, "maxAgents is within 1..65535");
  ENGINE_ASSERT(settings.maxAgentRadius > 0.0f, "maxAgentRadius is > 0");
  ENGINE_ASSERT(settings.destinationSearchExtents.x >= 0.0f && settings.destinationSearchExtents.y >= 0.0f &&
                    settings.destinationSearchExtents.z >= 0.0f,
                "destinationSearchExtents are not negative");
  crowdSettings_ = settings;
  if (!mesh_) return;
  for (NavAgent* agent : active_) agent->crowdIndex_ = -1;
  active_.clear();
  crowd_.reset();
  rejoinAll();
}

void Navigation::setCrowdLog(std::vector<NavCrowd::Call>* log) {
  crowdLog_ = log;
  if (crowd_) crowd_->setLog(log);
}

// Needs mesh_ set, active_ empty and every enrolled agent's index at -1, as setMesh() and
// setCrowdSettings() leave them. If the crowd cannot be allocated, crowd_ ends up null and agents
// still lose their paths, as those belonged to the crowd before.
void Navigation::rejoinAll() {
  crowd_ = std::make_unique<NavCrowd>();
  crowd_->setLog(crowdLog_);
  if (!crowd_->init(*mesh_, crowdSettings_)) {
    logWarning("navigation crowd of %d agents could not be allocated; agents stay put",
               crowdSettings_.maxAgents);
    crowd_.reset();
  } else {
    active_.reserve(static_cast<std::size_t>(crowdSettings_.maxAgents));
  }
  for (NavAgent* agent : enrolled_) {
    agent->hasPath_ = false;
    agent->brakeSpeed_ = -1.0f;
    if (crowd_) join(*agent, agent->transform().position());
  }
}

void Navigation::enroll(NavAgent& agent) {
  enrolled_.push_back(&agent);
  if (crowd_) join(agent, agent.transform().position());
}

// Leaves the crowd while the index is still valid, then clears path and braking so that a later
// enroll() starts fresh.
void Navigation::withdraw(NavAgent& agent) {
  if (agent.crowdIndex_ >= 0) leave(agent);
  agent.hasPath_ = false;
  agent.brakeSpeed_ = -1.0f;
  std::erase(enrolled_, &agent);
}

// Needs a mesh, a crowd and an agent that is not in it. On false the agent keeps index -1 but
// stays enrolled, so a warp() or the next rejoinAll() can try again.
bool Navigation::join(NavAgent& agent, Vec3 position) {
  const char* name = agent.gameObject().name().c_str();
  if (!mesh_->isOnMesh(position)) {
    logWarning("navigation agent '%s' at (%.2f, %.2f, %.2f) is not on the navigation mesh; it stays there",
               name, position.x, position.y, position.z);
    return false;
  }
  if (agent.radius_ > crowdSettings_.maxAgentRadius) {
    logWarning("navigation agent '%s': radius %.2f m is over the crowd's %.2f m; using that", name,
               agent.radius_, crowdSettings_.maxAgentRadius);
  }
  int index = crowd_->add(position, paramsOf(agent));
  if (index < 0) {
    if (world_.noteLimitReached(Capacity::NavAgents)) {
      logWarning("navigation agent '%s' refused: the crowd is full (%d agents)", name,
                 crowdSettings_.maxAgents);
    }
    return false;
  }
  agent.crowdIndex_ = index;
  agent.activeSlot_ = active_.size();
  active_.push_back(&agent);
  // The crowd's position for the agent may differ from the one asked for; the object takes it at
  // once, not at the next step.
  agent.transform().setPosition(crowd_->position(index));
  return true;
}

// Removes in constant time by moving the last agent into the gap, which changes the order of
// active_. With [A, B, C], removing A puts C in slot 0 and leaves [C, B]. Do not call it from a
// loop over active_. When the agent is itself the last one, the two assignments change nothing.
void Navigation::leave(NavAgent& agent) {
  crowd_->remove(agent.crowdIndex_);
  agent.crowdIndex_ = -1;
  NavAgent* last = active_.back();
  active_[agent.activeSlot_] = last;
  last->activeSlot_ = agent.activeSlot_;
  active_.pop_back();
}

// Outside the crowd nothing is lost by returning: join() reads the agent's current values through
// paramsOf().
void Navigation::pushParams(NavAgent& agent) {
  if (agent.crowdIndex_ < 0) return;
  crowd_->setParams(agent.crowdIndex_, paramsOf(agent));
}

NavCrowd::AgentParams Navigation::paramsOf(const NavAgent& agent) {
  return {agent.radius_, agent.height_, crowdSpeedOf(agent), agent.acceleration_, agent.coarse_};
}

void Navigation::setFocus(Vec3 point, float nearMetres) {
  hasFocus_ = true;
  focus_ = point;
  // Clamped because updateDetail() compares squares, where a negative distance would act like a
  // positive one.
  focusNear_ = std::max(0.0f, nearMetres);
}

void Navigation::clearFocus() { hasFocus_ = false; }

void Navigation::updateDetail() {
  // With focusNear_ at 20 m, an agent turns coarse beyond 22 m and fine again only at 18 m or
  // less; between the two it keeps what it has.
  const float inner = focusNear_ * 0.9f, outer = focusNear_ * 1.1f;
  for (NavAgent* agent : active_) {
    bool coarse = false;
    if (hasFocus_) {
      const Vec3 at = agent->transform().position();
      const float dx = at.x - focus_.x, dz = at.z - focus_.z;
      const float d2 = dx * dx + dz * dz;
      coarse = agent->coarse_ ? d2 > inner * inner : d2 > outer * outer;
    }
    if (coarse == agent->coarse_) continue;
    agent->coarse_ = coarse;
    pushParams(*agent);
  }
}

// A negative brakeSpeed_ means no braking, while 0 is a real limit that brings the agent to a
// halt.
float Navigation::crowdSpeedOf(const NavAgent& agent) {
  if (agent.stopped_) return 0.0f;
  return agent.brakeSpeed_ >= 0.0f ? std::min(agent.speed_, agent.brakeSpeed_) : agent.speed_;
}

void Navigation::brake(NavAgent& agent, float distanceLeft, float closing) {
  if (agent.acceleration_ <= 0.0f) return;
  // v^2 = 2 a d: the fastest it may go and still stop within distanceLeft.
  const float limit = std::max(
      0.0f, std::sqrt(2.0f * kBrakingShare * agent.acceleration_ * std::max(0.0f, distanceLeft)) - closing);
  // With acceleration 10 and 1 m left the root is sqrt(2 * 0.8 * 10 * 1) = 4 m/s. An agent of
  // speed 5 is held to 4, or to 3 if its target closes at 1 m/s. With 4 m left the limit is 8,
  // above its speed, so braking is off.
  const float wanted = limit < agent.speed_ ? limit : -1.0f;
  if (wanted == agent.brakeSpeed_) return;
  agent.brakeSpeed_ = wanted;
  pushParams(agent);
}

bool Navigation::chaseGap(NavAgent& agent, float deltaSeconds, float& gap, float& closing) {
  const GameObject* chased = agent.chased_.get();
  if (!chased || agent.stoppingDistance_ <= 0.0f) return false;
  const Vec3 at = chased->transform().position();
  Vec3 away = agent.transform().position() - at;
  away.y = 0.0f;
  gap = math::magnitude(away);
  const Vec3 moved = at - agent.chasedLast_;
  agent.chasedLast_ = at;
  // away points from the chased object to the agent, so movement towards the agent counts as
  // positive and fleeing is cut to 0. An object 5 m off that comes 0.1 m nearer in 0.02 s closes
  // at 5 m/s. deltaSeconds must be above 0, which step() ensures.
  closing = gap > 0.0f ? std::max(0.0f, math::dot(moved, away) / (gap * deltaSeconds)) : 0.0f;
  return true;
}

void Navigation::arrive(NavAgent& agent) {
  agent.hasPath_ = false;
  crowd_->clearTarget(agent.crowdIndex_);
  stopBraking(agent);
}

void Navigation::stopBraking(NavAgent& agent) {
  if (agent.brakeSpeed_ < 0.0f) return;
  agent.brakeSpeed_ = -1.0f;
  pushParams(agent);
}

// The path is kept: hasPath_ and the crowd's target are not cleared here.
void Navigation::hold(NavAgent& agent) {
  if (agent.crowdIndex_ < 0) return;
  pushParams(agent);
  crowd_->halt(agent.crowdIndex_);
}

bool Navigation::moveTo(NavAgent& agent, Vec3 target) {
  if (agent.crowdIndex_ < 0) return false;
  // The same destination again keeps the path under way: a new request would search it afresh.
  if (agent.hasPath_ && target == agent.requested_) return true;
  Vec3 snapped;
  if (!crowd_->requestTarget(agent.crowdIndex_, target, crowdSettings_.destinationSearchExtents, snapped))
    return false;
  // Both points are kept because the snapped one can differ from the one asked for. The repeat
  // check above compares with requested_; against destination_, an off-mesh target would start a
  // new search at every call.
  agent.destination_ = snapped;
  agent.requested_ = target;
  agent.hasPath_ = true;
  return true;
}

void Navigation::clearPath(NavAgent& agent) {
  agent.hasPath_ = false;
  if (agent.crowdIndex_ >= 0) crowd_->clearTarget(agent.crowdIndex_);
  stopBraking(agent);
}

bool Navigation::warp(NavAgent& agent, Vec3 position) {
  if (!crowd_) {
    logWarning("navigation agent '%s' cannot warp: this world has no navigation mesh",
               agent.gameObject().name().c_str());
    return false;
  }
  // Checked before leave(), so a refused warp leaves the agent in the crowd with its path. An
  // enrolled agent that failed to join earlier can get in this way.
  if (!mesh_->isOnMesh(position)) {
    logWarning("navigation agent '%s' cannot warp to (%.2f, %.2f, %.2f): not on the navigation mesh",
               agent.gameObject().name().c_str(), position.x, position.y, position.z);
    return false;
  }
  if (agent.crowdIndex_ >= 0) leave(agent);
  agent.hasPath_ = false;
  agent.brakeSpeed_ = -1.0f;
  return join(agent, position);
}

Vec3 Navigation::velocityOf(const NavAgent& agent) const {
  return agent.crowdIndex_ >= 0 ? crowd_->velocity(agent.crowdIndex_) : math::kZero;
}

float Navigation::remainingDistanceOf(const NavAgent& agent) const {
  return agent.crowdIndex_ >= 0 ? crowd_->remainingDistance(agent.crowdIndex_) : 0.0f;
}

// A path still pending or failed is not reported as partial.
bool Navigation::partialPathOf(const NavAgent& agent) const {
  return agent.crowdIndex_ >= 0 && crowd_->target(agent.crowdIndex_) == NavCrowd::Target::Valid &&
         !crowd_->reachesTarget(agent.crowdIndex_);
}

void Navigation::afterLateUpdate() { step(world_.time().deltaSeconds); }

void Navigation::turnAlongVelocity(NavAgent& agent, Vec3 velocity, float deltaSeconds) {
  // Below a walking crawl the velocity's direction is mostly avoidance noise.
  constexpr float kMinTurnSpeed = 0.05f;  // metres per second
  Vec3 flat{velocity.x, 0.0f, velocity.z};
  if (math::sqrMagnitude(flat) < kMinTurnSpeed * kMinTurnSpeed || agent.angularSpeed_ <= 0.0f) return;
  Transform& transform = agent.transform();
  const float maxDegrees = agent.angularSpeed_ * deltaSeconds;
  float yaw;
  if (agent.turnKnown_) {
    // Upright at a yaw of our own: the turn is one about the vertical, worked out on the angles.
    const float goal = std::atan2(flat.x, flat.z) * (180.0f / 3.14159265f);
    const float left = math::deltaAngle(agent.turnYaw_, goal);
    yaw = std::abs(left) <= maxDegrees ? goal : agent.turnYaw_ + std::copysign(maxDegrees, left);
    if (yaw == agent.turnYaw_) return;
  } else {
    // Turned by someone else, perhaps tilted: the whole rotation turns towards the goal, and what is
    // kept of it is its yaw.
    Quat goal = math::lookRotation(math::normalized(flat), math::kUp);
    Quat turned = math::rotateTowards(transform.rotation(), goal, maxDegrees);
    yaw = math::toEuler(turned).y;
  }
  // A quaternion takes half the angle, in radians: yaw 90 gives w and y of about 0.707.
  const float half = yaw * (3.14159265f / 360.0f);
  transform.setRotation(Quat(std::cos(half), 0.0f, std::sin(half), 0.0f));
  agent.turnKnown_ = transform.parent() == nullptr;  // a parent's turn would not show in the count
  agent.turnYaw_ = yaw;
  // Read after setRotation(), so that this turn is not taken for someone else's change in the next
  // step.
  agent.turnStamp_ = transform.changeCount();
}

void Navigation::step(float deltaSeconds) {
  if (!crowd_ || active_.empty() || deltaSeconds <= 0.0f) return;
  ProbeScope probe(world_.probes(), ProbeSection::Navigation);
  updateDetail();
  crowd_->update(deltaSeconds);
  for (NavAgent* agent : active_) {
    const int index = agent->crowdIndex_;
    Transform& transform = agent->transform();
    // Our own move leaves the facing as it was; anyone else's change of the object may not have.
    const bool turnKnown = agent->turnKnown_ && transform.changeCount() == agent->turnStamp_;
    Vec3 position = crowd_->position(index);
    if (transform.position() != position) transform.setPosition(position);
    agent->turnKnown_ = turnKnown;
    agent->turnStamp_ = transform.changeCount();
    // A stopped agent still follows its crowd position, but neither turns nor arrives, and its
    // path waits.
    if (agent->stopped_) continue;
    turnAlongVelocity(*agent, crowd_->velocity(index), deltaSeconds);
    if (!agent->hasPath_) continue;
    const float stopAt = std::max(agent->stoppingDistance_, kArrivalTolerance);
    float gap = 0.0f, closing = 0.0f;
    const bool chasing = chaseGap(*agent, deltaSeconds, gap, closing);
    switch (crowd_->target(index)) {
      case NavCrowd::Target::None:
      case NavCrowd::Target::Failed: arrive(*agent); break;
      case NavCrowd::Target::Valid: {
        const float remaining = crowd_->remainingDistance(index);
        const bool reaches = crowd_->reachesTarget(index);
        // The end of a partial path is not arrival, since the target lies beyond it. A chaser also
        // arrives by straight distance, wherever its path ends.
        if ((reaches && remaining <= stopAt) || (chasing && gap <= stopAt)) {
          arrive(*agent);
        } else if (chasing) {
          // The shorter distance rules: with 6 m of path, a 4 m gap and stopAt 1.5, it brakes for
          // 2.5 m.
          brake(*agent, std::min(reaches ? remaining : gap, gap) - stopAt, closing);
        } else if (reaches && agent->stoppingDistance_ > 0.0f) {
          brake(*agent, remaining - stopAt, 0.0f);
        } else {
          stopBraking(*agent);
        }
        break;
      }
      // A new path keeps the braking of the old one until it is known: a target moved a little
      // (a creature's prey) must not make the agent speed up first.
      case NavCrowd::Target::Pending:
        if (chasing && gap <= stopAt) arrive(*agent);
        break;
    }
  }
}

}  // namespace engine
