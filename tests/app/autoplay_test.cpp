#include "app/Autoplay.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "adsdk/AdSdks.h"
#include "adsdk/SimulatedAdmob.h"
#include "app/EventStream.h"
#include "app/GameCommands.h"
#include "app/HeadlessRunner.h"
#include "content/Scenes.h"
#include "core/World.h"
#include "fps/PlayerCore.h"
#include "game/LevelRun.h"
#include "os/UtcClock.h"
#include "prefs/PrefsStore.h"
#include "tests/prefs/TempDir.h"

using namespace engine;

namespace {
// The whole game in one world with an in-memory store, the autoplay player acting before every
// frame, and the UTC clock on the simulated clock as the autoplay run has it.
struct AutoplayRig {
  std::unique_ptr<World> world = std::make_unique<World>(std::make_unique<ManualClock>(1.0 / 30.0));
  app::EventStream events;  // discarded, still hashed
  std::optional<app::HeadlessRunner> runner;
  std::optional<app::Autoplay> bot;

  explicit AutoplayRig(std::function<void(PrefsStore&)> savedProgress = {}, bool rewardsEarn = true,
                       int untilLevel = 30) {
    events.attach(*world);
    engine::setPrefs(*world, std::make_unique<PrefsStore>());
    if (savedProgress) savedProgress(engine::prefs(*world));
    AdSdks& ads = AdSdks::installSimulated(*world);
    if (!rewardsEarn) ads.simulatedAdmob()->setRewardOutcome(SimulatedAdmob::RewardOutcome::CloseEarly);
    content::registerScenes(*world);
    runner.emplace(*world, events, std::nullopt);
    bot.emplace(*world, events, app::AutoplaySettings{7, untilLevel});
    runner->setBeforeFrame([this] {
      engine::utcClock(*world).setFixed(
          UtcClock::time_point{} + std::chrono::hours(24 * 20000) +
          std::chrono::milliseconds(static_cast<long long>(world->realSeconds() * 1000.0)));
      bot->beforeFrame();
    });
    world->loadScene(0);
  }

  // Runs frames until `done` holds or `seconds` of simulated time have passed; true when it held.
  bool runUntil(double seconds, const std::function<bool()>& done) {
    double end = world->realSeconds() + seconds;
    while (world->realSeconds() < end) {
      if (!runner->step()) return done();
      if (done()) return true;
    }
    return false;
  }
  bool inLevel(int level) const {
    return world->sceneIndex() == 2 && hunt::LevelRun::of(*world).Level == level;
  }
  int savedInt(const char* key, int fallback) const { return engine::prefs(*world).getInt(key, fallback); }
};

void unlockedUpTo(PrefsStore& prefs, int mode1, int mode2, int coins) {
  prefs.setInt("1stInstall", 1);
  prefs.setInt("mode1", mode1);
  if (mode2 > 0) prefs.setInt("mode2", mode2);
  prefs.setInt("coins", coins);
}
}  // namespace

TEST(Autoplay, ANewInstallTakesTheVideoBonusAndStartsLevelOne) {
  AutoplayRig rig;
  ASSERT_TRUE(rig.runUntil(60.0, [&] { return rig.inLevel(1); }));
  EXPECT_EQ(rig.savedInt("1stInstall", 0), 1);
  EXPECT_EQ(rig.savedInt("coins", 50), 550) << "50 of a new install and the 500 of the video bonus";
  EXPECT_EQ(rig.bot->tally().bonusVideos, 1);
  EXPECT_EQ(rig.bot->tally().gunsBought, 0) << "nothing in the shop costs 550 twice over";
}

TEST(Autoplay, BuysASniperRifleBeforeItPlaysModeTwo) {
  AutoplayRig rig([](PrefsStore& prefs) { unlockedUpTo(prefs, 11, 11, 5000); });
  ASSERT_TRUE(rig.runUntil(120.0, [&] { return rig.world->sceneIndex() == 2; }));
  EXPECT_EQ(hunt::LevelRun::of(*rig.world).Level, 11) << "mode 2's first level, once a rifle is owned";
  EXPECT_EQ(rig.savedInt("gun4", 0), 1);
}

TEST(Autoplay, WithoutTheCoinsForARifleItEarnsThemInModeOne) {
  AutoplayRig rig([](PrefsStore& prefs) { unlockedUpTo(prefs, 11, 11, 100); }, /*rewardsEarn=*/false);
  ASSERT_TRUE(rig.runUntil(120.0, [&] { return rig.world->sceneIndex() == 2; }));
  EXPECT_EQ(hunt::LevelRun::of(*rig.world).Level, 10);
  EXPECT_EQ(rig.savedInt("coins", 50), 100);
}

