#pragma once

#include <benchmark/benchmark.h>

#include <cstddef>

#include "platform/core/World.h"
#include "tests/support/AllocationCounter.h"

namespace bench {

// Times world.runFrame() (then `afterFrame`) once per iteration and reports the heap allocations
// per frame as the counter "allocs_per_frame".
template <class AfterFrame>
void measureFrames(benchmark::State& state, engine::World& world, AfterFrame afterFrame) {
  std::size_t before = engine::test::allocationCount();
  std::size_t frames = 0;
  for (auto _ : state) {
    world.runFrame();
    afterFrame();
    ++frames;
  }
  state.counters["allocs_per_frame"] =
      static_cast<double>(engine::test::allocationCount() - before) / static_cast<double>(frames);
}

inline void measureFrames(benchmark::State& state, engine::World& world) {
  measureFrames(state, world, [] {});
}

}  // namespace bench
