#include "app/Console.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "ads/ZarnelAdmob.h"
#include "adsdk/AdSdks.h"
#include "app/EventStream.h"
#include "app/FeedbackCommands.h"
#include "app/HeadlessRunner.h"
#include "content/LevelGround.h"
#include "content/Scenes.h"
#include "core/Log.h"
#include "core/World.h"
#include "feedback/BubbleInfoUGUI.h"
#include "fps/PlayerCore.h"
#include "game/GameManager.h"
#include "input/Input.h"
#include "nav/NavAgent.h"
#include "os/AppPaths.h"
#include "os/Screen.h"
#include "os/UtcClock.h"
#include "physics/SphereCollider.h"
#include "prefs/PrefsStore.h"

using namespace engine;
using Json = nlohmann::json;

namespace {
// A folder of its own, removed with everything in it.
struct TempDirForConsole {
  std::filesystem::path path =
      std::filesystem::temp_directory_path() / ("hunt-console-data-" + std::to_string(::getpid()));
  TempDirForConsole() { std::filesystem::remove_all(path); }
  ~TempDirForConsole() { std::filesystem::remove_all(path); }
};

// A console over a fresh world whose event stream goes to a file the test reads back.
struct ConsoleRig {
  std::filesystem::path file =
      std::filesystem::temp_directory_path() / ("hunt-console-" + std::to_string(::getpid()) + ".jsonl");
  std::unique_ptr<World> world;
  app::EventStream events;
  std::optional<app::HeadlessRunner> runner;
  std::optional<app::Console> console;
  std::size_t read = 0;

  explicit ConsoleRig(std::optional<double> maxSeconds = std::nullopt, double frameSeconds = 0.1)
      : world(std::make_unique<World>(std::make_unique<ManualClock>(frameSeconds))) {
    std::string problem;
    EXPECT_TRUE(events.open(file.string(), problem)) << problem;
    events.attach(*world);
    runner.emplace(*world, events, maxSeconds);
    console.emplace(*world, events, *runner);
  }
  ~ConsoleRig() { std::filesystem::remove(file); }

  // Lines written since the last call.
  std::vector<Json> take() {
    std::ifstream in(file);
    std::vector<Json> lines;
    std::string text;
    for (std::size_t i = 0; std::getline(in, text); ++i) {
      if (i >= read) lines.push_back(Json::parse(text));
    }
    read += lines.size();
    return lines;
  }
  Json run(std::string_view command) {
    console->execute(command);
    auto lines = take();
    EXPECT_EQ(lines.size(), 1u) << "for: " << command;
    return lines.empty() ? Json() : lines.back();
  }
};
}  // namespace

TEST(Console, BadInputGetsAnErrorLineNeverACrash) {
  ConsoleRig rig;
  const char* bad[] = {"dance", "wait", "wait -1", "wait soon", "wait nan", "frames 2.5", "frames -3",
                       "frames", "state now", "prefs set", "prefs set k", "prefs set k int",
                       "prefs set k int 12x", "prefs set k int 99999999999", "prefs set k bool 1",
                       "prefs set k float inf", "press", "quit now", "log more",
                       // beyond the stated bounds, which would otherwise never end
                       "wait 1e300", "wait 86400.5", "frames 9223372036854775807", "frames 10000001",
                       "play 31", "play -1", "play 2147483647"};
  for (const char* line : bad) {
    Json answer = rig.run(line);
    EXPECT_EQ(answer["ok"], false) << line;
    EXPECT_TRUE(answer["error"].is_string()) << line;
    EXPECT_TRUE(answer.contains("t") && answer.contains("frame")) << line;
  }
  EXPECT_EQ(engine::prefs(*rig.world).entries().size(), 0u);
}

TEST(Console, BlankAndCommentLinesAreSkipped) {
  ConsoleRig rig;
  for (const char* line : {"", "   ", "# a note", "\r"}) rig.console->execute(line);
  EXPECT_TRUE(rig.take().empty());
}

TEST(Console, WaitAndFramesRunTheClock) {
  ConsoleRig rig;
  Json wait = rig.run("wait 1");
  EXPECT_EQ(wait["ok"], true);
  EXPECT_EQ(wait["frames"], 10);
  EXPECT_EQ(wait["frame"], 10);
  EXPECT_NEAR(wait["t"].get<double>(), 1.0, 1e-9);
  Json frames = rig.run("frames 3");
  EXPECT_EQ(frames["frames"], 3);
  EXPECT_EQ(rig.world->time().frameCount, 13u);
  EXPECT_EQ(rig.run("wait 0")["frames"], 0);
}

TEST(Console, PrefsSetTakesTheRestOfTheLineVerbatim) {
  ConsoleRig rig;
  EXPECT_EQ(rig.run("prefs set coins int 123")["ok"], true);
  EXPECT_EQ(rig.run("prefs set volume float 0.25")["ok"], true);
  EXPECT_EQ(rig.run("prefs set name text  two  spaces; 'quoted' ")["ok"], true);
  PrefsStore& store = engine::prefs(*rig.world);
  EXPECT_EQ(store.getInt("coins", 0), 123);
  EXPECT_FLOAT_EQ(store.getFloat("volume", 0.0f), 0.25f);
  EXPECT_EQ(store.getString("name", ""), " two  spaces; 'quoted' ");
  // An all-blank value is kept as it stands, after the one separating space.
  EXPECT_EQ(rig.run("prefs set blank text    ")["ok"], true);
  EXPECT_EQ(store.getString("blank", "<absent>"), "   ");
  EXPECT_EQ(rig.run("prefs set empty text")["ok"], true);
  EXPECT_EQ(store.getString("empty", "<absent>"), "");
  store.deleteKey("blank");
  store.deleteKey("empty");

  Json listing = rig.run("prefs");
  ASSERT_EQ(listing["prefs"].size(), 3u);
  EXPECT_EQ(listing["prefs"][0], (Json{{"key", "coins"}, {"type", "int"}, {"value", 123}}));
  EXPECT_EQ(listing["prefs"][2]["type"], "float");
}

TEST(Console, PrefsDieAfterTakesOnlyAStepCountWithinItsBounds) {
  ConsoleRig rig;
  for (const char* line :
       {"prefs die-after", "prefs die-after 0", "prefs die-after -2", "prefs die-after 1.5",
        "prefs die-after soon", "prefs die-after 1000001", "prefs die-after 3 4"}) {
    Json answer = rig.run(line);
    EXPECT_EQ(answer["ok"], false) << line;
    EXPECT_EQ(answer["command"], "prefs die-after") << line;
  }
  Json armed = rig.run("prefs die-after 1000000");
  EXPECT_EQ(armed["ok"], true);
  EXPECT_EQ(armed["steps"], 1000000);
  engine::prefs(*rig.world).setWriteHookForTesting({});  // this process is the test's own
}

TEST(Console, LogShowsRecentLines) {
  ConsoleRig rig;
  {
    LogScope game(engine::log(*rig.world));
    logWarning("something odd");
  }
  logWarning("from outside the game");
  Json answer = rig.run("log");
  ASSERT_EQ(answer["lines"].size(), 1u);
  EXPECT_EQ(answer["lines"][0]["level"], "warning");
  EXPECT_EQ(answer["lines"][0]["text"], "something odd");
}

TEST(Console, QuitAnswersThenEndsTheRun) {
  ConsoleRig rig;
  rig.console->execute("quit");
  rig.runner->step();
  auto lines = rig.take();
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0]["command"], "quit");
  EXPECT_EQ(lines[1]["event"], "quit");
  EXPECT_TRUE(rig.runner->finished());
  EXPECT_EQ(rig.run("frames 5")["frames"], 0);  // nothing runs after the end
}

