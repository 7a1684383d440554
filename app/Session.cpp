#include "app/Session.h"

#include <iostream>

#include "app/Options.h"
#include "content/Scenes.h"
#include "platform/adsdk/AdSdks.h"
#include "platform/os/AppPaths.h"
#include "platform/os/UrlOpener.h"
#include "platform/prefs/DataDir.h"
#include "platform/prefs/PrefsStore.h"

namespace app {

namespace {
constexpr const char* kGameName = "hunt";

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
}  // namespace

bool Session::start(const Options& options, std::unique_ptr<engine::RealClock> clock, std::string& problem) {
  if (!events_.open(options.eventsFile, problem)) return false;
  if (options.execFile) {
    if (*options.execFile == "-") {
      script_ = &std::cin;
    } else {
      scriptFile_.open(*options.execFile);
      if (!scriptFile_) {
        problem = "cannot read the command file '" + *options.execFile + "'";
        return false;
      }
      script_ = &scriptFile_;
    }
  }

  world_ = std::make_unique<engine::World>(std::move(clock));
  events_.attach(*world_);
  sink_ = engine::Log::instance().addSink([this](const engine::LogLine& line) {
    if (line.level >= engine::LogLevel::Warning) {
      events_.event("log", {{"level", engine::toString(line.level)}, {"text", line.text}});
    }
  });
  engine::UrlOpener& urls = engine::UrlOpener::instance();
  urls.setHeadless(true);
  urls.setListener([this](const std::string& url) { events_.event("url", {{"url", url}}); });
  bridged_ = true;

  world_->random().reseed(options.seed);
  world_->setPrefs(openPrefs(options));
  world_->setSceneLoadedListener([this](int index) { events_.event("scene", {{"index", index}}); });
  // The mediator finds its networks when it starts in scene 0.
  engine::AdSdks::installSimulated(*world_);
  content::registerScenes(*world_);
  return true;
}

void Session::finish() {
  if (!world_) return;
  world_->prefs().flush();
  world_.reset();  // destruction hooks may still log into the stream
}

Session::~Session() {
  finish();
  if (bridged_) {
    engine::UrlOpener::instance().setListener(nullptr);
    engine::Log::instance().removeSink(sink_);
  }
}

}  // namespace app