TEST(Autoplay, AfterALossItReplaysOrGoesHomeForABetterGun) {
  struct Case {
    int coins;
    bool buys;
  };
  for (Case c : {Case{550, true}, Case{50, false}}) {
    SCOPED_TRACE(c.coins);
    AutoplayRig rig([&](PrefsStore& prefs) { unlockedUpTo(prefs, 1, 0, c.coins); }, /*rewardsEarn=*/false);
    ASSERT_TRUE(rig.runUntil(60.0, [&] { return rig.inLevel(1); }));
    EXPECT_EQ(rig.savedInt("gun0", 0), 0) << "no purchase before the loss";
    rig.runner->runFor(3.0);
    // A creature's blow, as the kit delivers it.
    rig.world->findObjectOfType<PlayerCore>()->applyDamage(1000.0f, nullptr, true);
    bool sawMenu = false;
    bool backInLevel = rig.runUntil(60.0, [&] {
      sawMenu = sawMenu || rig.world->sceneIndex() == 1;
      return rig.inLevel(1) && rig.world->find("failpanel") == nullptr && rig.world->time().levelAge > 0.5f;
    });
    ASSERT_TRUE(backInLevel);
    EXPECT_EQ(rig.bot->tally().levelsLost, 1);
    EXPECT_EQ(sawMenu, c.buys) << "home to the shop only for a purchase";
    EXPECT_EQ(rig.savedInt("gun0", 0), c.buys ? 1 : 0);
  }
}

TEST(Autoplay, QuitsThroughTheMenuOnceItsLastLevelIsDone) {
  // A folder of its own, so that two runs of the suite at once write apart.
  const TempDir folder;
  AutoplayRig rig({}, true, /*untilLevel=*/1);
  const std::string eventsFile = (folder.path() / "events.jsonl").string();
  std::string error;
  ASSERT_TRUE(rig.events.open(eventsFile, error)) << error;
  ASSERT_TRUE(rig.runUntil(60.0, [&] { return rig.inLevel(1); }));
  rig.runner->runFor(3.0);
  // Both dinosaurs of level 1 fall to the kit's damage path, as shots would bring them down.
  std::string problem;
  ASSERT_EQ(app::killCreatures(*rig.world, 2, problem), 2) << problem;
  rig.runUntil(120.0, [&] { return rig.world->quitRequested(); });
  EXPECT_TRUE(rig.world->quitRequested());
  EXPECT_TRUE(rig.bot->done());
  EXPECT_EQ(rig.bot->tally().levelsWon, 1);
  EXPECT_EQ(rig.bot->tally().highestLevelWon, 1);
  EXPECT_EQ(rig.savedInt("mode1", 0), 2);
  EXPECT_GE(rig.savedInt("coins", 50), 550 + 400) << "the bonus and the run's coins";

  // The level's line tells its kills, though the counter is hidden behind the complete panel.
  std::ifstream events(eventsFile);
  int wonLines = 0;
  for (std::string line; std::getline(events, line);) {
    nlohmann::json event = nlohmann::json::parse(line);
    if (event["event"] != "autoplay" || !event.contains("result")) continue;
    ++wonLines;
    EXPECT_EQ(event["result"], "won");
    EXPECT_EQ(event["level"], 1);
    EXPECT_EQ(event["killed"], 2) << line;
  }
  EXPECT_EQ(wonLines, 1);
}

TEST(Autoplay, AReplayedLevelIsPlayedAndCountedAgain) {
  // Too few coins for a better gun: after the loss it replays, the same scene loaded again.
  AutoplayRig rig([](PrefsStore& prefs) { unlockedUpTo(prefs, 1, 0, 50); }, /*rewardsEarn=*/false);
  ASSERT_TRUE(rig.runUntil(60.0, [&] { return rig.inLevel(1); }));
  rig.runner->runFor(3.0);
  rig.world->findObjectOfType<PlayerCore>()->applyDamage(1000.0f, nullptr, true);
  ASSERT_TRUE(rig.runUntil(60.0, [&] {
    return rig.inLevel(1) && rig.world->find("failpanel") == nullptr && rig.world->time().levelAge > 3.0f;
  }));
  ASSERT_EQ(rig.bot->tally().levelsLost, 1);
  std::string problem;
  ASSERT_EQ(app::killCreatures(*rig.world, 2, problem), 2) << problem;
  EXPECT_TRUE(rig.runUntil(30.0, [&] { return rig.bot->tally().levelsWon == 1; }))
      << "the replayed level's win is seen and counted";
}

// A level it cannot win (the player is struck down each time it starts) is played the other way
// after a few losses, and after kMostLossesOfALevel in a row the player says it is stuck and quits,
// so a long run always ends.
TEST(Autoplay, ALevelLostAgainAndAgainEndsTheRunAsStuck) {
  AutoplayRig rig([](PrefsStore& prefs) { unlockedUpTo(prefs, 1, 0, 50); }, /*rewardsEarn=*/false);
  for (int loss = 1; loss <= app::Autoplay::kMostLossesOfALevel; ++loss) {
    SCOPED_TRACE(loss);
    // A fresh run of it: the last one's panels (failed, then loading behind the replay's ad) gone.
    ASSERT_TRUE(rig.runUntil(120.0, [&] {
      return rig.inLevel(1) && rig.world->find("failpanel") == nullptr &&
             rig.world->find("loadingpanel") == nullptr && rig.world->time().levelAge > 2.0f;
    }));
    EXPECT_FALSE(rig.bot->stuck());
    rig.world->findObjectOfType<PlayerCore>()->applyDamage(1000.0f, nullptr, true);
    ASSERT_TRUE(rig.runUntil(30.0, [&] { return rig.bot->tally().levelsLost == loss; }));
  }
  EXPECT_TRUE(rig.bot->stuck());
  EXPECT_TRUE(rig.bot->done());
  EXPECT_EQ(rig.bot->stuckLevel(), 1);
  EXPECT_TRUE(rig.world->quitRequested());
  EXPECT_EQ(rig.bot->tally().levelsWon, 0);
}
