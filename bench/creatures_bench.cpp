// The whole creature subsystem against the navigation library under it. A level of 400 m x 400 m
// with 30 houses as colliders and its baked navigation mesh; dinosaurs of the level's three
// templates (brain, attack unit, agent, body colliders, animator and sound sources) with a bite
// collider each: 40 % guarding, 40 % patrolling
// four-waypoint sets, 20 % hunting, factions 2 and 3 mixed. The player walks a fixed loop and
// fires every 2 s. Frames of 1/30 s on a manual clock, seeded; the dinosaurs are switched on
// spread over the first 0.3 s, then a warm-up, then the measured stretch.
//
// The baseline makes the same library calls in the same process on the same core, frame by frame
// in turn with ours (A B A B): a bare Bullet collision world (BulletTwin) makes every call our
// physics makes right after ours (the same objects, re-poses, pair searches, contact tests, rays
// and sweeps) and times its own share, which is taken out of our frame; after each of our frames,
// every call our agents made to the crowd is replayed into a bare Detour crowd set up the same way
// on the same bake. Both sides must agree: every ray and sweep finds the same, every crowd slot
// is the same, and at the end every agent stands in the same place, or the benchmark fails.
//
// Reported per measured frame, ours and bare: mean, p50, p99 and worst, and the ratios mean to
// mean and p99 to p99; our split (navigation, physics queries with rays and hits per ray, the
// trigger step with its re-poses and pair search, the late step's re-poses, roster queries,
// routine resumes) and the bare split (crowd, Bullet); heap allocations by every allocator, ours
// and the baseline's apart; agents waiting on the crowd's path queue; the worst frame of the
// switch-on; the machine's load. Five runs: median, min and max.
#include <DetourCommon.h>
#include <DetourCrowd.h>
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <system_error>
#include <vector>

#include "audio/AudioSystem.h"
#include "bench/BulletTwin.h"
#include "bench/SideBySide.h"
#include "content/Dinosaurs.h"
#include "content/RoamingDinosaurs.h"
#include "core/Probe.h"
#include "core/World.h"
#include "creatures/AI.h"
#include "creatures/Dinohit.h"
#include "fps/HealthUnit.h"
#include "fps/NpcAttackUnit.h"
#include "fps/NpcRoster.h"
#include "fps/PlayerCore.h"
#include "fps/WaypointSet.h"
#include "nav/NavAgent.h"
#include "nav/NavCrowd.h"
#include "nav/NavMesh.h"
#include "nav/Navigation.h"
#include "nav/SceneNavGeometry.h"
#include "physics/BoxCollider.h"
#include "physics/CharacterMover.h"
#include "physics/Physics.h"
#include "physics/SphereCollider.h"
#include "tests/support/AllocationCounter.h"

namespace {
using namespace engine;
using Clock = std::chrono::steady_clock;
using Call = NavCrowd::Call;

constexpr float kFrameSeconds = 1.0f / 30.0f;
constexpr int kSwitchOnFrames = 9;  // 0.3 s
constexpr int kWarmUpFrames = 150;  // 5 s: paths found, patrols under way, hunters closing in
constexpr float kFireEverySeconds = 2.0f;
constexpr std::uint32_t kSeed = 20261230u;

class BenchDir {
 public:
  BenchDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "hunt-creatures-bench-XXXXXX").string();
    if (mkdtemp(pattern.data())) path = pattern;
  }
  ~BenchDir() {
    std::error_code ec;
    std::filesystem::remove_all(path, ec);
  }
  std::filesystem::path path;
};

BenchDir& cacheDir() {
  static BenchDir dir;
  return dir;
}

// The player: walks a square loop of 80 m round the middle of the level through its character
// mover, and every 2 s fires a shot along its heading that hurts the first creature it meets.
class LoopingShooter : public Component {
 public:
  int shots = 0;
  int hits = 0;