TEST(Console, MaxSecondsEndsAWaitEarly) {
  ConsoleRig rig(0.5);
  rig.console->execute("wait 10");
  auto lines = rig.take();
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0]["event"], "stopped");
  EXPECT_EQ(lines[1]["frames"], 5);
}

TEST(ConsoleLevel, PlayKillAndWaitCompleteLevelFour) {
  ConsoleRig rig;
  content::registerScenes(*rig.world);
  EXPECT_EQ(rig.run("play 4")["ok"], true);
  rig.console->execute("frames 2");
  rig.take();
  EXPECT_EQ(rig.run("kill 7")["killed"], 7);
  rig.run("wait 2.5");
  Json state = rig.run("state");
  EXPECT_EQ(state["scene"], 2);
  EXPECT_EQ(state["texts"]["coinsComplete"], "x 1400");
  EXPECT_EQ(state["run"]["level"], 5);
  EXPECT_EQ(state["run"]["once"], false);
  EXPECT_EQ(state["scenery"]["setting"], "farmland");
  for (const char* kind : {"trees", "bushes", "rocks", "grass", "fences", "props"})
    EXPECT_GT(state["scenery"][kind].get<int>(), 0) << kind;
  EXPECT_LE(state["scenery"]["batches"].get<int>(), 6);
  EXPECT_EQ(engine::prefs(*rig.world).getInt("coins", 0), 1450);
  EXPECT_EQ(engine::prefs(*rig.world).getInt("mode1", 0), 5);
  bool completeButtons = false;
  for (const Json& b : state["buttons"]) completeButtons |= b["name"] == "next" && b["pressable"] == true;
  EXPECT_TRUE(completeButtons);
}

// A script reads what the in-play display shows: health, the weapon's name, its rounds, the
// reload cue and the red edge of a hurt.
TEST(ConsoleLevel, StateShowsWhatTheInPlayDisplayShows) {
  ConsoleRig rig;
  content::registerScenes(*rig.world);
  rig.run("play 2");
  rig.console->execute("frames 2");
  rig.take();
  Json hud = rig.run("state")["hud"];
  EXPECT_EQ(hud["shown"], true);
  EXPECT_EQ(hud["health"], 100.0);
  EXPECT_EQ(hud["weapon"], "REVOLVER");
  EXPECT_EQ(hud["ammo"], 12);
  EXPECT_EQ(hud["reserve"], 144);
  EXPECT_EQ(hud["reloading"], false);
  EXPECT_EQ(hud["cue"], "");
  EXPECT_EQ(hud["hurtFlash"], 0.0);

  rig.run("hurt 30");
  rig.console->execute("frames 1");
  rig.take();
  Json state = rig.run("state");
  EXPECT_EQ(state["hud"]["health"], 70.0);
  EXPECT_GT(state["hud"]["hurtFlash"].get<double>(), 0.5);
  EXPECT_EQ(state["texts"]["healthTxt"], "70");
  rig.console->execute("frames 10");  // a second
  rig.take();
  EXPECT_EQ(rig.run("state")["hud"]["hurtFlash"], 0.0);

  rig.run("press pause");
  EXPECT_EQ(rig.run("state")["hud"]["shown"], false);
}

TEST(ConsoleLevel, TheUseButtonCommandsTheFriendlyCreatureInTheCrosshairOnly) {
  ConsoleRig rig;
  content::registerScenes(*rig.world);
  rig.run("play 1");
  rig.console->execute("frames 10");
  rig.take();
  Json player = rig.run("player")["player"];
  const float x = player["position"][0].get<float>(), z = player["position"][2].get<float>();
  auto following = [&](const char* name) {
    Json state = rig.run("state");
    for (const Json& c : state["creatures"]) {
      if (c["name"] == name) return c["senses"]["followPlayer"].get<bool>();
    }
    ADD_FAILURE() << name << " is not in the level";
    return false;
  };
  rig.run("spawn Raptor Buddy " + std::to_string(x + 3.0f) + " " + std::to_string(z) +
          " faction=1 followOnUse=1 standWatch=1");
  rig.run("spawn Raptor Aside " + std::to_string(x - 3.0f) + " " + std::to_string(z) +
          " faction=1 followOnUse=1 standWatch=1");
  rig.console->execute("frames 70");  // past the spawn grace
  rig.take();
  EXPECT_EQ(rig.run("aim Buddy body")["ok"], true);
  rig.console->execute("frames 2");
  rig.take();
  EXPECT_FALSE(following("Buddy"));
  rig.run("input button Use tap");
  rig.console->execute("frames 3");
  rig.take();
  EXPECT_TRUE(following("Buddy"));
  EXPECT_FALSE(following("Aside"));  // behind the view
}

TEST(ConsoleLevel, TheSlotKeysSelectACarriedWeaponOnly) {
  ConsoleRig rig;
  content::registerScenes(*rig.world);
  engine::prefs(*rig.world).setInt("gun0", 1);  // slot 2
  engine::prefs(*rig.world).setInt("gun4", 1);  // slot 6, the first rifle, selected first
  rig.run("play 1");
  rig.console->execute("frames 10");
  rig.take();
  const struct {
    const char* key;
    int slot;
  } presses[] = {{"2", 2}, {"5", 2}, {"1", 1}, {"8", 1}, {"6", 6}};
  EXPECT_EQ(rig.run("state")["weapon"]["slot"], 6);
  for (const auto& p : presses) {
    rig.run(std::string("key ") + p.key);
    rig.console->execute("frames 1");
    rig.take();
    EXPECT_EQ(rig.run("state")["weapon"]["slot"], p.slot) << "after key " << p.key;
  }
}

TEST(ConsoleLevel, ALongShotFliesOnThroughASlotKeySwitchAndLandsWithTheCreatureSetBack) {
  ConsoleRig rig;
  content::registerScenes(*rig.world);
  engine::prefs(*rig.world).setInt("gun0", 1);  // slot 2
  engine::prefs(*rig.world).setInt("gun4", 1);  // slot 6, the first rifle, selected first
  rig.run("play 0");
  rig.console->execute("frames 10");
  rig.take();
  Json player = rig.run("player")["player"];
  const float x = player["position"][0].get<float>(), z = player["position"][2].get<float>();
  auto far = [&](const Json& state) -> Json {
    for (const Json& c : state["creatures"]) {
      if (c["name"] == "Far" && c["dead"] == false) return c;
    }
    return Json();
  };
  // 45 m off, where the ground lets the shot through; the next spot if something crossed it.
  const float spots[][2] = {{0.0f, 45.0f}, {45.0f, 0.0f}, {0.0f, -45.0f}};
  bool longShot = false;
  for (const auto& spot : spots) {
    rig.run("spawn Raptor Far " + std::to_string(x + spot[0]) + " " + std::to_string(z + spot[1]) +
            " faction=1 standWatch=1 hp=400");
    rig.console->execute("frames 20");  // past the spawn grace and the fire rate
    rig.take();
    rig.run("player aim on");
    rig.run("aim Far body");
    longShot = rig.run("shoot")["longShot"] == true;
    if (longShot) break;
    rig.run("creature Far hit 10000");
  }
  ASSERT_TRUE(longShot);
  rig.run("key 2");
  Json state = rig.run("state");
  EXPECT_EQ(state["weapon"]["slot"], 2);
  ASSERT_EQ(state["weapon"]["bullets"].size(), 1u);
  EXPECT_EQ(state["weapon"]["bullets"][0]["target"], "Far");
  EXPECT_FLOAT_EQ(far(state)["animSpeed"].get<float>(), 0.2f) << "slowed while the bullet flies";
  rig.console->execute("wait 1");
  rig.take();
  state = rig.run("state");
  EXPECT_TRUE(state["weapon"]["bullets"].empty());
  EXPECT_FLOAT_EQ(far(state)["animSpeed"].get<float>(), 1.0f);
  EXPECT_FLOAT_EQ(far(state)["hitPoints"].get<float>(), 250.0f) << "the rifle's hit landed";
}

