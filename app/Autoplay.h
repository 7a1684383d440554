#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "app/AutoplayHunter.h"
#include "core/Random.h"

namespace engine {
class World;
}

namespace app {

class EventStream;

struct AutoplaySettings {
  std::uint32_t seed = 1;
  int untilLevel = 30;  // the player quits the game once this level is complete [Limit: 1..30]
};

// What the player did, for the summary line.
struct AutoplayTally {
  int levelsWon = 0;
  int levelsLost = 0;  // failed panels and levels given up
  int levelsGivenUp = 0;
  int bonusVideos = 0;  // menu video bonuses earned
  int doubleCoinVideos = 0;
  int gunsBought = 0;
  int highestLevelWon = 0;
};

// A player that plays the game from its first screen the way a person does: it looks at what is
// on the screen (shown panels, pressable buttons, texts) and presses the same buttons the console's
// `press` presses, with a person's pause between presses. In a level it plays through the input
// layer only (AutoplayHunter). Its own choices draw on its own seeded random numbers, so the same
// seed and options give the same game.
//
// The menu part, as named states read off the screen each time it acts:
//   loading or an ad on screen: wait;
//   a notice (not enough coins, no sniper rifle, exit question): close it;
//   the shop open: buy the gun the plan asks for, one at a time, then close it;
//   a reason to shop (a sniper rifle before mode 2, a better gun after a loss, a gun it can
//   afford twice over): walk back to the main panel and open the shop;
//   main panel: the video bonus when it shows as available, then play;
//   mode panel and level panels: walk to the level it means to play, and press it.
// In a level: close the help, hunt, and on the end panels take the double-coins video now and
// then, go on with "next", or after a loss replay (or go home first to buy a better gun).
class Autoplay {
 public:
  Autoplay(engine::World& world, EventStream& events, AutoplaySettings settings);

  // Looks at the screen and acts; called before every frame.
  void beforeFrame();

  // The goal level is complete and the player has quit through the menu's exit, or it is stuck.
  bool done() const { return quitPressed_ || stuck_; }
  // It lost one level kMostLossesOfALevel times in a row, said so on the stream and quit the game.
  bool stuck() const { return stuck_; }
  int stuckLevel() const { return stuck_ ? lossesLevel_ : 0; }

  // Losses in a row of one level after which the hunter plays it another way, and after which
  // the player says it is stuck and quits, so that a long run always ends.
  static constexpr int kLossesBeforeNewApproach = 3;
  static constexpr int kMostLossesOfALevel = 12;
  const AutoplayTally& tally() const { return tally_; }
  const HunterTally& hunterTally() const { return hunter_.tally(); }

 private:
  enum class LevelEnd { Won, Lost, GaveUp };

  void actInMenu();
  void actInLevel();
  void enterScene(int scene);

  bool shop();
  int chooseGun() const;
  bool wantShop() const;
  int targetLevel() const;
  bool hasSniper() const;
  int bestOwned(bool snipersOnly) const;
  bool walkBackToMain();
  void finishLevel(LevelEnd end);

  // ---- The screen, as a person sees it ----
  bool shown(std::string_view name) const;
  bool pressable(std::string_view name) const;
  std::string textOf(std::string_view name) const;
  // The level's kill counter ("killed/target"), shown or hidden.
  std::string counterText() const;
  int numberIn(std::string_view name, int fallback) const;
  bool adOnScreen() const;
  // Presses a pressable button, writes the press to the stream and pauses as a person would.
  bool press(const std::string& name);
  void pauseFor(double minSeconds, double maxSeconds);

  engine::World& world_;
  EventStream& events_;
  AutoplaySettings settings_;
  engine::Random random_;
  AutoplayHunter hunter_;
  AutoplayTally tally_;

  int scene_ = -1;
  double nextLookAt_ = 0.0;  // real seconds: when the player looks at the screen again

  // What the player knows of its progress and the shop.
  int coins_ = 0;
  int nextLevel_ = 0;  // the level it means to play; 0 until the screen has told it
  int playing_ = 0;    // the level it pressed
  bool lostLast_ = false;
  bool shopSeen_ = false;
  std::array<bool, 7> owned_{};
  std::array<int, 7> prices_{};
  std::array<bool, 3> modeOpen_{};  // as the mode panel showed them
  bool modesSeen_ = false;
  bool needSniperNotice_ = false;
  bool goalReached_ = false;
  bool quitPressed_ = false;
  bool stuck_ = false;
  int lossesLevel_ = 0;  // the level lost last, and how many times in a row
  int lossesInARow_ = 0;

  // This visit of the menu or this level run.
  bool shopBlocked_ = false;  // a refused purchase: no more shopping this visit
  int buysThisVisit_ = 0;
  bool bonusTried_ = false;
  int bonusFrom_ = -1;  // the balance before a video bonus was asked for; -1 for none
  bool videoTried_ = false;
  bool videoPressed_ = false;
  bool levelEnded_ = false;
  float lastSceneAge_ = 0.0f;  // the scene's age at the last frame seen
  bool gaveUp_ = false;
  int runCoins_ = 0;
  double levelStartedAt_ = 0.0;
  int killTarget_ = 0;
};

}  // namespace app