 protected:
  void onStart() override {
    mover_ = gameObject().getComponent<CharacterMover>();
    hitList_.reserve(64);
  }
  void onUpdate() override {
    const float dt = world().time().deltaSeconds;
    CharacterMover* mover = mover_.get();
    if (!mover || dt <= 0.0f) return;
    static constexpr Vec3 kCorners[4] = {{-40, 0, -40}, {40, 0, -40}, {40, 0, 40}, {-40, 0, 40}};
    Vec3 position = transform().position();
    Vec3 to = kCorners[corner_] - Vec3(position.x, 0.0f, position.z);
    to.y = 0.0f;
    if (math::magnitude(to) < 1.0f) corner_ = (corner_ + 1) % 4;
    const Vec3 heading = math::normalized(to);
    if (math::sqrMagnitude(heading) > 0.0f) transform().setRotation(math::lookRotation(heading));
    mover->move(heading * (4.0f * dt) + Vec3(0.0f, -1.0f * dt, 0.0f));

    const float now = world().time().now;
    if (now < nextShot_) return;
    nextShot_ = now + kFireEverySeconds;
    ++shots;
    const Vec3 eye = position + Vec3(0.0f, 1.6f, 0.0f);
    engine::physics(world()).raycastAll(eye, transform().forward(), 300.0f, kAllLayers, hitList_);
    for (const RaycastHit& hit : hitList_) {
      GameObject* struck = hit.gameObject();
      if (!struck || struck == &gameObject()) continue;
      if (HealthUnit* health = struck->getComponentInParent<HealthUnit>()) {
        health->applyDamage(20.0f, &gameObject());
        ++hits;
      }
      break;
    }
  }

 private:
  Handle<CharacterMover> mover_;
  std::vector<RaycastHit> hitList_;
  int corner_ = 0;
  float nextShot_ = 1.0f;
};

// Switches the dinosaurs on in equal shares over the first frames, as a level's spawning would.
class Spawner : public Component {
 public:
  std::vector<Handle<GameObject>> pending;

 protected:
  void onUpdate() override {
    if (frame_ >= kSwitchOnFrames) return;
    ++frame_;
    const std::size_t until = pending.size() * static_cast<std::size_t>(frame_) / kSwitchOnFrames;
    for (; next_ < until; ++next_) {
      if (GameObject* o = pending[next_].get()) o->setActive(true);
    }
  }

 private:
  int frame_ = 0;
  std::size_t next_ = 0;
};

struct Mix {
  int guarding;
  int patrolling;
  int hunting;
  int total() const { return guarding + patrolling + hunting; }
};

// The level, its player and its dinosaurs, built once per benchmark run.
// Registered just before and just after Physics, so that its frame steps run between the two:
// tells the twin which step runs and times the steps.
class PhysicsStepClock : public WorldSystem {
 public:
  struct Times {
    double trigger = 0.0, late = 0.0;
  };
  PhysicsStepClock(bool opening, Times& times, bench::BulletTwin& twin, Clock::time_point& start)
      : opening_(opening), times_(times), twin_(twin), start_(start) {}
  void deliverTriggerEvents() override { step(bench::BulletTwin::Phase::TriggerStep, times_.trigger); }
  void afterLateUpdate() override { step(bench::BulletTwin::Phase::LateStep, times_.late); }

 private:
  void step(bench::BulletTwin::Phase phase, double& total) {
    if (opening_) {
      twin_.setPhase(phase);
      start_ = Clock::now();
    } else {
      total += std::chrono::duration<double>(Clock::now() - start_).count();
      twin_.setPhase(bench::BulletTwin::Phase::Queries);
    }
  }
  bool opening_;
  Times& times_;
  bench::BulletTwin& twin_;
  Clock::time_point& start_;
};

struct CreatureLevel {
  PhysicsStepClock::Times stepTimes;
  Clock::time_point stepStart;
  PhysicsStepClock opening;
  PhysicsStepClock closing;
  std::vector<Call> crowdLog;  // before the world: agents leaving at its end still record
  std::unique_ptr<World> world;
  Navigation* nav = nullptr;
  LoopingShooter* shooter = nullptr;
  std::filesystem::path bakeFile;
  int houses = 0;

  CreatureLevel(const Mix& mix, bench::BulletTwin& twin)
      : opening(true, stepTimes, twin, stepStart), closing(false, stepTimes, twin, stepStart) {
    world = std::make_unique<World>(std::make_unique<ManualClock>(kFrameSeconds));
    world->addSystem(opening);
    world->service<Physics>();
    world->addSystem(closing);
    world->random().reseed(kSeed);
    crowdLog.reserve(static_cast<std::size_t>(mix.total()) * 200 +
                     100000);  // a frame's calls; replayed and cleared each frame
    buildGround();
    nav = &world->service<Navigation>();
    nav->setCrowdLog(&crowdLog);
    const NavGeometry geometry = collectSceneNavGeometry(*world);
    const NavSettings settings = NavSettings::largeLevel();
    nav->buildOrLoad(geometry, settings, cacheDir().path);
    bakeFile = Navigation::cacheFile(cacheDir().path, NavMesh::keyOf(geometry, settings));
    world->createObject("NPC Manager").addComponent<NpcRoster>();
    buildPlayer();
    buildDinosaurs(mix);
  }

