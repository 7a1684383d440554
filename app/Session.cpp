#include "app/Session.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <iostream>

#include "adsdk/AdSdks.h"
#include "app/AutoplayRun.h"
#include "app/Console.h"
#include "app/FeedbackCommands.h"
#include "app/HeadlessRunner.h"
#include "app/Options.h"
#include "content/LevelCreatures.h"
#include "content/Scenes.h"
#include "input/TouchControls.h"
#include "os/AppPaths.h"
#include "os/DataDir.h"
#include "os/Screen.h"
#include "os/UrlOpener.h"
#include "prefs/PrefsStore.h"

namespace app {

namespace {
constexpr const char* kGameName = "hunt";

std::unique_ptr<engine::PrefsStore> openPrefs(engine::World& world, const Options& options) {
  std::optional<std::filesystem::path> dir;
  if (options.dataDir) dir = *options.dataDir;
  engine::DataDirResult folder = engine::resolveDataDir(dir, kGameName);
  if (!folder.ok()) {
    engine::logWarning("no data folder (%s); progress is kept in memory only", folder.error.c_str());
    return std::make_unique<engine::PrefsStore>();
  }
  // Every folder the game derives (local data, screenshots, baked navigation) lives under the
  // same data folder.
  engine::appPaths(world).configure(folder.dir);
  content::setLevelNavCacheFolder(world, folder.dir / "navmesh");
  return std::make_unique<engine::PrefsStore>(engine::PrefsStore::open(folder.dir));
}

std::unique_ptr<engine::RealClock> clockFor(const Options& options, Frontend frontend) {
  if (frontend == Frontend::Headless || options.manualClock) {
    return std::make_unique<engine::ManualClock>(options.frameSeconds);
  }
  return std::make_unique<engine::SteadyClock>();
}

// A descriptor that is not a regular file (a pipe, a terminal, a FIFO) may keep a reader waiting.
bool mayKeepWaiting(int fd) {
  struct stat status {};
  return ::fstat(fd, &status) == 0 && !S_ISREG(status.st_mode);
}
}  // namespace

Session::Session() = default;

bool Session::openScript(const Options& options, Frontend frontend, std::string& problem) {
  if (!options.execFile) return true;
  const std::string& path = *options.execFile;
  // In the window, a line that has not come yet must not hold up the frames; while it waits on
  // the manual clock, a frame comes about every frame time rather than as fast as it can.
  int waitMs = options.manualClock ? static_cast<int>(std::lround(options.frameSeconds * 1000.0)) : 0;
  if (path == "-") {
    if (frontend == Frontend::Window && mayKeepWaiting(STDIN_FILENO)) {
      script_ = std::make_unique<PolledLines>(STDIN_FILENO, false, waitMs);
    } else {
      script_ = std::make_unique<StreamLines>(std::cin);
    }
    return true;
  }
  // A folder opens as a stream that reads nothing; it is no more a command file than a missing one.
  std::error_code ec;
  bool folder = std::filesystem::is_directory(path, ec);
  if (!folder && frontend == Frontend::Window && !std::filesystem::is_regular_file(path, ec)) {
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd >= 0) {
      script_ = std::make_unique<PolledLines>(fd, true, waitMs);
      return true;
    }
  }
  if (!folder) scriptFile_.open(path);
  if (!scriptFile_.is_open() || !scriptFile_) {
    problem = "cannot read the command file '" + path + "'";
    return false;
  }
  script_ = std::make_unique<StreamLines>(scriptFile_);
  return true;
}

bool Session::start(const Options& options, Frontend frontend, std::string& problem) {
  frontend_ = frontend;
  if (!events_.open(options.eventsFile, problem)) return false;
  if (!openScript(options, frontend, problem)) return false;

  world_ = std::make_unique<engine::World>(clockFor(options, frontend), &context_);
  engine::LogScope logScope(engine::log(*world_));
  events_.attach(*world_);
  sink_ = engine::log(*world_).addSink([this](const engine::LogLine& line) {
    if (line.level >= engine::LogLevel::Warning) {
      events_.event("log", {{"level", engine::toString(line.level)}, {"text", line.text}});
    }
  });
  engine::UrlOpener& urls = engine::urlOpener(*world_);
  urls.setHeadless(true);
  urls.setListener([this](const std::string& url) { events_.event("url", {{"url", url}}); });
  bridged_ = true;
  feedbackEvents_ = std::make_unique<FeedbackEvents>(events_, *world_);

  world_->random().reseed(options.seed);
  const std::vector<int>& inset = options.safeArea;
  engine::screen(*world_).setSafeArea({inset[0], inset[1], inset[2], inset[3]});
  world_->service<engine::TouchControls>().setForced(options.touch);
  engine::setPrefs(*world_, openPrefs(*world_, options));
  world_->setSceneLoadedListener([this](int index) { events_.event("scene", {{"index", index}}); });
  // The mediator finds its networks when it starts in scene 0.
  engine::AdSdks::installSimulated(*world_);
  content::registerScenes(*world_);

  // Headless, the autoplay player has a limit of its own; in the window it plays until closed.
  maxSeconds_ = options.maxSeconds;
  if (frontend == Frontend::Headless && options.autoplay && !maxSeconds_)
    maxSeconds_ = kAutoplayDefaultMaxSeconds;
  runner_ = std::make_unique<HeadlessRunner>(*world_, events_, maxSeconds_);
  console_ = std::make_unique<Console>(*world_, events_, *runner_);
  if (options.autoplay) autoplay_ = std::make_unique<AutoplayRun>(*world_, events_, *runner_, options);
  return true;
}

void Session::begin() {
  if (begun_) return;
  engine::LogScope logScope(engine::log(*world_));
  begun_ = true;
  world_->loadScene(0);
  runner_->step();
}

void Session::play() {
  begin();
  engine::LogScope logScope(engine::log(*world_));
  if (script_) {
    runCommands(*script_, *console_, *runner_);
    if (frontend_ == Frontend::Window || maxSeconds_) runner_->runToEnd();
  } else {
    runner_->runToEnd();
  }
}

void Session::finish() {
  if (!world_) return;
  engine::LogScope logScope(engine::log(*world_));
  if (runner_ && !runner_->finished()) events_.event("stopped", {{"reason", "end of commands"}});
  engine::prefs(*world_).flush();
  if (autoplay_) autoplay_->report();
  world_.reset();  // destruction hooks may still log into the stream
}

int Session::exitCode() const { return autoplay_ && autoplay_->stuck() ? kStuckExitCode : 0; }

Session::~Session() {
  finish();
  if (bridged_) {
    if (engine::UrlOpener* urls = context_.findService<engine::UrlOpener>()) urls->setListener(nullptr);
    if (engine::Log* log = context_.findService<engine::Log>()) log->removeSink(sink_);
  }
}

}  // namespace app
