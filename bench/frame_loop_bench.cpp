// The frame loop's own cost: many idle components and waiting routines, nothing else.
// Also counts heap allocations per steady frame through a replaced global operator new.
#include <benchmark/benchmark.h>

#include <memory>

#include "bench/FrameMeasure.h"
#include "core/World.h"

namespace {
using namespace engine;

// Has a frame step, so the loop really calls it; does no work of its own.
class IdleComponent : public Component {
 public:
  void onUpdate() override { benchmark::DoNotOptimize(this); }
};

// Starts one routine that waits far longer than the benchmark runs.
class Waiter : public Component {
 public:
  void onStart() override { startRoutine(waitLong()); }

 private:
  Routine waitLong() { co_await waitSeconds(1e9f); }
};

// Starts a short routine every frame, as steady play does.
class Pulser : public Component {
 public:
  void onUpdate() override { startRoutine(pulse()); }

 private:
  Routine pulse() { co_await nextFrame(); }
};

std::unique_ptr<World> makeWorld(int idle, int waiting, bool pulse) {
  auto world = std::make_unique<World>(std::make_unique<ManualClock>());
  for (int i = 0; i < idle; ++i) world->createObject("idle").addComponent<IdleComponent>();
  for (int i = 0; i < waiting; ++i) world->createObject("waiter").addComponent<Waiter>();
  if (pulse) world->createObject("pulser").addComponent<Pulser>();
  for (int i = 0; i < 10; ++i) world->runFrame();  // starts done, storage at its peak
  return world;
}

void BM_FrameLoop(benchmark::State& state) {
  auto world =
      makeWorld(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)), state.range(2) != 0);
  bench::measureFrames(state, *world);
}
BENCHMARK(BM_FrameLoop)
    ->ArgNames({"idle", "routines", "pulse"})
    ->Args({10000, 1000, 0})
    ->Args({10000, 1000, 1})
    ->Args({10000, 0, 0})
    ->Args({0, 1000, 0})
    ->Args({0, 0, 0})
    ->Unit(benchmark::kMicrosecond)
    ->Apply(bench::fiveRuns);

}  // namespace

HUNT_BENCHMARK_MAIN();
