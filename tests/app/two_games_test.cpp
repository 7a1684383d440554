#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "ads/ZarnelAdmob.h"
#include "adsdk/AdSdks.h"
#include "app/Console.h"
#include "app/HeadlessRunner.h"
#include "app/Options.h"
#include "app/Session.h"
#include "audio/AudioSystem.h"
#include "content/Scenes.h"
#include "core/AppContext.h"
#include "core/Log.h"
#include "core/World.h"
#include "feedback/BubbleInfoUGUI.h"
#include "fps/HealthUnit.h"
#include "game/GameManager.h"
#include "game/LevelRun.h"
#include "os/AppPaths.h"
#include "os/Screen.h"
#include "os/UrlOpener.h"
#include "os/UtcClock.h"
#include "prefs/PrefsStore.h"
#include "tests/prefs/TempDir.h"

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

// ---- Two whole sessions, as the application runs them ----

// Warns in its game's every frame, so that a line of the one game is known.
class Grumbler : public engine::Component {
 public:
  explicit Grumbler(std::string text) : text_(std::move(text)) {}

 protected:
  void onUpdate() override { engine::logWarning("%s", text_.c_str()); }

 private:
  std::string text_;
};

// A headless session on its own data folder and event file, begun (the loading scene's first
// frame), with the event file read back as it grows.
struct FullGame {
  TempDir dir;
  app::Session session;

  explicit FullGame(std::uint32_t seed) {
    app::Options options;
    options.headless = true;
    options.seed = seed;
    options.dataDir = (dir.path() / "data").string();
    options.eventsFile = (dir.path() / "events.jsonl").string();
    std::string problem;
    EXPECT_TRUE(session.start(options, app::Frontend::Headless, problem)) << problem;
    session.begin();
  }
  engine::World& world() { return session.world(); }
  void frame() { session.runner().step(); }
  void command(const std::string& line) { session.console().execute(line); }
  std::vector<nlohmann::json> events() {
    std::vector<nlohmann::json> lines;
    std::ifstream in(dir.path() / "events.jsonl");
    for (std::string text; std::getline(in, text);) lines.push_back(nlohmann::json::parse(text));
    return lines;
  }
  bool logged(const std::string& text) {
    for (const nlohmann::json& e : events()) {
      if (e.value("event", "") == "log" && e.value("text", "") == text) return true;
    }
    return false;
  }
};

// Frames of the two in turn, as two games embedded in one program would run.
void interleave(FullGame& a, FullGame& b, int frames) {
  for (int i = 0; i < frames; ++i) {
    a.frame();
    b.frame();
  }
}

