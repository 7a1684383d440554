#include "app/Autoplay.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <string>

#include "adsdk/AdSdks.h"
#include "adsdk/SimulatedAdmob.h"
#include "adsdk/SimulatedVexaAds.h"
#include "app/EventStream.h"
#include "app/WidgetState.h"
#include "core/GameObject.h"
#include "core/World.h"
#include "game/GuiManager.h"
#include "game/LevelRun.h"
#include "os/ProcessMemory.h"
#include "ui/Button.h"
#include "ui/Text.h"
#include "ui/UiLookup.h"

namespace app {

namespace {
constexpr int kMenuScene = 1;
constexpr int kLevelScene = 2;
constexpr int kFirstSniper = 4;  // guns 4 to 6 are the sniper rifles
constexpr int kGuns = 7;
constexpr int kMaxBuysPerVisit = 3;
// From this level on the player saves for a sniper rifle, which mode 2 asks for.
constexpr int kSaveForSniperFrom = 9;

// A person's pauses, in real seconds: between two presses in the menu, and between two looks at
// the level's panels while hunting.
constexpr double kPressPauseMin = 0.4;
constexpr double kPressPauseMax = 1.0;
constexpr double kPanelLookSeconds = 0.25;
// How long the player keeps at a level before it gives up: a base and a share per kill asked.
constexpr double kGiveUpBaseSeconds = 90.0;
constexpr double kGiveUpSecondsPerKill = 25.0;
// How often the player takes the double-coins video on a complete panel: one time in three.
constexpr float kDoubleCoinsChance = 1.0f / 3.0f;

int modeOf(int level) { return level <= 10 ? 1 : level <= 20 ? 2 : 3; }

// The first whole number in a text ("x 1400", "03/10"), or the fallback when there is none.
int firstNumber(const std::string& text, int fallback) {
  std::size_t i = 0;
  while (i < text.size() && !std::isdigit(static_cast<unsigned char>(text[i]))) ++i;
  if (i == text.size()) return fallback;
  long long value = 0;
  for (; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])) && value < 1000000000; ++i) {
    value = value * 10 + (text[i] - '0');
  }
  return static_cast<int>(value);
}

// The number after the "/" of a counter such as "03/10".
int afterSlash(const std::string& text, int fallback) {
  std::size_t slash = text.find('/');
  return slash == std::string::npos ? fallback : firstNumber(text.substr(slash + 1), fallback);
}
}  // namespace

Autoplay::Autoplay(engine::World& world, EventStream& events, AutoplaySettings settings)
    : world_(world),
      events_(events),
      settings_(settings),
      random_(settings.seed * 2654435761u + 17u),
      hunter_(world, settings.seed * 40503u + 101u) {}

void Autoplay::beforeFrame() {
  if (done()) return;
  // A replay or restart loads the same scene again: the scene's age starting over tells it.
  const float age = world_.time().levelAge;
  const bool reloaded = age < lastSceneAge_;
  lastSceneAge_ = age;
  if (world_.sceneIndex() != scene_ || reloaded) enterScene(world_.sceneIndex());
  if (scene_ == kLevelScene && !levelEnded_) hunter_.step();
  if (world_.realSeconds() < nextLookAt_) return;
  if (scene_ == kMenuScene) {
    actInMenu();
  } else if (scene_ == kLevelScene) {
    actInLevel();
  }
}

void Autoplay::enterScene(int scene) {
  if (scene_ == kLevelScene && !levelEnded_) hunter_.end();
  scene_ = scene;
  // A person takes in a new screen before pressing anything.
  pauseFor(kPressPauseMin, kPressPauseMax);
  if (scene == kMenuScene) {
    shopBlocked_ = false;
    buysThisVisit_ = 0;
    bonusTried_ = false;
  } else if (scene == kLevelScene) {
    if (playing_ == 0) playing_ = hunt::LevelRun::of(world_).Level;
    videoTried_ = false;
    videoPressed_ = false;
    levelEnded_ = false;
    gaveUp_ = false;
    runCoins_ = 0;
    killTarget_ = 0;
    levelStartedAt_ = world_.realSeconds();
    bool headShots = textOf("levelInfoTxt").find("Head") != std::string::npos;
    // A level lost again and again is played the other way: bites from out of view are felt.
    const bool feelBites = lossesLevel_ == playing_ && lossesInARow_ >= kLossesBeforeNewApproach;
    hunter_.begin(playing_, headShots, hasSniper(), feelBites);
    nlohmann::ordered_json start{{"level", playing_}, {"start", true}, {"headShots", headShots}};
    if (feelBites) start["approach"] = "feel bites";
    events_.event("autoplay", std::move(start));
  }
}

