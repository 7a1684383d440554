#include "app/HeadlessApp.h"

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>

#include "app/Autoplay.h"
#include "app/Console.h"
#include "app/EventStream.h"
#include "app/FeedbackCommands.h"
#include "app/HeadlessRunner.h"
#include "app/Options.h"
#include "content/Scenes.h"
#include "platform/adsdk/AdSdks.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/os/AppPaths.h"
#include "platform/os/ProcessMemory.h"
#include "platform/os/UrlOpener.h"
#include "platform/os/UtcClock.h"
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
  return std::make_unique<engine::PrefsStore>(engine::PrefsStore::open(folder.dir));
}

// An autoplay run reads the UTC clock on the simulated clock, from a fixed instant, so dated game
// state (the video bonus's cool-down) moves with the game and a seed replays the same game.
void pinUtcClock(const engine::World& world) {
  using namespace std::chrono;
  static const engine::UtcClock::time_point start = sys_days{year{2026} / January / 1};
  engine::UtcClock::setFixed(start + round<engine::UtcClock::time_point::duration>(
                                         duration<double>(world.realSeconds())));
}

void reportAutoplay(const Autoplay& bot, engine::World& world, EventStream& events, const Options& options,
                    double wallSeconds) {
  const AutoplayTally& tally = bot.tally();
  const HunterTally& hunter = bot.hunterTally();
  double simulated = world.realSeconds();
  double ratio = wallSeconds > 0.0 ? simulated / wallSeconds : 0.0;
  int coins = world.prefs().getInt("coins", 50);
  std::uint64_t peakKb = 0;
  if (std::optional<engine::ProcessMemory> memory = engine::ProcessMemory::read()) peakKb = memory->peakResidentKb;
  std::string hash = events.hashText();
  events.write({{"event", "summary"},
                {"levelsWon", tally.levelsWon},
                {"levelsLost", tally.levelsLost},
                {"levelsGivenUp", tally.levelsGivenUp},
                {"highestLevelWon", tally.highestLevelWon},
                {"coins", coins},
                {"gunsBought", tally.gunsBought},
                {"bonusVideos", tally.bonusVideos},
                {"doubleCoinVideos", tally.doubleCoinVideos},
                {"shots", hunter.shots},
                {"hits", hunter.hits},
                {"headShots", hunter.headShots},
                {"simulatedSeconds", simulated},
                {"realSeconds", wallSeconds},
                {"speedRatio", ratio},
                {"peakResidentKb", peakKb},
                {"hash", hash}},
               EventStream::Hashing::Skipped);
  // The same line for a person, kept off the event stream's own output.
  std::FILE* out = options.eventsFile == "-" ? stderr : stdout;
  std::fprintf(out,
               "autoplay: won %d, lost %d (gave up %d), highest level won %d, coins %d, shots %d, hits %d, "
               "head shots %d, simulated %.1f s, real %.2f s, speed %.0fx, peak resident %llu kB, hash %s\n",
               tally.levelsWon, tally.levelsLost, tally.levelsGivenUp, tally.highestLevelWon, coins, hunter.shots,
               hunter.hits, hunter.headShots, simulated, wallSeconds, ratio, static_cast<unsigned long long>(peakKb),
               hash.c_str());
  std::fflush(out);
}
}  // namespace

int runHeadless(const Options& options) {
  const auto wallStart = std::chrono::steady_clock::now();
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
  std::unique_ptr<Autoplay> bot;
  if (options.autoplay) {
    bot = std::make_unique<Autoplay>(*world, events, AutoplaySettings{options.seed, options.untilLevel});
    pinUtcClock(*world);
    runner.setBeforeFrame([&world, &bot] {
      pinUtcClock(*world);
      bot->beforeFrame();
    });
  }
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
  if (bot) {
    double wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
    reportAutoplay(*bot, *world, events, options, wallSeconds);
    engine::UtcClock::clearFixed();
  }
  world.reset();  // destruction hooks may still log into the stream
  return 0;
}

}  // namespace app
