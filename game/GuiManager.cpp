/*
 * Runs the main menu scene: it moves between the main, mode, level and exit panels, sells guns for
 * saved coins and pays the bonus for a watched video. onStart builds the screen from the
 * preference store, the audio pause state and the LevelRun that the level scene leaves behind. The
 * button handlers then switch panels and write back to those same places. A chosen level travels
 * through LevelRun::Level, which must be set before the level scene loads, because GameManager
 * reads it on creation. Coins and gun marks live in the store, so the balance text is only a copy,
 * refreshed after a purchase or bonus.
 */
#include "game/GuiManager.h"

#include <string>

#include "ads/AdUtil.h"
#include "ads/WatchVideo.h"
#include "ads/ZarnelAdmob.h"
#include "audio/AudioSystem.h"
#include "audio/SoundSource.h"
#include "core/Log.h"
#include "core/World.h"
#include "game/LevelRun.h"
#include "game/MenuItems.h"
#include "game/Progress.h"
#include "os/UtcClock.h"
#include "prefs/PrefsStore.h"
#include "services/StoreView.h"
#include "ui/RectPlacement.h"
#include "ui/Text.h"

namespace hunt {

namespace {
constexpr int kLevelScene = 2;
constexpr const char* kSwitchCountKey = "_switch_pages_times_";

void show(const GuiManager::ObjectRef& object, bool visible) {
  if (engine::GameObject* o = object.get()) o->setActive(visible);
}

// Looks at the object's own flag, not at its parents, and a null object counts as hidden.
bool shown(const engine::GameObject* object) { return object && object->activeSelf(); }

// Shop index k runs from 0 to 6, so the keys are "gun0" to "gun6"; a purchase stores 1 under its
// key.
std::string gunKey(int k) { return "gun" + std::to_string(k); }
}  // namespace

// ---- Start ----------------------------------------------------------------------------------

void GuiManager::onStart() {
  audio = gameObject().getComponent<engine::SoundSource>();

  engine::PrefsStore& prefs = engine::prefs(world());
  if (prefs.getInt("1stInstall", 0) == 0) {
    // A first-install mark that cannot be read must not take back progress already saved.
    if (prefs.getInt("mode1", 0) < 1) prefs.setInt("mode1", 1);
    // Set last, after mode 1 has its starting progress of 1, so later starts skip this block.
    prefs.setInt("1stInstall", 1);
  }

  const engine::Handle<ModeItem>* modes[] = {&Mode1, &Mode2, &Mode3};
  for (int m = 1; m <= 3; ++m) {
    // The default of -1 stands for a missing key, so a mode stays locked until some progress is
    // stored for it.
    if (ModeItem* item = modes[m - 1]->get()) item->Lock(prefs.getInt("mode" + std::to_string(m), -1) == -1);
  }
  for (int m = 1; m <= 3; ++m) {
    if (LevelSelectionMode* panel = panelOfMode(m)) {
      // Held at the ends of the range: a stored value near INT_MIN must open nothing.
      panel->Updates(progress::saturatingAdd(prefs.getInt("mode" + std::to_string(m), 0), -10 * (m - 1)));
    }
  }

  // A failed run leaves the world almost stopped, and the delayed load in Levels needs time to
  // move.
  world().setTimeScale(1.0f);

  // The indicators follow the real pause state, which outlives the scenes.
  const bool audioPaused = engine::audio(world()).paused();
  show(soundon, !audioPaused);
  show(soundoff, audioPaused);

  LevelRun& run = LevelRun::of(world());
  // The level scene's next button leaves the finished level's mode here, so the player returns to
  // that mode's levels rather than to the main panel. Any other value keeps the panels as the
  // scene set them.
  if (run.LevelComplete >= 1 && run.LevelComplete <= 3) {
    show(mainpanel, false);
    if (run.LevelComplete >= 2 && !ownsSniperRifle()) {
      // The same gate as the mode buttons: no sniper rifle, no mode 2 or 3.
      show(modepanel, true);
      show(popUpCantPlayMode2_3Panel, true);
    } else {
      if (LevelSelectionMode* panel = panelOfMode(run.LevelComplete)) panel->gameObject().setActive(true);
      show(modepanel, false);
    }
    // Cleared once used, or the next visit to the menu would skip the main panel again.
    run.LevelComplete = 0;
  }

  int balance = progress::coins(prefs);
  placeShop(balance);
  for (int k = 0; k < 7; ++k) {
    if (prefs.getInt(gunKey(k), 0) != 1) continue;
    if (GunItem* gun = Guns[static_cast<std::size_t>(k)].get()) gun->UpdateItem();
  }
  showBalance(balance);
}

// Sets only the scroll position. Guns 0 and 1 are not considered, and when none of guns 2 to 6 is
// both missing and affordable, the list stays where the scene put it.
void GuiManager::placeShop(int balance) {
  engine::PrefsStore& prefs = engine::prefs(world());
  auto affordableAndMissing = [&](int k) {
    return prefs.getInt(gunKey(k), 0) != 1 && balance >= gunPrices[static_cast<std::size_t>(k)];
  };
  engine::GameObject* content = gunsScrollPanel.get();
  engine::RectPlacement* rect = content ? content->getComponent<engine::RectPlacement>() : nullptr;
  if (!rect) return;
  // Scroll to the best gun the player could buy now: the top rifles first, then the middle guns.
  if (affordableAndMissing(5) || affordableAndMissing(6)) {
    rect->anchoredPosition = {-549.0f, 0.0f};
  } else if (affordableAndMissing(2) || affordableAndMissing(3) || affordableAndMissing(4)) {
    rect->anchoredPosition = {-123.0f, 0.0f};
  }
}

// Modes count from 1. The result is null for any other number and also when the panel's handle is
// empty, so callers check it.
LevelSelectionMode* GuiManager::panelOfMode(int mode) const {
  switch (mode) {
    case 1: return LevelPanel1.get();
    case 2: return LevelPanel2.get();
    case 3: return LevelPanel3.get();
    default: return nullptr;
  }
}

void GuiManager::showBalance(int balance) {
  if (engine::Text* t = totalCoins.get()) t->text = std::to_string(balance);
}

// Stays silent when the object has no sound source or no impact clip is set; the source is looked
// up in onStart.
void GuiManager::click(float volume) {
  engine::SoundSource* source = audio.get();
  if (source && impact) source->playOneShot(*impact, volume);
}

// Guns 4, 5 and 6 open modes 2 and 3; owning one is enough.
bool GuiManager::ownsSniperRifle() const {
  const engine::PrefsStore& prefs = engine::prefs(world());
  return prefs.getInt("gun4", 0) != 0 || prefs.getInt("gun5", 0) != 0 || prefs.getInt("gun6", 0) != 0;
}

// ---- Buttons --------------------------------------------------------------------------------

void GuiManager::play() {
  click(0.7f);
  show(modepanel, true);
  show(mainpanel, false);
}

void GuiManager::mode1() {
  click(1.0f);
  if (LevelSelectionMode* panel = LevelPanel1.get()) panel->gameObject().setActive(true);
  show(modepanel, false);
}

void GuiManager::mode2() {
  click(0.7f);
  if (!ownsSniperRifle()) {
    show(popUpCantPlayMode2_3Panel, true);
    return;
  }
  if (LevelSelectionMode* panel = LevelPanel2.get()) panel->gameObject().setActive(true);
  show(modepanel, false);
}

void GuiManager::mode3() {
  click(0.7f);
  if (!ownsSniperRifle()) {
    show(popUpCantPlayMode2_3Panel, true);
    return;
  }
  if (LevelSelectionMode* panel = LevelPanel3.get()) panel->gameObject().setActive(true);
  show(modepanel, false);
}

void GuiManager::Levels(int lvl) {
  click(0.7f);
  // Must be stored before the scene changes, since the new scene picks its creatures, objective
  // and player position from it.
  LevelRun::of(world()).Level = lvl;
  show(LoadingPanel, true);
  // The load waits one second, which leaves the loading panel on screen meanwhile.
  invoke(&GuiManager::call, 1.0f, "call");
  AdUtil::ShowAdWhenSwitch(world(), 0.25f, kSwitchCountKey, 5);
}

void GuiManager::call() { world().loadScene(kLevelScene); }

// Steps back one layer per press: an open level panel returns to the modes, the modes or the exit
// question to the main panel. Level panels are tested first, and the early return keeps one press
// from closing two layers.
void GuiManager::Back() {
  click(0.7f);
  for (int m = 1; m <= 3; ++m) {
    LevelSelectionMode* panel = panelOfMode(m);
    if (panel && shown(&panel->gameObject())) {
      panel->gameObject().setActive(false);
      show(modepanel, true);
      return;
    }
  }
  if (shown(modepanel.get())) {
    show(modepanel, false);
    show(mainpanel, true);
  } else if (shown(ExitPanel.get())) {
    show(ExitPanel, false);
    show(mainpanel, true);
  }
}

void GuiManager::exit() {
  click(0.7f);
  show(ExitPanel, true);
  show(mainpanel, false);
}

void GuiManager::Yes() { world().quit(); }

void GuiManager::soundOn() {
  click(0.7f);
  // The pause belongs to the audio system, not to this menu, so it carries over to other scenes
  // and onStart reads it back for the indicators.
  engine::audio(world()).setPaused(false);
  show(soundoff, false);
  show(soundon, true);
}

void GuiManager::soundOff() {
  engine::audio(world()).setPaused(true);
  show(soundon, false);
  show(soundoff, true);
}

void GuiManager::RateUs() {
  click(0.7f);
  startRoutine(StoreView::RateGame(world()));
}

void GuiManager::More() {
  click(0.7f);
  startRoutine(StoreView::MoreGame(world()));
}

void GuiManager::weaponsButton() {
  click(1.0f);
  show(WeaponsPanel, true);
}

// The price is also what identifies the gun: the first shop entry with that price is marked as
// bought, so prices must differ for each gun to be reachable. A balance equal to the price is
// enough: 500 coins at a price of 500 leave 0.
void GuiManager::gunPurChase(int price) {
  click(1.0f);
  engine::PrefsStore& prefs = engine::prefs(world());
  int balance = progress::coins(prefs);
  if (balance < price) {
    engine::logInfo("Sorry Earn Some coins first");
    show(insufficientCoins, true);
    return;
  }
  engine::logInfo("Purchased");
  balance -= price;
  int bought = -1;
  for (int k = 0; k < 7 && bought < 0; ++k) {
    if (gunPrices[static_cast<std::size_t>(k)] == price) bought = k;
  }
  {
    // The coins and the gun they pay for land together: a kill between them would lose the coins.
    engine::PrefsStore::Batch purchase(prefs);
    prefs.setInt(progress::kCoinsKey, balance);
    if (bought >= 0) prefs.setInt(gunKey(bought), 1);
  }
  prefs.flush();
  showBalance(balance);
  engine::SoundSource* source = audio.get();
  if (source && purchaseSound) source->playOneShot(*purchaseSound);
  if (bought < 0) {
    engine::logWarning("no gun of the shop costs %d; the coins were taken and no gun was marked", price);
    return;
  }
  if (GunItem* gun = Guns[static_cast<std::size_t>(bought)].get()) gun->UpdateItem();
}

void GuiManager::hideInCoins() { show(insufficientCoins, false); }

void GuiManager::OnClickVedio() {
  WatchVideo* bonus = WatchVideo::Instance(world());
  // Without a bonus object, or while it refuses another video, the button does nothing.
  if (!bonus || !bonus->CanWatchVideo()) return;
  // The video may end after the menu is gone: the coins and the next cool-down are still saved
  // (the store belongs to the world, which outlives the scene); only the screen update is skipped.
  engine::Handle<GuiManager> self(this);
  engine::World* w = &world();
  // Copied now because the bonus object may no longer exist when the video ends, and the cool-down
  // still needs its length.
  const float coolDownMinutes = bonus->MinutesTime;
  ZarnelAdmob::s_ShowRewardVideo(world(), [self, w, coolDownMinutes](bool bSuccess) {
    if (!bSuccess) return;
    engine::PrefsStore& prefs = engine::prefs(*w);
    {
      // The bonus and its cool-down land together: a kill between them would pay without one.
      engine::PrefsStore::Batch bonus(prefs);
      progress::addCoins(prefs, VEDIO_COIN);
      if (WatchVideo* watch = WatchVideo::Instance(*w)) {
        watch->WatchSuccess();
      } else {
        // With no bonus object left to record the success, the cool-down is started directly in
        // the store with the length copied earlier.
        WatchVideo::StartCoolDown(prefs, engine::utcClock(*w), coolDownMinutes);
      }
    }
    // The balance is read again from the store, since it may have changed while the video played.
    if (GuiManager* menu = self.get()) menu->showBalance(progress::coins(prefs));
  });
}

}  // namespace hunt
