// Levels played from the console: kills, shots, creatures and what state shows of them.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "content/LevelGround.h"
#include "fps/PlayerCore.h"
#include "game/GameManager.h"
#include "nav/NavAgent.h"
#include "physics/SphereCollider.h"
#include "prefs/PrefsStore.h"
#include "tests/app/ConsoleRig.h"

using namespace engine;
using namespace engine::test;

TEST(ConsoleLevel, PlayKillAndWaitCompleteLevelFour) {
  ConsoleRig rig;
  content::registerScenes(*rig.world);
  EXPECT_EQ(rig.run("play 4")["ok"], true);
  rig.console->execute("frames 2");
  rig.take();
  EXPECT_EQ(rig.run("kill 7")["killed"], 7);
  // Completion is a delayed call that acts about two seconds after the last kill. The rig's frames
  // are 0.1 s long, so 2.5 s passes it with some frames to spare.
  rig.run("wait 2.5");
  Json state = rig.run("state");
  EXPECT_EQ(state["scene"], 2);
  EXPECT_EQ(state["texts"]["coinsComplete"], "x 1400");
  EXPECT_EQ(state["run"]["level"], 5);
  EXPECT_EQ(state["run"]["once"], false);
  EXPECT_EQ(state["scenery"]["setting"], "farmland");
  for (const char* kind : {"trees", "bushes", "rocks", "grass", "fences", "props"})
    EXPECT_GT(state["scenery"][kind].get<int>(), 0) << kind;
  // There are six kinds of scenery above, and however many pieces stand in the level they may take
  // no more than six batches.
  EXPECT_LE(state["scenery"]["batches"].get<int>(), 6);
  // Seven kills pay 1400, 200 each, on top of the 50 a new game starts with. The saved mode1 holds
  // the level to play next, 5, the same as the run's level above.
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

  // 100 less 30 leaves 70, in the display and in its text alike. One frame after the hurt the red
  // edge must still be over half strength, and ten frames later it must be gone completely.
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
  // The two creatures are placed from the player's own position, 3 m to either side along x, so
  // turning to one puts the other straight behind. Their settings are the same, which leaves the
  // crosshair as the only difference between them.
  const float x = player["position"][0].get<float>(), z = player["position"][2].get<float>();
  auto following = [&](const char* name) {
    Json state = rig.run("state");
    for (const Json& c : state["creatures"]) {
      if (c["name"] == name) return c["senses"]["followPlayer"].get<bool>();
    }
    // A missing creature is recorded as a failure here, because the false returned next would
    // otherwise satisfy the checks that expect a creature not to follow.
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
  // Aiming alone must not command it. This check before the tap shows that the change below comes
  // from the Use button.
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
    // The rows run in order on one game, and each expects the slot in hand after its key. Slots 5
    // and 8 are not carried, so those keys leave the slot of the row before: 2 stays 2, then 1
    // stays 1. Slot 1 is carried without any setting made here.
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
  // Skips dead creatures, because a try that failed leaves a dead one of the same name behind. The
  // result is null when no living Far is listed.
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
    // The 400 hit points let the creature outlive the rifle's hit, so its speed and health can
    // still be read once the bullet has landed.
    rig.run("spawn Raptor Far " + std::to_string(x + spot[0]) + " " + std::to_string(z + spot[1]) +
            " faction=1 standWatch=1 hp=400");
    rig.console->execute("frames 20");  // past the spawn grace and the fire rate
    rig.take();
    rig.run("player aim on");
    rig.run("aim Far body");
    longShot = rig.run("shoot")["longShot"] == true;
    if (longShot) break;
    // Kills the creature of this failed try, so that the next spot's Far is the only living one
    // that `aim` and the checks can mean.
    rig.run("creature Far hit 10000");
  }
  ASSERT_TRUE(longShot);
  // The key comes before any further frame is ordered, while the bullet is still in the air. The
  // state must then show slot 2 in hand and the rifle's bullet still on its way to Far.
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
  // The rifle takes 150 from the 400, which leaves 250. The animation is back at full speed too,
  // although the weapon that slowed it is no longer in hand.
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
  // Each round finds the first living creature, puts the player near it, aims at its head and
  // shoots, until the state counts seven kills. Sixty rounds is the limit, so a level that can't
  // be won fails the checks after the loop instead of running for ever.
  int shots = 0, headHits = 0;
  for (int round = 0; round < 60; ++round) {
    Json state = rig.run("state");
    if (state["run"]["killed"] == 7) break;
    // Points into this round's `state`, so it holds only as long as that object lives unchanged.
    // It is used up before the round ends.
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
    // An accepted `shoot` need not have fired, so ok is required every time while only fired shots
    // are counted.
    if (shot["fired"] == true) {
      ++shots;
      if (shot["head"] == true) ++headHits;
    }
    rig.run("wait 1.7");  // the rifle's fire rate
  }
  EXPECT_GT(headHits, 0);
  EXPECT_GE(shots, 7);
  // Leaves time for the last kill's slowed view to end and for the delayed completion to act. The
  // checks that follow need both: the time scale back at 1, the sights left and the panel filled.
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
  // Without a number `kill` takes one creature, which is all that level 21 has. The target is then
  // met on each of the next three frames, yet only one completion may be pending: one that was
  // asked for anew every frame would show up here as more calls or a higher count.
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
  // Three frames are 0.3 s, well before the completion is due, so the defeat comes while it is
  // still pending.
  rig.run("frames 3");
  EXPECT_EQ(rig.run("hurt 1000")["ok"], true);
  rig.run("wait 2.5");
  Json state = rig.run("state");
  // The seven kills are still paid on a defeat, and paid once: 50 + 1400 = 1450. A completion that
  // also acted would add its own panel text and could pay a second time.
  EXPECT_EQ(state["texts"]["coinsFailed"], "1400");
  EXPECT_FALSE(state["texts"].contains("coinsComplete"));
  EXPECT_EQ(engine::prefs(*rig.world).getInt("coins", 0), 1450);
}