TEST(ConsoleLevel, LevelFourIsWonByAimingAndShootingAlone) {
  ConsoleRig rig;
  content::registerScenes(*rig.world);
  engine::prefs(*rig.world).setInt("gun6", 1);  // the heavy sniper rifle, selected first
  rig.run("play 4");
  rig.console->execute("frames 10");
  rig.take();
  rig.run("player aim on");
  int shots = 0, headHits = 0;
  for (int round = 0; round < 60; ++round) {
    Json state = rig.run("state");
    if (state["run"]["killed"] == 7) break;
    const Json* prey = nullptr;
    for (const Json& c : state["creatures"]) {
      if (c["dead"] == false) {
        prey = &c;
        break;
      }
    }
    ASSERT_NE(prey, nullptr);
    // Up close, from a side that changes with every try, so a house in the way is walked round.
    const float angle = static_cast<float>(round) * 1.3f;
    const float x = (*prey)["position"][0].get<float>() + 14.0f * std::sin(angle);
    const float y = (*prey)["position"][1].get<float>() + 1.0f;
    const float z = (*prey)["position"][2].get<float>() + 14.0f * std::cos(angle);
    rig.run("player place " + std::to_string(x) + " " + std::to_string(y) + " " + std::to_string(z));
    rig.console->execute("frames 3");
    rig.take();
    rig.run("aim " + (*prey)["name"].get<std::string>() + " head");
    Json shot = rig.run("shoot");
    ASSERT_EQ(shot["ok"], true);
    if (shot["fired"] == true) {
      ++shots;
      if (shot["head"] == true) ++headHits;
    }
    rig.run("wait 1.7");  // the rifle's fire rate
  }
  EXPECT_GT(headHits, 0);
  EXPECT_GE(shots, 7);
  rig.run("wait 4");
  Json state = rig.run("state");
  EXPECT_EQ(state["run"]["killed"], 7);
  EXPECT_EQ(state["texts"]["coinsComplete"], "x 1400");
  EXPECT_EQ(state["timeScale"], 1.0) << "the kill-shot view gave the time back";
  EXPECT_EQ(state["run"]["zoomblock"], false) << "and its request to leave the sights was taken";
  EXPECT_EQ(state["player"]["aiming"], false);
}

TEST(ConsoleLevel, StateShowsLastDinoAndPendingCallsByName) {
  ConsoleRig rig;
  content::registerScenes(*rig.world);
  rig.run("play 21");
  rig.console->execute("frames 2");
  rig.take();
  Json state = rig.run("state");
  EXPECT_EQ(state["run"]["lastDino"], true);
  EXPECT_EQ(state["run"]["enemies"], 1);
  rig.run("kill");
  rig.console->execute("frames 3");
  rig.take();
  state = rig.run("state");
  ASSERT_EQ(state["delayedCalls"].size(), 1u);
  EXPECT_EQ(state["delayedCalls"][0]["name"], "LevelComplete");
  EXPECT_EQ(state["delayedCalls"][0]["object"], "GameManager");
  EXPECT_EQ(state["delayedCalls"][0]["count"], 1) << "asked again only when none is pending";
}

TEST(ConsoleLevel, ADefeatAfterTheLastKillShowsOnlyTheFailedPanel) {
  ConsoleRig rig;
  content::registerScenes(*rig.world);
  rig.run("play 4");
  rig.console->execute("frames 2");
  rig.take();
  rig.run("kill 7");
  rig.run("frames 3");
  EXPECT_EQ(rig.run("hurt 1000")["ok"], true);
  rig.run("wait 2.5");
  Json state = rig.run("state");
  EXPECT_EQ(state["texts"]["coinsFailed"], "1400");
  EXPECT_FALSE(state["texts"].contains("coinsComplete"));
  EXPECT_EQ(engine::prefs(*rig.world).getInt("coins", 0), 1450);
}

