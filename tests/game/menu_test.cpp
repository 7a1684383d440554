/*
 * Plays the menu scene through its buttons and checks the result in stored preferences, visible
 * objects, label text, audio events and the current scene. A test builds its own MenuRig, seeds
 * preferences, calls start() to load the scene, then presses buttons; seeding comes first because
 * the menu decides locks, panels and scroll position as it starts. Where ads matter, a mediator
 * added after start() stands in for the network and answers at once. The MenuKilled tests run one
 * action on a save in a directory and compare what each interrupted write left behind with the
 * save before and after the action.
 */
#include <gtest/gtest.h>

#include <limits>

#include "ads/WatchVideo.h"
#include "ads/ZarnelAdmob.h"
#include "audio/AudioSystem.h"
#include "content/MenuScene.h"
#include "content/SoundClips.h"
#include "core/Log.h"
#include "core/World.h"
#include "game/GuiManager.h"
#include "game/LevelRun.h"
#include "game/MenuItems.h"
#include "os/UrlOpener.h"
#include "os/UtcClock.h"
#include "prefs/PrefsStore.h"
#include "tests/game/KillBetweenWrites.h"
#include "tests/prefs/TempDir.h"
#include "ui/Button.h"
#include "ui/RectPlacement.h"
#include "ui/Text.h"
#include "ui/UiLookup.h"

using namespace hunt;

namespace {
// A mediator that counts interstitial requests and ends every rewarded video as told.
class CountingMediator : public ZarnelAdmob {
 public:
  int interstitials = 0;
  // Read at the moment a video is shown, so a test can flip it between two presses.
  bool reward = true;
  // Runs the callback before returning, so whatever the caller left for the end of the ad has
  // happened by the time the request is over.
  void ShowInterstitial(float, CallbackFunc action, bool) override {
    ++interstitials;
    if (action) action();
  }
  // Returns true even when reward is false: the video was shown, and just its outcome, passed to
  // the callback, differs.
  bool ShowRewardVideoIfReady(OnCloseAdCallback cb) override {
    if (cb) cb(reward);
    return true;
  }
  bool IsRewardVideoReady() const override { return true; }
};

// The menu scene on a manual clock of 0.1 s per frame; preferences may be seeded before start().
struct MenuRig {
  // Built by the member initialiser because the constructor body already needs a world.
  std::unique_ptr<engine::World> world =
      std::make_unique<engine::World>(std::make_unique<engine::ManualClock>(0.1));
  MenuRig() {
    // Wall time stands at 10:00 UTC on 29 December 2026, apart from the frame clock: running
    // frames leaves it alone. The bonus tests derive their dates from this instant, so changing it
    // means changing them too.
    engine::utcClock(*world).setFixed(std::chrono::sys_days{std::chrono::year{2026} / 12 / 29} +
                                      std::chrono::hours{10});
    world->scenes().add(content::kMenuScene, content::buildMenuScene);
    // A bare scene under index 2 is enough for a test to see that a level button left the menu.
    world->scenes().add(2, [](engine::World& w) { w.createObject("level"); });
  }
  engine::PrefsStore& prefs() { return engine::prefs(*world); }
  LevelRun& run() { return LevelRun::of(*world); }
  void start(int levelComplete = 0) {
    // Set before the scene loads, because the menu reads it while starting to decide which panel
    // to open; 0 means no level was just finished.
    run().LevelComplete = levelComplete;
    world->loadScene(content::kMenuScene);
    world->runFrame();
    world->runFrame();
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i) world->runFrame();
  }
  GuiManager& menu() { return *world->findObjectOfType<GuiManager>(); }
  // False covers both an inactive object and a name that is not in the scene, so check the
  // spelling of a name that is expected to be hidden.
  bool visible(const char* name) { return world->find(name) != nullptr; }
  bool pressable(const char* name) {
    engine::Button* b = engine::findButton(*world, name);
    return b && b->canPress();
  }
  // True means the button took the press, not that the action had an effect: a bonus press during
  // the cool-down still returns true.
  bool press(const char* name) {
    engine::Button* b = engine::findButton(*world, name);
    return b && b->press();
  }
  std::string text(const char* name) {
    engine::GameObject* o = world->findIncludingInactive(name);
    return o ? o->getComponent<engine::Text>()->text : "<none>";
  }
  // The world owns the component; the reference is for changing reward and reading the count. One
  // frame passes before it is handed back.
  CountingMediator& addMediator() {
    auto& m = world->createObject("Ads").addComponent<CountingMediator>();
    frames(1);
    return m;
  }
};
}  // namespace