  void buildGround() {
    GameObject& ground = world->createObject("Ground");
    ground.transform().setPosition({0.0f, -0.5f, 0.0f});
    auto& floor = ground.addComponent<BoxCollider>();
    floor.setSize({400.0f, 1.0f, 400.0f});
    floor.walkable = true;
    GameObject& root = world->createObject("Houses");
    std::mt19937 rng(kSeed);
    std::uniform_real_distribution<float> where(-185.0f, 185.0f);
    std::uniform_real_distribution<float> yaw(0.0f, 90.0f);
    for (int i = 0; i < 30; ++i) {
      Vec3 at{where(rng), 3.0f, where(rng)};
      if (std::abs(at.x) < 50.0f && std::abs(at.z) < 50.0f)
        at.x += at.x < 0.0f ? -60.0f : 60.0f;  // keep the loop clear
      GameObject& house = world->createObject("House" + std::to_string(i), &root.transform());
      house.transform().setPosition(at);
      house.transform().setRotation(math::angleAxis(yaw(rng), math::kUp));
      auto& box = house.addComponent<BoxCollider>();
      box.setSize({10.0f, 6.0f, 10.0f});
      box.obstacle = true;
      ++houses;
    }
  }

  void buildPlayer() {
    GameObject& player = world->createObject("Player");
    player.setTag("Player");
    player.transform().setPosition({-40.0f, 0.05f, -40.0f});
    auto& body = player.addComponent<CharacterMover>();
    body.setCentre({0.0f, 0.9f, 0.0f});
    player.addComponent<PlayerCore>().hitPoints = 1.0e9f;  // the run goes on whatever bites
    player.addComponent<hunt::Dinohit>();
    shooter = &player.addComponent<LoopingShooter>();
  }

  // Seeded free points of the mesh, away from the player's loop.
  std::vector<Vec3> freePoints(std::size_t count, std::mt19937& rng) const {
    std::uniform_real_distribution<float> where(-190.0f, 190.0f);
    std::vector<Vec3> points;
    const NavMesh* mesh = nav->mesh();
    while (points.size() < count) {
      Vec3 p{where(rng), 0.0f, where(rng)};
      if (std::abs(p.x) < 55.0f && std::abs(p.z) < 55.0f) continue;
      if (mesh && mesh->isOnMesh(p)) points.push_back(p);
    }
    return points;
  }

  WaypointSet& waypointSquare(Vec3 centre, int index) {
    GameObject& o = world->createObject("Waypoints" + std::to_string(index));
    auto& set = o.addComponent<WaypointSet>();
    const Vec3 corners[4] = {{-10, 0, -10}, {10, 0, -10}, {10, 0, 10}, {-10, 0, 10}};
    for (int i = 0; i < 4; ++i) {
      GameObject& w = world->createObject("Waypoint", &o.transform());
      w.transform().setPosition(centre + corners[i]);
      set.wayPoints.emplace_back(w);
    }
    return set;
  }

  void buildDinosaurs(const Mix& mix) {
    std::mt19937 rng(kSeed + 1);
    const std::vector<Vec3> starts = freePoints(static_cast<std::size_t>(mix.total()), rng);
    content::registerDinosaurTemplates(*world);
    auto& spawner = world->createObject("Spawner").addComponent<Spawner>();
    for (int i = 0; i < mix.total(); ++i) {
      const Vec3 at = starts[static_cast<std::size_t>(i)];
      GameObject& o =
          *content::makeDinosaur(*world, content::kDinosaurKinds[i % 3], "Dino" + std::to_string(i), nullptr,
                                 at.x, at.y, at.z, static_cast<float>((i * 37) % 360));
      content::addBiteCollider(*world, o, layerBit(0))
          .gameObject()
          .setLayer(content::kCreatureLayer);  // bites the player
      auto& brain = *o.getComponent<hunt::AI>();
      brain.factionNum = i % 2 == 0 ? 2 : 3;
      if (i < mix.guarding) {
        brain.standWatch = true;
      } else if (i < mix.guarding + mix.patrolling) {
        brain.waypointGroup = waypointSquare(starts[static_cast<std::size_t>(i)], i);
        brain.firstWaypoint = 1;
        brain.walkOnPatrol = true;
      } else {
        brain.huntPlayer = true;
      }
      spawner.pending.emplace_back(o);
    }
  }
};

