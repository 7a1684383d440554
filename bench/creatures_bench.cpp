// The whole creature subsystem against the navigation library under it. A level of 400 m x 400 m
// with 30 houses as colliders and its baked navigation mesh; dinosaurs of the level's three
// templates (brain, attack unit, agent, body colliders, animator and sound sources) with a bite
// collider each: 40 % guarding, 40 % patrolling
// four-waypoint sets, 20 % hunting, factions 2 and 3 mixed. The player walks a fixed loop and
// fires every 2 s. Frames of 1/30 s on a manual clock, seeded; the dinosaurs are switched on
// spread over the first 0.3 s, then a warm-up, then the measured stretch.
//
// Reported per measured frame: mean, p50, p99 and worst; the probes' split (navigation, physics
// queries with rays and hits per ray, roster queries, routine resumes); heap allocations; agents
// waiting on the crowd's path queue. Also the worst frame of the switch-on. The baseline, in the
// same run: every call our agents made to the crowd, recorded and replayed into a bare Detour
// crowd set up the same way on the same bake, timed frame by frame.
#include <DetourCommon.h>
#include <DetourCrowd.h>
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <system_error>
#include <vector>

#include "content/Dinosaurs.h"
#include "content/RoamingDinosaurs.h"
#include "creatures/AI.h"
#include "creatures/Dinohit.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/Probe.h"
#include "platform/core/World.h"
#include "platform/kit/HealthUnit.h"
#include "platform/kit/NpcAttackUnit.h"
#include "platform/kit/NpcRoster.h"
#include "platform/kit/PlayerCore.h"
#include "platform/kit/WaypointSet.h"
#include "platform/nav/NavAgent.h"
#include "platform/nav/NavCrowd.h"
#include "platform/nav/NavMesh.h"
#include "platform/nav/Navigation.h"
#include "platform/nav/SceneNavGeometry.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CharacterMover.h"
#include "platform/physics/Physics.h"
#include "platform/physics/SphereCollider.h"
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
    world().physics().raycastAll(eye, transform().forward(), 300.0f, kAllLayers, hitList_);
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
struct CreatureLevel {
  std::vector<Call> crowdLog;  // before the world: agents leaving at its end still record
  std::unique_ptr<World> world;
  Navigation* nav = nullptr;
  LoopingShooter* shooter = nullptr;
  std::filesystem::path bakeFile;
  int houses = 0;

