// A steady frame of the game's own scenes: the menu and a level in play, with the ad mediator and
// the toast layer of scene 0 alive, and a level with the player walking. Counts heap allocations
// per frame.
#include <benchmark/benchmark.h>

#include <memory>

#include "ads/WatchVideo.h"
#include "adsdk/AdSdks.h"
#include "bench/FrameMeasure.h"
#include "content/Scenes.h"
#include "core/World.h"
#include "fps/PlayerCore.h"
#include "game/GameManager.h"
#include "game/LevelRun.h"
#include "input/Input.h"

namespace {

std::unique_ptr<engine::World> startGame(int scene, int level = 4) {
  auto world = std::make_unique<engine::World>(std::make_unique<engine::ManualClock>());
  engine::AdSdks::installSimulated(*world);
  content::registerScenes(*world);
  world->loadScene(0);
  for (int i = 0; i < 150; ++i) world->runFrame();  // scene 0 hands over to the menu
  if (scene == 2) {
    hunt::LevelRun::of(*world).Level = level;
    world->loadScene(2);
    // Standing at the start, the player is bitten; a failed level all but stops the world, and
    // the rest of the measurement would time a still picture. The level stays in play instead.
    for (int i = 0; i < 5; ++i) world->runFrame();
    if (auto* player = world->findObjectOfType<engine::PlayerCore>()) player->hitPoints = 1e9f;
  }
  for (int i = 0; i < 600; ++i) world->runFrame();  // ads loaded, timers settled
  return world;
}

void BM_SceneFrame(benchmark::State& state) {
  auto world = startGame(static_cast<int>(state.range(0)));
  bench::measureFrames(state, *world);
}
BENCHMARK(BM_SceneFrame)
    ->ArgName("scene")
    ->Arg(1)
    ->Arg(2)
    ->Unit(benchmark::kMicrosecond)
    ->Apply(bench::fiveRuns);

// A level frame with that level's dinosaurs on watch and patrol, the player standing at its start
// (level 10 holds 23 of them).
void BM_LevelFrame(benchmark::State& state) {
  auto world = startGame(2, static_cast<int>(state.range(0)));
  bench::measureFrames(state, *world);
}
BENCHMARK(BM_LevelFrame)
    ->ArgName("level")
    ->Arg(1)
    ->Arg(10)
    ->Unit(benchmark::kMicrosecond)
    ->Apply(bench::fiveRuns);

// The steady frame of the component that keeps a changing text (the level's counters, the menu's
// bonus countdown), against the same frame with that component switched off: what is left between
// the two is what the component does per frame when nothing it shows has changed.
void BM_TextKeeperFrame(benchmark::State& state) {
  const int scene = static_cast<int>(state.range(0));
  auto world = startGame(scene);
  engine::Component* keeper =
      scene == 2 ? static_cast<engine::Component*>(world->findObjectOfType<hunt::GameManager>())
                 : static_cast<engine::Component*>(world->findObjectOfType<hunt::WatchVideo>());
  if (!keeper) {
    state.SkipWithError("the scene has no such component");
    return;
  }
  keeper->setEnabled(state.range(1) != 0);
  for (int i = 0; i < 10; ++i) world->runFrame();
  bench::measureFrames(state, *world);
}
BENCHMARK(BM_TextKeeperFrame)
    ->ArgNames({"scene", "keeper"})
    ->Args({1, 1})
    ->Args({1, 0})
    ->Args({2, 1})
    ->Args({2, 0})
    ->Unit(benchmark::kMicrosecond)
    ->Apply(bench::fiveRuns);

// A level frame with the player walking in a circle over the ground, the view following with
// bob and roll: the walker's capsule sweeps, the lean cast and the camera's frame step.
void BM_LevelWalking(benchmark::State& state) {
  auto world = startGame(2);
  engine::Input& input = world->service<engine::Input>();
  input.setAxis("Vertical", 1.0f);
  input.setAxis("Mouse X", 1.0f);
  for (int i = 0; i < 120; ++i) world->runFrame();
  bench::measureFrames(state, *world);
}
BENCHMARK(BM_LevelWalking)->Unit(benchmark::kMicrosecond)->Apply(bench::fiveRuns);

}  // namespace

HUNT_BENCHMARK_MAIN();
