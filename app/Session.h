#pragma once

#include <fstream>
#include <memory>
#include <optional>
#include <string>

#include "app/CommandLines.h"
#include "app/EventStream.h"
#include "core/Log.h"
#include "core/World.h"

namespace app {

class AutoplayRun;
class Console;
class FeedbackEvents;
class HeadlessRunner;
struct Options;

// Which front end a session plays in: it picks the clock, the time limit and how the commands
// are read.
enum class Frontend {
  Headless,  // the manual clock, as fast as it can; the command stream drives the run
  Window,    // the screen's pace (the manual clock with --frame-time); the frames never wait for a line
};

// What a run of the game holds whatever its front end: the event stream, the command script, the
// game's context and the world with its saved progress, simulated ad networks and scenes, the runner and its
// console, the autoplay player, and the bridge from the process-wide log and URL opener into the stream. A
// front end starts it, adds what it shows the world through (before `play`), plays and finishes.
class Session {
 public:
  Session();
  ~Session();
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;

  // Opens the stream and the script and builds the world. False, with the message for standard
  // error in `problem`, when a file cannot be opened.
  bool start(const Options& options, Frontend frontend, std::string& problem);
  // Scene 0 and its first frame. Tools that drive the frames themselves (benchmarks) stop here.
  void begin();
  // Begins (unless that has been done), then the script's commands between frames, then on to
  // the end: the window plays on after its script until it is closed or the time limit;
  // headless, a script without a limit ends the run.
  void play();
  // Ends the run ("stopped" when the game is still going), saves what the store holds, writes the
  // autoplay summary and takes the world down while the stream still listens.
  void finish();

  // The process's exit code once finished: kStuckExitCode when the autoplay player stopped
  // because it could not win a level, else 0.
  static constexpr int kStuckExitCode = 3;
  int exitCode() const;

  EventStream& events() { return events_; }
  engine::World& world() { return *world_; }
  HeadlessRunner& runner() { return *runner_; }
  Console& console() { return *console_; }

 private:
  bool openScript(const Options& options, Frontend frontend, std::string& problem);

  EventStream events_;
  Frontend frontend_ = Frontend::Headless;
  std::optional<double> maxSeconds_;
  bool begun_ = false;
  std::ifstream scriptFile_;
  std::unique_ptr<CommandLines> script_;  // null without --exec
  // The game's own state across its scenes (the run, the single instances); outlives the world.
  engine::AppContext context_;
  std::unique_ptr<engine::World> world_;
  engine::Log::SinkId sink_{};
  bool bridged_ = false;
  std::unique_ptr<FeedbackEvents> feedbackEvents_;
  std::unique_ptr<HeadlessRunner> runner_;
  std::unique_ptr<Console> console_;
  std::unique_ptr<AutoplayRun> autoplay_;
};

}  // namespace app