// A run left failed (time at 0.0001) or paused (time at 0) must not hand its time scale on, nor
// a completion it still has pending act on the level just chosen.
TEST(ConsoleLevel, PlayFromAFailedOrPausedRunStartsTheNewRunAtFullSpeed) {
  const struct {
    const char* name;
    std::vector<const char*> leave;  // how the level-4 run is left
  } cases[] = {
      {"failed", {"hurt 1000"}},
      {"paused", {"press pause"}},
      {"paused with its completion held back", {"kill 7", "frames 19", "press pause"}},
      {"with its completion about to act", {"kill 7", "frames 20"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ConsoleRig rig;
    content::registerScenes(*rig.world);
    rig.run("play 4");
    rig.console->execute("frames 2");
    rig.take();
    for (const char* line : c.leave) EXPECT_EQ(rig.run(line)["ok"], true) << line;
    rig.run("play 5");
    rig.console->execute("frames 2");
    rig.take();
    Json state = rig.run("state");
    EXPECT_FLOAT_EQ(state["timeScale"].get<float>(), 1.0f);
    EXPECT_EQ(state["run"]["level"], 5);
    EXPECT_FALSE(engine::prefs(*rig.world).hasKey("mode1")) << "the run left behind never completes";
    EXPECT_EQ(rig.run("kill 10")["killed"], 10);
    rig.run("wait 2.5");
    state = rig.run("state");
    EXPECT_EQ(state["texts"]["coinsComplete"], "x 2000");
    EXPECT_EQ(state["run"]["level"], 6);
    EXPECT_EQ(engine::prefs(*rig.world).getInt("mode1", 0), 6);
  }
}

TEST(ConsoleLevel, LevelCommandsOutsideALevelAreRefused) {
  ConsoleRig rig;
  content::registerScenes(*rig.world);
  for (const char* line : {"kill", "kill 3", "hurt 5", "kill 0", "kill x", "hurt -1", "play", "play four"}) {
    EXPECT_EQ(rig.run(line)["ok"], false) << line;
  }
}

namespace {
// The whole game from scene 0, with the simulated ad networks, as the executable runs it.
struct GameRig : ConsoleRig {
  // Without fill no ad ever loads: the networks are told before the mediator's first requests.
  explicit GameRig(bool fill = true) {
    engine::utcClock(*world).setFixed(std::chrono::sys_days{std::chrono::year{2026} / 12 / 29} +
                                      std::chrono::hours{10} + std::chrono::milliseconds{700});
    engine::AdSdks::installSimulated(*world);
    content::registerScenes(*world);
    if (!fill) {
      run("ads admob fill off");
      run("ads vexa fill off");
    }
    world->loadScene(0);
    runner->step();
    run("wait 2.5");  // the loading scene hands over to the menu
  }
  Json state() { return run("state"); }
  int coins() { return engine::prefs(*world).getInt("coins", 50); }
  void completeLevel(int level) {
    run("play " + std::to_string(level));
    run("wait 1.2");
    run("kill " + std::to_string(hunt::GameManager::killTarget(level)));
    run("wait 2.5");
  }
};
}  // namespace

TEST(GameEndToEnd, ReplayAfterACompletionLoadsTheNextLevelThroughTheInterstitial) {
  GameRig rig;
  rig.completeLevel(4);
  ASSERT_EQ(rig.run("press replay")["ok"], true);
  rig.run("wait 1");
  EXPECT_TRUE(rig.state()["texts"].contains("loadingLine"));  // the interstitial is on screen
  rig.run("wait 8");
  Json state = rig.state();
  EXPECT_EQ(state["run"]["level"], 5);
  EXPECT_EQ(state["run"]["enemies"], 10);
  EXPECT_EQ(state["texts"]["Enemy"], "00/10");
}

TEST(GameEndToEnd, TheDoubleCoinsVideoPaysTheRunAgainAndHidesItsButton) {
  GameRig rig;
  rig.completeLevel(4);
  EXPECT_EQ(rig.coins(), 1450);
  ASSERT_EQ(rig.run("press vedioBut")["ok"], true);
  rig.run("wait 20");
  Json state = rig.state();
  EXPECT_EQ(state["texts"]["coinsComplete"], "x 2800");
  EXPECT_EQ(rig.coins(), 2850);
  for (const Json& b : state["buttons"]) {
    if (b["name"] == "vedioBut") {
      EXPECT_EQ(b["pressable"], false);
    }
  }
}

TEST(GameEndToEnd, WithNoFillTheToastSaysTheVideoIsNotReadyAndNothingIsPaid) {
  GameRig rig(false);
  rig.completeLevel(2);
  ASSERT_EQ(rig.run("press vedioBut")["ok"], true);
  rig.run("frames 1");
  Json state = rig.state();
  EXPECT_EQ(state["toast"], "VIDEO IS NOT READY!");
  EXPECT_EQ(rig.coins(), 650);
  rig.run("wait 3");
  EXPECT_FALSE(rig.state().contains("toast"));  // gone after its rise and fade
}

TEST(GameEndToEnd, TheMenuBonusPaysFiveHundredAndCountsDownFromFiveMinutes) {
  GameRig rig;
  ASSERT_EQ(rig.run("press videoBonus")["ok"], true);
  rig.run("wait 16");  // the simulated video plays for its length
  Json state = rig.state();
  EXPECT_EQ(rig.coins(), 550);
  EXPECT_EQ(state["texts"]["totalCoins"], "550");
  EXPECT_EQ(state["menu"]["videoBonus"]["available"], false);
  EXPECT_EQ(state["menu"]["videoBonus"]["countdown"], "00:04:59");
  rig.run("time utc-offset 301");
  rig.run("frames 1");
  EXPECT_EQ(rig.state()["menu"]["videoBonus"]["available"], true);
}

TEST(GameEndToEnd, AdsCommandsRejectBadWords) {
  GameRig rig;
  for (const char* line : {"ads", "ads admob", "ads admob fill maybe", "ads vexa load-seconds -1",
                           "ads interstitial-seconds x", "ads reward sometimes", "ads vexa result won"}) {
    EXPECT_EQ(rig.run(line)["ok"], false) << line;
  }
  EXPECT_EQ(rig.run("ads interstitial-seconds 2")["ok"], true);
  EXPECT_EQ(rig.state()["ads"]["admob"]["interstitialSeconds"], 2.0);
}

TEST(GameEndToEnd, AdFaultCommandsReachTheSimulatedNetworks) {
  GameRig rig;
  for (const char* line :
       {"ads admob fault", "ads admob fault repeat interstitial", "ads admob fault repeat video closed",
        "ads admob fault repeat rewarded closed 0", "ads admob fault repeat rewarded closed 101",
        "ads admob fault drop banner", "ads admob fault hold rewarded closed now",
        "ads admob fault fail-loads -1", "ads admob fault fail-loads 1e3", "ads admob fault unsupported",
        "ads admob fault never-answer maybe", "ads vexa fault repeat closed", "ads vexa fault drop",
        "ads vexa fault leave", "ads vexa show-seconds -2", "ads admob rewarded-seconds x",
        "ads admob show-seconds 3"}) {
    EXPECT_EQ(rig.run(line)["ok"], false) << line;
  }
  for (const char* line :
       {"ads admob fault repeat interstitial closed", "ads admob fault repeat rewarded rewarded 3",
        "ads admob fault hold rewarded loaded", "ads admob fault drop interstitial closed",
        "ads admob fault fail-loads 4", "ads admob fault leave", "ads vexa fault repeat finish 2",
        "ads vexa fault hold ready", "ads vexa fault drop finish", "ads vexa fault fail-loads 2",
        "ads vexa fault unsupported", "ads admob interstitial-seconds 7", "ads admob rewarded-seconds 9",
        "ads vexa show-seconds 11"}) {
    EXPECT_EQ(rig.run(line)["ok"], true) << line;
  }
  Json ads = rig.state()["ads"];
  EXPECT_EQ(ads["admob"]["pendingLoadFailures"], 4);
  EXPECT_EQ(ads["admob"]["interstitialSeconds"], 7.0);
  EXPECT_EQ(ads["admob"]["rewardedSeconds"], 9.0);
  EXPECT_EQ(ads["vexa"]["showSeconds"], 11.0);
  EXPECT_EQ(ads["vexa"]["supported"], false);
  EXPECT_EQ(ads["vexa"]["pendingLoadFailures"], 2);

  rig.run("ads admob fault never-answer");
  rig.run("ads vexa fault never-answer on");
  ads = rig.state()["ads"];
  EXPECT_EQ(ads["admob"]["neverAnswer"], true);
  EXPECT_EQ(ads["vexa"]["neverAnswer"], true);
  rig.run("ads admob fault clear");
  rig.run("ads vexa fault never-answer off");
  ads = rig.state()["ads"];
  EXPECT_EQ(ads["admob"]["neverAnswer"], false);
  EXPECT_EQ(ads["admob"]["pendingLoadFailures"], 0);
  EXPECT_EQ(ads["vexa"]["neverAnswer"], false);
}

// `ads close` and `ads skip` press the ad screen's buttons: each only on an ad that shows it.
TEST(GameEndToEnd, TheAdButtonsEndTheAdOnScreenAndADoubleCoinsVideoClosedEarlyPaysNothing) {
  GameRig rig;
  for (const char* line : {"ads close", "ads skip", "ads close now", "ads skip 2"}) {
    EXPECT_EQ(rig.run(line)["ok"], false) << line << ": nothing on screen";
  }
  rig.run("ads interstitial-seconds 600");
  rig.completeLevel(4);
  ASSERT_EQ(rig.coins(), 1450);

  // The interstitial before the next level: its close runs the replay's follow-up, the next level.
  ASSERT_EQ(rig.run("press replay")["ok"], true);
  rig.run("wait 1");
  ASSERT_EQ(rig.state()["ads"]["admob"]["interstitial"], "showing");
  Json refused = rig.run("ads skip");
  EXPECT_EQ(refused["ok"], false);
  EXPECT_NE(refused.dump().find("ads close"), std::string::npos) << refused;
  Json closed = rig.run("ads close");
  EXPECT_EQ(closed["ok"], true);
  EXPECT_EQ(closed["pressed"], "close");
  rig.run("frames 2");
  Json state = rig.state();
  EXPECT_NE(state["ads"]["admob"]["interstitial"], "showing");
  EXPECT_EQ(state["run"]["level"], 5) << "the replay's action ran at the close";

  // The double-coins video, closed early, pays nothing; one watched to its end still pays.
  rig.run("wait 1.2");
  rig.run("kill " + std::to_string(hunt::GameManager::killTarget(5)));
  rig.run("wait 2.5");
  const int before = rig.coins();
  ASSERT_EQ(rig.run("press vedioBut")["ok"], true);
  rig.run("wait 2");
  ASSERT_EQ(rig.state()["ads"]["admob"]["rewarded"], "showing");
  EXPECT_EQ(rig.run("ads close")["ok"], true);
  rig.run("wait 1");
  EXPECT_EQ(rig.coins(), before);
  EXPECT_EQ(rig.state()["ads"]["admob"]["rewarded"], "idle");

  // With AdMob empty the second network serves the next video; it is skipped, not closed.
  rig.run("ads admob fill off");
  rig.run("wait 12");  // AdMob's reload after the close fails
  ASSERT_EQ(rig.run("press vedioBut")["ok"], true);
  rig.run("frames 2");
  ASSERT_EQ(rig.state()["ads"]["vexa"]["rewardedVideo"], "showing");
  EXPECT_EQ(rig.run("ads close")["ok"], false);
  Json skipped = rig.run("ads skip");
  EXPECT_EQ(skipped["ok"], true);
  EXPECT_EQ(skipped["pressed"], "skip");
  rig.run("wait 2");
  EXPECT_EQ(rig.coins(), before);
  ASSERT_EQ(rig.run("press vedioBut")["ok"], true);
  rig.run("wait 20");
  EXPECT_GT(rig.coins(), before) << "a video watched to its end pays";
}

TEST(Console, ClickNeedsAWindowAndAPixelOfIt) {
  ConsoleRig rig;
  for (const char* line : {"click", "click 10", "click x 10", "click -1 5", "click 5 99999", "click 1 2 3"}) {
    EXPECT_EQ(rig.run(line)["ok"], false) << line;
  }
  Json headless = rig.run("click 10 10");
  EXPECT_EQ(headless["ok"], false);
  EXPECT_NE(headless.dump().find("no window"), std::string::npos) << headless;
}

TEST(FeedbackConsole, BadWordsAreRefused) {
  ConsoleRig rig;
  content::registerScenes(*rig.world);
  const char* bad[] = {"popup",         "popup 1 2",    "popup a b c",   "popup 1 2 3 4", "popup 1e9 0 0",
                       "popup nan 0 0", "homing",       "homing a b c",  "homing Nobody", "homing Nobody -1",
                       "homing x fast", "overlay",      "overlay maybe", "key",           "key c d",
                       "popup 0 0 10",  "homing Player"};  // the last two: no level, no manager or weapon
  for (const char* line : bad) {
    Json answer = rig.run(line);
    EXPECT_EQ(answer["ok"], false) << line;
    EXPECT_TRUE(answer["error"].is_string()) << line;
  }
}

TEST(FeedbackConsole, PopUpsAndHomingShotsInALevel) {
  ConsoleRig rig;
  app::FeedbackEvents feedback(rig.events, *rig.world);
  content::registerScenes(*rig.world);
  rig.run("play 1");
  rig.console->execute("frames 2");
  rig.take();
  EXPECT_EQ(rig.run("popup 0 0 10")["ok"], true);
  Json state = rig.run("state");
  ASSERT_EQ(state["popUps"].size(), 1u);
  EXPECT_EQ(state["popUps"][0]["name"], "popUpText");

  Json launched = rig.run("homing Level1Dino1 60");
  ASSERT_EQ(launched["ok"], true) << launched.dump();
  EXPECT_EQ(launched["weapon"], "StartingWeapon");
  state = rig.run("state");
  ASSERT_EQ(state["homing"].size(), 1u);
  EXPECT_EQ(state["homing"][0]["target"], "Level1Dino1");
  EXPECT_EQ(state["homing"][0]["arrived"], false);
  rig.console->execute("wait 2");  // the level's first dinosaur stands some 70 m off
  std::vector<Json> lines = rig.take();
  int reached = 0;
  for (const Json& line : lines) {
    if (line.value("event", "") != "reached") continue;
    ++reached;
    EXPECT_EQ(line["target"], "Level1Dino1");
  }
  EXPECT_EQ(reached, 1);
  EXPECT_TRUE(rig.run("state")["popUps"].empty());  // its second is over
}

TEST(FeedbackConsole, KeyCSavesTheScreenFromTheMenuAndTheOverlayOpens) {
  TempDirForConsole dir;
  {
    GameRig rig;
    engine::appPaths(*rig.world).configure(dir.path);
    app::FeedbackEvents feedback(rig.events, *rig.world);
    rig.console->execute("key c");
    std::vector<Json> lines = rig.take();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0]["event"], "screenshot");
    EXPECT_EQ(lines[0]["ok"], true) << lines[0].dump();
    const std::filesystem::path saved = lines[0]["path"].get<std::string>();
    EXPECT_EQ(saved.parent_path(), dir.path / "app" / "screenshots");
    EXPECT_EQ(std::filesystem::file_size(saved), lines[0]["bytes"].get<std::size_t>());
    EXPECT_EQ(lines[1]["command"], "key");

    EXPECT_EQ(rig.run("overlay on")["ok"], true);
    rig.run("frames 1");
    Json overlay = rig.state()["overlay"];
    EXPECT_EQ(overlay["open"], true);
    // The game's overlay shows the frame time, then the engine log's newest lines.
    ASSERT_FALSE(overlay["labels"].empty());
    EXPECT_NE(overlay["labels"][0]["text"].get<std::string>().find(" ms, "), std::string::npos);
    bool screenshotLine = false;
    for (const Json& label : overlay["labels"]) {
      screenshotLine = screenshotLine || label["text"].get<std::string>().rfind("picPath:", 0) == 0;
    }
    EXPECT_TRUE(screenshotLine) << overlay.dump();
  }
}