// A bare Detour crowd set up as ours (same budget, same agent settings, the same bake) that
// replays the calls our crowd recorded, as they come.
class CrowdTwin {
 public:
  CrowdTwin(const std::filesystem::path& bakeFile, const NavCrowdSettings& budget)
      : mesh_(NavMesh::load(bakeFile)), budget_(budget) {
    if (!mesh_) return;
    crowd_ = dtAllocCrowd();
    crowd_->init(budget.maxAgents, budget.maxAgentRadius, &mesh_->detourMesh());
    NavCrowd::setUpAvoidance(*crowd_);
  }
  ~CrowdTwin() { dtFreeCrowd(crowd_); }
  CrowdTwin(const CrowdTwin&) = delete;
  CrowdTwin& operator=(const CrowdTwin&) = delete;

  bool ok() const { return crowd_ != nullptr; }
  int slotMismatches() const { return slotMismatches_; }
  dtCrowd& crowd() { return *crowd_; }

  void replay(const std::vector<Call>& log) {
    const dtNavMeshQuery* query = crowd_->getNavMeshQuery();
    for (const Call& c : log) {
      switch (c.kind) {
        case Call::Kind::Add: {
          dtCrowdAgentParams p;
          NavCrowd::toDetour(c.params, budget_.maxAgentRadius, p);
          if (crowd_->addAgent(&c.point.x, &p) != c.index) ++slotMismatches_;
          break;
        }
        case Call::Kind::Remove: crowd_->removeAgent(c.index); break;
        case Call::Kind::SetParams: {
          dtCrowdAgentParams p;
          NavCrowd::toDetour(c.params, budget_.maxAgentRadius, p);
          crowd_->updateAgentParameters(c.index, &p);
          break;
        }
        case Call::Kind::RequestTarget: {
          dtPolyRef ref = 0;
          float nearest[3];
          query->findNearestPoly(&c.point.x, &c.extents.x, crowd_->getFilter(0), &ref, nearest);
          bool within = ref != 0;
          for (int a = 0; a < 3 && within; ++a)
            within = std::abs(nearest[a] - (&c.point.x)[a]) <= (&c.extents.x)[a];
          if (within) crowd_->requestMoveTarget(c.index, ref, nearest);
          break;
        }
        case Call::Kind::ClearTarget: crowd_->resetMoveTarget(c.index); break;
        case Call::Kind::Halt: {
          dtCrowdAgent* agent = crowd_->getEditableAgent(c.index);
          dtVset(agent->vel, 0, 0, 0);
          dtVset(agent->nvel, 0, 0, 0);
          dtVset(agent->dvel, 0, 0, 0);
          agent->desiredSpeed = 0.0f;
          break;
        }
        case Call::Kind::Update: crowd_->update(c.seconds, nullptr); break;
      }
    }
  }

 private:
  std::optional<NavMesh> mesh_;
  NavCrowdSettings budget_;
  dtCrowd* crowd_ = nullptr;
  int slotMismatches_ = 0;
};

constexpr float kSameSpot = 0.01f;  // metres

// How many of our agents on the mesh have no bare agent within kSameSpot.
int agentsApart(World& world, dtCrowd& bare) {
  std::vector<NavAgent*> agents;
  world.findObjectsOfType(agents);
  int apart = 0;
  for (NavAgent* agent : agents) {
    if (!agent->isOnNavMesh()) continue;
    const Vec3 p = agent->transform().position();
    bool found = false;
    for (int i = 0; i < bare.getAgentCount() && !found; ++i) {
      const dtCrowdAgent* a = bare.getAgent(i);
      if (!a->active) continue;
      found = std::abs(a->npos[0] - p.x) <= kSameSpot && std::abs(a->npos[1] - p.y) <= kSameSpot &&
              std::abs(a->npos[2] - p.z) <= kSameSpot;
    }
    if (!found) ++apart;
  }
  return apart;
}