// ---- The menu ----

void Autoplay::actInMenu() {
  if (adOnScreen() || shown("LoadingPanel")) return;
  coins_ = numberIn("totalCoins", coins_);
  if (bonusFrom_ >= 0) {
    if (coins_ >= bonusFrom_ + hunt::GuiManager::VEDIO_COIN) ++tally_.bonusVideos;
    bonusFrom_ = -1;
  }
  if (shown("insufficientCoins")) {
    shopBlocked_ = true;
    press("hideInCoins");
    return;
  }
  if (shown("popUpCantPlayMode2_3Panel")) {
    needSniperNotice_ = true;
    press("closeCantPlay");
    return;
  }
  if (shown("ExitPanel")) {
    if (goalReached_) {
      quitPressed_ = press("yes");
    } else {
      press("no");
    }
    return;
  }
  if (shown("WeaponsPanel")) {
    shop();
    return;
  }
  if (goalReached_ || wantShop()) {
    if (walkBackToMain()) return;
    if (shown("mainpanel")) press(goalReached_ ? "exit" : "shop");
    return;
  }

  int target = targetLevel();
  if (shown("mainpanel")) {
    if (!bonusTried_ && shown("bonusAvailable") && pressable("videoBonus")) {
      bonusTried_ = true;
      int before = coins_;
      if (press("videoBonus")) bonusFrom_ = before;
      return;
    }
    press("play");
    return;
  }
  if (shown("modepanel")) {
    // What the player learns here: which modes are open to it.
    for (int m = 0; m < 3; ++m)
      modeOpen_[static_cast<std::size_t>(m)] = pressable("mode" + std::to_string(m + 1));
    modesSeen_ = true;
    if (wantShop()) return;  // back to the main panel and the shop first
    int mode = target != 0 ? modeOf(target) : 0;
    if (mode == 0 || !pressable("mode" + std::to_string(mode))) {
      // Not known yet (or not open after all): the furthest mode that is open to this player.
      mode = 1;
      for (int m = 3; m >= 2; --m) {
        bool allowed = hasSniper() || !shopSeen_;
        if (allowed && pressable("mode" + std::to_string(m))) {
          mode = m;
          break;
        }
      }
    }
    press("mode" + std::to_string(mode));
    return;
  }
  for (int panel = 1; panel <= 3; ++panel) {
    if (!shown("LevelPanel" + std::to_string(panel))) continue;
    std::string back = "levelBack" + std::to_string(panel);
    if (target != 0 && modeOf(target) != panel) {
      press(back);
      return;
    }
    int choice = 0;
    if (target != 0 && pressable("level" + std::to_string(target))) {
      choice = target;
    } else {
      for (int level = 10 * panel; level > 10 * (panel - 1) && choice == 0; --level) {
        if (pressable("level" + std::to_string(level))) choice = level;
      }
    }
    if (choice == 0) {
      press(back);
      return;
    }
    if (press("level" + std::to_string(choice))) {
      playing_ = choice;
      if (nextLevel_ == 0) nextLevel_ = choice;
    }
    return;
  }
}

bool Autoplay::walkBackToMain() {
  for (int panel = 1; panel <= 3; ++panel) {
    if (shown("LevelPanel" + std::to_string(panel))) return press("levelBack" + std::to_string(panel));
  }
  if (shown("modepanel")) return press("modeBack");
  return false;
}

bool Autoplay::shop() {
  shopSeen_ = true;
  for (int k = 0; k < kGuns; ++k) {
    std::string gun = "gun" + std::to_string(k);
    owned_[static_cast<std::size_t>(k)] = shown(gun + "Owned");
    prices_[static_cast<std::size_t>(k)] = numberIn(gun + "Price", 0);
  }
  int choice = chooseGun();
  if (buysThisVisit_ >= kMaxBuysPerVisit) {
    shopBlocked_ = true;
    choice = -1;
  }
  if (choice < 0) return press("closeShop");
  ++buysThisVisit_;
  if (!press("buyGun" + std::to_string(choice))) return false;
  ++tally_.gunsBought;
  lostLast_ = false;  // the better gun is in hand; the next loss asks again
  return true;
}