TEST(Menu, ANewInstallShowsFiftyCoinsModeOneWithLevelOneAndNoGuns) {
  MenuRig rig;
  rig.start();
  EXPECT_EQ(rig.text("totalCoins"), "50");
  EXPECT_EQ(rig.prefs().getInt("1stInstall", 0), 1);
  EXPECT_EQ(rig.prefs().getInt("mode1", 0), 1);
  // The 50 coins on show are a default for a missing key, not a stored amount.
  EXPECT_FALSE(rig.prefs().hasKey("coins"));
  EXPECT_FALSE(rig.world->findIncludingInactive("mode1Lock")->activeSelf());
  EXPECT_TRUE(rig.world->findIncludingInactive("mode2Lock")->activeSelf());
  EXPECT_TRUE(rig.world->findIncludingInactive("mode3Lock")->activeSelf());
  ASSERT_TRUE(rig.press("shop"));
  rig.frames(1);  // the shop's items start when it first opens
  for (int k = 0; k < 7; ++k) {
    std::string buy = "buyGun" + std::to_string(k);
    EXPECT_TRUE(rig.world->findIncludingInactive(buy)->activeSelf()) << buy;
    EXPECT_EQ(rig.text(("gun" + std::to_string(k) + "Price").c_str()),
              std::to_string(content::kGunPrices[static_cast<std::size_t>(k)]));
  }
  ASSERT_TRUE(rig.press("closeShop"));
  ASSERT_TRUE(rig.press("play"));
  EXPECT_TRUE(rig.pressable("mode1"));
  EXPECT_FALSE(rig.pressable("mode2"));
  EXPECT_FALSE(rig.pressable("mode3"));
  ASSERT_TRUE(rig.press("mode1"));
  EXPECT_TRUE(rig.pressable("level1"));
  EXPECT_TRUE(rig.visible("level1Number"));
  // The nearest closed level and the last one of mode 1.
  for (const char* closed : {"level2", "level10"}) EXPECT_FALSE(rig.pressable(closed)) << closed;
  EXPECT_FALSE(rig.visible("level2Number"));
}

TEST(Menu, ASecondStartKeepsProgressAndOpensLevelsByTheKeys) {
  // A mode2 or mode3 of -2 leaves that key unwritten, which is how a locked mode looks in the
  // save.
  struct Case {
    int mode1, mode2, mode3;
    const char* open;
    const char* closed;
  };
  const Case cases[] = {
      {8, -2, -2, "level8", "level9"},
      {99, 11, -2, "level11", "level12"},  // 99 opens all ten; 11 opens the first of mode 2
      {10, 5, 30, "level30", "level11"},   // mode 2 unlocked with no level open
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.open);
    MenuRig rig;
    // Marks the player as having started before, so that the start keeps the seeded mode keys.
    rig.prefs().setInt("1stInstall", 1);
    rig.prefs().setInt("mode1", c.mode1);
    if (c.mode2 != -2) rig.prefs().setInt("mode2", c.mode2);
    if (c.mode3 != -2) rig.prefs().setInt("mode3", c.mode3);
    rig.start();
    EXPECT_EQ(rig.prefs().getInt("mode1", 0), c.mode1);
    // Reads interactable directly because the panels holding these buttons have not been opened.
    // In the third case mode 2 holds 5, below its first level 11, so its mode button works while
    // level11 stays closed.
    EXPECT_TRUE(engine::findButton(*rig.world, c.open)->interactable);
    EXPECT_FALSE(engine::findButton(*rig.world, c.closed)->interactable);
    EXPECT_EQ(engine::findButton(*rig.world, "mode2")->interactable, c.mode2 != -2);
  }
}

