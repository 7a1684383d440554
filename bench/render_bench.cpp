// The window's frame cost: level 10 at 1280 x 720, drawn by the OpenGL renderer on whatever driver
// SDL finds (SDL_VIDEODRIVER=offscreen when no display is named: Mesa's software renderer), with
// the GUI and the level's creatures, trees and houses. Reports draw calls and heap allocations
// per frame. Each iteration is one world frame, finished on the GPU (glFinish), and swapped.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>

#define GL_GLEXT_PROTOTYPES 1
#include <GL/glcorearb.h>

#include "bench/FrameMeasure.h"
#include "content/Scenes.h"
#include "game/GuiManager.h"
#include "platform/adsdk/AdSdks.h"
#include "platform/core/World.h"
#include "platform/render/Frames.h"
#include "platform/ui/WidgetPainter.h"
#include "platform/window/GlRenderer.h"
#include "platform/window/Window.h"

namespace {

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
  auto world = std::make_unique<engine::World>(std::make_unique<engine::ManualClock>());
  {
    engine::GlRenderer renderer;
    renderer.setViewport(window->drawableWidth(), window->drawableHeight());
    world->setRenderer(&renderer);
    engine::GameObject& ui = world->createObject("ScreenWidgets");
    world->dontDestroyOnLoad(ui);
    ui.addComponent<engine::WidgetPainter>();
    engine::AdSdks::installSimulated(*world);
    content::registerScenes(*world);
    world->loadScene(0);
    for (int i = 0; i < 150; ++i) world->runFrame();
    hunt::GuiManager::Level = static_cast<int>(state.range(0));
    world->loadScene(2);
    for (int i = 0; i < 300; ++i) world->runFrame();
    bench::measureFrames(state, *world, [&] {
      glFinish();
      window->swap();
    });
    state.counters["draw_calls"] = renderer.drawCalls();
    state.counters["creatures"] = static_cast<double>(renderer.view().creatureCount());
    state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    world->setRenderer(nullptr);
  }
  world.reset();
}
BENCHMARK(BM_LevelFrame)->ArgName("level")->Arg(10)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
