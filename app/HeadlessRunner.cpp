#include "app/HeadlessRunner.h"

#include "app/EventStream.h"
#include "core/Log.h"
#include "core/World.h"

namespace app {

namespace {
// Manual-clock steps accumulate in double; a wait that ends on a frame boundary must end there.
constexpr double kTimeTolerance = 1e-9;
}  // namespace

HeadlessRunner::HeadlessRunner(engine::World& world, EventStream& events, std::optional<double> maxSeconds)
    : world_(world), events_(events), maxSeconds_(maxSeconds) {}

bool HeadlessRunner::step() {
  if (finished_) return false;
  // The player's moves between frames and the window's events are the game's code too.
  engine::LogScope logScope(engine::log(world_));
  if (beforeFrame_) {
    beforeFrame_();
    // The player may have quit the game between frames.
    noticeQuit();
    if (finished_) return false;
  }
  if (driver_) {
    driver_();
  } else {
    world_.runFrame();
  }
  noticeQuit();
  if (finished_) return false;
  if (maxSeconds_ && world_.realSeconds() + kTimeTolerance >= *maxSeconds_) {
    events_.event("stopped", {{"reason", "max-seconds"}});
    finished_ = true;
  }
  return !finished_;
}

void HeadlessRunner::noticeQuit() {
  if (finished_ || !world_.quitRequested()) return;
  events_.event("quit");
  finished_ = true;
}

std::uint64_t HeadlessRunner::runFrames(std::uint64_t count) {
  std::uint64_t ran = 0;
  while (ran < count && !finished_) {
    step();
    ++ran;
  }
  return ran;
}

std::uint64_t HeadlessRunner::runFor(double seconds) {
  double target = world_.realSeconds() + seconds;
  std::uint64_t ran = 0;
  while (!finished_ && world_.realSeconds() + kTimeTolerance < target) {
    step();
    ++ran;
  }
  return ran;
}

void HeadlessRunner::runToEnd() {
  while (step()) {
  }
}

}  // namespace app
