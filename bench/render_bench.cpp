// The window's frame cost: level 10 at 1280 x 720, drawn by the OpenGL renderer on whatever driver
// SDL finds (SDL_VIDEODRIVER=offscreen when no display is named: Mesa's software renderer), with
// the GUI and the level's creatures, trees and houses, in the session and screen the window plays.
// Reports draw calls and heap allocations per frame. Each iteration is one world frame, finished on
// the GPU (glFinish), and swapped; so is every warm-up frame. Five runs; the label names the
// software renderer's thread count (LP_NUM_THREADS).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <string>

#define GL_GLEXT_PROTOTYPES 1
#include <GL/glcorearb.h>

#include "app/Options.h"
#include "app/Session.h"
#include "app/WindowScreen.h"
#include "bench/FrameMeasure.h"
#include "bench/SideBySide.h"
#include "core/World.h"
#include "game/LevelRun.h"
#include "window/GlRenderer.h"
#include "window/Window.h"

namespace {

double processCpuSeconds() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1.0e-9;
}

void BM_LevelFrame(benchmark::State& state) {
  if (!engine::Window::displayAvailable()) setenv("SDL_VIDEODRIVER", "offscreen", 1);
  engine::WindowSettings settings;
  settings.width = 1280;
  settings.height = 720;
  settings.vsync = false;
  std::string problem;
  auto window = engine::Window::open(settings, problem);
  if (!window) {
    state.SkipWithError(problem.c_str());
    return;
  }
  // The window's own session and screen, on the manual clock, with a data folder of its own.
  std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("hunt-render-bench-" + std::to_string(::getpid()));
  app::Options options;
  options.dataDir = (dir / "data").string();
  options.eventsFile = "";
  options.manualClock = true;
  {
    app::Session session;
    if (!session.start(options, app::Frontend::Window, problem)) {
      state.SkipWithError(problem.c_str());
      return;
    }
    engine::World& world = session.world();
    app::WindowScreen screen(world, *window);
    // Every frame is finished and swapped, the warm-up's too: left unfinished, the warm-up's
    // frames would queue in the driver and the first measured frame would pay for all of them.
    auto present = [&] {
      glFinish();
      window->swap();
    };
    session.begin();
    for (int i = 1; i < 150; ++i) {
      world.runFrame();
      present();
    }
    hunt::LevelRun::of(world).Level = static_cast<int>(state.range(0));
    world.loadScene(2);
    for (int i = 0; i < 300; ++i) {
      world.runFrame();
      present();
    }
    // The process's CPU time a frame, every thread's (the driver's rasterizer threads too): less
    // swayed by the machine's load than the wall clock, and with one thread close to its frame.
    const double cpuBefore = processCpuSeconds();
    bench::measureFrames(state, world, present);
    state.counters["cpu_ms_per_frame"] =
        (processCpuSeconds() - cpuBefore) * 1000.0 / static_cast<double>(state.iterations());
    state.counters["draw_calls"] = screen.renderer().drawCalls();
    state.counters["creatures"] = static_cast<double>(screen.renderer().view().creatureCount());
    state.counters["fps"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    const char* threads = std::getenv("LP_NUM_THREADS");
    state.SetLabel(std::string("LP_NUM_THREADS=") + (threads ? threads : "default"));
  }
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_LevelFrame)
    ->ArgName("level")
    ->Arg(10)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Apply(bench::fiveRuns);

}  // namespace

BENCHMARK_MAIN();