TEST(Console, ScreenshotNeverReplacesAFileNorWritesThroughALink) {
  TempDirForConsole dir;
  std::filesystem::create_directories(dir.path);
  const std::filesystem::path keep = dir.path / "keep.txt";
  std::ofstream(keep) << "precious";
  std::filesystem::create_symlink(keep, dir.path / "link.png");
  std::ofstream(dir.path / "shot.png") << "older picture";
  {
    ConsoleRig rig;
    engine::appPaths(*rig.world).configure(dir.path);
    const struct {
      const char* name;
      const char* written;
    } cases[] = {{"link.png", "link_1.png"}, {"shot.png", "shot_1.png"}, {"new.png", "new.png"}};
    for (const auto& c : cases) {
      Json answer = rig.run("screenshot " + (dir.path / c.name).string());
      EXPECT_EQ(answer["ok"], true) << answer.dump();
      EXPECT_EQ(answer["path"], (dir.path / c.written).string()) << c.name;
    }
    EXPECT_EQ(rig.run("screenshot " + dir.path.string() + "/")["ok"], false);
  }
  std::ifstream kept(keep), older(dir.path / "shot.png");
  std::string keptText, olderText;
  std::getline(kept, keptText);
  std::getline(older, olderText);
  EXPECT_EQ(keptText, "precious");
  EXPECT_EQ(olderText, "older picture");
}

