#include "app/HeadlessApp.h"

#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <optional>

#include "app/AutoplayRun.h"
#include "app/Console.h"
#include "app/EventStream.h"
#include "app/FeedbackCommands.h"
#include "app/HeadlessRunner.h"
#include "app/Options.h"
#include "content/LevelCreatures.h"
#include "content/Scenes.h"
#include "platform/adsdk/AdSdks.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/os/AppPaths.h"
#include "platform/os/UrlOpener.h"
#include "platform/prefs/DataDir.h"
#include "platform/prefs/PrefsStore.h"

namespace app {

namespace {
constexpr const char* kGameName = "hunt";

// Ties the event stream to the process-wide services for the length of a run.
class EventBridge {
 public:
  explicit EventBridge(EventStream& events) : events_(events) {
    sink_ = engine::Log::instance().addSink([this](const engine::LogLine& line) {
      if (line.level >= engine::LogLevel::Warning) {
        events_.event("log", {{"level", engine::toString(line.level)}, {"text", line.text}});
      }
    });
    engine::UrlOpener& urls = engine::UrlOpener::instance();
    urls.setHeadless(true);
    urls.setListener([this](const std::string& url) { events_.event("url", {{"url", url}}); });
  }
  ~EventBridge() {
    engine::UrlOpener::instance().setListener(nullptr);
    engine::Log::instance().removeSink(sink_);
  }
  EventBridge(const EventBridge&) = delete;
  EventBridge& operator=(const EventBridge&) = delete;

 private:
  EventStream& events_;
  engine::Log::SinkId sink_;
};

std::unique_ptr<engine::PrefsStore> openPrefs(const Options& options) {
  std::optional<std::filesystem::path> dir;
  if (options.dataDir) dir = *options.dataDir;
  engine::DataDirResult folder = engine::resolveDataDir(dir, kGameName);
  if (!folder.ok()) {
    engine::logWarning("no data folder (%s); progress is kept in memory only", folder.error.c_str());
    return std::make_unique<engine::PrefsStore>();
  }
  // Every folder the game derives (local data, screenshots) lives under the same data folder.
  engine::AppPaths::instance().configure(folder.dir);
  content::setLevelNavCacheFolder(folder.dir / "navmesh");
  return std::make_unique<engine::PrefsStore>(engine::PrefsStore::open(folder.dir));
}

}  // namespace

int runHeadless(const Options& options) {
  EventStream events;
  std::string problem;
  if (!events.open(options.eventsFile, problem)) {
    std::cerr << "hunt: " << problem << "\n";
    return 2;
  }
  std::ifstream scriptFile;
  std::istream* script = nullptr;
  if (options.execFile) {
    if (*options.execFile == "-") {
      script = &std::cin;
    } else {
      // A folder opens as a stream that reads nothing; it is no more a command file than a
      // missing one.
      std::error_code ec;
      if (!std::filesystem::is_directory(*options.execFile, ec)) scriptFile.open(*options.execFile);
      if (!scriptFile.is_open() || !scriptFile) {
        std::cerr << "hunt: cannot read the command file '" << *options.execFile << "'\n";
        return 2;
      }
      script = &scriptFile;
    }
  }

  auto world = std::make_unique<engine::World>(std::make_unique<engine::ManualClock>(options.frameSeconds));
  events.attach(*world);
  EventBridge bridge(events);
  FeedbackEvents feedbackEvents(events);
  world->random().reseed(options.seed);
  world->setPrefs(openPrefs(options));
  world->setSceneLoadedListener([&events](int index) { events.event("scene", {{"index", index}}); });
  // The mediator finds its networks when it starts in scene 0.
  engine::AdSdks::installSimulated(*world);
  content::registerScenes(*world);

  std::optional<double> maxSeconds = options.maxSeconds;
  if (options.autoplay && !maxSeconds) maxSeconds = kAutoplayDefaultMaxSeconds;
  HeadlessRunner runner(*world, events, maxSeconds);
  Console console(*world, events, runner);
  std::optional<AutoplayRun> autoplay;
  if (options.autoplay) autoplay.emplace(*world, events, runner, options);
  world->loadScene(0);
  runner.step();

  if (script) {
    std::string line;
    while (!runner.finished() && std::getline(*script, line)) console.execute(line);
    if (maxSeconds) runner.runToEnd();
  } else {
    runner.runToEnd();
  }
  if (!runner.finished()) events.event("stopped", {{"reason", "end of commands"}});
  world->prefs().flush();
  if (autoplay) autoplay->report();
  world.reset();  // destruction hooks may still log into the stream
  return 0;
}

}  // namespace app
