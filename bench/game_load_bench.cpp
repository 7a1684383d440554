// The whole game as a user meets it: from launch to the menu's first frame, and from `play N` to
// the level's first frame, for levels across the three modes. The level scene's navigation mesh
// is baked by a first load that is not measured, so every measured load finds it baked.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>

#include "app/GameCommands.h"
#include "app/Options.h"
#include "app/Session.h"
#include "platform/core/World.h"
#include "platform/os/AppPaths.h"

namespace {

constexpr int kMenuScene = 1;
constexpr int kLevelScene = 2;

// A data folder of the benchmark's own, as a fresh install has it, removed at the end.
struct DataFolder {
  std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("hunt-bench-" + std::to_string(::getpid()));
  DataFolder() { std::filesystem::create_directories(dir); }
  ~DataFolder() {
    engine::AppPaths::instance().reset();
    std::filesystem::remove_all(dir);
  }
};

// The game launched as `hunt --headless` launches it, up to the first frame of scene 0; its
// event stream is discarded.
std::unique_ptr<app::Session> launch(const DataFolder& data) {
  app::Options options;
  options.headless = true;
  options.dataDir = data.dir.string();
  options.eventsFile = "";
  auto session = std::make_unique<app::Session>();
  std::string problem;
  if (!session->start(options, app::Frontend::Headless, problem)) return nullptr;
  session->begin();
  return session;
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
    auto session = launch(data);
    if (!session) return state.SkipWithError("the session did not start");
    runToFirstFrameOf(session->world(), kMenuScene);
    state.PauseTiming();
    session.reset();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_LaunchToMenuFrame)->Unit(benchmark::kMillisecond);

void BM_LevelLoad(benchmark::State& state) {
  DataFolder data;
  auto session = launch(data);
  if (!session) return state.SkipWithError("the session did not start");
  engine::World& world = session->world();
  runToFirstFrameOf(world, kMenuScene);
  int level = static_cast<int>(state.range(0));
  app::playLevel(world, level);  // bakes what the level needs, once
  runToFirstFrameOf(world, kLevelScene);
  for (auto _ : state) {
    state.PauseTiming();
    world.loadScene(kMenuScene);
    runToFirstFrameOf(world, kMenuScene);
    state.ResumeTiming();
    app::playLevel(world, level);
    world.runFrame();  // the frame that loads the level scene
    world.runFrame();  // the level's first frame
  }
  state.counters["objects"] = static_cast<double>(world.objectCount());
}
BENCHMARK(BM_LevelLoad)->ArgName("level")->Arg(1)->Arg(10)->Arg(20)->Arg(30)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
