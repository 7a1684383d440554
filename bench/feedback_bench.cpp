// The on-screen feedback's costs: a frame with the debug overlay open (per-frame GUI pass), a
// frame with homing bullets flying, and one screenshot's read and PNG encoding at full HD.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "bench/FrameMeasure.h"
#include "core/GameObject.h"
#include "core/World.h"
#include "feedback/CSF_DebugLog.h"
#include "feedback/bulletAction.h"
#include "os/Screen.h"
#include "render/Png.h"
#include "render/SoftwareFrame.h"
#include "render/TrailRenderer.h"

namespace {

void BM_OverlayFrame(benchmark::State& state) {
  engine::World world;
  auto& overlay = world.createObject("DebugLog").addComponent<hunt::CSF_DebugLog>();
  overlay.Open = true;
  for (int i = 0; i < state.range(0); ++i)
    overlay.logList.push_back("line " + std::to_string(i) + " of the log");
  for (int i = 0; i < 10; ++i) world.runFrame();
  bench::measureFrames(state, world);
}
BENCHMARK(BM_OverlayFrame)
    ->ArgName("lines")
    ->Arg(0)
    ->Arg(10)
    ->Arg(40)
    ->Unit(benchmark::kMicrosecond)
    ->Apply(bench::fiveRuns);

// Targets a million units away: no bullet arrives while measured, so every one keeps flying.
void BM_HomingFrame(benchmark::State& state) {
  engine::World world;
  for (int i = 0; i < state.range(0); ++i) {
    engine::GameObject& target = world.createObject("Target");
    target.transform().setPosition({static_cast<float>(i), 0.0f, 1.0e6f});
    engine::GameObject& bullet = world.createObject("Bullet");
    world.createObject("Tracer", &bullet.transform());
    bullet.addComponent<engine::TrailRenderer>();
    bullet.addComponent<hunt::bulletAction>().target = target;
  }
  for (int i = 0; i < 100; ++i) world.runFrame();  // trails filled
  bench::measureFrames(state, world);
}
BENCHMARK(BM_HomingFrame)
    ->ArgName("bullets")
    ->Arg(10)
    ->Arg(100)
    ->Unit(benchmark::kMicrosecond)
    ->Apply(bench::fiveRuns);

void BM_CaptureEncode(benchmark::State& state) {
  engine::AppContext context;
  engine::Screen& screen = context.service<engine::Screen>();
  screen.setSize(1920, 1080);
  engine::SoftwareFrame frame(screen);
  engine::RgbImage image;
  std::vector<std::uint8_t> png;
  std::string error;
  for (auto _ : state) {
    frame.read(image, error);
    engine::encodePng(image, png);
    benchmark::DoNotOptimize(png.data());
  }
  state.counters["png_bytes"] = static_cast<double>(png.size());
}
BENCHMARK(BM_CaptureEncode)->Unit(benchmark::kMillisecond)->Apply(bench::fiveRuns);

}  // namespace

HUNT_BENCHMARK_MAIN();
