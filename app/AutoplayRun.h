#pragma once

#include <chrono>
#include <memory>

namespace engine {
class UtcClock;
class World;
}  // namespace engine

namespace app {

class Autoplay;
class EventStream;
class HeadlessRunner;
struct Options;

// The autoplay player attached to a runner for the length of a run, headless or in the window:
// it acts before every frame, the game's UTC clock runs on the world's real clock from a fixed
// instant (so dated state such as the video bonus's cool-down replays the same for a seed), and
// at the end the summary goes to the stream and, as one line of text, to the terminal.
class AutoplayRun {
 public:
  AutoplayRun(engine::World& world, EventStream& events, HeadlessRunner& runner, const Options& options);
  ~AutoplayRun();
  AutoplayRun(const AutoplayRun&) = delete;
  AutoplayRun& operator=(const AutoplayRun&) = delete;

  // Writes the summary; call once the run is over, while the world still stands.
  void report();
  // The player stopped because it could not win a level (its process exits non-zero).
  bool stuck() const;

 private:
  void pinUtcClock() const;

  engine::World& world_;
  engine::UtcClock& clock_;  // the game's, pinned to the simulated time; its context outlives this
  EventStream& events_;
  const Options& options_;
  std::unique_ptr<Autoplay> bot_;
  std::chrono::steady_clock::time_point wallStart_;
};

}  // namespace app