bool Autoplay::hasSniper() const {
  for (int k = kFirstSniper; k < kGuns; ++k) {
    if (owned_[static_cast<std::size_t>(k)]) return true;
  }
  return false;
}

int Autoplay::bestOwned(bool snipersOnly) const {
  for (int k = kGuns - 1; k >= (snipersOnly ? kFirstSniper : 0); --k) {
    if (owned_[static_cast<std::size_t>(k)]) return k;
  }
  return -1;
}

int Autoplay::chooseGun() const {
  if (!shopSeen_) return -1;
  auto price = [this](int k) { return prices_[static_cast<std::size_t>(k)]; };
  auto owned = [this](int k) { return owned_[static_cast<std::size_t>(k)]; };
  if (!hasSniper() && (nextLevel_ >= kSaveForSniperFrom || modeOpen_[1] || needSniperNotice_)) {
    // Mode 2 asks for a rifle: buy the cheapest one as soon as the coins allow, and nothing else.
    int cheapest = -1;
    for (int k = kFirstSniper; k < kGuns; ++k) {
      if (!owned(k) && (cheapest < 0 || price(k) < price(cheapest))) cheapest = k;
    }
    return cheapest >= 0 && coins_ >= price(cheapest) ? cheapest : -1;
  }
  bool snipersOnly = targetLevel() >= 21;  // mode 3 hands out nothing else
  int best = bestOwned(snipersOnly);
  for (int k = std::max(best + 1, snipersOnly ? kFirstSniper : 0); k < kGuns; ++k) {
    if (owned(k)) continue;
    // After a loss the next gun up as soon as it is affordable; otherwise only with coins to spare.
    int needed = lostLast_ ? price(k) : 2 * price(k);
    return coins_ >= needed ? k : -1;
  }
  return -1;
}

bool Autoplay::wantShop() const {
  if (shopBlocked_) return false;
  // A first look at what the shop has, once the mode panel has shown how far the player is.
  if (!shopSeen_) return modesSeen_;
  return chooseGun() >= 0;
}

int Autoplay::targetLevel() const {
  if (nextLevel_ == 0) return 0;
  int target = std::min(nextLevel_, 30);
  if (target >= 11 && !hasSniper() && shopSeen_) {
    // No rifle and not the coins for one: earn them in mode 1's last level.
    return 10;
  }
  return target;
}

// ---- A level ----

void Autoplay::actInLevel() {
  nextLookAt_ = world_.realSeconds() + kPanelLookSeconds;
  if (adOnScreen() || shown("loadingpanel")) return;
  if (killTarget_ == 0) killTarget_ = afterSlash(textOf("Enemy"), 0);

  if (shown("completepanel")) {
    if (!levelEnded_) finishLevel(LevelEnd::Won);
    if (!videoTried_) {
      videoTried_ = true;
      if (pressable("vedioBut") && random_.value() < kDoubleCoinsChance) {
        videoPressed_ = press("vedioBut");
        return;
      }
    }
    if (videoPressed_ && !shown("vedioBut")) ++tally_.doubleCoinVideos;
    videoPressed_ = false;
    press("next");
    return;
  }
  if (shown("failpanel")) {
    if (!levelEnded_) finishLevel(LevelEnd::Lost);
    // With a better gun within reach, go home and buy it first; otherwise straight back in.
    coins_ += runCoins_;
    runCoins_ = 0;
    bool shopFirst = shopSeen_ && chooseGun() >= 0;
    press(shopFirst ? "failHome" : "failReplay");
    return;
  }
  if (shown("pausepanel")) {
    // Paused only to give up.
    press("home");
    return;
  }
  if (levelEnded_) return;
  if (shown("helptext") && pressable("close")) {
    press("close");
    return;
  }
  double limit = kGiveUpBaseSeconds + kGiveUpSecondsPerKill * killTarget_;
  if (world_.realSeconds() - levelStartedAt_ > limit && pressable("pause")) {
    gaveUp_ = true;
    finishLevel(LevelEnd::GaveUp);
    press("pause");
  }
}