TEST(TwoSessions, InterleavedFramesKeepEachGamesCountersAdsToastsLogsAudioAndScreen) {
  FullGame a(1);
  FullGame b(2);
  interleave(a, b, 200);  // both through the loading scene to the menu
  ASSERT_EQ(a.world().sceneIndex(), 1);
  ASSERT_EQ(b.world().sceneIndex(), 1);

  // Data folders.
  EXPECT_EQ(engine::appPaths(a.world()).persistentDataPath(), a.dir.path() / "data");
  EXPECT_EQ(engine::appPaths(b.world()).persistentDataPath(), b.dir.path() / "data");

  // Logs: a line of one game's frame reaches only its own event stream and recent lines.
  a.world().createObject("Grumbler").addComponent<Grumbler>("only in the first game");
  interleave(a, b, 2);
  EXPECT_TRUE(a.logged("only in the first game"));
  EXPECT_FALSE(b.logged("only in the first game")) << "one game's warning is not in the other's stream";
  EXPECT_FALSE(engine::log(b.world()).recent().empty() &&
               engine::log(b.world()).recent().back().text == "only in the first game");

  // Screen.
  engine::screen(a.world()).setSize(640, 360);
  interleave(a, b, 1);
  EXPECT_EQ(engine::screen(b.world()).width(), engine::Screen::kDefaultWidth);

  // Audio: the sound switch of one menu pauses only its own game's sound.
  a.command("press soundon");
  EXPECT_TRUE(engine::audio(a.world()).paused());
  EXPECT_FALSE(engine::audio(b.world()).paused()) << "one game's sound switch leaves the other's sound on";
  const std::uint64_t playsInB = engine::audio(b.world()).counters().oneShots;
  a.command("press soundoff");
  EXPECT_EQ(engine::audio(b.world()).counters().oneShots, playsInB) << "the first game's clicks are its own";

  // Links: the store link of one game goes only into its own record.
  a.command("press rate");
  EXPECT_EQ(engine::urlOpener(a.world()).opened().size(), 1u);
  EXPECT_TRUE(engine::urlOpener(b.world()).opened().empty());

  // Toasts.
  hunt::BubbleInfoUGUI::s_ShowText(a.world(), "first game's toast");
  hunt::BubbleInfoUGUI* toastB = hunt::BubbleInfoUGUI::Instance(b.world());
  ASSERT_NE(toastB, nullptr);
  EXPECT_NE(toastB->lastText(), "first game's toast");

  // Ads: an interstitial up in one game holds nothing of the other.
  int actionsA = 0;
  ZarnelAdmob::s_ShowInterstitial(
      a.world(), 0.0f, [&actionsA] { ++actionsA; }, true);
  interleave(a, b, 1);
  ASSERT_TRUE(ZarnelAdmob::Describe(a.world()).interstitialActionPending);
  EXPECT_FALSE(ZarnelAdmob::Describe(b.world()).interstitialActionPending);
  interleave(a, b, 400);
  EXPECT_EQ(actionsA, 1);

  // Counters and saved coins: a level won in one game is paid only there.
  const int coinsB = engine::prefs(b.world()).getInt("coins", 50);
  a.command("play 1");
  for (int i = 0; i < 12; ++i) interleave(a, b, 10);
  a.command("kill " + std::to_string(hunt::GameManager::killTarget(1)));
  interleave(a, b, 1);
  EXPECT_EQ(LevelRun::of(a.world()).Killed, hunt::GameManager::killTarget(1));
  EXPECT_EQ(LevelRun::of(b.world()).Killed, 0);
  interleave(a, b, 300);
  EXPECT_GT(engine::prefs(a.world()).getInt("coins", 50), 50) << "the first game was paid for its level";
  EXPECT_EQ(engine::prefs(b.world()).getInt("coins", 50), coinsB) << "and the second was not";

  a.session.finish();
  b.session.finish();
  EXPECT_TRUE(std::filesystem::exists(a.dir.path() / "data" / engine::PrefsStore::kFileName));
  EXPECT_TRUE(std::filesystem::exists(b.dir.path() / "data" / engine::PrefsStore::kFileName));
}

TEST(TwoSessions, EachGameReadsItsOwnUtcClock) {
  FullGame a(1);
  FullGame b(2);
  const auto noon = std::chrono::sys_days{std::chrono::year{2026} / 12 / 29} + std::chrono::hours{12};
  engine::utcClock(a.world()).setFixed(noon);
  engine::utcClock(b.world()).setFixed(noon);
  a.command("time utc-offset 3600");
  interleave(a, b, 1);
  EXPECT_EQ(engine::utcClock(a.world()).now(), noon + std::chrono::hours{1});
  EXPECT_EQ(engine::utcClock(b.world()).now(), noon) << "a shift of the one game's clock moves only its own";
  engine::utcClock(b.world()).setFixed(noon + std::chrono::hours{48});
  EXPECT_EQ(engine::utcClock(a.world()).now(), noon + std::chrono::hours{1});
}

// Each game numbers its objects in its own handle table: an object made at the same point of two
// games has the same slot and generation, yet each handle reaches only its own game's object, and
// the end of one leaves the other's handle alone.
TEST(TwoSessions, AHandleOfOneGameNeverResolvesInTheOther) {
  FullGame a(1);
  FullGame b(1);
  engine::GameObject& inA = a.world().createObject("marker");
  engine::GameObject& inB = b.world().createObject("marker");
  ASSERT_EQ(inA.handleSlot(), inB.handleSlot()) << "each game's table numbers its own objects";
  ASSERT_EQ(inA.handleGeneration(), inB.handleGeneration());
  const engine::Handle<engine::GameObject> handleA(inA), handleB(inB);
  EXPECT_EQ(handleA.get(), &inA);
  EXPECT_EQ(handleB.get(), &inB);
  EXPECT_FALSE(handleA == handleB);

  a.world().destroy(inA);
  interleave(a, b, 1);
  EXPECT_EQ(handleA.get(), nullptr);
  EXPECT_EQ(handleB.get(), &inB) << "the same slot of the other game still holds its object";
  engine::GameObject& again = a.world().createObject("marker again");
  EXPECT_EQ(again.handleSlot(), inB.handleSlot()) << "the freed slot is taken again, with a new generation";
  EXPECT_EQ(handleA.get(), nullptr);
  EXPECT_EQ(handleB.get(), &inB);
}
