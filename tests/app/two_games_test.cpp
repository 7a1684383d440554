#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "ads/ZarnelAdmob.h"
#include "adsdk/AdSdks.h"
#include "content/Scenes.h"
#include "core/AppContext.h"
#include "core/World.h"
#include "feedback/BubbleInfoUGUI.h"
#include "fps/HealthUnit.h"
#include "game/GameManager.h"
#include "game/LevelRun.h"

namespace {

using hunt::LevelRun;
using hunt::ZarnelAdmob;

// One game as the application runs it: its own context, passed to its world, with the simulated
// ad networks and the game's scenes, from the loading scene on.
struct Game {
  engine::AppContext context;
  std::unique_ptr<engine::World> world =
      std::make_unique<engine::World>(std::make_unique<engine::ManualClock>(0.1), &context);

  Game() {
    engine::AdSdks::installSimulated(*world);
    content::registerScenes(*world);
    world->loadScene(0);
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i) world->runFrame();
  }
  void play(int level) {
    LevelRun::of(*world).Level = level;
    world->loadScene(2);
    frames(3);
  }
  // Kills one live creature of the level's group, as a shot would.
  bool killOne() {
    hunt::GameManager* manager = world->findObjectOfType<hunt::GameManager>();
    if (!manager) return false;
    engine::GameObject* group =
        manager->levels[static_cast<std::size_t>(LevelRun::of(*world).Level - 1)].get();
    std::vector<engine::HealthUnit*> creatures;
    if (group) group->getComponentsInChildren<engine::HealthUnit>(creatures);
    for (engine::HealthUnit* c : creatures) {
      if (!c->dead() && c->applyDamage(c->hitPoints, nullptr)) return true;
    }
    return false;
  }
};

TEST(TwoGames, EachHasItsOwnSingleInstancesAndRunCounters) {
  Game a;
  Game b;
  a.frames(40);  // the loading scene hands over to the menu
  b.frames(40);
  ASSERT_EQ(a.world->sceneIndex(), 1);
  ASSERT_EQ(b.world->sceneIndex(), 1);
  ZarnelAdmob* mediatorA = ZarnelAdmob::Instance(*a.world);
  ZarnelAdmob* mediatorB = ZarnelAdmob::Instance(*b.world);
  ASSERT_NE(mediatorA, nullptr) << "the second game's mediator does not take the first one's slot";
  ASSERT_NE(mediatorB, nullptr) << "nor the first game's the second one's";
  EXPECT_NE(mediatorA, mediatorB);
  EXPECT_EQ(&mediatorA->world(), a.world.get());
  hunt::BubbleInfoUGUI* toastA = hunt::BubbleInfoUGUI::Instance(*a.world);
  hunt::BubbleInfoUGUI* toastB = hunt::BubbleInfoUGUI::Instance(*b.world);
  ASSERT_NE(toastA, nullptr);
  ASSERT_NE(toastB, nullptr);
  EXPECT_NE(toastA, toastB);
  hunt::BubbleInfoUGUI::s_ShowText(*a.world, "only here");
  EXPECT_EQ(toastA->lastText(), "only here");
  EXPECT_NE(toastB->lastText(), "only here");

  a.play(4);
  b.play(5);
  EXPECT_EQ(LevelRun::of(*a.world).Level, 4);
  EXPECT_EQ(LevelRun::of(*b.world).Level, 5);
  ASSERT_TRUE(a.killOne());
  a.frames(1);
  b.frames(1);
  EXPECT_EQ(LevelRun::of(*a.world).Killed, 1);
  EXPECT_EQ(LevelRun::of(*a.world).score, 200);
  EXPECT_EQ(LevelRun::of(*b.world).Killed, 0) << "a kill in one game does not count in the other";
  EXPECT_EQ(LevelRun::of(*b.world).score, 0);
}

TEST(TwoGames, AnAdCallbackComesBackOnlyThroughItsOwnGame) {
  Game a;
  Game b;
  a.frames(40);
  b.frames(40);
  ASSERT_NE(ZarnelAdmob::Instance(*a.world), nullptr);
  ASSERT_NE(ZarnelAdmob::Instance(*b.world), nullptr);
  int actionsA = 0;
  ZarnelAdmob::s_ShowInterstitial(
      *a.world, 0.0f, [&actionsA] { ++actionsA; }, true);
  a.frames(1);
  ASSERT_EQ(actionsA, 0) << "the interstitial is up, its action waits for the close";
  ASSERT_TRUE(ZarnelAdmob::Describe(*a.world).interstitialActionPending);
  const ZarnelAdmob::Description before = ZarnelAdmob::Describe(*b.world);

  b.frames(200);  // the other game plays on; nothing of the first one's ad reaches it
  EXPECT_EQ(actionsA, 0);
  const ZarnelAdmob::Description after = ZarnelAdmob::Describe(*b.world);
  EXPECT_FALSE(after.interstitialActionPending);
  EXPECT_EQ(after.interstitial, before.interstitial);
  EXPECT_EQ(after.lastInterstitialClosed, before.lastInterstitialClosed);

  a.frames(200);  // the first game's ad closes and its action runs, once
  EXPECT_EQ(actionsA, 1);
  EXPECT_FALSE(ZarnelAdmob::Describe(*a.world).interstitialActionPending);
}

}  // namespace
