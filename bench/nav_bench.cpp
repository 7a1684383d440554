// Navigation on a 400 m x 400 m level with 30 houses: building the mesh, loading its bake, and
// moving agents, ours (a frame of a world whose only objects are agents) against a bare Detour
// dtCrowd on the same bake with the same agents and the same calls, made straight to Detour. The
// two sides run in turn, A B A B, on one core, and must end with every agent in the same place;
// ours also counts heap allocations (every allocator) per frame.
#include <DetourCommon.h>
#include <DetourCrowd.h>
#include <DetourNavMeshQuery.h>
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <system_error>
#include <vector>

#include "bench/SideBySide.h"
#include "core/GameObject.h"
#include "core/World.h"
#include "nav/NavAgent.h"
#include "nav/NavCrowdSettings.h"
#include "nav/NavMesh.h"
#include "nav/Navigation.h"
#include "tests/support/AllocationCounter.h"

namespace {
using namespace engine;

constexpr float kFrameSeconds = 1.0f / 30.0f;
constexpr float kStoppingDistance = 0.5f;  // metres

NavGeometry level() {
  NavGeometry g;
  g.addGroundPlane({0.0f, 0.0f, 0.0f}, 400.0f, 400.0f);
  std::mt19937 rng(20240611u);
  std::uniform_real_distribution<float> where(-185.0f, 185.0f);
  std::uniform_real_distribution<float> yaw(0.0f, 90.0f);
  for (int i = 0; i < 30; ++i) {
    g.addBox({where(rng), 3.0f, where(rng)}, {10.0f, 6.0f, 10.0f}, math::angleAxis(yaw(rng), math::kUp),
             NavGeometry::kObstacle);
  }
  return g;
}

const NavGeometry& theLevel() {
  static const NavGeometry g = level();
  return g;
}

const NavMesh& theMesh() {
  static const NavMesh mesh = *NavMesh::build(theLevel(), NavSettings::largeLevel());
  return mesh;
}

// Seeded points on the mesh, shared by ours and the bare crowd so both walk the same errands.
std::vector<Vec3> meshPoints(std::size_t count, unsigned seed) {
  std::mt19937 rng(seed);
  std::uniform_real_distribution<float> where(-195.0f, 195.0f);
  std::vector<Vec3> points;
  while (points.size() < count) {
    Vec3 p{where(rng), 0.0f, where(rng)};
    if (theMesh().isOnMesh(p)) points.push_back(p);
  }
  return points;
}

struct Errands {
  explicit Errands(int agents) : starts(meshPoints(agents, 7u)), goals(meshPoints(4096, 11u)) {}
  Vec3 next() { return goals[cursor++ % goals.size()]; }
  std::vector<Vec3> starts;
  std::vector<Vec3> goals;
  std::size_t cursor = 0;
};

class BenchDir {
 public:
  BenchDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "hunt-nav-bench-XXXXXX").string();
    if (mkdtemp(pattern.data())) path = pattern;
  }
  ~BenchDir() {
    std::error_code ec;
    std::filesystem::remove_all(path, ec);
  }
  std::filesystem::path path;
};

// The level's bake, written once; both crowds load their own copy of the same mesh from it.
const std::filesystem::path& bakedFile() {
  static BenchDir dir;
  static const std::filesystem::path file = [] {
    std::filesystem::path f = dir.path / "level.bin";
    theMesh().save(f);
    return f;
  }();
  return file;
}

void BM_NavBuild(benchmark::State& state) {
  NavSettings settings = state.range(0) ? NavSettings::largeLevel() : NavSettings{};
  settings.buildThreads = static_cast<int>(state.range(1));
  int polygons = 0;
  for (auto _ : state) {
    std::optional<NavMesh> mesh = NavMesh::build(theLevel(), settings);
    if (!mesh) state.SkipWithError("build failed");
    polygons = mesh ? mesh->polygonCount() : 0;
    benchmark::DoNotOptimize(mesh);
  }
  state.counters["polygons"] = polygons;
}
BENCHMARK(BM_NavBuild)
    ->ArgNames({"largeLevel", "threads"})
    ->Args({1, 1})
    ->Args({1, 2})
    ->Args({0, 1})
    ->Args({0, 2})
    ->Unit(benchmark::kMillisecond);

