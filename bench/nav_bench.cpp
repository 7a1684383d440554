// Navigation on a 400 m x 400 m level with 30 houses: building the mesh, loading its bake, and
// moving agents, ours (a frame of a world whose only objects are agents) against the bare crowd
// on the same mesh with the same agents and the same calls. Ours also counts heap allocations per
// frame.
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

#include "bench/FrameMeasure.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/nav/NavAgent.h"
#include "platform/nav/NavCrowd.h"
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

// Both sides make the same crowd calls in the same order (checked on a recorded run before
// timing): one step of the crowd, then for each agent with a path the arrival test Navigation
// makes, then a new errand for each agent without one. What ours adds is the world around them:
// objects, transforms, turning, the frame loop.
constexpr float kArrivalTolerance = 0.05f;  // metres; Navigation's own
constexpr int kCheckedFrames = 120;

struct OursLevel {
  Errands errands;
  World world{std::make_unique<ManualClock>(kFrameSeconds)};
  Navigation& nav = world.service<Navigation>();
  std::vector<NavAgent*> agents;

  explicit OursLevel(int count, std::vector<NavCrowd::Call>* log) : errands(count) {
    nav.setCrowdLog(log);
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

struct BareLevel {
  Errands errands;
  std::optional<NavMesh> mesh = NavMesh::load(bakedFile());
  NavCrowdSettings settings;
  NavCrowd crowd;
  std::vector<int> slots;
  std::vector<char> hasPath;

  explicit BareLevel(int count, std::vector<NavCrowd::Call>* log) : errands(count) {
    crowd.setLog(log);
    crowd.init(*mesh, settings);
    for (int i = 0; i < count; ++i) slots.push_back(crowd.add(errands.starts[static_cast<std::size_t>(i)], {}));
    hasPath.assign(static_cast<std::size_t>(count), 0);
    sendOn();
  }
  void sendOn() {
    Vec3 snapped;
    for (std::size_t i = 0; i < slots.size(); ++i) {
      if (!hasPath[i]) hasPath[i] = crowd.requestTarget(slots[i], errands.next(), settings.destinationSearchExtents, snapped);
    }
  }
  void frame() {
    crowd.update(kFrameSeconds);
    for (std::size_t i = 0; i < slots.size(); ++i) {
      if (!hasPath[i]) continue;
      const int index = slots[i];
      switch (crowd.target(index)) {
        case NavCrowd::Target::None:
        case NavCrowd::Target::Failed:
          hasPath[i] = 0;
          crowd.clearTarget(index);
          break;
        case NavCrowd::Target::Valid:
          if (crowd.reachesTarget(index) &&
              crowd.remainingDistance(index) <= std::max(kStoppingDistance, kArrivalTolerance)) {
            hasPath[i] = 0;
            crowd.clearTarget(index);
          }
          break;
        case NavCrowd::Target::Pending: break;
      }
    }
    sendOn();
  }
};

bool sameCalls(const std::vector<NavCrowd::Call>& a, const std::vector<NavCrowd::Call>& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    const NavCrowd::Call& x = a[i];
    const NavCrowd::Call& y = b[i];
    if (x.kind != y.kind || x.index != y.index || x.point != y.point || x.extents != y.extents ||
        x.seconds != y.seconds) {
      return false;
    }
  }
  return true;
}

// Runs both sides for kCheckedFrames with call logs and compares them.
bool sidesMatch(int count) {
  std::vector<NavCrowd::Call> ours, bare;
  ours.reserve(1u << 20);
  bare.reserve(1u << 20);
  OursLevel o(count, &ours);
  BareLevel b(count, &bare);
  for (int i = 0; i < kCheckedFrames; ++i) {
    o.frame();
    b.frame();
  }
  return sameCalls(ours, bare);
}

// Ours: one frame of a world whose objects are all agents, the crowd step and transform writes
// included. An agent that arrives is sent on its next errand.
void BM_NavAgentsOurs(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  if (!sidesMatch(count)) state.SkipWithError("ours and the bare crowd made different calls");
  OursLevel level(count, nullptr);
  for (int i = 0; i < 30; ++i) level.frame();
  bench::measureFrames(state, level.world, [&] { level.sendOn(); });
  state.counters["on_mesh"] = level.nav.agentCount();
}
// The same number of frames on both sides, from the same start, so that both time the same
// stretch of errands: per-frame work varies as agents arrive and ask for paths.
constexpr int kTimedFrames = 600;
BENCHMARK(BM_NavAgentsOurs)->ArgName("agents")->Arg(25)->Arg(100)->Arg(1000)->Iterations(kTimedFrames)->Unit(benchmark::kMicrosecond);

// Bare: the same crowd calls without the world.
void BM_NavAgentsBare(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  BareLevel level(count, nullptr);
  for (int i = 0; i < 30; ++i) level.frame();
  for (auto _ : state) level.frame();
}
BENCHMARK(BM_NavAgentsBare)->ArgName("agents")->Arg(25)->Arg(100)->Arg(1000)->Iterations(kTimedFrames)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