  explicit CreatureLevel(const Mix& mix) {
    AudioSystem::instance().reset();
    world = std::make_unique<World>(std::make_unique<ManualClock>(kFrameSeconds));
    world->random().reseed(kSeed);
    crowdLog.reserve(static_cast<std::size_t>(mix.total()) * 1200 + 100000);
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
      if (std::abs(at.x) < 50.0f && std::abs(at.z) < 50.0f) at.x += at.x < 0.0f ? -60.0f : 60.0f;  // keep the loop clear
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
      GameObject& o = *content::makeDinosaur(*world, content::kDinosaurKinds[i % 3], "Dino" + std::to_string(i),
                                             nullptr, at.x, at.y, at.z, static_cast<float>((i * 37) % 360));
      content::addBiteCollider(*world, o, layerBit(0)).gameObject().setLayer(content::kCreatureLayer);  // bites the player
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

double percentile(std::vector<double> sorted, double q) {
  if (sorted.empty()) return 0.0;
  std::sort(sorted.begin(), sorted.end());
  const std::size_t i = std::min(sorted.size() - 1, static_cast<std::size_t>(q * static_cast<double>(sorted.size())));
  return sorted[i];
}

double mean(const std::vector<double>& v) {
  double sum = 0.0;
  for (double x : v) sum += x;
  return v.empty() ? 0.0 : sum / static_cast<double>(v.size());
}

// Replays the recorded calls into a bare Detour crowd set up as ours (same budget, same agent
// settings, the same bake), timing each frame's calls from the first frame at or after
// `measuredFrom` (an index into the log). Returns the seconds of each timed frame.
std::vector<double> replayBare(const std::vector<Call>& log, std::size_t measuredFrom,
                               const std::filesystem::path& bakeFile, const NavCrowdSettings& budget) {
  std::vector<double> frames;
  std::optional<NavMesh> mesh = NavMesh::load(bakeFile);
  if (!mesh) return frames;
  dtCrowd* crowd = dtAllocCrowd();
  crowd->init(budget.maxAgents, budget.maxAgentRadius, &mesh->detourMesh());
  const dtNavMeshQuery* query = crowd->getNavMeshQuery();
  frames.reserve(4096);
  Clock::time_point frameStart = Clock::now();
  for (std::size_t i = 0; i < log.size(); ++i) {
    const Call& c = log[i];
    switch (c.kind) {
      case Call::Kind::Add: {
        dtCrowdAgentParams p;
        NavCrowd::toDetour(c.params, budget.maxAgentRadius, p);
        crowd->addAgent(&c.point.x, &p);
        break;
      }
      case Call::Kind::Remove: crowd->removeAgent(c.index); break;
      case Call::Kind::SetParams: {
        dtCrowdAgentParams p;
        NavCrowd::toDetour(c.params, budget.maxAgentRadius, p);
        crowd->updateAgentParameters(c.index, &p);
        break;
      }
      case Call::Kind::RequestTarget: {
        dtPolyRef ref = 0;
        float nearest[3];
        query->findNearestPoly(&c.point.x, &c.extents.x, crowd->getFilter(0), &ref, nearest);
        bool within = ref != 0;
        for (int a = 0; a < 3 && within; ++a) within = std::abs(nearest[a] - (&c.point.x)[a]) <= (&c.extents.x)[a];
        if (within) crowd->requestMoveTarget(c.index, ref, nearest);
        break;
      }
      case Call::Kind::ClearTarget: crowd->resetMoveTarget(c.index); break;
      case Call::Kind::Halt: {
        dtCrowdAgent* agent = crowd->getEditableAgent(c.index);
        dtVset(agent->vel, 0, 0, 0);
        dtVset(agent->nvel, 0, 0, 0);
        dtVset(agent->dvel, 0, 0, 0);
        agent->desiredSpeed = 0.0f;
        break;
      }
      case Call::Kind::Update: {
        crowd->update(c.seconds, nullptr);
        const Clock::time_point end = Clock::now();
        if (i >= measuredFrom) frames.push_back(std::chrono::duration<double>(end - frameStart).count());
        frameStart = end;
        break;
      }
    }
  }
  dtFreeCrowd(crowd);
  return frames;
}

void BM_Creatures(benchmark::State& state, Mix mix) {
  CreatureLevel level(mix);
  World& world = *level.world;

  // Switch-on and warm-up, timed frame by frame.
  double switchOnWorst = 0.0;
  for (int f = 0; f < kSwitchOnFrames + kWarmUpFrames; ++f) {
    const Clock::time_point start = Clock::now();
    world.runFrame();
    const double spent = std::chrono::duration<double>(Clock::now() - start).count();
    if (f < kSwitchOnFrames + 1) switchOnWorst = std::max(switchOnWorst, spent);
  }

  std::vector<double> frames;
  frames.reserve(100000);
  double waitingSum = 0.0;
  int waitingMax = 0;
  const std::size_t measuredFrom = level.crowdLog.size();
  const std::size_t logCapacity = level.crowdLog.capacity();
  Probes::reset();
  Probes::setEnabled(true);
  const std::size_t allocsBefore = test::allocationCount();
  for (auto _ : state) {
    const Clock::time_point start = Clock::now();
    world.runFrame();
    const double spent = std::chrono::duration<double>(Clock::now() - start).count();
    state.SetIterationTime(spent);
    frames.push_back(spent);
    const int waiting = level.nav->agentsWaitingForPath();
    waitingSum += waiting;
    waitingMax = std::max(waitingMax, waiting);
  }
  const std::size_t allocs = test::allocationCount() - allocsBefore;
  Probes::setEnabled(false);
  if (level.crowdLog.capacity() != logCapacity) state.SkipWithError("the crowd log grew while measuring");

  const double n = static_cast<double>(frames.size());
  const std::vector<double> bare = replayBare(level.crowdLog, measuredFrom, level.bakeFile, level.nav->crowdSettings());
  const double ms = 1000.0;
  const double oursMean = mean(frames);
  const double bareMean = mean(bare);
  auto perFrame = [&](ProbeSection s) { return Probes::totals(s).seconds * ms / n; };
  const ProbeTotals& rays = Probes::totals(ProbeSection::PhysicsQuery);

  state.counters["mean_ms"] = oursMean * ms;
  state.counters["p50_ms"] = percentile(frames, 0.50) * ms;
  state.counters["p99_ms"] = percentile(frames, 0.99) * ms;
  state.counters["worst_ms"] = *std::max_element(frames.begin(), frames.end()) * ms;
  state.counters["nav_ms"] = perFrame(ProbeSection::Navigation);
  state.counters["physics_ms"] = perFrame(ProbeSection::PhysicsQuery);
  state.counters["rays_per_frame"] = static_cast<double>(rays.calls) / n;
  state.counters["hits_per_ray"] = rays.calls ? static_cast<double>(rays.items) / static_cast<double>(rays.calls) : 0.0;
  state.counters["roster_ms"] = perFrame(ProbeSection::RosterQuery);
  state.counters["roster_per_frame"] = static_cast<double>(Probes::totals(ProbeSection::RosterQuery).calls) / n;
  state.counters["resume_ms"] = perFrame(ProbeSection::RoutineResume);
  state.counters["resumes_per_frame"] = static_cast<double>(Probes::totals(ProbeSection::RoutineResume).items) / n;
  state.counters["allocs_per_frame"] = static_cast<double>(allocs) / n;
  state.counters["switch_on_ms"] = switchOnWorst * ms;
  state.counters["waiting_mean"] = waitingSum / n;
  state.counters["waiting_max"] = waitingMax;
  state.counters["agents"] = level.nav->agentCount();
  state.counters["bare_mean_ms"] = bareMean * ms;
  state.counters["bare_p99_ms"] = percentile(bare, 0.99) * ms;
  state.counters["ratio_mean"] = bareMean > 0.0 ? oursMean / bareMean : 0.0;
  state.counters["ratio_p99"] = bareMean > 0.0 ? percentile(frames, 0.99) / bareMean : 0.0;
  state.counters["shots"] = level.shooter->shots;
  state.counters["shot_hits"] = level.shooter->hits;
  Probes::reset();
}

// A thousand dinosaurs; and a real level's 23.
BENCHMARK_CAPTURE(BM_Creatures, thousand, Mix{400, 400, 200})
    ->UseManualTime()
    ->Iterations(300)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Creatures, real_level, Mix{9, 9, 5})
    ->UseManualTime()
    ->Iterations(600)
    ->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