TEST(Menu, ModesTwoAndThreeNeedASniperRifle) {
  struct Case {
    const char* gunKey;
    int value;
    bool entered;
  };
  // The gate opens from gun4 upwards: gun3 is refused. A stored 2 also counts as having the gun
  // here, unlike the shop's owned mark, which wants exactly 1.
  const Case cases[] = {{nullptr, 0, false}, {"gun3", 1, false}, {"gun4", 1, true}, {"gun6", 2, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.gunKey ? c.gunKey : "no gun");
    MenuRig rig;
    rig.prefs().setInt("mode2", 11);
    rig.prefs().setInt("mode3", 21);
    if (c.gunKey) rig.prefs().setInt(c.gunKey, c.value);
    rig.start();
    rig.press("play");
    ASSERT_TRUE(rig.press("mode2"));
    EXPECT_EQ(rig.visible("LevelPanel2"), c.entered);
    EXPECT_EQ(rig.visible("popUpCantPlayMode2_3Panel"), !c.entered);
    // A refused player stays on the mode panel with the notice showing; an accepted one leaves it
    // for the level panel.
    EXPECT_EQ(rig.visible("modepanel"), !c.entered);
    if (!c.entered) {
      ASSERT_TRUE(rig.press("closeCantPlay"));
      ASSERT_TRUE(rig.press("mode3"));
      EXPECT_FALSE(rig.visible("LevelPanel3"));
    }
  }
}

TEST(Menu, BuyingWithExactlyThePriceSucceedsAndOneCoinLessDoesNot) {
  const int price = content::kGunPrices[2];
  {
    // The inner scope ends this rig and its log capture before the refused purchase sets up its
    // own.
    MenuRig rig;
    rig.prefs().setInt("coins", price);
    rig.start();
    engine::LogCapture log;
    ASSERT_TRUE(rig.press("shop"));
    ASSERT_TRUE(rig.press("buyGun2"));
    EXPECT_TRUE(log.contains("Purchased"));
    EXPECT_EQ(rig.prefs().getInt("coins", -1), 0);
    EXPECT_EQ(rig.prefs().getInt("gun2", 0), 1);
    EXPECT_EQ(rig.text("totalCoins"), "0");
    EXPECT_FALSE(rig.world->findIncludingInactive("buyGun2")->activeSelf());
    EXPECT_TRUE(rig.world->findIncludingInactive("gun2Owned")->activeSelf());
  }
  MenuRig rig;
  rig.prefs().setInt("coins", price - 1);
  rig.start();
  engine::LogCapture log;
  rig.press("shop");
  ASSERT_TRUE(rig.press("buyGun2"));
  EXPECT_TRUE(log.contains("Sorry Earn Some coins first"));
  EXPECT_TRUE(rig.visible("insufficientCoins"));
  // A refusal must leave both halves of the purchase untouched: the coins as they were and no gun
  // key at all.
  EXPECT_EQ(rig.prefs().getInt("coins", -1), price - 1);
  EXPECT_FALSE(rig.prefs().hasKey("gun2"));
  ASSERT_TRUE(rig.press("hideInCoins"));
  EXPECT_FALSE(rig.visible("insufficientCoins"));
}

TEST(Menu, OwnedGunsShowAsOwnedAtStartAndAFreeGunWithoutAKey) {
  MenuRig rig;
  rig.prefs().setInt("gun1", 1);
  rig.prefs().setInt("gun3", 2);  // only 1 counts as owned here
  rig.start();
  EXPECT_TRUE(rig.world->findIncludingInactive("gun1Owned")->activeSelf());
  EXPECT_FALSE(rig.world->findIncludingInactive("gun3Owned")->activeSelf());

  MenuRig free;
  // Registers the menu scene again with a builder that sets the price to 0 while the scene is
  // built, before the shop's items start and work out whether they are owned.
  free.world->scenes().add(content::kMenuScene, [](engine::World& w) {
    content::buildMenuScene(w);
    w.findIncludingInactive("gun0")->getComponent<GunItem>()->price = 0;
  });
  free.start();
  free.press("shop");
  // The shop's items start in the frame after it first opens, so the owned mark is not there
  // before this.
  free.frames(1);
  EXPECT_TRUE(free.world->findIncludingInactive("gun0Owned")->activeSelf());
  EXPECT_EQ(free.text("gun0Price"), "0");
}

