#include "game/GameManager.h"

#include <algorithm>
#include <cstdio>

#include "ads/ZarnelAdmob.h"
#include "anim/AnimationController.h"
#include "audio/SoundSource.h"
#include "core/Assert.h"
#include "core/World.h"
#include "fps/PlayerCore.h"
#include "game/GuiManager.h"
#include "game/LevelRun.h"
#include "game/Progress.h"
#include "input/Input.h"
#include "prefs/PrefsStore.h"
#include "ui/Text.h"

namespace hunt {

namespace {
constexpr int kMenuScene = 1;

struct LevelRow {
  int enemies;
  const char* objective;  // empty: no objective panel
};

// Modes 1 and 2 share their kill targets; mode 3 has objectives of its own.
constexpr int kModeTargets[10] = {2, 3, 5, 7, 10, 12, 14, 17, 20, 23};
constexpr LevelRow kSniperLevels[10] = {
    {1, "Kill One Dino by 3 Body shots using any Sniper"},
    {3, "Kill Three Dino by 3 Body shots using any Sniper"},
    {2, "Kill Two Dino with Head shots using any Sniper"},
    {5, "Kill Five Dino with Head shots using any Sniper"},
    {2, "Kill Two Dino by 3 Body shots using any Sniper"},
    {5, "Kill Five Dino by 3 Body shots using any Sniper"},
    {4, "Kill Four Dino with Head shots using any Sniper"},
    {7, "Kill Seven Dino with Head shots using any Sniper"},
    {10, "Kill 10 Dino with Body shots using any Sniper"},
    {10, "Kill 10 Dino with Head shots using any Sniper"},
};

bool inTable(int level) { return level >= 1 && level <= progress::kLevelCount; }

// A target of 0 would ask for the completion on a level's first frame.
constexpr bool everyTargetAboveZero() {
  for (int target : kModeTargets) {
    if (target <= 0) return false;
  }
  for (const LevelRow& row : kSniperLevels) {
    if (row.enemies <= 0) return false;
  }
  return true;
}
static_assert(everyTargetAboveZero(), "every level of the table asks for at least one kill");
}  // namespace

int GameManager::killTarget(int level) {
  if (!inTable(level)) return 0;
  return level <= 20 ? kModeTargets[(level - 1) % 10] : kSniperLevels[level - 21].enemies;
}

const char* GameManager::objective(int level) {
  return level >= 21 && level <= 30 ? kSniperLevels[level - 21].objective : "";
}

void GameManager::show(const ObjectRef& object, bool visible) {
  if (engine::GameObject* o = object.get()) o->setActive(visible);
}

bool GameManager::shown(const ObjectRef& object) {
  const engine::GameObject* o = object.get();
  return o && o->activeInHierarchy();
}

LevelRun& GameManager::run() { return LevelRun::of(world()); }

void GameManager::setText(const Ref<engine::Text>& text, const std::string& value) {
  if (engine::Text* t = text.get()) t->text = value;
}

// ---- Creation -------------------------------------------------------------------------------

void GameManager::onCreate() {
  run().levelFailed = false;
  run().score = 0;
  setText(scoreTxt, "0");
  run().lastDino = false;

  if (engine::GameObject* button = nextbtn.get()) anim = button->getComponent<engine::AnimationController>();
  once = true;
  run().Killed = 0;

  // However the scene was reached (the console's play comes straight from a paused or failed
  // run), a run starts at full speed: its delayed completion counts game time.
  world().setTimeScale(1.0f);

  int level = run().Level;
  scored_ = inTable(level);
  place(level);
  setUpLevel(level);
}

void GameManager::place(int level) {
  engine::GameObject* body = player.get();
  if (level <= 10) {
    if (body) {
      body->transform().translate({-123.9f, 0.0f, -122.5f}, engine::Space::Self);
      body->transform().rotate(engine::Vec3{1.216f, 430.26f, 5.541f}, engine::Space::Self);
    }
    return;
  }
  if (body) {
    body->transform().translate({-54.59f, 7.6f, 77.436f}, engine::Space::Self);
    body->transform().rotate(engine::Vec3{-6.016f, 282.47f, 5.541f}, engine::Space::Self);
  }
  show(joystick, false);
  show(houses, false);
  show(runbtn, false);
}

void GameManager::setUpLevel(int level) {
  if (!inTable(level)) return;  // no creatures; Enemies keeps its scene value
  ENGINE_ASSERT(killTarget(level) > 0, "a level of the table must ask for at least one kill");
  const ObjectRef& group = levels[static_cast<std::size_t>(level - 1)];
  if (level == 1 || level == 11) {
    show(helptext, true);
    show(group, true);
    Enemies = killTarget(level);
    return;  // the next button keeps its animation
  }
  if (level >= 21) {
    show(levelInfoPanel, true);
    setText(levelInfoTxt, objective(level));
  }
  show(group, true);
  Enemies = killTarget(level);
  if (engine::AnimationController* a = anim.get()) a->setSpeed(0.0f);
}

// ---- Each frame -----------------------------------------------------------------------------

void GameManager::onUpdate() {
  LevelRun& r = run();
  // The texts change with the counters, not with the frame.
  if (r.score != shownScore_ || !shownOnce_) setText(scoreTxt, std::to_string(r.score));
  if (Enemies - r.Killed == 1 && !r.lastDino) r.lastDino = true;
  if (r.Killed != shownKilled_ || Enemies != shownEnemies_ || !shownOnce_) {
    char counter[32];
    std::snprintf(counter, sizeof counter, "%02d/%02d", r.Killed, Enemies);
    setText(Enemy, counter);
  }
  shownScore_ = r.score;
  shownKilled_ = r.Killed;
  shownEnemies_ = Enemies;
  shownOnce_ = true;

  if (const engine::Input* in = world().findService<engine::Input>(); in && in->getButtonDown("Pause"))
    pauseKey();

  engine::PlayerCore* core = fpsplayer.get();
  if ((core && core->hitPoints <= 0.0f) || r.levelFailed) LevelFailed();
  // Asked again while it holds, but only when no request is pending: with time standing still
  // the pending requests would otherwise pile up every frame. `once` lets only the first act.
  if (scored_ && r.Killed >= Enemies && !isInvoking(&GameManager::LevelComplete))
    invoke(&GameManager::LevelComplete, 2.0f, "LevelComplete");
}

void GameManager::LevelFailed() {
  if (!once) return;
  once = false;
  // A failure ends the pause first, so that the failed panel is the only one and nothing
  // resumes into a pause.
  engine::PlayerCore* core = fpsplayer.get();
  if (core && core->paused()) core->togglePause();
  show(pausepanel, false);
  setText(coinsFailed, std::to_string(run().score));
  if (scored_) progress::addCoins(engine::prefs(world()), run().score);
  world().setTimeScale(0.0001f);  // the world all but stops behind the panel
  run().zoomblock = true;
  show(minimap, false);
  show(hod, false);
  show(failpanel, true);
}

void GameManager::LevelComplete() {
  if (!once) return;
  // The last level stays the last: replay plays it again and "next" returns to its mode.
  if (run().Level < progress::kLevelCount) run().Level = std::max(run().Level + 1, 1);
  {
    // The next level and the run's coins land together: a kill between them would lose one.
    engine::PrefsStore::Batch completion(engine::prefs(world()));
    progress::raiseProgress(engine::prefs(world()), run().Level);
    progress::addCoins(engine::prefs(world()), run().score);
  }
  setText(coinsComplete, "x " + std::to_string(run().score));
  if (!audio) audio = gameObject().getComponent<engine::SoundSource>();
  engine::SoundSource* source = audio.get();
  if (coinsSound && source && source->isActiveAndEnabled()) source->playOneShot(*coinsSound);
  run().zoomblock = true;
  show(minimap, false);
  once = false;
  show(hod, false);
  show(completepanel, true);
}

void GameManager::call() { world().loadScene(kMenuScene); }

void GameManager::OnClickVedio() {
  // The video may end after this scene is gone: the reward is still paid into the saved balance
  // (the store belongs to the world, which outlives the scene); only the panel update is skipped.
  Ref<GameManager> self(this);
  engine::World* w = &world();
  const int bonus = run().score;
  ZarnelAdmob::s_ShowRewardVideo(*w, [self, w, bonus](bool bSuccess) {
    if (!bSuccess) return;
    progress::addCoins(engine::prefs(*w), bonus);
    GameManager* manager = self.get();
    if (!manager) return;
    manager->setText(manager->coinsComplete, "x " + std::to_string(progress::saturatingAdd(bonus, bonus)));
    show(manager->vedioBut, false);
  });
}

// The pause key (Esc, a controller's Start) is the pause button while playing and the resume
// button while the pause panel is up; on the other panels it does nothing.
void GameManager::pauseKey() {
  if (shown(pausepanel)) {
    canvasbtn("resume");
  } else if (once && shown(hod)) {
    canvasbtn("pause");
  }
}

// ---- Buttons --------------------------------------------------------------------------------

void GameManager::canvasbtn(const std::string& btn) {
  engine::World& w = world();
  if (btn == "pause") {
    run().zoomblock = true;
    show(hod, false);
    show(pausepanel, true);
    show(minimap, false);
    if (engine::PlayerCore* core = fpsplayer.get()) core->togglePause();
    ZarnelAdmob::s_ShowInterstitial(w, 0.1f, nullptr, false);
  } else if (btn == "home") {
    w.setTimeScale(1.0f);
    show(pausepanel, false);
    show(loadingpanel, true);
    invoke(&GameManager::call, 1.0f, "call");
    ZarnelAdmob::s_ShowInterstitial(w, 0.25f, nullptr, false);
  } else if (btn == "replay" || btn == "restart") {
    w.setTimeScale(1.0f);
    show(loadingpanel, true);
    show(pausepanel, false);
    show(completepanel, false);
    show(failpanel, false);
    engine::World* world = &w;
    ZarnelAdmob::s_ShowInterstitial(
        *world, 0.01f, [world] { world->loadScene(world->sceneIndex()); }, false);
  } else if (btn == "resume") {
    if (engine::PlayerCore* core = fpsplayer.get()) core->togglePause();
    show(pausepanel, false);
    show(hod, true);
    show(minimap, true);
  } else if (btn == "close") {
    if (engine::AnimationController* a = anim.get()) a->setSpeed(0.0f);
    show(helptext, false);
  } else if (btn == "next") {
    run().LevelComplete = progress::modeOf(run().Level);
    w.setTimeScale(1.0f);
    show(pausepanel, false);
    show(loadingpanel, true);
    invoke(&GameManager::call, 1.0f, "call");
  }
}

}  // namespace hunt