void Autoplay::finishLevel(LevelEnd end) {
  levelEnded_ = true;
  hunter_.end();
  // The counter as it last stood: a won level hides it behind the complete panel.
  int killed = firstNumber(counterText(), 0);
  const char* result = "won";
  if (end == LevelEnd::Won) {
    runCoins_ = numberIn("coinsComplete", 0);
    ++tally_.levelsWon;
    tally_.highestLevelWon = std::max(tally_.highestLevelWon, playing_);
    nextLevel_ = std::max(nextLevel_, playing_ + 1);
    lostLast_ = false;
    if (playing_ >= settings_.untilLevel) goalReached_ = true;
    lossesInARow_ = 0;
  } else {
    result = end == LevelEnd::Lost ? "lost" : "gave up";
    runCoins_ = end == LevelEnd::Lost ? numberIn("coinsFailed", 0) : 0;
    ++tally_.levelsLost;
    if (end == LevelEnd::GaveUp) ++tally_.levelsGivenUp;
    lostLast_ = true;
    lossesInARow_ = lossesLevel_ == playing_ ? lossesInARow_ + 1 : 1;
    lossesLevel_ = playing_;
  }
  events_.event("autoplay",
                {{"level", playing_},
                 {"result", result},
                 {"killed", killed},
                 {"runCoins", runCoins_},
                 {"seconds", std::round((world_.realSeconds() - levelStartedAt_) * 1000.0) / 1000.0}});
  if (end != LevelEnd::Won && lossesInARow_ >= kMostLossesOfALevel) {
    // Neither approach wins it: say so and stop, rather than replay it until the time limit.
    stuck_ = true;
    events_.event("autoplay", {{"level", playing_}, {"stuck", true}, {"losses", lossesInARow_}});
    world_.quit();
  }
  if (std::optional<engine::ProcessMemory> memory = engine::ProcessMemory::read()) {
    events_.write({{"event", "resident"},
                   {"level", playing_},
                   {"residentKb", memory->residentKb},
                   {"peakResidentKb", memory->peakResidentKb}},
                  EventStream::Hashing::Skipped);
  }
}

// ---- The screen ----

bool Autoplay::shown(std::string_view name) const { return world_.find(name) != nullptr; }

bool Autoplay::pressable(std::string_view name) const {
  engine::Button* button = engine::findButton(world_, name);
  return button && button->canPress();
}

std::string Autoplay::textOf(std::string_view name) const {
  engine::GameObject* object = world_.find(name);
  engine::Text* text = object ? object->getComponent<engine::Text>() : nullptr;
  return text ? text->text : std::string();
}

std::string Autoplay::counterText() const {
  engine::GameObject* object = world_.findIncludingInactive("Enemy");
  engine::Text* text = object ? object->getComponent<engine::Text>() : nullptr;
  return text ? text->text : std::string();
}

int Autoplay::numberIn(std::string_view name, int fallback) const {
  return firstNumber(textOf(name), fallback);
}

bool Autoplay::adOnScreen() const {
  engine::AdSdks* ads = engine::AdSdks::find(world_);
  if (!ads) return false;
  if (engine::SimulatedAdmob* admob = ads->simulatedAdmob()) {
    engine::SimulatedAdmob::Description d = admob->describe();
    using State = engine::SimulatedAdmob::AdState;
    if (d.interstitialState == State::Showing || d.rewardedState == State::Showing) return true;
  }
  if (engine::SimulatedVexaAds* vexa = ads->simulatedVexa()) {
    for (engine::SimulatedVexaAds::PlacementState state : vexa->describe().placements) {
      if (state == engine::SimulatedVexaAds::PlacementState::Showing) return true;
    }
  }
  return false;
}

bool Autoplay::press(const std::string& name) {
  std::string problem;
  bool pressed = pressButton(world_, name, 0, problem);
  if (pressed) {
    events_.event("autoplay", {{"press", name}});
  } else {
    events_.event("autoplay", {{"press", name}, {"refused", problem}});
  }
  pauseFor(kPressPauseMin, kPressPauseMax);
  return pressed;
}

void Autoplay::pauseFor(double minSeconds, double maxSeconds) {
  nextLookAt_ = world_.realSeconds() + static_cast<double>(random_.range(static_cast<float>(minSeconds),
                                                                         static_cast<float>(maxSeconds)));
}

}  // namespace app