TEST(Menu, TheShopScrollsToTheBestGunThePlayerCanBuy) {
  struct Case {
    int coins;
    std::vector<int> owned;
    float x;  // 0: left where it was
  };
  // Owned guns are passed over: coins for gun 6 scroll to -549 or beyond no longer once guns 5 and
  // 6 are owned, but to -123. With guns 2 to 4 owned and coins for gun 4, nothing is left to
  // scroll to and x stays 0.
  const Case cases[] = {
      {50, {}, 0.0f},
      {content::kGunPrices[2], {}, -123.0f},
      {content::kGunPrices[5], {}, -549.0f},
      {content::kGunPrices[6], {5, 6}, -123.0f},
      {content::kGunPrices[4], {2, 3, 4}, 0.0f},
      {content::kGunPrices[1], {}, 0.0f},  // guns 0 and 1 play no part
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.coins);
    MenuRig rig;
    rig.prefs().setInt("coins", c.coins);
    for (int k : c.owned) rig.prefs().setInt("gun" + std::to_string(k), 1);
    rig.start();
    auto* rect = rig.world->findIncludingInactive("gunsScrollPanel")->getComponent<engine::RectPlacement>();
    EXPECT_FLOAT_EQ(rect->anchoredPosition.x, c.x);
    EXPECT_FLOAT_EQ(rect->anchoredPosition.y, 0.0f);
  }
}

TEST(Menu, NextFromALevelReopensThatModesPanel) {
  MenuRig rig;
  rig.prefs().setInt("gun4", 1);  // mode 2 needs a sniper rifle
  rig.prefs().setInt("1stInstall", 1);
  rig.prefs().setInt("mode1", 10);
  rig.prefs().setInt("mode2", 11);
  rig.start(2);
  EXPECT_TRUE(rig.visible("LevelPanel2"));
  EXPECT_FALSE(rig.visible("mainpanel"));
  EXPECT_FALSE(rig.visible("modepanel"));
  // The finished level is used up by this start, so a later visit to the menu opens on the main
  // panel.
  EXPECT_EQ(rig.run().LevelComplete, 0);
  EXPECT_TRUE(rig.pressable("level11"));
  EXPECT_FALSE(rig.pressable("level12"));
  // Back leads through the mode panel to the main panel although neither was visited on the way
  // in.
  ASSERT_TRUE(rig.press("levelBack2"));
  EXPECT_TRUE(rig.visible("modepanel"));
  ASSERT_TRUE(rig.press("modeBack"));
  EXPECT_TRUE(rig.visible("mainpanel"));
}

TEST(Menu, ALevelButtonLoadsTheLevelAndEveryFifthStartAsksForAnInterstitial) {
  MenuRig rig;
  rig.start();
  CountingMediator& ads = rig.addMediator();
  for (int i = 1; i <= 15; ++i) {
    rig.menu().Levels(1);
    // Integer division gives the expected count: 0 for starts 1 to 4, 1 from the fifth, 3 at the
    // fifteenth.
    EXPECT_EQ(ads.interstitials, i / 5) << "start " << i;
  }
  // The fifteenth start has just asked for an ad, which puts the stored count back to 0.
  EXPECT_EQ(rig.prefs().getInt("_switch_pages_times_", -1), 0);
  EXPECT_EQ(rig.run().Level, 1);
  EXPECT_TRUE(rig.visible("LoadingPanel"));
  // Eleven frames of 0.1 s give the loading panel 1.1 s of world time.
  rig.frames(11);
  EXPECT_EQ(rig.world->sceneIndex(), 2);
}

TEST(Menu, TheVideoBonusPaysFiveHundredThenCoolsDown) {
  MenuRig rig;
  rig.start();
  CountingMediator& ads = rig.addMediator();
  ASSERT_TRUE(rig.press("videoBonus"));
  // The 50 default coins plus 500: the payment must build on the default even though no coins key
  // was stored.
  EXPECT_EQ(rig.prefs().getInt("coins", 0), 550);
  EXPECT_EQ(rig.text("totalCoins"), "550");
  EXPECT_FALSE(WatchVideo::Instance(*rig.world)->CanWatchVideo());
  ASSERT_TRUE(rig.press("videoBonus"));  // cooling down: nothing
  EXPECT_EQ(rig.prefs().getInt("coins", 0), 550);

  ads.reward = false;
  // One second past the five-minute cool-down, which began at the rig's fixed time.
  engine::utcClock(*rig.world).setOffsetSeconds(301.0);
  ASSERT_TRUE(rig.press("videoBonus"));  // closed early: no reward, no cool-down
  EXPECT_EQ(rig.prefs().getInt("coins", 0), 550);
  EXPECT_TRUE(WatchVideo::Instance(*rig.world)->CanWatchVideo());
}

