#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/Log.h"
#include "core/World.h"

namespace engine::test {

// A world on a manual clock at 1/60 s per frame, plus a journal that test components write to.
struct TestWorld {
  std::vector<std::string> journal;  // before the world: its destruction hooks still write here
  ManualClock* clock;
  std::unique_ptr<World> world;

  explicit TestWorld(double frameSeconds = ManualClock::kDefaultFrameSeconds) {
    auto c = std::make_unique<ManualClock>(frameSeconds);
    clock = c.get();
    world = std::make_unique<World>(std::move(c));
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i) world->runFrame();
  }
  std::uint64_t frame() const { return world->time().frameCount; }
  void note(std::string entry) { journal.push_back(std::move(entry)); }
};

// Writes every hook it receives to the journal as "<name>.<hook>".
class HookRecorder : public Component {
 public:
  HookRecorder(TestWorld& t, std::string name) : t_(t), name_(std::move(name)) {}

 protected:
  void onCreate() override { t_.note(name_ + ".create"); }
  void onEnable() override { t_.note(name_ + ".enable"); }
  void onStart() override { t_.note(name_ + ".start"); }
  void onUpdate() override { t_.note(name_ + ".update"); }
  void onLateUpdate() override { t_.note(name_ + ".late"); }
  void onDisable() override { t_.note(name_ + ".disable"); }
  void onDestroy() override { t_.note(name_ + ".destroy"); }
  void onGui() override { t_.note(name_ + ".gui"); }

 private:
  TestWorld& t_;
  std::string name_;
};

}  // namespace engine::test
