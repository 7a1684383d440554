/*
 * Plays the level scene headlessly and checks how the game manager sets a level up, counts kills,
 * completes or fails a run, pays coins and moves between scenes. A test builds a LevelRig, kills
 * creatures or presses buttons, then steps frames of 0.1 s until the manager has reacted, and
 * reads panels, run state and the saved prefs. Timing is counted in frames: completion comes two
 * game seconds after the manager sees the last kill, so 19 frames are too few and 21 are enough.
 * The expected sums rest on 200 coins a kill and a new save that begins with 50.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "ads/ZarnelAdmob.h"
#include "anim/AnimationController.h"
#include "audio/AudioSystem.h"
#include "content/SoundClips.h"
#include "feedback/BubbleInfoUGUI.h"
#include "input/Input.h"
#include "tests/game/KillBetweenWrites.h"
#include "tests/game/LevelRig.h"
#include "tests/prefs/TempDir.h"

using namespace hunt;
using hunt::test::LevelRig;

namespace {
// Compares each component as a plain number with no wrapping of angles, so a turn must be expected
// in the form eulerAngles() gives it: 282.47, not -77.53.
void expectNear(engine::Vec3 a, engine::Vec3 b) {
  EXPECT_NEAR(a.x, b.x, 1e-3f);
  EXPECT_NEAR(a.y, b.y, 1e-3f);
  EXPECT_NEAR(a.z, b.z, 1e-3f);
}

// A mediator whose rewarded video is always ready and ends with the given outcome.
class RewardingMediator : public ZarnelAdmob {
 public:
  explicit RewardingMediator(bool reward) : reward_(reward) {}
  bool ShowRewardVideoIfReady(OnCloseAdCallback cb) override {
    // The callback runs inside the call, so a test can check the payment straight after the button
    // press without stepping a frame.
    if (cb) cb(reward_);
    return true;
  }
  bool IsRewardVideoReady() const override { return true; }

 private:
  bool reward_;
};

// Keeps the reward callback to call it whenever the test says.
class LateMediator : public ZarnelAdmob {
 public:
  // Reports the video as shown although the outcome is still open, which lets a test change scenes
  // before it delivers the reward through `pending`.
  bool ShowRewardVideoIfReady(OnCloseAdCallback cb) override {
    pending = std::move(cb);
    return true;
  }
  OnCloseAdCallback pending;
};

// With no template argument this adds the plain ZarnelAdmob, enough for tests that only need a
// mediator to exist. Further arguments go to the mediator's constructor, as the reward flag does
// for RewardingMediator.
template <class Mediator = ZarnelAdmob, class... Args>
void addMediator(LevelRig& rig, Args&&... args) {
  rig.world->createObject("Ads").addComponent<Mediator>(std::forward<Args>(args)...);
  rig.frames(1);  // it claims the slot when it starts
  // A failed ASSERT returns from this helper only, and the calling test runs on. It also needs a
  // function returning void, so the helper cannot hand back the mediator it made.
  ASSERT_NE(ZarnelAdmob::Instance(*rig.world), nullptr);
}

// Wins the level the rig is playing by killing exactly as many creatures as the manager asks for.
// The run then already carries the next level number, so tests that read Level or press a button
// afterwards see the raised value, except at level 30.
void completeLevel(LevelRig& rig) {
  rig.kill(rig.manager().Enemies);
  rig.frames(21);  // two seconds of game time and one frame
  ASSERT_TRUE(rig.visible("completepanel"));
}
}  // namespace

TEST(GameManagerScene, EveryReferenceIsWired) {
  LevelRig rig(4);
  GameManager& m = rig.manager();
  const GameManager::ObjectRef* objects[] = {
      &m.vedioBut,  &m.levelInfoPanel, &m.hod,      &m.pausepanel, &m.completepanel,
      &m.failpanel, &m.loadingpanel,   &m.player,   &m.joystick,   &m.houses,
      &m.runbtn,    &m.minimap,        &m.helptext, &m.nextbtn};
  for (const auto* o : objects) EXPECT_TRUE(*o);
  for (int level = 1; level <= 30; ++level) {
    ASSERT_TRUE(m.levels[static_cast<std::size_t>(level - 1)]) << level;
    std::vector<engine::HealthUnit*> creatures;
    // Only group 4 is active on this rig, so the search is told to take in inactive objects as
    // well; otherwise the other 29 groups would seem empty.
    m.levels[static_cast<std::size_t>(level - 1)]->getComponentsInChildren<engine::HealthUnit>(creatures,
                                                                                               true);
    // A group may hold spare creatures but not fewer than the target, or its level could never be
    // completed.
    EXPECT_GE(static_cast<int>(creatures.size()), GameManager::killTarget(level)) << level;
    for (auto* c : creatures) EXPECT_TRUE(c->diesAnimated());
  }
  EXPECT_TRUE(m.fpsplayer && m.Enemy && m.coinsFailed && m.coinsComplete && m.anim && m.scoreTxt &&
              m.levelInfoTxt);
}

TEST(GameManagerSetUp, FollowsTheLevelTable) {
  struct Case {
    int level;
    int enemies;
    bool help;
    const char* objective;  // null: the objective panel stays hidden
    bool animRuns;
  };
  // The rows sit on the edges of the rules: 0 and 31 lie just outside the table, 10 and 11 on
  // either side of the change of placement, and 20 and 21 where the objective panel begins to
  // show.
  const Case cases[] = {
      {0, 0, false, nullptr, true},
      {1, 2, true, nullptr, true},
      {4, 7, false, nullptr, false},
      {10, 23, false, nullptr, false},
      {11, 2, true, nullptr, true},
      {20, 23, false, nullptr, false},
      {21, 1, false, "Kill One Dino by 3 Body shots using any Sniper", false},
      {23, 2, false, "Kill Two Dino with Head shots using any Sniper", false},
      {29, 10, false, "Kill 10 Dino with Body shots using any Sniper", false},
      {30, 10, false, "Kill 10 Dino with Head shots using any Sniper", false},
      {31, 0, false, nullptr, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.level);
    LevelRig rig(c.level);
    GameManager& m = rig.manager();
    EXPECT_EQ(m.Enemies, c.enemies);
    for (int level = 1; level <= 30; ++level) {
      // For levels 0 and 31 the comparison is false for all thirty groups, so the arena must start
      // with none of them active.
      EXPECT_EQ(m.levels[static_cast<std::size_t>(level - 1)]->activeSelf(), level == c.level)
          << "group " << level;
    }
    EXPECT_EQ(rig.visible("helptext"), c.help);
    EXPECT_EQ(rig.visible("levelInfoPanel"), c.objective != nullptr);
    if (c.objective) {
      EXPECT_EQ(rig.text("levelInfoTxt"), c.objective);
    }
    EXPECT_EQ(m.anim->speed() > 0.0f, c.animRuns);

    // The placement moves and turns the body; from its first frame the walker keeps it upright
    // and lets it fall towards the ground, so only the first frame's drop is allowed in y.
    bool placementA = c.level <= 10;
    engine::Transform& body = m.player->transform();
    // The start points are offsets from 150: up to level 10 the body stands at x 26.1, z 27.5, and
    // from level 11 on at x 95.41, z 227.436 and 7.6 high.
    engine::Vec3 placed = placementA ? engine::Vec3{150.0f - 123.9f, 0.0f, 150.0f - 122.5f}
                                     : engine::Vec3{150.0f - 54.59f, 7.6f, 150.0f + 77.436f};
    // The expected y is put in place of the measured one, so this line tests x and z alone; the
    // two checks below bound the height.
    expectNear({body.position().x, placed.y, body.position().z}, placed);
    EXPECT_LE(body.position().y, placed.y);
    EXPECT_GT(body.position().y, placed.y - 0.5f);
    expectNear(body.eulerAngles(), {0.0f, placementA ? 70.26f : 282.47f, 0.0f});
    EXPECT_EQ(rig.visible("joystick"), placementA);
    // Accepts either spelling of the object's name, so where the houses must be hidden neither may
    // be found.
    EXPECT_EQ(rig.visible("houses") || rig.visible("Houses"), placementA);
    EXPECT_EQ(rig.visible("runbtn"), placementA);
    EXPECT_EQ(rig.run().Killed, 0);
    EXPECT_TRUE(m.once);
  }
}

TEST(GameManagerRun, CounterShowsTwoDigitsAndLastDinoIsSetWhenOneKillRemains) {
  LevelRig first(1);
  // Kills so far, then kills asked, each padded to two digits.
  EXPECT_EQ(first.text("Enemy"), "00/02");
  EXPECT_FALSE(first.run().lastDino);
  first.kill(1);
  first.frames(1);
  EXPECT_TRUE(first.run().lastDino);
  EXPECT_EQ(first.text("scoreTxt"), "200");

  LevelRig single(21);  // one kill asked: set on the first frame
  EXPECT_TRUE(single.run().lastDino);

  LevelRig tenth(10);
  tenth.kill(23);
  tenth.frames(1);
  EXPECT_EQ(tenth.text("Enemy"), "23/23");
}

TEST(GameManagerRun, CompletionTwoSecondsAfterTheLastKillPaysAndOpensTheNextLevel) {
  LevelRig rig(4);
  EXPECT_EQ(rig.kill(7), 7);
  // 1.9 s have passed on the rig's clock, just short of the two seconds.
  rig.frames(19);
  EXPECT_FALSE(rig.visible("completepanel"));
  rig.frames(2);
  EXPECT_TRUE(rig.visible("completepanel"));
  EXPECT_FALSE(rig.visible("hod"));
  EXPECT_FALSE(rig.visible("minimap"));
  EXPECT_EQ(rig.text("coinsComplete"), "x 1400");
  // Seven kills at 200 make 1400, added to the 50 the save began with.
  EXPECT_EQ(rig.prefs().getInt("coins", 0), 1450);
  EXPECT_EQ(rig.prefs().getInt("mode1", 0), 5);
  EXPECT_EQ(rig.run().Level, 5);
  EXPECT_FLOAT_EQ(rig.world->timeScale(), 1.0f);  // the world keeps running behind the panel

  rig.frames(40);  // the repeated requests find the run over
  EXPECT_EQ(rig.prefs().getInt("coins", 0), 1450);
  EXPECT_EQ(rig.run().Level, 5);
}

// The arena outside the level table asks for no kills, and must not take that as a target met.
TEST(GameManagerRun, TheArenaOutsideTheTableNeverCompletesNorWritesTheSavedProgress) {
  for (int level : {0, 31}) {
    SCOPED_TRACE(level);
    LevelRig rig(level);
    // Comparing the store's revision at the end covers writes to any key, not only to the coins
    // and the mode progress.
    const std::uint64_t before = rig.prefs().revision();
    rig.frames(60);
    EXPECT_FALSE(rig.visible("completepanel"));
    EXPECT_TRUE(rig.manager().once);
    EXPECT_EQ(rig.run().Level, level);
    // The score is set directly because LevelRig::kill() picks its group by Level - 1, which at
    // level 0 wraps round to a huge index.
    rig.run().score = 400;  // kills of creatures spawned into the arena by hand
    rig.player().applyDamage(1000.0f, nullptr, true);
    rig.frames(1);
    EXPECT_TRUE(rig.visible("failpanel"));
    EXPECT_EQ(rig.text("coinsFailed"), "400");
    EXPECT_EQ(rig.prefs().revision(), before) << "nothing is saved from the arena";
  }
}

TEST(GameManagerRun, ZoomBlockIsRaisedAtTheEndAndClearedByThePlayer) {
  LevelRig rig(2);
  rig.player().setZoomed(true);
  rig.kill(3);
  rig.frames(21);  // completion runs in this frame's delayed calls, after the player's step
  EXPECT_TRUE(rig.run().zoomblock);
  rig.frames(1);
  EXPECT_FALSE(rig.run().zoomblock);
  EXPECT_FALSE(rig.player().zoomed());
}

TEST(GameManagerRun, DefeatWithinTheTwoSecondsShowsOnlyTheFailedPanelAndPaysOnce) {
  LevelRig rig(4);
  rig.kill(7);
  // Half a second is enough for the manager to see the target met and ask for the completion, but
  // the defeat still comes before it is due.
  rig.frames(5);
  rig.player().applyDamage(1000.0f, nullptr, true);
  rig.frames(40);
  EXPECT_TRUE(rig.visible("failpanel"));
  EXPECT_FALSE(rig.visible("completepanel"));
  EXPECT_EQ(rig.text("coinsFailed"), "1400");
  EXPECT_EQ(rig.prefs().getInt("coins", 0), 1450);
  // At this scale the 40 frames amount to about 0.0004 s of game time, so a completion still
  // waiting for its two seconds does not come due.
  EXPECT_FLOAT_EQ(rig.world->timeScale(), 0.0001f);
  EXPECT_EQ(rig.run().Level, 4);
  // A completion of level 4 would have written 5 here; a lost run must leave the key absent.
  EXPECT_FALSE(rig.prefs().hasKey("mode1"));
}

TEST(GameManagerRun, AFailedRunStillPaysWhatItEarned) {
  LevelRig rig(4);
  rig.prefs().setInt("coins", 100);
  rig.kill(2);
  // Raises only the flag; the manager has to notice it in its next frame and end the run itself.
  rig.run().levelFailed = true;
  rig.frames(1);
  EXPECT_TRUE(rig.visible("failpanel"));
  // The 100 already saved plus two kills at 200.
  EXPECT_EQ(rig.prefs().getInt("coins", 0), 500);
}

TEST(GameManagerRun, PauseHoldsTheCompletionUntilResume) {
  LevelRig rig(3);
  rig.kill(5);
  // This frame lets the manager see the last kill and ask for the completion, so the pause finds a
  // request already waiting.
  rig.frames(1);
  ASSERT_TRUE(rig.press("pause"));
  EXPECT_TRUE(rig.visible("pausepanel"));
  EXPECT_TRUE(rig.player().paused());
  EXPECT_FLOAT_EQ(rig.world->timeScale(), 0.0f);
  // Ten seconds on the clock, five times the delay, yet no game time passes at scale 0.
  rig.frames(100);
  EXPECT_FALSE(rig.visible("completepanel"));
  ASSERT_TRUE(rig.press("resume"));
  EXPECT_FALSE(rig.player().paused());
  EXPECT_TRUE(rig.visible("hod"));
  EXPECT_TRUE(rig.visible("minimap"));
  rig.frames(21);
  EXPECT_TRUE(rig.visible("completepanel"));
}

TEST(GameManagerButtons, ThePauseKeyPausesResumesAndLeavesTheEndPanelsAlone) {
  LevelRig rig(4);
  // Holds the key for one frame and releases it for one, so the next tap counts as a new press and
  // not as the same key held down.
  auto tapEscape = [&] {
    auto& input = rig.world->service<engine::Input>();
    input.setKey("escape", true);
    rig.frames(1);
    input.setKey("escape", false);
    rig.frames(1);
  };
  tapEscape();
  EXPECT_TRUE(rig.visible("pausepanel"));
  EXPECT_FALSE(rig.visible("hod"));
  EXPECT_TRUE(rig.player().paused());
  EXPECT_FLOAT_EQ(rig.world->timeScale(), 0.0f);
  tapEscape();
  EXPECT_FALSE(rig.visible("pausepanel"));
  EXPECT_TRUE(rig.visible("hod"));
  EXPECT_FALSE(rig.player().paused());
  EXPECT_FLOAT_EQ(rig.world->timeScale(), 1.0f);

  completeLevel(rig);
  ASSERT_TRUE(rig.visible("completepanel"));
  tapEscape();
  EXPECT_FALSE(rig.visible("pausepanel"));
  EXPECT_FALSE(rig.player().paused());
}

TEST(GameManagerButtons, NextReopensTheMenuAtTheModeOfTheNextLevel) {
  struct Case {
    int level;
    int mode;
  };
  // The mode follows the level already raised by the completion: winning 9 gives 10, still mode 1,
  // while winning 10 gives 11, mode 2. Level 30 is not raised and stays in mode 3.
  for (Case c : {Case{9, 1}, Case{10, 2}, Case{20, 3}, Case{30, 3}}) {
    SCOPED_TRACE(c.level);
    LevelRig rig(c.level);
    completeLevel(rig);
    ASSERT_TRUE(rig.press("next"));
    EXPECT_EQ(rig.run().LevelComplete, c.mode);
    EXPECT_TRUE(rig.visible("loadingpanel"));
    // The load waits about a second behind the loading panel: after 9 frames the level is still
    // there, after 11 the menu has replaced it.
    rig.frames(9);
    EXPECT_EQ(rig.world->sceneIndex(), content::kLevelScene);
    rig.frames(2);
    EXPECT_EQ(rig.world->sceneIndex(), LevelRig::kMenu);
  }
}

TEST(GameManagerButtons, HomeRestoresTimeAndLoadsTheMenu) {
  LevelRig rig(5);
  ASSERT_TRUE(rig.press("pause"));
  ASSERT_TRUE(rig.press("home"));
  EXPECT_FLOAT_EQ(rig.world->timeScale(), 1.0f);
  EXPECT_FALSE(rig.visible("pausepanel"));
  EXPECT_TRUE(rig.visible("loadingpanel"));
  rig.frames(11);
  EXPECT_EQ(rig.world->sceneIndex(), LevelRig::kMenu);
}

TEST(GameManagerButtons, ReplayNeedsALivingMediatorAndThenStartsTheRaisedLevel) {
  LevelRig alone(4);
  completeLevel(alone);
  ASSERT_TRUE(alone.press("replay"));
  EXPECT_TRUE(alone.visible("loadingpanel"));
  EXPECT_FALSE(alone.visible("completepanel"));
  alone.frames(5);
  EXPECT_EQ(alone.manager().Enemies, 7);  // no reload without a mediator

  LevelRig rig(4);
  addMediator(rig);
  completeLevel(rig);
  ASSERT_TRUE(rig.press("replay"));
  // The scene loads at the end of the first frame and the new manager sets itself up in the
  // second.
  rig.frames(2);
  EXPECT_EQ(rig.run().Level, 5);
  EXPECT_EQ(rig.manager().Enemies, 10);  // a new run of level 5
  EXPECT_EQ(rig.run().Killed, 0);
  EXPECT_TRUE(rig.visible("hod"));
}

TEST(GameManagerButtons, CloseStopsTheNextButtonAnimationAndHidesTheHelp) {
  LevelRig rig(1);
  ASSERT_GT(rig.manager().anim->speed(), 0.0f);
  ASSERT_TRUE(rig.press("close"));
  EXPECT_FLOAT_EQ(rig.manager().anim->speed(), 0.0f);
  EXPECT_FALSE(rig.visible("helptext"));
}

TEST(GameManagerButtons, UnknownCommandsDoNothing) {
  LevelRig rig(4);
  // Commands are matched by case, so this is not the "pause" that the pause button stands for.
  rig.manager().canvasbtn("Pause");
  rig.manager().canvasbtn("");
  EXPECT_FALSE(rig.visible("pausepanel"));
  EXPECT_FLOAT_EQ(rig.world->timeScale(), 1.0f);
}

TEST(GameManagerDoubleCoins, ARewardedVideoPaysTheRunAgain) {
  LevelRig rig(4);
  addMediator<RewardingMediator>(rig, true);
  completeLevel(rig);
  ASSERT_TRUE(rig.press("vedioBut"));
  EXPECT_EQ(rig.text("coinsComplete"), "x 2800");
  // The starting 50, the payment for the completion, and the same sum once more for the video.
  EXPECT_EQ(rig.prefs().getInt("coins", 0), 50 + 1400 + 1400);
  // The button goes away after paying, so one run cannot be doubled twice.
  EXPECT_FALSE(rig.visible("vedioBut"));
}

TEST(GameManagerDoubleCoins, NoRewardOrNoVideoChangesNothing) {
  {
    LevelRig closed(4);
    addMediator<RewardingMediator>(closed, false);
    completeLevel(closed);
    ASSERT_TRUE(closed.press("vedioBut"));
    EXPECT_EQ(closed.text("coinsComplete"), "x 1400");
    EXPECT_EQ(closed.prefs().getInt("coins", 0), 1450);
    EXPECT_TRUE(closed.visible("vedioBut"));
  }
  LevelRig none(4);
  // This rig has no mediator, so the press must end in a message to the player. The toast exists
  // before the level is completed and has had frames to run by the time of the press.
  auto& toast = none.world->createObject("Toast").addComponent<BubbleInfoUGUI>();
  completeLevel(none);
  ASSERT_TRUE(none.press("vedioBut"));
  EXPECT_EQ(toast.lastText(), "VIDEO IS NOT READY!");
  EXPECT_EQ(none.prefs().getInt("coins", 0), 1450);
  EXPECT_TRUE(none.visible("vedioBut"));
}

// A reward earned is paid into the saved balance even when its level is gone; only the panel
// update is skipped, and it is paid once.
TEST(GameManagerDoubleCoins, ARewardArrivingAfterTheLevelIsGoneIsStillPaidOnce) {
  LevelRig rig(4);
  engine::GameObject& ads = rig.world->createObject("Ads");
  // Added by hand and not through addMediator() because the test needs the reference. It is used
  // after the menu has replaced the level, so the mediator has to survive a scene load.
  auto& mediator = ads.addComponent<LateMediator>();
  rig.frames(1);
  completeLevel(rig);
  ASSERT_TRUE(rig.press("vedioBut"));
  ASSERT_TRUE(rig.press("next"));
  rig.frames(11);
  ASSERT_EQ(rig.world->sceneIndex(), LevelRig::kMenu);
  ASSERT_TRUE(mediator.pending);
  mediator.pending(true);
  // Calling the same callback again must add nothing: the balance below holds one extra 1400, not
  // two.
  mediator.pending(true);
  EXPECT_EQ(rig.prefs().getInt("coins", 0), 1450 + 1400);
}

// ---- Faults found in play ---------------------------------------------------------------------

TEST(GameManagerFlow, CompletingTheLastLevelKeepsItTheLastLevel) {
  LevelRig rig(30);
  completeLevel(rig);
  // Other levels raise Level by one on completion; the last one has no successor and must keep its
  // number.
  EXPECT_EQ(rig.run().Level, 30);
  EXPECT_EQ(rig.prefs().getInt("mode3", 0), 30) << "nothing beyond 30 is opened";
  ASSERT_TRUE(rig.press("replay"));
  rig.frames(3);
  ASSERT_EQ(rig.world->sceneIndex(), content::kLevelScene);
  EXPECT_EQ(rig.run().Level, 30);
  EXPECT_EQ(rig.manager().Enemies, GameManager::killTarget(30));
  rig.frames(30);
  EXPECT_FALSE(rig.visible("completepanel")) << "replaying 30 does not complete by itself";
}

TEST(GameManagerFlow, CompletionIsAskedForOnceWhileTimeStandsStill) {
  LevelRig rig(4);
  rig.kill(rig.manager().Enemies);
  rig.frames(1);
  ASSERT_TRUE(rig.press("pause"));
  rig.frames(600);
  // The target stays met through all 600 frames, so a manager that asked again each frame would
  // pile up hundreds of waiting calls here.
  EXPECT_EQ(rig.world->scheduler().pendingCallCount(), 1u);
  ASSERT_TRUE(rig.press("resume"));
  rig.frames(21);
  EXPECT_TRUE(rig.visible("completepanel"));
  rig.frames(100);
  EXPECT_LE(rig.world->scheduler().pendingCallCount(), 1u);
}

TEST(GameManagerFlow, AFailureWhilePausedEndsThePauseFirst) {
  LevelRig rig(4);
  ASSERT_TRUE(rig.press("pause"));
  ASSERT_FLOAT_EQ(rig.world->timeScale(), 0.0f);
  // The defeat comes while the scale is 0 and the pause panel is open. Both must be undone before
  // the failed panel sets its own slow scale.
  rig.run().levelFailed = true;
  rig.frames(1);
  EXPECT_TRUE(rig.visible("failpanel"));
  EXPECT_FALSE(rig.visible("pausepanel"));
  EXPECT_FALSE(rig.player().paused());
  EXPECT_FLOAT_EQ(rig.world->timeScale(), 0.0001f);
}

TEST(GameManagerFlow, TheCounterTextIsWrittenWhenACounterChanges) {
  LevelRig rig(4);
  engine::Text* counter = rig.manager().Enemy.get();
  ASSERT_NE(counter, nullptr);
  EXPECT_EQ(counter->text, "00/07");
  // A foreign text in the label gives away any rewrite, even one that would put back the same
  // count.
  counter->text = "marker";
  rig.frames(5);
  EXPECT_EQ(counter->text, "marker") << "unchanged counters leave the text alone";
  rig.kill(1);
  rig.frames(1);
  EXPECT_EQ(counter->text, "01/07");
}

TEST(GameManagerKilled, AKillDuringACompletionLeavesTheProgressAndThePaymentTogether) {
  TempDir seed;
  {
    // The inner scope ends this store before its file is copied for the first child.
    engine::PrefsStore prefs = engine::PrefsStore::open(seed.path());
    prefs.setInt("mode1", 4);
    prefs.setInt("coins", 50);
  }
  const std::vector<std::string> keys = {"mode1", "coins"};
  auto saves =
      test::savesAfterEachKill(seed.path(), keys, [](const std::filesystem::path& dir, const auto& arm) {
        LevelRig rig(4);
        // The rig is first built on its own prefs and then switched to the copied save, so the
        // completion reads and writes the file that the parent reopens.
        engine::setPrefs(*rig.world, std::make_unique<engine::PrefsStore>(engine::PrefsStore::open(dir)));
        // A failed assertion in the child would not reach the parent's test result. The exit code
        // does: anything but 0 makes savesAfterEachKill() return an empty list, which the size
        // check below reports.
        if (rig.kill(7) != 7) _exit(2);
        // Armed only after the kills, so the counted write steps are those of the completion.
        arm(rig.prefs());
        rig.frames(21);
        if (!rig.visible("completepanel")) _exit(2);
      });
  // One save from a killed child and one from the run that reached its end are the least that
  // prove a write was interrupted.
  ASSERT_GE(saves.size(), 2u) << "the completion wrote nothing, or a child failed";
  const std::string before = "mode1=int:4; coins=int:50; ";
  const std::string after = "mode1=int:5; coins=int:1450; ";
  EXPECT_EQ(saves.back(), after);
  // The last entry comes from the child that was not killed and is checked above, so the loop
  // stops before it.
  for (std::size_t i = 0; i + 1 < saves.size(); ++i) {
    SCOPED_TRACE("killed after write step " + std::to_string(i + 1));
    // Either both keys are old or both are new. A mix such as level 5 with 50 coins would mean the
    // player lost the payment.
    EXPECT_TRUE(saves[i] == before || saves[i] == after) << saves[i];
  }
}

TEST(GameManagerRun, AWonLevelSoundsItsCoinsFromTheManagerAndALostOneDoesNot) {
  {
    LevelRig rig(4);
    // Drops the sounds recorded while the level was starting, so the count below covers the
    // completion alone.
    engine::audio(*rig.world).reset();
    completeLevel(rig);
    const engine::AudioSystem& audio = engine::audio(*rig.world);
    int coins = 0;
    for (std::size_t i = 0; i < audio.eventCount(); ++i) {
      const engine::AudioEvent& e = audio.event(i);
      if (e.kind != engine::AudioEventKind::OneShot || e.clip != content::kWinCoinsSound) continue;
      ++coins;
      EXPECT_EQ(e.source, "GameManager");
      // A blend of 0 plays the sound flat, with no position in the world.
      EXPECT_EQ(e.placement.spatialBlend, 0.0f);
    }
    EXPECT_EQ(coins, 1);
  }
  LevelRig rig(4);
  engine::audio(*rig.world).reset();
  // The lost run has earned 400 coins, so the silence is due to the defeat and not to an empty
  // score.
  rig.kill(2);
  rig.manager().LevelFailed();
  rig.frames(40);
  ASSERT_TRUE(rig.visible("failpanel"));
  const engine::AudioSystem& audio = engine::audio(*rig.world);
  for (std::size_t i = 0; i < audio.eventCount(); ++i)
    EXPECT_NE(audio.event(i).clip, content::kWinCoinsSound);
}