// A run left failed (time at 0.0001) or paused (time at 0) must not hand its time scale on, nor
// a completion it still has pending act on the level just chosen.

TEST(ConsoleLevel, PlayFromAFailedOrPausedRunStartsTheNewRunAtFullSpeed) {
  const struct {
    const char* name;
    // The last two cases stop just short of the two seconds the completion needs, after 19 and 20
    // frames of 0.1 s. In the third the pause holds it back; in the fourth it would act almost at
    // once, so `play 5` has to drop it.
    std::vector<const char*> leave;  // how the level-4 run is left
  } cases[] = {
      {"failed", {"hurt 1000"}},
      {"paused", {"press pause"}},
      {"paused with its completion held back", {"kill 7", "frames 19", "press pause"}},
      {"with its completion about to act", {"kill 7", "frames 20"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh rig for each case, so that no saved mode1 is left over from the one before. The key
    // is written when a level completes, and its absence below therefore shows that level 4 never
    // did.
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
    // The new run must also be playable to its end: ten kills at 200 pay 2000, and level 6 becomes
    // the next one.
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
  // `kill 3` and `hurt 5` are well formed and fail only because no level is being played. The
  // others are wrong in themselves, such as a count of 0, a negative hurt or a level that is not a
  // number.
  for (const char* line : {"kill", "kill 3", "hurt 5", "kill 0", "kill x", "hurt -1", "play", "play four"}) {
    EXPECT_EQ(rig.run(line)["ok"], false) << line;
  }
}

TEST(ConsoleLevel, AimAndShootReachARoamingWalkerWhichFallsToOneShotOutsideTheKillCount) {
  ConsoleRig rig;
  content::registerScenes(*rig.world);
  rig.run("play 1");
  rig.console->execute("frames 120");
  rig.take();
  // Asks for the roamers anew at each call, so `before` and `after` are two separate readings. The
  // entry is returned as a copy because the list it comes from ends with the call.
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
  // 6 m along x and 4 m along z put the player about 7 m from where the walker was. It roams on
  // during the next 30 frames, so the aim goes by its name and not by this position.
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
  // A roamer's death doesn't count towards the level's target, so the run still shows no kills.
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
  // Thirty readings ten frames apart follow the wanderers for 30 s, so they are measured at many
  // places. Only the largest gap is kept, and fabs makes a foot above the ground count the same as
  // one below it.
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
  // Four wanderers at each of the 30 readings, 120 in all. Without this an empty list would leave
  // `worst` at 0 and the test would pass having measured nothing.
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
  // Its 12 m along x and 3 m along z give the 6 and 1.5 used as half sizes in the checks below, so
  // they have to change together. The middle is set 1 m above the ground.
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
  // One frame at a time, so that every position on the way is checked. 150 frames give it 15 s to
  // get round.
  for (int frame = 0; frame < 150; ++frame) {
    rig.console->execute("frames 1");
    rig.take();
    const Vec3 p = runner();
    const bool across = std::fabs(p.x - x) < 6.0f;
    ASSERT_FALSE(across && std::fabs(p.z - wallZ) < 1.5f) << "inside the wall at frame " << frame;
    // Catches a step that lands beyond the wall without ever being seen inside it. The product is
    // negative when the two positions lie on different sides: 2 m before and 2 m behind gives -4.
    // Both must be within the wall's width, because a creature that walks round the end changes
    // sides as well.
    ASSERT_FALSE(across && std::fabs(last.x - x) < 6.0f && (last.z - wallZ) * (p.z - wallZ) < 0.0f)
        << "stepped through the wall at frame " << frame;
    widest = std::max(widest, std::fabs(p.x - x));
    last = p;
  }
  // The wall ends 6 m from its middle, so a larger sideways distance means the creature went past
  // an end.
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
    // When set, the creature starts 30 m away instead of 12 and the player sprints at it from the
    // first frame, so the two meet at their combined speed.
    bool meet = false;
  } cases[] = {{"Raptor", "hunt=1"},       {"Stego", "hunt=1"},       {"Rex", "hunt=1"},
               {"Raptor", "standWatch=1"}, {"Stego", "standWatch=1"}, {"Rex", "standWatch=1"},
               {"Raptor", "hunt=1", true}, {"Stego", "hunt=1", true}, {"Rex", "hunt=1", true}};
  for (const auto& c : cases) {
    const char* kind = c.kind;
    SCOPED_TRACE(testing::Message() << kind << " " << c.brain);
    // Steps of a sixtieth of a second instead of the rig's usual 0.1 s, so the distances are
    // checked more finely. The 600 frames below are then 10 s and the 300 are 5 s.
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
    // Triggers are removed because the bite is meant to reach the player. What stays are the solid
    // parts the view must keep out of, and an empty list would make the check in each frame pass
    // without testing anything.
    std::erase_if(parts, [](SphereCollider* c) { return c->isTrigger(); });
    ASSERT_FALSE(parts.empty());

    float nearest = 1e9f;
    // Runs one frame, then checks the view against each solid part and the distance between the
    // two bodies. It returns nothing because ASSERT needs a void function, and a failed ASSERT
    // leaves only this call.
    auto frame = [&](int n) {
      rig.runner->step();
      const Vec3 eye = camera->transform().position();
      for (SphereCollider* part : parts) {
        ASSERT_GT(math::distance(eye, part->worldCentre()), part->worldRadius())
            << "the view is inside " << part->gameObject().name() << " at frame " << n;
      }
      // Only the distance over the ground counts. Height is left out, so a slope between the two
      // doesn't make them seem further apart.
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
    // Ends as soon as the second bite has landed, or after 10 s without it, which the check below
    // reports. n is declared outside the loop so that the second phase carries on the same frame
    // numbers.
    for (; n < 600 && core->hitsTaken() < 2; ++n) frame(n);
    ASSERT_GE(core->hitsTaken(), 2) << "it reached the player and bit";
    ASSERT_EQ(rig.run("aim Biter body")["ok"], true);
    // The aim is renewed first because forward means where the player looks, and the creature may
    // have moved since it was spawned.
    rig.run("input axis Vertical 1");
    const int bitten = core->hitsTaken();
    // Starts afresh so that only the walk into the creature counts. Together with the check in
    // each frame, the closest approach must lie between 0.15 m under and 0.1 m over the stopping
    // distance.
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
    // Returns a copy, since callers pass the answer to `state` directly and that object is gone
    // after the call.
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
  // 1e39 and 1e300 are fine as doubles but beyond the largest float, about 3.4e38, so they must be
  // refused before they turn into infinity. nan and inf are number words that a parser may accept,
  // and -2147483648 is the lowest 32-bit integer. Each error must contain its reason, and a
  // missing error reads as "" and fails.
  for (const auto& r : refused) {
    Json answer = rig.run(r.line);
    EXPECT_EQ(answer["ok"], false) << r.line;
    EXPECT_NE(answer.value("error", "").find(r.reason), std::string::npos) << r.line << ": " << answer.dump();
  }
  // Every refused line used the name A, so one look at the state covers them all.
  EXPECT_TRUE(creatureNamed(rig.run("state"), "A").is_null()) << "a refused spawn leaves nothing behind";

  // The same spawn with a speed within bounds goes through, which shows that the refusals above
  // were due to the values. The 8 is also the limit that the creature's speed is held to at the
  // end.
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
  // Six seconds of walking would show a bad speed or goal that had slipped through, as a creature
  // off the mesh or one faster than its run speed of 8.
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
  // Only 0.3 m from the first creature, so their bodies overlap and a search for the ground from
  // above could meet A's back first. Equal heights to within 0.1 m show that B was put on the
  // ground.
  const Json beside = rig.run("spawn Raptor B 41.3 33");
  EXPECT_EQ(beside["onMesh"], true);
  EXPECT_NEAR(beside["position"][1].get<double>(), first["position"][1].get<double>(), 0.1)
      << "on the ground, not on the other creature's back";
  EXPECT_FALSE(beside.contains("warning"));
  rig.console->execute("frames 2");
  rig.take();
  // Two frames later B has routines running, so a creature spawned this close to another also
  // comes to life.
  EXPECT_FALSE(creatureNamed(rig.run("state"), "B")["routines"].empty());
  // A house's roof is ground, but not the navigation mesh's.
  const Json roof = rig.run("spawn Raptor C 38 15");
  // Being off the mesh is no reason to refuse: the creature is spawned, and the answer tells of it
  // through onMesh and a warning text.
  EXPECT_EQ(roof["ok"], true);
  EXPECT_EQ(roof["onMesh"], false);
  EXPECT_TRUE(roof["warning"].is_string());
}

// The state lists where each shown button is on the screen and what it reads, in the screen's
// pixels from its top-left corner; hidden buttons have neither.