// A screenshot lands in the data folder, whatever PATH says: a relative name is taken from there,
// and a path that leads out of it (absolute, "..", a link) is refused before anything is written.
TEST(Console, ScreenshotsStayInsideTheDataFolder) {
  TempDirForConsole dir;
  const std::filesystem::path data = dir.path / "data";
  const std::filesystem::path outside = dir.path / "elsewhere";
  std::filesystem::create_directories(data / "shots");
  std::filesystem::create_directories(outside);
  std::filesystem::create_directory_symlink(outside, data / "out");
  {
    ConsoleRig rig;
    engine::appPaths(*rig.world).configure(data);
    const struct {
      std::string path;
      const char* written;  // below the data folder; null: refused
    } cases[] = {
        {"plain.png", "plain.png"},
        {"shots/inner.png", "shots/inner.png"},
        {(data / "shots" / "absolute.png").string(), "shots/absolute.png"},
        {"shots/../back.png", "back.png"},
        {"/dev/null", nullptr},
        {(outside / "x.png").string(), nullptr},
        {"../x.png", nullptr},
        {"shots/../../x.png", nullptr},
        {"out/x.png", nullptr},
        {"missing/x.png", nullptr},
        {"shots/..", nullptr},
    };
    for (const auto& c : cases) {
      SCOPED_TRACE(c.path);
      const auto frame = rig.world->time().frameCount;
      Json answer = rig.run("screenshot " + c.path);
      EXPECT_EQ(answer["ok"], c.written != nullptr) << answer.dump();
      if (c.written) {
        EXPECT_EQ(answer["path"], (data / c.written).string());
        EXPECT_TRUE(std::filesystem::is_regular_file(data / c.written));
      } else {
        EXPECT_NE(answer["error"].get<std::string>().find("refused"), std::string::npos) << answer.dump();
        EXPECT_EQ(rig.world->time().frameCount, frame) << "no frame runs for a refused path";
      }
    }
  }
  EXPECT_TRUE(std::filesystem::is_empty(outside)) << "nothing written through the link or beside the data";
  EXPECT_FALSE(std::filesystem::exists(dir.path / "x.png"));
  EXPECT_FALSE(std::filesystem::exists("/dev/null_1"));
}

TEST(ConsolePlayer, InputCommandsFeedTheNextFramesAndRejectBadWords) {
  ConsoleRig rig;
  content::registerScenes(*rig.world);
  rig.run("play 1");
  rig.run("frames 2");
  for (const char* line :
       {"input", "input axis Vertical", "input axis Nothing 1", "input axis Vertical x", "input button Jump",
        "input button Jump sideways", "input button Nothing tap", "input scroll", "input scroll much",
        "camera now", "player jump", "player place 1 2", "player place 1 2 x", "player stance sitting",
        "player aim maybe", "player underwater", "time scale -1", "time scale fast"}) {
    EXPECT_EQ(rig.run(line)["ok"], false) << line;
  }
  EXPECT_EQ(rig.run("input axis Mouse X 0.5")["axis"], "Mouse X");  // names may hold spaces
  EXPECT_EQ(rig.run("input button Jump tap")["ok"], true);
  EXPECT_EQ(rig.run("input scroll 0.25")["ok"], true);
  rig.run("frames 1");
  Input& input = rig.world->service<Input>();
  EXPECT_TRUE(input.getButtonDown("Jump"));
  EXPECT_FLOAT_EQ(input.getAxis(Input::kScrollWheel), 0.25f);
  rig.run("frames 1");
  EXPECT_TRUE(input.getButtonUp("Jump"));
  EXPECT_FLOAT_EQ(input.getAxis(Input::kScrollWheel), 0.0f);
  EXPECT_FLOAT_EQ(input.getAxis("Mouse X"), 0.5f);  // held until changed
}

TEST(ConsolePlayer, PlayerAndCameraShowAndSetThePlayersState) {
  ConsoleRig rig;
  content::registerScenes(*rig.world);
  EXPECT_EQ(rig.run("camera")["ok"], false);  // no camera outside a level
  EXPECT_EQ(rig.run("player")["ok"], false);
  rig.run("play 1");
  rig.run("wait 2");
  Json player = rig.run("player")["player"];
  EXPECT_EQ(player["stance"], "standing");
  EXPECT_EQ(player["grounded"], true);
  Json camera = rig.run("camera")["camera"];
  EXPECT_EQ(camera["ready"], true);
  EXPECT_EQ(camera["mode"], "first");
  EXPECT_TRUE(camera["kit"].contains("gunDown"));

  EXPECT_EQ(rig.run("player stance crouching")["stance"], "crouching");
  EXPECT_EQ(rig.run("player aim on")["aiming"], true);
  EXPECT_EQ(rig.run("player underwater on")["underwater"], true);
  rig.run("wait 1");
  Json state = rig.run("state");
  EXPECT_EQ(state["player"]["stance"], "crouching");
  EXPECT_EQ(state["player"]["aiming"], true);
  EXPECT_EQ(state["camera"]["viewUnderwater"], true);
  EXPECT_NEAR(state["camera"]["dampOrg"].get<double>(), 1.0, 0.01);

  // A teleport moves the view at once; a plain placement lets it trail.
  rig.run("player teleport 30 5 30");
  rig.run("frames 1");
  camera = rig.run("camera")["camera"];
  EXPECT_NEAR(camera["tempLerpPos"][0].get<double>(), 30.0, 1e-3);
  rig.run("wait 1");
  rig.run("player place 40 5 30");
  rig.run("frames 1");
  camera = rig.run("camera")["camera"];
  EXPECT_LT(camera["tempLerpPos"][0].get<double>(), 39.0);
  EXPECT_EQ(rig.run("time scale 0.5")["timeScale"], 0.5);
  EXPECT_FLOAT_EQ(rig.world->timeScale(), 0.5f);
}

TEST(ConsolePlayer, WallsAndWeaponsForTheThirdPersonView) {
  ConsoleRig rig;
  content::registerScenes(*rig.world);
  EXPECT_EQ(rig.run("weapon select 1")["ok"], false);  // no level
  rig.run("play 1");
  rig.run("frames 2");
  for (const char* line :
       {"collider", "collider box w 1 2 3 1 1", "collider sphere w 1 2 3 1 1 1",
        "collider box w 1 2 3 1 -1 1", "collider box w 1 2 3 1 1 1 32", "collider box w 1 2 3 1 1 1 x",
        "weapon", "weapon select", "weapon select 9", "weapon select two", "weapon scoped maybe"}) {
    EXPECT_EQ(rig.run(line)["ok"], false) << line;
  }
  Json wall = rig.run("collider box Wall 26 1 25 4 3 0.5");
  EXPECT_EQ(wall["layer"], 10);
  EXPECT_NE(rig.world->find("Wall"), nullptr);
  EXPECT_EQ(rig.run("collider box Low 0 0 0 1 1 1 3")["layer"], 3);
  EXPECT_EQ(rig.run("weapon select 1")["slot"], 1);
  EXPECT_EQ(rig.run("weapon scoped on")["scoped"], true);
  rig.run("input button CameraToggle tap");
  rig.run("frames 2");
  EXPECT_EQ(rig.run("camera")["camera"]["mode"], "third");
}

TEST(ConsolePlayer, AScriptedWalkWithAJumpLagsLandsAndLevelsOut) {
  ConsoleRig rig;
  content::registerScenes(*rig.world);
  rig.run("play 1");
  rig.run("wait 2");
  rig.run("input axis Vertical 1");
  rig.run("wait 0.5");
  Json player = rig.run("player")["player"];
  Json camera = rig.run("camera")["camera"];
  EXPECT_EQ(player["moving"], true);
  // The follow point trails the walking player.
  double gap = std::hypot(player["position"][0].get<double>() - camera["tempLerpPos"][0].get<double>(),
                          player["position"][2].get<double>() - camera["tempLerpPos"][2].get<double>());
  EXPECT_GT(gap, 0.05);
  EXPECT_LT(gap, 1.0);
  double jumpedAt = rig.run("input button Jump tap")["t"].get<double>();
  rig.run("frames 2");
  EXPECT_EQ(rig.run("player")["player"]["jumping"], true);
  rig.run("wait 1");
  camera = rig.run("camera")["camera"];
  EXPECT_GT(camera["landStartTime"].get<double>(), jumpedAt);  // a landing after the jump
  rig.run("input axis Vertical 0");
  rig.run("wait 2");
  camera = rig.run("camera")["camera"];
  double roll = camera["localEuler"][2].get<double>();
  EXPECT_LT(std::min(roll, 360.0 - roll), 0.05);
  EXPECT_EQ(camera["landValue"], 0.0);
}