TEST(Menu, BackWalksOneStepAndExitAsksFirst) {
  MenuRig rig;
  rig.start();
  ASSERT_TRUE(rig.press("exit"));
  EXPECT_TRUE(rig.visible("ExitPanel"));
  ASSERT_TRUE(rig.press("no"));
  EXPECT_TRUE(rig.visible("mainpanel"));
  EXPECT_FALSE(rig.visible("ExitPanel"));
  rig.menu().Back();  // nothing to go back from
  EXPECT_TRUE(rig.visible("mainpanel"));
  rig.press("exit");
  ASSERT_TRUE(rig.press("yes"));
  EXPECT_TRUE(rig.world->quitRequested());
}

TEST(Menu, SoundSwitchPausesAllAudioAndRateAndMoreOpenStoreLinks) {
  MenuRig rig;
  rig.start();
  engine::audio(*rig.world).reset();
  ASSERT_TRUE(rig.press("soundon"));
  EXPECT_TRUE(engine::audio(*rig.world).paused());
  EXPECT_TRUE(rig.visible("soundoff"));
  EXPECT_FALSE(rig.visible("soundon"));
  ASSERT_TRUE(rig.press("soundoff"));
  EXPECT_FALSE(engine::audio(*rig.world).paused());
  EXPECT_TRUE(rig.visible("soundon"));

  engine::UrlOpener& urls = engine::urlOpener(*rig.world);
  urls.setHeadless(true);
  ASSERT_TRUE(rig.press("rate"));
  ASSERT_TRUE(rig.press("more"));
  ASSERT_EQ(urls.opened().size(), 2u);
  // rfind with position 0 tests for a prefix; the id that follows is left unchecked.
  EXPECT_EQ(urls.opened()[0].rfind("market://details?id=", 0), 0u);
  EXPECT_EQ(urls.opened()[1].rfind("market://developer?id=", 0), 0u);
}

// ---- Faults found in play ---------------------------------------------------------------------

TEST(Menu, NextIntoModeTwoOrThreeWithoutARifleShowsTheModeButtonsNotice) {
  for (int mode : {2, 3}) {
    SCOPED_TRACE(mode);
    MenuRig rig;
    rig.prefs().setInt("1stInstall", 1);
    rig.prefs().setInt("mode2", 11);
    rig.prefs().setInt("mode3", 21);
    // No gun key is seeded, so arriving from a finished level must meet the same rifle gate as
    // pressing the mode button.
    rig.start(mode);
    EXPECT_FALSE(rig.visible(mode == 2 ? "LevelPanel2" : "LevelPanel3"));
    EXPECT_TRUE(rig.visible("popUpCantPlayMode2_3Panel"));
    EXPECT_TRUE(rig.visible("modepanel"));
    EXPECT_EQ(rig.run().LevelComplete, 0);
  }
}

TEST(Menu, StoredIntsAtTheEndsOfTheRangeOpenNothingAndNeverAbort) {
  // The lowest ints are where taking a level offset away would overflow, for example min() - 10,
  // which is undefined for signed ints.
  for (int stored : {std::numeric_limits<int>::min(), std::numeric_limits<int>::min() + 5}) {
    MenuRig rig;
    rig.prefs().setInt("1stInstall", 1);
    // Gets past the rifle gate, so that the stored mode value is what keeps the levels closed.
    rig.prefs().setInt("gun4", 1);
    rig.prefs().setInt("mode2", stored);
    rig.prefs().setInt("mode3", stored);
    rig.start(2);
    EXPECT_FALSE(rig.pressable("level11"));
    EXPECT_FALSE(rig.pressable("level20"));
  }
}

