/*
 * Builds JSON snapshots of the run, the menu and the scenery, and carries out commands that change
 * a running level. Nothing is kept between calls: each function finds its objects through the
 * world again, so a scene change cannot leave it with an old pointer. Parts the current scene
 * lacks are left out of a snapshot, while a command that needs them fails with a reason. The
 * shared state is the world's LevelRun, whose Level is set by playLevel, reported by describeRun
 * and used by killCreatures to pick the creature group.
 */
#include "app/GameCommands.h"

#include <algorithm>
#include <vector>

#include "ads/WatchVideo.h"
#include "content/LevelScene.h"
#include "content/LevelScenery.h"
#include "core/World.h"
#include "feedback/HurtFlash.h"
#include "fps/HealthUnit.h"
#include "fps/PlayerCore.h"
#include "game/GameManager.h"
#include "game/GuiManager.h"
#include "game/LevelHud.h"
#include "game/LevelRun.h"
#include "game/MenuItems.h"
#include "os/UtcClock.h"
#include "prefs/PrefsStore.h"
#include "ui/Button.h"
#include "ui/Text.h"

namespace app {

using hunt::GameManager;
using hunt::GuiManager;

// The LevelRun values are present in every scene, but enemies, once, paused and hitPoints appear
// only when their GameManager or PlayerCore is found, and hud only with a LevelHud. Readers of
// this JSON must treat those keys as optional.
nlohmann::ordered_json describeRun(engine::World& world) {
  const hunt::LevelRun& state = hunt::LevelRun::of(world);
  nlohmann::ordered_json run{{"level", state.Level},        {"levelComplete", state.LevelComplete},
                             {"killed", state.Killed},      {"score", state.score},
                             {"lastDino", state.lastDino},  {"levelFailed", state.levelFailed},
                             {"zoomblock", state.zoomblock}};
  if (GameManager* manager = world.findObjectOfType<GameManager>()) {
    run["enemies"] = manager->Enemies;
    run["once"] = manager->once;
  }
  if (engine::PlayerCore* player = world.findObjectOfType<engine::PlayerCore>()) {
    run["paused"] = player->paused();
    run["hitPoints"] = player->hitPoints;
  }

  std::vector<engine::Scheduler::PendingCall> pending;
  world.scheduler().pendingCalls(pending);
  // The level flow asks for its completion every frame; group repeats so the list stays readable.
  struct Group {
    std::string object;
    std::string name;
    int count = 0;
    double due = 0.0;
  };
  std::vector<Group> groups;
  // Calls are matched by object name and call name, not by object identity, so two objects that
  // share a name share a group. Pending calls A/x, A/y, A/x become A/x with count 2 and A/y with
  // count 1, in order of first appearance.
  for (const auto& call : pending) {
    std::string object = call.owner->gameObject().name();
    auto it = std::find_if(groups.begin(), groups.end(),
                           [&](const Group& g) { return g.object == object && g.name == call.name; });
    if (it == groups.end()) {
      // The first call met supplies the due time and later repeats only raise the count, so the
      // reported time relies on pendingCalls listing the earliest call first.
      groups.push_back({object, call.name, 1, call.due});
    } else {
      ++it->count;
    }
  }
  nlohmann::ordered_json calls = nlohmann::ordered_json::array();
  for (const Group& g : groups) {
    calls.push_back({{"object", g.object}, {"name", g.name}, {"count", g.count}, {"due", g.due}});
  }
  nlohmann::ordered_json out{{"run", std::move(run)}, {"delayedCalls", std::move(calls)}};
  // What the in-play display shows, as the player reads it.
  if (const hunt::LevelHud* hud = world.findObjectOfType<hunt::LevelHud>(true)) {
    // The values are reported even while the display is inactive, so shown has to be checked
    // before taking them as what is on screen.
    nlohmann::ordered_json shown{{"shown", hud->gameObject().activeInHierarchy()},
                                 {"health", hud->health()},
                                 {"maxHealth", hud->maxHealth()},
                                 {"weapon", std::string(hud->weapon())},
                                 {"ammo", hud->ammo()},
                                 {"magazine", hud->magazine()},
                                 {"reserve", hud->reserve()},
                                 {"reloading", hud->reloading()},
                                 {"cue", std::string(hud->cue())}};
    const hunt::HurtFlash* flash = world.findObjectOfType<hunt::HurtFlash>(true);
    // Without a HurtFlash the strength reads 0, which keeps the key present whenever hud is.
    shown["hurtFlash"] = flash ? flash->strength() : 0.0f;
    out["hud"] = std::move(shown);
  }
  return out;
}

// Without a LevelScenery the result is an empty object, so a missing scenery key differs from a
// level whose counts are zero.
nlohmann::ordered_json describeScenery(engine::World& world) {
  const auto* scenery = world.findObjectOfType<content::LevelScenery>();
  if (!scenery) return nlohmann::ordered_json::object();
  using content::SceneryKind;
  return {{"scenery",
           {{"setting", scenery->setting().name},
            {"trees", scenery->count(SceneryKind::Tree)},
            {"bushes", scenery->count(SceneryKind::Bush)},
            {"rocks", scenery->count(SceneryKind::Rock)},
            {"grass", scenery->count(SceneryKind::Grass)},
            {"fences", scenery->count(SceneryKind::Fence)},
            {"props", scenery->count(SceneryKind::Prop)},
            {"batches", scenery->batchCount()}}}};
}

nlohmann::ordered_json describeMenu(engine::World& world) {
  GuiManager* menu = world.findObjectOfType<GuiManager>();
  if (!menu) return nlohmann::ordered_json::object();
  nlohmann::ordered_json modes = nlohmann::ordered_json::array();
  const engine::Handle<hunt::ModeItem>* items[] = {&menu->Mode1, &menu->Mode2, &menu->Mode3};
  const engine::Handle<hunt::LevelSelectionMode>* panels[] = {&menu->LevelPanel1, &menu->LevelPanel2,
                                                              &menu->LevelPanel3};
  // Each handle and component on the way may be missing, so every step is checked and a gap only
  // removes its own entries.
  for (int m = 0; m < 3; ++m) {
    hunt::ModeItem* item = items[m]->get();
    engine::Button* button = item ? item->but.get() : nullptr;
    nlohmann::ordered_json open = nlohmann::ordered_json::array();
    if (hunt::LevelSelectionMode* panel = panels[m]->get()) {
      for (std::size_t i = 0; i < panel->levels.size(); ++i) {
        hunt::GuanQiaItem* level = panel->levels[i].get();
        auto* levelButton = level ? level->gameObject().getComponent<engine::Button>() : nullptr;
        // Level numbers run ten to a mode: with m and i both counted from 0, the third button of
        // the second panel gives 10 * 1 + 2 + 1 = 13.
        if (levelButton && levelButton->interactable) open.push_back(10 * m + static_cast<int>(i) + 1);
      }
    }
    // A mode with no item or no button counts as locked. The open list comes from the panel alone,
    // so a locked mode can still list open levels.
    modes.push_back(
        {{"mode", m + 1}, {"locked", !button || !button->interactable}, {"open", std::move(open)}});
  }
  nlohmann::ordered_json guns = nlohmann::ordered_json::array();
  for (int k = 0; k < 7; ++k) {
    // A gun is listed only when its stored value is exactly 1; the keys run from gun0 to gun6.
    if (engine::prefs(world).getInt("gun" + std::to_string(k), 0) == 1) guns.push_back(k);
  }
  nlohmann::ordered_json bonus = nlohmann::ordered_json::object();
  if (hunt::WatchVideo* watch = hunt::WatchVideo::Instance(world)) {
    bonus["available"] = watch->CanWatchVideo();
    engine::GameObject* countdown = watch->timeObj.get();
    engine::Text* text = countdown ? countdown->getComponentInChildren<engine::Text>(true) : nullptr;
    if (text && countdown->activeInHierarchy()) bonus["countdown"] = text->text;
  }
  return {{"menu",
           {{"modes", std::move(modes)}, {"ownedGuns", std::move(guns)}, {"videoBonus", std::move(bonus)}}}};
}

void setUtcOffset(engine::World& world, double seconds) { engine::utcClock(world).setOffsetSeconds(seconds); }

void playLevel(engine::World& world, int level) {
  // The run being left stands still for its last frame: a completion it still holds back (a
  // pause within its two seconds) must not act, pay and raise the level just chosen. The new
  // run sets its own time scale when it starts.
  world.setTimeScale(0.0f);
  // The level is stored before the scene is asked for, so whatever the new scene starts finds the
  // new number. It is not range-checked here, and killCreatures accepts only 1 to 30.
  hunt::LevelRun::of(world).Level = level;
  world.loadScene(content::kLevelScene);
}

std::optional<int> killCreatures(engine::World& world, int count, std::string& problem) {
  GameManager* manager = world.findObjectOfType<GameManager>();
  int level = hunt::LevelRun::of(world).Level;
  // This check has to come before the index below: level 1 maps to levels[0] and level 30 to
  // levels[29].
  if (!manager || level < 1 || level > 30) {
    problem = "no level is being played";
    return std::nullopt;
  }
  engine::GameObject* group = manager->levels[static_cast<std::size_t>(level - 1)].get();
  if (!group || !group->activeInHierarchy()) {
    problem = "the level's creature group is not in play";
    return std::nullopt;
  }
  std::vector<engine::HealthUnit*> creatures;
  group->getComponentsInChildren<engine::HealthUnit>(creatures);
  engine::GameObject* shooter = manager->player.get();
  int killed = 0;
  for (engine::HealthUnit* creature : creatures) {
    // A count of zero or less ends here with 0 killed, which is still a success and not the empty
    // result. Asking for 3 when two creatures live returns 2.
    if (killed >= count) break;
    if (creature->dead()) continue;
    // The damage equals the creature's remaining hit points at that moment. Only a hit that
    // applyDamage answers with true is counted, so after any other the loop moves on to the next
    // creature.
    if (creature->applyDamage(creature->hitPoints, shooter)) ++killed;
  }
  return killed;
}

bool hurtPlayer(engine::World& world, float amount, std::string& problem) {
  engine::PlayerCore* player = world.findObjectOfType<engine::PlayerCore>();
  if (!player) {
    problem = "there is no player in this scene";
    return false;
  }
  // True means that the damage was handed over, not that hit points fell; describeRun shows the
  // hitPoints that result.
  player->applyDamage(amount, nullptr, false);
  return true;
}

}  // namespace app
