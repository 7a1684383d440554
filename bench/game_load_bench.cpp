// The whole game as a user meets it: from launch to the menu's first frame, and from `play N` to
// the level's first frame, for levels across the three modes. The level scene's navigation mesh
// is baked by a first load that is not measured, so every measured load finds it baked.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <unistd.h>

#include "app/GameCommands.h"
#include "content/Scenes.h"
#include "game/GuiManager.h"
#include "platform/adsdk/AdSdks.h"
#include "platform/core/World.h"
#include "platform/os/AppPaths.h"
#include "platform/prefs/PrefsStore.h"

namespace {

constexpr int kMenuScene = 1;
constexpr int kLevelScene = 2;

// A data folder of the benchmark's own, as a fresh install has it, removed at the end.
struct DataFolder {
  std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("hunt-bench-" + std::to_string(::getpid()));
  DataFolder() {
    std::filesystem::create_directories(dir);
    engine::AppPaths::instance().configure(dir);
  }
  ~DataFolder() {
    engine::AppPaths::instance().reset();
    std::filesystem::remove_all(dir);
  }
};

std::unique_ptr<engine::World> launch(const DataFolder& data) {
  auto world = std::make_unique<engine::World>(std::make_unique<engine::ManualClock>());
  world->setPrefs(std::make_unique<engine::PrefsStore>(engine::PrefsStore::open(data.dir)));
  engine::AdSdks::installSimulated(*world);
  content::registerScenes(*world);
  world->loadScene(0);
  return world;
}

// Until the scene's first frame has run: the load happens at the end of a frame, the scene's
// first frame is the one after it.
void runToFirstFrameOf(engine::World& world, int scene) {
  while (world.sceneIndex() != scene) world.runFrame();
  world.runFrame();
}

void BM_LaunchToMenuFrame(benchmark::State& state) {
  DataFolder data;
  for (auto _ : state) {
    auto world = launch(data);
    runToFirstFrameOf(*world, kMenuScene);
    state.PauseTiming();
    world.reset();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_LaunchToMenuFrame)->Unit(benchmark::kMillisecond);

void BM_LevelLoad(benchmark::State& state) {
  DataFolder data;
  auto world = launch(data);
  runToFirstFrameOf(*world, kMenuScene);
  int level = static_cast<int>(state.range(0));
  app::playLevel(*world, level);  // bakes what the level needs, once
  runToFirstFrameOf(*world, kLevelScene);
  for (auto _ : state) {
    state.PauseTiming();
    world->loadScene(kMenuScene);
    runToFirstFrameOf(*world, kMenuScene);
    state.ResumeTiming();
    app::playLevel(*world, level);
    world->runFrame();  // the frame that loads the level scene
    world->runFrame();  // the level's first frame
  }
  state.counters["objects"] = static_cast<double>(world->objectCount());
}
BENCHMARK(BM_LevelLoad)->ArgName("level")->Arg(1)->Arg(10)->Arg(20)->Arg(30)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