void BM_NavLoad(benchmark::State& state) {
  const std::filesystem::path& file = bakedFile();
  for (auto _ : state) {
    std::optional<NavMesh> mesh = NavMesh::load(file, theMesh().key());
    if (!mesh) state.SkipWithError("load failed");
    benchmark::DoNotOptimize(mesh);
  }
  std::error_code ec;
  state.counters["bytes"] = static_cast<double>(std::filesystem::file_size(file, ec));
}
BENCHMARK(BM_NavLoad)->Unit(benchmark::kMillisecond);

// Both sides make the same crowd calls in the same order: one step of the crowd, then for each
// agent with a path the arrival test Navigation makes, then a new errand for each agent without
// one. What ours adds is the world around them: objects, transforms, turning, the frame loop.
constexpr float kArrivalTolerance = 0.05f;  // metres; Navigation's own
constexpr float kSameSpot = 1e-3f;          // metres: where the two sides' agents may differ

struct OursLevel {
  Errands errands;
  World world{std::make_unique<ManualClock>(kFrameSeconds)};
  Navigation& nav = world.service<Navigation>();
  std::vector<NavAgent*> agents;

  explicit OursLevel(int count) : errands(count) {
    nav.setMesh(*NavMesh::load(bakedFile()));
    for (int i = 0; i < count; ++i) {
      GameObject& object = world.createObject("Deer");
      object.transform().setPosition(errands.starts[static_cast<std::size_t>(i)]);
      NavAgent& agent = object.addComponent<NavAgent>();
      agent.setStoppingDistance(kStoppingDistance);
      agents.push_back(&agent);
    }
    sendOn();
  }
  void sendOn() {
    for (NavAgent* agent : agents) {
      if (!agent->hasPath()) agent->setDestination(errands.next());
    }
  }
  void frame() {
    world.runFrame();
    sendOn();
  }
};

// Detour's crowd and nothing else, set up as Navigation sets up its crowd (the same budget, an
// agent's default settings, full steering).
struct BareLevel {
  Errands errands;
  std::optional<NavMesh> mesh = NavMesh::load(bakedFile());
  NavCrowdSettings settings;
  dtCrowd* crowd = dtAllocCrowd();
  std::vector<int> slots;
  std::vector<char> hasPath;

  explicit BareLevel(int count) : errands(count) {
    crowd->init(settings.maxAgents, settings.maxAgentRadius, &mesh->detourMesh());
    NavCrowd::setUpAvoidance(*crowd);
    dtCrowdAgentParams p{};
    p.radius = std::min(0.5f, settings.maxAgentRadius);
    p.height = 2.0f;
    p.maxAcceleration = 8.0f;
    p.maxSpeed = 3.5f;
    p.collisionQueryRange = p.radius * 12.0f;
    p.pathOptimizationRange = p.radius * 30.0f;
    p.separationWeight = 2.0f;
    p.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OBSTACLE_AVOIDANCE | DT_CROWD_SEPARATION |
                    DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO;
    for (int i = 0; i < count; ++i)
      slots.push_back(crowd->addAgent(&errands.starts[static_cast<std::size_t>(i)].x, &p));
    hasPath.assign(static_cast<std::size_t>(count), 0);
    sendOn();
  }
  ~BareLevel() { dtFreeCrowd(crowd); }
  BareLevel(const BareLevel&) = delete;
  BareLevel& operator=(const BareLevel&) = delete;

  // The target snapped onto the mesh within the search extents, as an agent's destination is.
  bool requestTarget(int index, Vec3 target) {
    const Vec3 extents = settings.destinationSearchExtents;
    dtPolyRef ref = 0;
    float nearest[3];
    crowd->getNavMeshQuery()->findNearestPoly(&target.x, &extents.x, crowd->getFilter(0), &ref, nearest);
    if (!ref) return false;
    for (int a = 0; a < 3; ++a) {
      if (std::abs(nearest[a] - (&target.x)[a]) > (&extents.x)[a]) return false;
    }
    return crowd->requestMoveTarget(index, ref, nearest);
  }
  void sendOn() {
    for (std::size_t i = 0; i < slots.size(); ++i) {
      if (!hasPath[i]) hasPath[i] = requestTarget(slots[i], errands.next());
    }
  }
  // Along the steering corners, then on to the corridor's end.
  float remainingDistance(const dtCrowdAgent& agent) const {
    const float* from = agent.npos;
    float distance = 0.0f;
    for (int i = 0; i < agent.ncorners; ++i) {
      distance += dtVdist(from, &agent.cornerVerts[i * 3]);
      from = &agent.cornerVerts[i * 3];
    }
    if (!(agent.ncorners > 0 && (agent.cornerFlags[agent.ncorners - 1] & DT_STRAIGHTPATH_END))) {
      distance += dtVdist(from, agent.corridor.getTarget());
    }
    return distance;
  }
  void frame() {
    crowd->update(kFrameSeconds, nullptr);
    for (std::size_t i = 0; i < slots.size(); ++i) {
      if (!hasPath[i]) continue;
      const dtCrowdAgent& agent = *crowd->getAgent(slots[i]);
      bool done = false;
      switch (agent.targetState) {
        case DT_CROWDAGENT_TARGET_NONE:
        case DT_CROWDAGENT_TARGET_VELOCITY:
        case DT_CROWDAGENT_TARGET_FAILED: done = true; break;
        case DT_CROWDAGENT_TARGET_VALID:
          done = agent.corridor.getLastPoly() == agent.targetRef &&
                 remainingDistance(agent) <= std::max(kStoppingDistance, kArrivalTolerance);
          break;
        default: break;
      }
      if (done) {
        hasPath[i] = 0;
        crowd->resetMoveTarget(slots[i]);
      }
    }
    sendOn();
  }
};