TEST(ConsoleLevel, AimAndShootReachARoamingWalkerWhichFallsToOneShotOutsideTheKillCount) {
  ConsoleRig rig;
  content::registerScenes(*rig.world);
  rig.run("play 1");
  rig.console->execute("frames 120");
  rig.take();
  auto walker = [&] {
    const Json all = rig.run("roamers");
    for (const Json& r : all["roamers"]) {
      if (r["name"] == "Walker1") return r;
    }
    ADD_FAILURE() << "no Walker1";
    return Json();
  };
  const Json before = walker();
  EXPECT_EQ(before["dead"], false);
  const Json at = before["position"];
  rig.run("player place " + std::to_string(at[0].get<double>() + 6.0) + " 0 " +
          std::to_string(at[2].get<double>() - 4.0));
  rig.console->execute("frames 30");
  rig.take();
  EXPECT_EQ(rig.run("aim Walker1")["ok"], true);
  const Json shot = rig.run("shoot");
  EXPECT_EQ(shot["struck"], "Body");  // its posed torso
  EXPECT_EQ(shot["killed"], true);
  const Json after = walker();
  EXPECT_EQ(after["dead"], true);
  EXPECT_EQ(after["clip"], "Death");
  EXPECT_EQ(rig.run("state")["run"]["killed"], 0);
  EXPECT_EQ(rig.run("aim NoSuchDino")["ok"], false);
}

// The wanderers cross the hills of the open ground with their feet on it: never floating over a
// dip or sunk into a rise (the terrain's flat cells stray a little from the smooth hills).
TEST(ConsoleLevel, TheOpenGroundsWanderersKeepTheirFeetOnTheHills) {
  ConsoleRig rig;
  content::registerScenes(*rig.world);
  rig.run("play 1");
  double worst = 0.0;
  int checked = 0;
  for (int step = 0; step < 30; ++step) {
    rig.console->execute("frames 10");
    rig.take();
    const Json all = rig.run("roamers");
    for (const Json& r : all["roamers"]) {
      if (r["kind"] != "wander") continue;
      const float x = r["position"][0].get<float>(), y = r["position"][1].get<float>(),
                  z = r["position"][2].get<float>();
      worst = std::max(worst, static_cast<double>(std::fabs(y - content::groundHeight(x, z))));
      ++checked;
    }
  }
  EXPECT_EQ(checked, 30 * 4);
  EXPECT_LT(worst, 0.25) << "metres between a wanderer's feet and the ground under it";
}

// A wall put up with `collider box` while a level is played is one that creatures walk round, as
// round the walls the level was baked with: ordered across it, a creature takes the way round its
// end, never through it.
TEST(ConsoleLevel, ACreatureOrderedAcrossAWallPutUpWhilePlayingGoesRoundIt) {
  ConsoleRig rig;
  content::registerScenes(*rig.world);
  rig.run("play 0");
  rig.console->execute("frames 10");
  rig.take();
  const Json player = rig.run("player")["player"];
  const float x = player["position"][0].get<float>() + 30.0f, z = player["position"][2].get<float>();
  auto text = [](float v) { return std::to_string(v); };
  const Json spawned =
      rig.run("spawn Raptor Runner " + text(x) + " " + text(z + 30.0f) + " faction=1 standWatch=1");
  ASSERT_EQ(spawned["ok"], true) << spawned.dump();
  rig.console->execute("frames 20");
  rig.take();
  // 12 m across the way, 3 m thick, standing on the ground.
  const float wallZ = z + 45.0f;
  const Json wall = rig.run("collider box Wall " + text(x) + " " +
                            text(content::groundHeight(x, wallZ) + 1.0f) + " " + text(wallZ) + " 12 4 3");
  ASSERT_EQ(wall["ok"], true) << wall.dump();
  EXPECT_GT(wall["navTiles"].get<int>(), 0);
  ASSERT_EQ(rig.run("creature Runner goto " + text(x) + " " + text(z + 60.0f) + " run")["ok"], true);

  auto runner = [&] {
    const Json state = rig.run("state");
    for (const Json& c : state["creatures"]) {
      if (c["name"] == "Runner")
        return Vec3(c["position"][0].get<float>(), 0.0f, c["position"][2].get<float>());
    }
    ADD_FAILURE() << "no Runner";
    return Vec3(0.0f);
  };
  Vec3 last = runner();
  float widest = 0.0f;
  for (int frame = 0; frame < 150; ++frame) {
    rig.console->execute("frames 1");
    rig.take();
    const Vec3 p = runner();
    const bool across = std::fabs(p.x - x) < 6.0f;
    ASSERT_FALSE(across && std::fabs(p.z - wallZ) < 1.5f) << "inside the wall at frame " << frame;
    ASSERT_FALSE(across && std::fabs(last.x - x) < 6.0f && (last.z - wallZ) * (p.z - wallZ) < 0.0f)
        << "stepped through the wall at frame " << frame;
    widest = std::max(widest, std::fabs(p.x - x));
    last = p;
  }
  EXPECT_GT(widest, 6.0f) << "went round the wall's end";
  EXPECT_LT(std::hypot(last.x - x, last.z - (z + 60.0f)), 3.0f) << "arrived";
}

// A hunting dinosaur comes to rest in front of the player and bites from there; the player who
// walks into it is stopped by its body. In no frame is the view inside one of the creature's parts
// (its bite, a trigger meant to reach the player, aside), and it never comes nearer than the
// stopping distance its agent was given, less the mover's skin and a frame's steering.
TEST(ConsoleLevel, ABitingDinosaurAndThePlayerWalkingIntoItKeepApart) {
  // Sent to hunt the player, or guarding where it stands until it sees the player.
  const struct {
    const char* kind;
    const char* brain;
    bool meet = false;
  } cases[] = {{"Raptor", "hunt=1"},       {"Stego", "hunt=1"},       {"Rex", "hunt=1"},
               {"Raptor", "standWatch=1"}, {"Stego", "standWatch=1"}, {"Rex", "standWatch=1"},
               {"Raptor", "hunt=1", true}, {"Stego", "hunt=1", true}, {"Rex", "hunt=1", true}};
  for (const auto& c : cases) {
    const char* kind = c.kind;
    SCOPED_TRACE(testing::Message() << kind << " " << c.brain);
    ConsoleRig rig(std::nullopt, 1.0 / 60.0);
    content::registerScenes(*rig.world);
    rig.run("play 0");
    rig.console->execute("frames 10");
    rig.take();
    GameObject* player = rig.world->findWithTag("Player");
    GameObject* camera = rig.world->findWithTag("MainCamera");
    ASSERT_TRUE(player && camera);
    PlayerCore* core = player->getComponent<PlayerCore>();
    core->hitPoints = 1.0e6f;  // bitten for as long as the test needs
    const Vec3 start = player->transform().position();
    const Json spawned =
        rig.run(std::string("spawn ") + kind + " Biter " + std::to_string(start.x) + " " +
                std::to_string(start.z + (c.meet ? 30.0f : 12.0f)) + " yaw=180 hp=100000 " + c.brain);
    ASSERT_EQ(spawned["ok"], true) << spawned.dump();
    GameObject* biter = rig.world->find("Biter");
    ASSERT_TRUE(biter);
    const float stop = biter->getComponent<NavAgent>()->stoppingDistance();
    std::vector<SphereCollider*> parts;
    biter->getComponentsInChildren<SphereCollider>(parts);
    std::erase_if(parts, [](SphereCollider* c) { return c->isTrigger(); });
    ASSERT_FALSE(parts.empty());

    float nearest = 1e9f;
    auto frame = [&](int n) {
      rig.runner->step();
      const Vec3 eye = camera->transform().position();
      for (SphereCollider* part : parts) {
        ASSERT_GT(math::distance(eye, part->worldCentre()), part->worldRadius())
            << "the view is inside " << part->gameObject().name() << " at frame " << n;
      }
      const Vec3 gap = biter->transform().position() - player->transform().position();
      const float apart = std::hypot(gap.x, gap.z);
      ASSERT_GE(apart, stop - 0.15f) << "frame " << n;
      nearest = std::min(nearest, apart);
    };
    int n = 0;
    if (c.meet) {
      rig.run("aim Biter body");
      rig.run("input axis Vertical 1");
      rig.run("player sprint on");
    }
    for (; n < 600 && core->hitsTaken() < 2; ++n) frame(n);
    ASSERT_GE(core->hitsTaken(), 2) << "it reached the player and bit";
    ASSERT_EQ(rig.run("aim Biter body")["ok"], true);
    rig.run("input axis Vertical 1");
    const int bitten = core->hitsTaken();
    nearest = 1e9f;
    for (int end = n + 300; n < end; ++n) frame(n);
    EXPECT_LT(nearest, stop + 0.1f) << "walked up to it";
    EXPECT_GT(core->hitsTaken(), bitten) << "bitten on meanwhile";
  }
}