void BM_Creatures(benchmark::State& state, Mix mix) {
  bench::pinToOneCore();
  bench::BulletTwin twin;
  twin.activate();
  std::optional<CreatureLevel> built;
  built.emplace(mix, twin);
  CreatureLevel& level = *built;
  World& world = *level.world;
  CrowdTwin crowd(level.bakeFile, level.nav->crowdSettings());
  if (!crowd.ok()) return state.SkipWithError("the bare crowd could not load the bake");

  // One frame of each side: ours, less the twin's share taken inside it; then the twin's share
  // and the crowd's replay. Allocations likewise, ours apart from the baseline's.
  struct Frame {
    double ours = 0.0, bareBullet = 0.0, bareCrowd = 0.0;
    std::size_t oursAllocations = 0, bareAllocations = 0, news = 0;
  };
  auto runFrame = [&] {
    Frame f;
    const std::uint64_t ticksBefore = [&] {
      std::uint64_t t = 0;
      for (std::uint64_t x : twin.totals().ticks) t += x;
      return t;
    }();
    const std::size_t twinAllocationsBefore = twin.totals().allocations;
    const std::size_t allocationsBefore = test::heapAllocationCount();
    const std::size_t newsBefore = test::allocationCount();
    const Clock::time_point start = Clock::now();
    world.runFrame();
    const double wall = std::chrono::duration<double>(Clock::now() - start).count();
    f.news = test::allocationCount() - newsBefore;
    std::uint64_t ticks = 0;
    for (std::uint64_t x : twin.totals().ticks) ticks += x;
    f.bareBullet = static_cast<double>(ticks - ticksBefore) * twin.secondsPerTick();
    f.ours = wall - f.bareBullet;
    const std::size_t twinAllocations = twin.totals().allocations - twinAllocationsBefore;
    f.oursAllocations = test::heapAllocationCount() - allocationsBefore - twinAllocations;
    const std::size_t crowdAllocationsBefore = test::heapAllocationCount();
    const Clock::time_point crowdStart = Clock::now();
    crowd.replay(level.crowdLog);
    f.bareCrowd = std::chrono::duration<double>(Clock::now() - crowdStart).count();
    level.crowdLog.clear();
    f.bareAllocations = twinAllocations + test::heapAllocationCount() - crowdAllocationsBefore;
    return f;
  };

  // Switch-on and warm-up.
  double switchOnWorst = 0.0;
  for (int f = 0; f < kSwitchOnFrames + kWarmUpFrames; ++f) {
    const Frame frame = runFrame();
    if (f < kSwitchOnFrames + 1) switchOnWorst = std::max(switchOnWorst, frame.ours);
  }

  std::vector<double> ours, bare, bareBullet, bareCrowd;
  ours.reserve(100000);
  bare.reserve(100000);
  bareBullet.reserve(100000);
  bareCrowd.reserve(100000);
  double waitingSum = 0.0;
  int waitingMax = 0;
  std::size_t oursAllocations = 0, bareAllocations = 0, news = 0;
  const std::size_t logCapacity = level.crowdLog.capacity();
  const std::uint64_t mismatchesBefore = twin.mismatches();
  Probes& probes = level.world->probes();
  probes.setEnabled(true);
  level.stepTimes = {};
  twin.resetTotals();
  for (auto _ : state) {
    const Frame f = runFrame();
    state.SetIterationTime(f.ours);
    ours.push_back(f.ours);
    bare.push_back(f.bareBullet + f.bareCrowd);
    bareBullet.push_back(f.bareBullet);
    bareCrowd.push_back(f.bareCrowd);
    oursAllocations += f.oursAllocations;
    bareAllocations += f.bareAllocations;
    news += f.news;
    const int waiting = level.nav->agentsWaitingForPath();
    waitingSum += waiting;
    waitingMax = std::max(waitingMax, waiting);
  }
  probes.setEnabled(false);
  if (level.crowdLog.capacity() != logCapacity) state.SkipWithError("the crowd log grew while measuring");

  // Both sides must have done the same.
  if (twin.mismatches() != mismatchesBefore) {
    return bench::disagree(
        state, std::to_string(twin.mismatches()) +
                   " rays or sweeps differ from bare Bullet's; the first: " + twin.firstMismatch());
  }
  if (crowd.slotMismatches() != 0)
    return bench::disagree(state, "the bare crowd gave agents other slots than ours");
  if (const int apart = agentsApart(world, crowd.crowd()); apart != 0) {
    return bench::disagree(state, std::to_string(apart) + " agents stand apart from the bare crowd's");
  }

  const double n = static_cast<double>(ours.size());
  const double ms = 1000.0;
  auto perFrame = [&](ProbeSection s) { return probes.totals(s).seconds * ms / n; };
  const ProbeTotals& rays = probes.totals(ProbeSection::PhysicsQuery);
  const double twinQueries = twin.querySeconds() * ms / n;

  state.counters["mean_ms"] = bench::mean(ours) * ms;
  state.counters["p50_ms"] = bench::percentile(ours, 0.50) * ms;
  state.counters["p99_ms"] = bench::percentile(ours, 0.99) * ms;
  state.counters["worst_ms"] = bench::maxOf(ours) * ms;
  state.counters["bare_mean_ms"] = bench::mean(bare) * ms;
  state.counters["bare_p50_ms"] = bench::percentile(bare, 0.50) * ms;
  state.counters["bare_p99_ms"] = bench::percentile(bare, 0.99) * ms;
  state.counters["bare_worst_ms"] = bench::maxOf(bare) * ms;
  state.counters["bare_crowd_ms"] = bench::mean(bareCrowd) * ms;
  state.counters["bare_bullet_ms"] = bench::mean(bareBullet) * ms;
  state.counters["ratio_mean"] = bench::mean(bare) > 0.0 ? bench::mean(ours) / bench::mean(bare) : 0.0;
  state.counters["ratio_p99"] = bench::percentile(bare, 0.99) > 0.0
                                    ? bench::percentile(ours, 0.99) / bench::percentile(bare, 0.99)
                                    : 0.0;
  state.counters["nav_ms"] = perFrame(ProbeSection::Navigation);
  // The probes' sections hold the twin's mirrored calls made inside them (a query's rays and its
  // sync's re-poses; routine resumes that cast rays), which cannot be told apart there: these two
  // are upper bounds, by at most the twin's share outside the trigger and late steps.
  state.counters["physics_ms"] = perFrame(ProbeSection::PhysicsQuery);
  state.counters["twin_outside_steps_ms"] = twin.seconds(bench::BulletTwin::Phase::Queries) * ms / n;
  state.counters["twin_queries_ms"] = twinQueries;
  state.counters["trigger_ms"] =
      (level.stepTimes.trigger - twin.seconds(bench::BulletTwin::Phase::TriggerStep)) * ms / n;
  state.counters["late_ms"] =
      (level.stepTimes.late - twin.seconds(bench::BulletTwin::Phase::LateStep)) * ms / n;
  state.counters["rays_per_frame"] = static_cast<double>(rays.calls) / n;
  state.counters["hits_per_ray"] =
      rays.calls ? static_cast<double>(rays.items) / static_cast<double>(rays.calls) : 0.0;
  state.counters["reposes_per_frame"] = static_cast<double>(twin.totals().reposes) / n;
  state.counters["roster_ms"] = perFrame(ProbeSection::RosterQuery);
  state.counters["roster_per_frame"] =
      static_cast<double>(probes.totals(ProbeSection::RosterQuery).calls) / n;
  state.counters["resume_ms"] = perFrame(ProbeSection::RoutineResume);
  state.counters["resumes_per_frame"] =
      static_cast<double>(probes.totals(ProbeSection::RoutineResume).items) / n;
  state.counters["allocs_per_frame"] = static_cast<double>(oursAllocations) / n;
  state.counters["bare_allocs_per_frame"] = static_cast<double>(bareAllocations) / n;
  state.counters["news_per_frame"] = static_cast<double>(news) / n;  // of ours, by operator new
  state.counters["switch_on_ms"] = switchOnWorst * ms;
  state.counters["waiting_mean"] = waitingSum / n;
  state.counters["waiting_max"] = waitingMax;
  state.counters["agents"] = level.nav->agentCount();
  state.counters["shots"] = level.shooter->shots;
  state.counters["shot_hits"] = level.shooter->hits;
  bench::reportLoad(state);
  built.reset();  // while the twin still mirrors the removals
}

// A thousand dinosaurs; and a real level's 23.
BENCHMARK_CAPTURE(BM_Creatures, thousand, Mix{400, 400, 200})
    ->UseManualTime()
    ->Iterations(300)
    ->Unit(benchmark::kMillisecond)
    ->Apply(bench::fiveRuns);
BENCHMARK_CAPTURE(BM_Creatures, real_level, Mix{9, 9, 5})
    ->UseManualTime()
    ->Iterations(600)
    ->Unit(benchmark::kMicrosecond)
    ->Apply(bench::fiveRuns);

}  // namespace

HUNT_BENCHMARK_MAIN();
