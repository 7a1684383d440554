// Navigation on a 400 m x 400 m level with 30 houses: building the mesh, loading its bake, and
// moving agents, ours (a frame of a world whose only objects are agents) against a bare dtCrowd
// on the same mesh with the same agents. Ours also counts heap allocations per frame.
#include <DetourCommon.h>
#include <DetourCrowd.h>
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <system_error>
#include <vector>

#include "bench/FrameMeasure.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/nav/NavAgent.h"
#include "platform/nav/NavCrowdSettings.h"
#include "platform/nav/NavMesh.h"
#include "platform/nav/Navigation.h"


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

// Ours: one frame of a world whose objects are all agents, the crowd step and transform writes
// included. An agent that arrives is sent on its next errand.
void BM_NavAgentsOurs(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  Errands errands(count);
  World world(std::make_unique<ManualClock>(kFrameSeconds));
  Navigation& nav = world.service<Navigation>();
  nav.setMesh(*NavMesh::load(bakedFile()));
  std::vector<NavAgent*> agents;
  for (int i = 0; i < count; ++i) {
    GameObject& object = world.createObject("Deer");
    object.transform().setPosition(errands.starts[i]);
    NavAgent& agent = object.addComponent<NavAgent>();
    agent.setStoppingDistance(kStoppingDistance);
    agent.setDestination(errands.next());
    agents.push_back(&agent);
  }
  auto sendOn = [&] {
    for (NavAgent* agent : agents) {
      if (!agent->hasPath()) agent->setDestination(errands.next());
    }
  };
  for (int i = 0; i < 30; ++i) {
    world.runFrame();
    sendOn();
  }
  bench::measureFrames(state, world, sendOn);
  state.counters["on_mesh"] = nav.agentCount();
}
BENCHMARK(BM_NavAgentsOurs)->ArgName("agents")->Arg(25)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);

// Bare: dtCrowd::update on a crowd set up as Navigation sets up its own.
void BM_NavAgentsBare(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  Errands errands(count);
  std::optional<NavMesh> mesh = NavMesh::load(bakedFile());
  dtCrowd* crowd = dtAllocCrowd();
  NavCrowdSettings budget;
  crowd->init(budget.maxAgents, budget.maxAgentRadius, &mesh->detourMesh());
  const float extents[3] = {budget.destinationSearchExtents.x, budget.destinationSearchExtents.y,
                            budget.destinationSearchExtents.z};
  auto request = [&](int index, Vec3 goal) {
    dtPolyRef ref = 0;
    float nearest[3];
    crowd->getNavMeshQuery()->findNearestPoly(&goal.x, extents, crowd->getFilter(0), &ref, nearest);
    crowd->requestMoveTarget(index, ref, nearest);
  };
  for (int i = 0; i < count; ++i) {
    dtCrowdAgentParams p{};
    p.radius = 0.5f;
    p.height = 2.0f;
    p.maxAcceleration = 8.0f;
    p.maxSpeed = 3.5f;
    p.collisionQueryRange = p.radius * 12.0f;
    p.pathOptimizationRange = p.radius * 30.0f;
    p.separationWeight = 2.0f;
    p.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OBSTACLE_AVOIDANCE | DT_CROWD_SEPARATION |
                    DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO;
    int index = crowd->addAgent(&errands.starts[i].x, &p);
    request(index, errands.next());
  }
  auto sendOn = [&] {
    for (int i = 0; i < count; ++i) {
      const dtCrowdAgent* agent = crowd->getAgent(i);
      if (agent->targetState == DT_CROWDAGENT_TARGET_VALID &&
          agent->corridor.getLastPoly() == agent->targetRef &&
          dtVdist(agent->npos, agent->targetPos) <= kStoppingDistance) {
        request(i, errands.next());
      }
    }
  };
  for (int i = 0; i < 30; ++i) {
    crowd->update(kFrameSeconds, nullptr);
    sendOn();
  }
  for (auto _ : state) {
    crowd->update(kFrameSeconds, nullptr);
    sendOn();
  }
  dtFreeCrowd(crowd);
}
BENCHMARK(BM_NavAgentsBare)->ArgName("agents")->Arg(25)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
