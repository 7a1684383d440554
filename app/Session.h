#pragma once

#include <fstream>
#include <iosfwd>
#include <memory>
#include <string>

#include "app/EventStream.h"
#include "platform/core/Clock.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"

namespace app {

struct Options;

// What a run of the game holds whatever its front end (headless or windowed): the event stream,
// the command script, the world with its saved progress, simulated ad networks and scenes, and
// the bridge from the process-wide log and URL opener into the stream.
class Session {
 public:
  Session() = default;
  ~Session();
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;

  // Opens the stream and the script and builds the world on `clock`. False, with the message for
  // standard error in `problem`, when a file cannot be opened.
  bool start(const Options& options, std::unique_ptr<engine::RealClock> clock, std::string& problem);
  // Saves what the store holds and takes the world down while the stream still listens.
  void finish();

  EventStream& events() { return events_; }
  engine::World& world() { return *world_; }
  // Null without --exec.
  std::istream* script() { return script_; }

 private:
  EventStream events_;
  std::ifstream scriptFile_;
  std::istream* script_ = nullptr;
  std::unique_ptr<engine::World> world_;
  engine::Log::SinkId sink_{};
  bool bridged_ = false;
};

}  // namespace app
