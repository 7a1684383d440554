#pragma once

#include <cstdint>
#include <functional>
#include <optional>

namespace engine {
class World;
}

namespace app {

class EventStream;

// Steps the world frame by frame on its manual clock and ends the run when the game quits or the
// simulated real time reaches its limit; reports both on the event stream.
class HeadlessRunner {
 public:
  HeadlessRunner(engine::World& world, EventStream& events, std::optional<double> maxSeconds);

  // One frame; false once the run is over.
  bool step();
  // Frames until `count` have run or the run is over; returns how many ran.
  std::uint64_t runFrames(std::uint64_t count);
  // Frames until the real clock has moved on by `seconds` or the run is over.
  std::uint64_t runFor(double seconds);
  // Frames until the run is over (quit or time limit); without a limit, until the game quits.
  void runToEnd();

  // Ends the run, with its event, once the game has asked to quit (also between frames).
  void noticeQuit();

  bool finished() const { return finished_; }

  // Runs before every frame, whoever asks for the frame (the console's waits included): the
  // autoplay player looks at the screen and acts here. Empty for none.
  void setBeforeFrame(std::function<void()> beforeFrame) { beforeFrame_ = std::move(beforeFrame); }
  // What one frame is, when more than the world's own frame: the window pumps its events, runs
  // the world's frame and shows it. Empty: World::runFrame.
  void setFrameDriver(std::function<void()> driver) { driver_ = std::move(driver); }

 private:
  engine::World& world_;
  EventStream& events_;
  std::optional<double> maxSeconds_;
  bool finished_ = false;
  std::function<void()> beforeFrame_;
  std::function<void()> driver_;
};

}  // namespace app