namespace {
// The named creature's entry in the level's state, or null.
Json creatureNamed(const Json& state, const char* name) {
  for (const Json& c : state["creatures"]) {
    if (c["name"] == name) return c;
  }
  return Json();
}
}  // namespace

TEST(ConsoleLevel, CreatureNumbersOutsideTheirStatedBoundsAreRefusedWithTheReason) {
  ConsoleRig rig;
  content::registerScenes(*rig.world);
  rig.run("play 1");
  rig.console->execute("frames 10");
  rig.take();
  const struct {
    const char* line;
    const char* reason;  // part of the error
  } refused[] = {
      {"spawn Raptor A 41 33 runSpeed=-1", "runSpeed takes a number from 0 to 100"},
      {"spawn Raptor A 41 33 runSpeed=1e39", "runSpeed"},
      {"spawn Raptor A 41 33 walkSpeed=nan", "walkSpeed"},
      {"spawn Raptor A 41 33 listenRange=-3", "listenRange"},
      {"spawn Raptor A 41 33 attackRange=inf", "attackRange"},
      {"spawn Raptor A 41 33 randomSpawnChance=1.5", "randomSpawnChance"},
      {"spawn Raptor A 41 33 hp=-5", "hp"},
      {"spawn Raptor A 41 33 hp=1e39", "hp takes a number from 0 to 1000000"},
      {"spawn Raptor A 41 33 firstWaypoint=-2147483648", "firstWaypoint takes a whole number"},
      {"spawn Raptor A 41 33 faction=1e30", "faction takes a whole number from 0 to 1000"},
      {"spawn Raptor A 41 33 faction=2.5", "faction"},
      {"spawn Raptor A 41 33 yaw=1e39", "yaw"},
      {"spawn Raptor A 1e300 33", "X takes a number"},
      {"spawn Raptor A 41 -1e39", "Z takes a number"},
      {"spawn Raptor A 900 900", "no ground under 900 900"},
  };
  for (const auto& r : refused) {
    Json answer = rig.run(r.line);
    EXPECT_EQ(answer["ok"], false) << r.line;
    EXPECT_NE(answer.value("error", "").find(r.reason), std::string::npos) << r.line << ": " << answer.dump();
  }
  EXPECT_TRUE(creatureNamed(rig.run("state"), "A").is_null()) << "a refused spawn leaves nothing behind";

  ASSERT_EQ(rig.run("spawn Raptor A 41 33 runSpeed=8")["ok"], true);
  for (const char* line :
       {"creature A set walkSpeed 1e39", "creature A set runSpeed -1", "creature A set hp inf",
        "creature A set firstWaypoint -2147483648", "creature A faction 1e30",
        "creature A goto 1e300 60 walk", "roster order 3 1e39"}) {
    Json answer = rig.run(line);
    EXPECT_EQ(answer["ok"], false) << line;
    EXPECT_TRUE(answer["error"].is_string()) << line;
  }
  // The refused speeds never reach the creature, which walks on at its own.
  EXPECT_EQ(rig.run("creature A goto 60 60 walk")["ok"], true);
  rig.console->execute("frames 60");
  rig.take();
  const Json a = creatureNamed(rig.run("state"), "A");
  ASSERT_FALSE(a.is_null());
  EXPECT_EQ(a["agent"]["onMesh"], true);
  EXPECT_LE(a["agent"]["speed"].get<double>(), 8.0);
}

TEST(ConsoleLevel, ACreatureSpawnedBesideAnotherStandsOnTheGroundAndIsToldWhenOffTheMesh) {
  ConsoleRig rig;
  content::registerScenes(*rig.world);
  rig.run("play 1");
  rig.console->execute("frames 10");
  rig.take();
  const Json first = rig.run("spawn Raptor A 41 33");
  rig.console->execute("frames 2");
  rig.take();
  const Json beside = rig.run("spawn Raptor B 41.3 33");
  EXPECT_EQ(beside["onMesh"], true);
  EXPECT_NEAR(beside["position"][1].get<double>(), first["position"][1].get<double>(), 0.1)
      << "on the ground, not on the other creature's back";
  EXPECT_FALSE(beside.contains("warning"));
  rig.console->execute("frames 2");
  rig.take();
  EXPECT_FALSE(creatureNamed(rig.run("state"), "B")["routines"].empty());
  // A house's roof is ground, but not the navigation mesh's.
  const Json roof = rig.run("spawn Raptor C 38 15");
  EXPECT_EQ(roof["ok"], true);
  EXPECT_EQ(roof["onMesh"], false);
  EXPECT_TRUE(roof["warning"].is_string());
}

// The state lists where each shown button is on the screen and what it reads, in the screen's
// pixels from its top-left corner; hidden buttons have neither.
TEST(GameEndToEnd, StateGivesEachShownButtonsRectangleAndCaption) {
  GameRig rig;
  engine::screen(*rig.world).setSize(640, 360);
  rig.run("frames 1");
  Json state = rig.state();
  bool sawPlay = false, sawHidden = false;
  for (const Json& b : state["buttons"]) {
    if (b["name"] == "play") {
      sawPlay = true;
      EXPECT_EQ(b["caption"], "PLAY");
      ASSERT_EQ(b["rect"].size(), 4u);
      const double x = b["rect"][0], y = b["rect"][1], w = b["rect"][2], h = b["rect"][3];
      EXPECT_GE(x, 0.0);
      EXPECT_GE(y, 0.0);
      EXPECT_LE(x + w, 640.0);
      EXPECT_LE(y + h, 360.0);
      EXPECT_NEAR(w, 480.0 / 3.0, 0.01) << "the reference layout at a third of its size";
    }
    if (b["name"] == "levelBack1") {
      sawHidden = true;
      EXPECT_FALSE(b.contains("rect"));
      EXPECT_FALSE(b.contains("caption"));
    }
  }
  EXPECT_TRUE(sawPlay);
  EXPECT_TRUE(sawHidden);
}
