// The whole game as a user meets it: from exec to the menu (the game binary started as a user
// starts it, until its event stream names the menu scene), the session's own set-up to the menu's
// first frame in this process, and from `play N` to the level's first frame, for levels across the
// three modes. The level scene's navigation mesh is baked by a first load that is not measured,
// so every measured load finds it baked. Five runs each (median, min, max) and the machine's load.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "app/GameCommands.h"
#include "app/Options.h"
#include "app/Session.h"
#include "bench/GameProcess.h"
#include "bench/SideBySide.h"
#include "core/World.h"
#include "os/AppPaths.h"

namespace {

constexpr int kMenuScene = 1;
constexpr int kLevelScene = 2;

// A data folder of the benchmark's own, as a fresh install has it, removed at the end.
struct DataFolder {
  std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("hunt-bench-" + std::to_string(::getpid()));
  DataFolder() { std::filesystem::create_directories(dir); }
  ~DataFolder() { std::filesystem::remove_all(dir); }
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
  bench::reportLoad(state);
}
BENCHMARK(BM_LaunchToMenuFrame)->Unit(benchmark::kMillisecond)->Apply(bench::fiveRuns);

// From fork and exec of `hunt --headless` to the event line that names the menu scene: process
// start-up, the dynamic linker, static set-up and the session, all included. The game is killed
// once the line arrives. A first launch, not timed, makes the data folder and warms the disk cache.
std::optional<double> launchFromExec(const DataFolder& data) {
  const bench::Clock::time_point start = bench::Clock::now();
  bench::GameProcess game({"--headless", "--data-dir", data.dir.string(), "--events", "-"});
  if (!game.started()) return std::nullopt;
  while (std::optional<std::string> line = game.readLine()) {
    if (line->find("\"event\":\"scene\"") != std::string::npos &&
        line->find("\"index\":" + std::to_string(kMenuScene)) != std::string::npos) {
      const double seconds = bench::secondsSince(start);
      game.kill();
      return seconds;
    }
  }
  return std::nullopt;
}

void BM_LaunchFromExec(benchmark::State& state) {
  DataFolder data;
  if (!launchFromExec(data)) return state.SkipWithError("the game never reached the menu");
  for (auto _ : state) {
    std::optional<double> seconds = launchFromExec(data);
    if (!seconds) return state.SkipWithError("the game never reached the menu");
    state.SetIterationTime(*seconds);
  }
  bench::reportLoad(state);
}
BENCHMARK(BM_LaunchFromExec)
    ->Iterations(10)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Apply(bench::fiveRuns);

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
  bench::reportLoad(state);
}
BENCHMARK(BM_LevelLoad)
    ->ArgName("level")
    ->Arg(1)
    ->Arg(10)
    ->Arg(20)
    ->Arg(30)
    ->Unit(benchmark::kMillisecond)
    ->Apply(bench::fiveRuns);

}  // namespace

HUNT_BENCHMARK_MAIN();