// Returns how the two sides' agents differ, or nothing: each agent must stand in the same place.
std::string placesDiffer(const OursLevel& ours, const BareLevel& bare) {
  int apart = 0;
  float worst = 0.0f;
  for (std::size_t i = 0; i < ours.agents.size(); ++i) {
    const float d = math::magnitude(ours.agents[i]->transform().position() -
                                    Vec3(bare.crowd->getAgent(bare.slots[i])->npos[0],
                                         bare.crowd->getAgent(bare.slots[i])->npos[1],
                                         bare.crowd->getAgent(bare.slots[i])->npos[2]));
    worst = std::max(worst, d);
    if (d > kSameSpot) ++apart;
  }
  if (apart == 0) return {};
  return std::to_string(apart) + " of " + std::to_string(ours.agents.size()) +
         " agents stand apart, the furthest by " + std::to_string(worst) + " m";
}

// The same frames on both sides, from the same start, so that both time the same stretch of
// errands (per-frame work varies as agents arrive and ask for paths): 20 rounds of 30 frames, each
// side in turn.
constexpr int kRounds = 20;
constexpr int kFramesPerRound = 30;

void BM_NavAgents(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  bench::pinToOneCore();
  OursLevel ours(count);
  BareLevel bare(count);
  for (int i = 0; i < 30; ++i) {
    ours.frame();
    bare.frame();
  }
  if (std::string why = placesDiffer(ours, bare); !why.empty())
    return bench::disagree(state, "after the warm-up, " + why);
  bench::Rounds rounds;
  std::size_t allocations = 0, bareAllocations = 0;
  for (auto _ : state) {
    for (int r = 0; r < kRounds; ++r) {
      const std::size_t before = test::heapAllocationCount();
      bench::Clock::time_point start = bench::Clock::now();
      for (int f = 0; f < kFramesPerRound; ++f) ours.frame();
      rounds.ours.push_back(bench::secondsSince(start) / kFramesPerRound);
      allocations += test::heapAllocationCount() - before;
      const std::size_t bareBefore = test::heapAllocationCount();
      start = bench::Clock::now();
      for (int f = 0; f < kFramesPerRound; ++f) bare.frame();
      rounds.bare.push_back(bench::secondsSince(start) / kFramesPerRound);
      bareAllocations += test::heapAllocationCount() - bareBefore;
    }
    state.SetIterationTime(bench::mean(rounds.ours));
  }
  if (std::string why = placesDiffer(ours, bare); !why.empty()) return bench::disagree(state, why);
  bench::reportRounds(state, rounds, "us", 1e6);
  state.counters["ours_mean_us"] = bench::mean(rounds.ours) * 1e6;
  state.counters["bare_mean_us"] = bench::mean(rounds.bare) * 1e6;
  state.counters["allocs_per_frame"] = static_cast<double>(allocations) / (kRounds * kFramesPerRound);
  state.counters["bare_allocs_per_frame"] =
      static_cast<double>(bareAllocations) / (kRounds * kFramesPerRound);
  state.counters["on_mesh"] = ours.nav.agentCount();
}
BENCHMARK(BM_NavAgents)
    ->ArgName("agents")
    ->Arg(25)
    ->Arg(100)
    ->Arg(1000)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

}  // namespace

HUNT_BENCHMARK_MAIN();
