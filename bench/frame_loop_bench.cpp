// The frame loop's own cost: many idle components and waiting routines, nothing else.
// Also counts heap allocations per steady frame through a replaced global operator new.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <memory>
#include <new>

#include "platform/core/World.h"

namespace {
std::atomic<std::size_t> g_allocations{0};
}

// g++ 12 does not see that these replacements pair with each other and warns on inlined frees.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

void* operator new(std::size_t size) {
  g_allocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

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
  auto world = makeWorld(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)), state.range(2) != 0);
  std::size_t before = g_allocations.load();
  std::size_t frames = 0;
  for (auto _ : state) {
    world->runFrame();
    ++frames;
  }
  state.counters["allocs_per_frame"] =
      static_cast<double>(g_allocations.load() - before) / static_cast<double>(frames);
}
BENCHMARK(BM_FrameLoop)
    ->ArgNames({"idle", "routines", "pulse"})
    ->Args({10000, 1000, 0})
    ->Args({10000, 1000, 1})
    ->Args({10000, 0, 0})
    ->Args({0, 1000, 0})
    ->Args({0, 0, 0})
    ->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