TEST(Menu, ASwitchCountAtTheTopOfTheRangeStillAsksForAnInterstitial) {
  // Adding 1 to max() would overflow, and -7 lies below any count the menu starts from. Either way
  // one walk to a level must ask for one ad and leave the count at 0.
  for (int stored : {std::numeric_limits<int>::max(), -7}) {
    SCOPED_TRACE(stored);
    MenuRig rig;
    rig.prefs().setInt("_switch_pages_times_", stored);
    rig.start();
    CountingMediator& ads = rig.addMediator();
    ASSERT_TRUE(rig.press("play"));
    ASSERT_TRUE(rig.press("mode1"));
    ASSERT_TRUE(rig.press("level1"));
    EXPECT_EQ(ads.interstitials, 1);
    EXPECT_EQ(rig.prefs().getInt("_switch_pages_times_", -1), 0);
  }
}

TEST(Menu, SoundIndicatorsShowTheRealPauseStateAtStart) {
  for (bool paused : {true, false}) {
    SCOPED_TRACE(paused);
    MenuRig rig;
    // Set before the start, so the indicators have to follow the audio system rather than a fixed
    // default.
    engine::audio(*rig.world).setPaused(paused);
    rig.start();
    EXPECT_EQ(rig.visible("soundoff"), paused);
    EXPECT_EQ(rig.visible("soundon"), !paused);
  }
}

TEST(Menu, AnUnreadableFirstInstallMarkKeepsTheSavedProgress) {
  MenuRig rig;
  rig.prefs().setString("1stInstall", "abc");  // not an int: reads as absent
  rig.prefs().setInt("mode1", 7);
  rig.start();
  // The mark reads as absent and is written again as 1, but the mode1 value already there must
  // survive that.
  EXPECT_EQ(rig.prefs().getInt("mode1", 0), 7);
  EXPECT_EQ(rig.prefs().getInt("1stInstall", 0), 1);
  EXPECT_EQ(rig.text("totalCoins"), "50");
}

namespace {
// A save of a player who has started before, with a past bonus date, so that the menu's start
// writes nothing and every write after it belongs to the action under test.
void seedStartedPlayer(const std::filesystem::path& dir, int coins) {
  engine::PrefsStore prefs = engine::PrefsStore::open(dir);
  prefs.setInt("1stInstall", 1);
  prefs.setInt("mode1", 1);
  prefs.setInt("coins", coins);
  // The day before the rig's fixed date, so the bonus is already available.
  const auto past = std::chrono::sys_days{std::chrono::year{2026} / 12 / 28};
  prefs.setString(WatchVideo::kNextBonusKey, WatchVideo::ToText(std::chrono::system_clock::time_point(past)));
}

// The menu on the save in `dir`, as the game would open it.
void startOnSave(MenuRig& rig, const std::filesystem::path& dir) {
  // Replaces the rig's own store before the start, so the menu reads this save from its first
  // frame.
  engine::setPrefs(*rig.world, std::make_unique<engine::PrefsStore>(engine::PrefsStore::open(dir)));
  rig.start();
}

// Every kill between the writes of an action leaves the save as it was before or as it is after.
void expectBeforeOrAfter(const std::filesystem::path& seed, const std::vector<std::string>& saves,
                         const std::string& wantAfter, const std::vector<std::string>& keys) {
  // The last entry is the save after the whole action, so at least one interrupted save must come
  // before it for the check to mean anything.
  ASSERT_GE(saves.size(), 2u) << "the action wrote nothing, or a child failed";
  // Read from the seed directory, which therefore has to stay as it was seeded.
  const std::string before = test::describeKeys(engine::PrefsStore::open(seed), keys);
  EXPECT_EQ(saves.back(), wantAfter);
  // Stops short of the last entry, which has to equal wantAfter and may not match the old save.
  for (std::size_t i = 0; i + 1 < saves.size(); ++i) {
    SCOPED_TRACE("killed after write step " + std::to_string(i + 1));
    EXPECT_TRUE(saves[i] == before || saves[i] == wantAfter) << saves[i];
  }
}
}  // namespace

