// The console: any bytes, taken as lines of commands, against the whole game from scene 0. Each
// input gets a fresh world whose run ends after a bounded stretch of simulated time, so long waits
// and frame counts cost a bounded number of frames.
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "adsdk/AdSdks.h"
#include "app/Console.h"
#include "app/EventStream.h"
#include "app/HeadlessRunner.h"
#include "content/Scenes.h"
#include "core/Log.h"
#include "core/World.h"
#include "fuzz/FuzzTarget.h"

namespace {
constexpr double kFrameSeconds = 0.25;
constexpr double kRunSeconds = 20.0;
constexpr std::size_t kMostLines = 64;
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const engine::Log::SinkId quiet = engine::Log::current().addSink([](const engine::LogLine&) {});
  (void)quiet;
  {
    auto world = std::make_unique<engine::World>(std::make_unique<engine::ManualClock>(kFrameSeconds));
    engine::log(*world).addSink([](const engine::LogLine&) {});  // the game's lines, as quiet
    app::EventStream events;
    std::string problem;
    events.open("/dev/null", problem);
    events.attach(*world);
    app::HeadlessRunner runner(*world, events, kRunSeconds);
    app::Console console(*world, events, runner);
    engine::AdSdks::installSimulated(*world);
    content::registerScenes(*world);
    world->loadScene(0);
    runner.step();
    std::string_view text(reinterpret_cast<const char*>(data), size);
    std::size_t lines = 0;
    while (!text.empty() && lines++ < kMostLines) {
      std::size_t end = text.find('\n');
      console.execute(text.substr(0, end));
      if (end == std::string_view::npos) break;
      text.remove_prefix(end + 1);
    }
  }
  return 0;
}
