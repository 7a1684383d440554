#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class World;
}

namespace app {

class EventStream;
class HeadlessRunner;

// The scriptable console: one command a line, each answered by one JSON line on the event stream.
// Nothing typed here can crash the game; a bad line gets an error answer.
class Console {
 public:
  // Bounds of one command's run, so that a typo cannot stall the runner for ever.
  static constexpr double kMaxWaitSeconds = 86400.0;  // one day of simulated real time
  static constexpr long long kMaxFrames = 10'000'000;
  static constexpr long long kMaxDieAfterSteps = 1'000'000;  // write steps of the store
  Console(engine::World& world, EventStream& events, HeadlessRunner& runner);

  // Blank lines and lines starting with '#' are skipped without an answer.
  void execute(std::string_view line);

  // How `click X Y` clicks: the window queues a left click at that pixel as its mouse's own
  // events. Without one (headless) the command says there is no window.
  using Clicker = std::function<void(float x, float y)>;
  void setClicker(Clicker clicker) { clicker_ = std::move(clicker); }

 private:
  struct Line {
    std::vector<std::string_view> words;
    std::string_view text;
    // The text after the first `count` words and one separator, exactly as typed.
    std::string_view restAfter(std::size_t count) const;
  };

  void wait(const Line& line);
  void frames(const Line& line);
  void press(const Line& line);
  void state(const Line& line);
  void prefs(const Line& line);
  void prefsSet(const Line& line);
  void prefsDieAfter(const Line& line);
  void log(const Line& line);
  void quit(const Line& line);
  void play(const Line& line);
  void kill(const Line& line);
  void hurt(const Line& line);
  void time(const Line& line);
  void ads(const Line& line);
  void feedback(const Line& line);
  void key(const Line& line);
  void playerSide(const Line& line);
  void creatures(const Line& line);
  void click(const Line& line);

  engine::World& world_;
  EventStream& events_;
  HeadlessRunner& runner_;
  Clicker clicker_;
};

}  // namespace app
