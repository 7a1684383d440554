// Engine costs that must follow the work, not the content: a level holds every group's creatures
// inactive in one scene. Each case runs beside the same work done directly (the same world
// without the inactive content), so the ratio shows what the inactive content costs.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "bench/FrameMeasure.h"
#include "core/World.h"

namespace {
using namespace engine;

// Has a frame step and a start hook, as a creature's parts do.
class Part : public Component {
 public:
  void onStart() override { benchmark::DoNotOptimize(this); }
  void onUpdate() override { benchmark::DoNotOptimize(this); }
};

constexpr int kActive = 200;  // objects in play in every case

// kActive active objects with one Part each, then `inactive` objects with three Parts each under
// one inactive holder, never started.
std::unique_ptr<World> makeLevel(int inactive) {
  auto world = std::make_unique<World>(std::make_unique<ManualClock>());
  for (int i = 0; i < kActive; ++i) world->createObject("live").addComponent<Part>();
  GameObject& holder = world->createObject("group");
  holder.setActive(false);
  for (int i = 0; i < inactive; ++i) {
    GameObject& o = world->createObject("dino", &holder.transform());
    for (int k = 0; k < 3; ++k) o.addComponent<Part>();
  }
  for (int i = 0; i < 10; ++i) world->runFrame();
  return world;
}

// One steady frame of kActive live objects beside `inactive` sleeping ones; inactive = 0 is the
// same work done directly.
void BM_FrameBesideInactive(benchmark::State& state) {
  auto world = makeLevel(static_cast<int>(state.range(0)));
  bench::measureFrames(state, *world);
}
BENCHMARK(BM_FrameBesideInactive)
    ->ArgName("inactive")
    ->Arg(0)
    ->Arg(1000)
    ->Arg(4000)
    ->Unit(benchmark::kMicrosecond)
    ->Apply(bench::fiveRuns);

// Unloading n objects with one never-started Part each, inactive or active (started): the scene
// load destroys them all. The active case is the same destruction without the pending starts.
void BM_Unload(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  const bool inactive = state.range(1) != 0;
  for (auto _ : state) {
    state.PauseTiming();
    auto world = std::make_unique<World>(std::make_unique<ManualClock>());
    world->scenes().add(1, [n, inactive](World& w) {
      for (int i = 0; i < n; ++i) {
        GameObject& o = w.createObject("dino");
        o.setActive(!inactive);
        o.addComponent<Part>();
      }
    });
    world->scenes().add(2, [](World&) {});
    world->loadScene(1);
    world->runFrame();
    world->runFrame();  // the active ones start
    world->loadScene(2);
    state.ResumeTiming();
    world->runFrame();  // destroys the level
    state.PauseTiming();
    world.reset();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_Unload)
    ->ArgNames({"objects", "inactive"})
    ->Args({4000, 0})
    ->Args({4000, 1})
    ->Args({1000, 1})
    ->Unit(benchmark::kMillisecond)
    ->Apply(bench::fiveRuns);

}  // namespace

HUNT_BENCHMARK_MAIN();
