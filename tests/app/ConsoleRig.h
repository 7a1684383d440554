#pragma once

// The console over a fresh world, as the console tests drive it: commands in, event lines back.

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "adsdk/AdSdks.h"
#include "app/Console.h"
#include "app/EventStream.h"
#include "app/HeadlessRunner.h"
#include "content/Scenes.h"
#include "core/World.h"
#include "game/GameManager.h"
#include "os/UtcClock.h"
#include "prefs/PrefsStore.h"

namespace engine::test {

using Json = nlohmann::json;

// A folder of its own, removed with everything in it.
struct TempDirForConsole {
  std::filesystem::path path =
      std::filesystem::temp_directory_path() / ("hunt-console-data-" + std::to_string(::getpid()));
  TempDirForConsole() { std::filesystem::remove_all(path); }
  ~TempDirForConsole() { std::filesystem::remove_all(path); }
};

// A console over a fresh world whose event stream goes to a file the test reads back.
struct ConsoleRig {
  std::filesystem::path file =
      std::filesystem::temp_directory_path() / ("hunt-console-" + std::to_string(::getpid()) + ".jsonl");
  std::unique_ptr<World> world;
  app::EventStream events;
  std::optional<app::HeadlessRunner> runner;
  std::optional<app::Console> console;
  std::size_t read = 0;

  explicit ConsoleRig(std::optional<double> maxSeconds = std::nullopt, double frameSeconds = 0.1)
      : world(std::make_unique<World>(std::make_unique<ManualClock>(frameSeconds))) {
    std::string problem;
    EXPECT_TRUE(events.open(file.string(), problem)) << problem;
    events.attach(*world);
    runner.emplace(*world, events, maxSeconds);
    console.emplace(*world, events, *runner);
  }
  ~ConsoleRig() { std::filesystem::remove(file); }

  // Lines written since the last call.
  std::vector<Json> take() {
    std::ifstream in(file);
    std::vector<Json> lines;
    std::string text;
    for (std::size_t i = 0; std::getline(in, text); ++i) {
      if (i >= read) lines.push_back(Json::parse(text));
    }
    read += lines.size();
    return lines;
  }
  Json run(std::string_view command) {
    console->execute(command);
    auto lines = take();
    EXPECT_EQ(lines.size(), 1u) << "for: " << command;
    return lines.empty() ? Json() : lines.back();
  }
};

// The whole game from scene 0, with the simulated ad networks, as the executable runs it.
struct GameRig : ConsoleRig {
  // Without fill no ad ever loads: the networks are told before the mediator's first requests.
  explicit GameRig(bool fill = true) {
    engine::utcClock(*world).setFixed(std::chrono::sys_days{std::chrono::year{2026} / 12 / 29} +
                                      std::chrono::hours{10} + std::chrono::milliseconds{700});
    engine::AdSdks::installSimulated(*world);
    content::registerScenes(*world);
    if (!fill) {
      run("ads admob fill off");
      run("ads vexa fill off");
    }
    world->loadScene(0);
    runner->step();
    run("wait 2.5");  // the loading scene hands over to the menu
  }
  Json state() { return run("state"); }
  int coins() { return engine::prefs(*world).getInt("coins", 50); }
  void completeLevel(int level) {
    run("play " + std::to_string(level));
    run("wait 1.2");
    run("kill " + std::to_string(hunt::GameManager::killTarget(level)));
    run("wait 2.5");
  }
};

}  // namespace engine::test
