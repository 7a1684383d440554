#pragma once

#include <memory>
#include <vector>

#include "content/FeedbackContent.h"
#include "content/LevelScene.h"
#include "core/World.h"
#include "fps/HealthUnit.h"
#include "fps/PlayerCore.h"
#include "game/GameManager.h"
#include "game/LevelRun.h"
#include "prefs/PrefsStore.h"
#include "ui/Button.h"
#include "ui/Text.h"
#include "ui/UiLookup.h"

namespace hunt::test {

// The level scene on a manual clock of 0.1 s per frame, with a stand-in menu scene.
struct LevelRig {
  static constexpr int kMenu = 1;
  std::unique_ptr<engine::World> world =
      std::make_unique<engine::World>(std::make_unique<engine::ManualClock>(0.1));

  explicit LevelRig(int level) {
    content::registerFeedbackTemplates(*world);  // as the game's scenes do: kills show their pop-ups
    world->scenes().add(kMenu, [](engine::World& w) { w.createObject("menu"); });
    world->scenes().add(content::kLevelScene, content::buildLevelScene);
    start(level);
  }
  // Loads the level scene for `level` and runs its first frame.
  void start(int level) {
    run().Level = level;
    world->loadScene(content::kLevelScene);
    world->runFrame();  // the scene loads at the end of this frame
    world->runFrame();  // its first frame
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i) world->runFrame();
  }
  LevelRun& run() { return LevelRun::of(*world); }
  GameManager& manager() { return *world->findObjectOfType<GameManager>(); }
  engine::PlayerCore& player() { return *world->findObjectOfType<engine::PlayerCore>(); }
  engine::PrefsStore& prefs() { return engine::prefs(*world); }
  bool visible(const char* name) { return world->find(name) != nullptr; }
  std::string text(const char* name) {
    engine::GameObject* o = world->findIncludingInactive(name);
    return o && o->getComponent<engine::Text>() ? o->getComponent<engine::Text>()->text : "<none>";
  }
  bool press(const char* name) {
    engine::Button* b = engine::findButton(*world, name);
    return b && b->press();
  }
  // Kills live creatures of the level's group as shots would.
  int kill(int count) {
    engine::GameObject* group = manager().levels[static_cast<std::size_t>(run().Level - 1)].get();
    std::vector<engine::HealthUnit*> creatures;
    group->getComponentsInChildren<engine::HealthUnit>(creatures);
    int killed = 0;
    for (engine::HealthUnit* c : creatures) {
      if (killed < count && !c->dead() && c->applyDamage(c->hitPoints, nullptr)) ++killed;
    }
    return killed;
  }
};

}  // namespace hunt::test