TEST(MenuKilled, AKillDuringAPurchaseLeavesTheCoinsAndTheGunTogether) {
  TempDir seed;
  seedStartedPlayer(seed.path(), 5000);
  const std::vector<std::string> keys = {"coins", "gun2"};
  auto saves =
      test::savesAfterEachKill(seed.path(), keys, [](const std::filesystem::path& dir, const auto& arm) {
        MenuRig rig;
        startOnSave(rig, dir);
        // Ends the child process at once, without destructors or the test framework's own
        // shutdown; the parent then sees it as a failed child.
        if (!rig.press("shop")) _exit(2);
        // Armed after the shop is open, so that the write steps counted are those of the purchase.
        arm(rig.prefs());
        if (!rig.press("buyGun2")) _exit(2);
      });
  expectBeforeOrAfter(seed.path(), saves,
                      "coins=int:" + std::to_string(5000 - content::kGunPrices[2]) + "; gun2=int:1; ", keys);
}

TEST(MenuKilled, AKillDuringTheVideoBonusLeavesThePaymentAndTheCoolDownTogether) {
  TempDir seed;
  seedStartedPlayer(seed.path(), 100);
  // The expected text below lists the values in this order.
  const std::vector<std::string> keys = {"coins", WatchVideo::kNextBonusKey, WatchVideo::kLastWatchKey};
  auto saves =
      test::savesAfterEachKill(seed.path(), keys, [](const std::filesystem::path& dir, const auto& arm) {
        MenuRig rig;
        startOnSave(rig, dir);
        // Its reward is true by default, so the press pays: 100 + 500 = 600 coins.
        rig.addMediator();
        arm(rig.prefs());
        if (!rig.press("videoBonus")) _exit(2);
      });
  using std::chrono::system_clock;
  // The cool-down ends 10 * 60 + 5 = 605 minutes into the day, at 10:05, five minutes after the
  // rig's fixed 10:00. The last watch is kept as the date alone, hence midnight.
  const auto day = std::chrono::sys_days{std::chrono::year{2026} / 12 / 29};
  const std::string coolDownEnd =
      WatchVideo::ToText(system_clock::time_point(day + std::chrono::minutes{10 * 60 + 5}));
  const std::string today = WatchVideo::ToText(system_clock::time_point(day));
  expectBeforeOrAfter(
      seed.path(), saves,
      "coins=int:600; nextBonusDate=text:" + coolDownEnd + "; LASTWATCHTIME=text:" + today + "; ", keys);
}

namespace {
int oneShotsOf(engine::World& world, const char* clipName) {
  const engine::AudioSystem& audio = engine::audio(world);
  int n = 0;
  for (std::size_t i = 0; i < audio.eventCount(); ++i) {
    // The comparison adds 1 for a one-shot of this clip and 0 for any other event.
    n += audio.event(i).kind == engine::AudioEventKind::OneShot && audio.event(i).clip == clipName;
  }
  return n;
}
}  // namespace

TEST(Menu, APurchaseRingsUpItsCoinsThroughTheMenusSourceAndARefusedOneOnlyClicks) {
  const int price = content::kGunPrices[2];
  MenuRig rig;
  rig.prefs().setInt("coins", price);
  rig.start();
  // Clears the events of the start, so the counts below cover the presses alone.
  engine::audio(*rig.world).reset();
  ASSERT_TRUE(rig.press("shop"));
  ASSERT_TRUE(rig.press("buyGun2"));
  EXPECT_EQ(oneShotsOf(*rig.world, content::kPurchaseCoinsSound), 1);
  // One click for opening the shop and one for the buy button; the coins sound comes on top of the
  // click.
  EXPECT_EQ(oneShotsOf(*rig.world, content::kClickSound), 2);
  const engine::AudioSystem& audio = engine::audio(*rig.world);
  // The last event recorded must come from the menu's own source.
  EXPECT_EQ(audio.event(audio.eventCount() - 1).source, "GuiManager");

  ASSERT_TRUE(rig.press("buyGun3"));  // no coins left
  EXPECT_TRUE(rig.visible("insufficientCoins"));
  EXPECT_EQ(oneShotsOf(*rig.world, content::kPurchaseCoinsSound), 1);
  EXPECT_EQ(oneShotsOf(*rig.world, content::kClickSound), 3);
}
