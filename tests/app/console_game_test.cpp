// The whole game from its first scene, with the simulated ad networks.

#include <gtest/gtest.h>

#include "ads/ZarnelAdmob.h"
#include "game/GameManager.h"
#include "os/Screen.h"
#include "tests/app/ConsoleRig.h"

using namespace engine;
using namespace engine::test;

// Completing level 4 already moves the run on to level 5, so replay loads level 5 with its 10
// enemies and not level 4 again. The counter then reads 00/10.
TEST(GameEndToEnd, ReplayAfterACompletionLoadsTheNextLevelThroughTheInterstitial) {
  GameRig rig;
  rig.completeLevel(4);
  ASSERT_EQ(rig.run("press replay")["ok"], true);
  rig.run("wait 1");
  EXPECT_TRUE(rig.state()["texts"].contains("loadingLine"));  // the interstitial is on screen
  // Nobody closes the ad here: the wait has to cover the rest of it as well as the load of the
  // level behind it.
  rig.run("wait 8");
  Json state = rig.state();
  EXPECT_EQ(state["run"]["level"], 5);
  EXPECT_EQ(state["run"]["enemies"], 10);
  EXPECT_EQ(state["texts"]["Enemy"], "00/10");
}

TEST(GameEndToEnd, TheDoubleCoinsVideoPaysTheRunAgainAndHidesItsButton) {
  GameRig rig;
  rig.completeLevel(4);
  // A new game holds 50 coins and level 4 pays 1400, which makes 1450. The video pays the same
  // 1400 again: the panel shows the run's earnings, 2 x 1400 = 2800, while the balance also keeps
  // the first 50 and reaches 2850.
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
  // The false leaves the simulated networks with no ad to give. The press itself is still
  // accepted, and the player learns of the missing video from the toast. The balance stays at the
  // opening 50 plus the 600 that level 2 paid.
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
  // The five minutes count from the payment and not from the press: counted from the press, 16 s
  // later the text would read 00:04:44 instead of 00:04:59. The balance is the opening 50 plus
  // 500.
  rig.run("wait 16");  // the simulated video plays for its length
  Json state = rig.state();
  EXPECT_EQ(rig.coins(), 550);
  EXPECT_EQ(state["texts"]["totalCoins"], "550");
  EXPECT_EQ(state["menu"]["videoBonus"]["available"], false);
  EXPECT_EQ(state["menu"]["videoBonus"]["countdown"], "00:04:59");
  // Moving the clock by 301 s passes the 300 s of the countdown at once, without running five
  // minutes of frames. The menu is read after one more frame.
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
  // After the refusals a well-formed line still works, and its value can be read back from the
  // state.
  EXPECT_EQ(rig.run("ads interstitial-seconds 2")["ok"], true);
  EXPECT_EQ(rig.state()["ads"]["admob"]["interstitialSeconds"], 2.0);
}

TEST(GameEndToEnd, AdFaultCommandsReachTheSimulatedNetworks) {
  GameRig rig;
  // Besides missing words and bad numbers, these lines give a network what only the other one has:
  // `unsupported` and `show-seconds` belong to vexa, `leave` to admob. A repeat count of 0 or 101
  // is out of range, and 1e3 is not taken as a count.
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
  // These lines also set up the values read back below, so changing a number here means changing
  // its check. Admob's events name the kind of ad first, as in `interstitial closed`, while vexa's
  // name only the event. The repeat count may be left out.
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

  // The bare word switches the fault on, the same as `on`. Admob is then reset with `clear`, which
  // also drops the four load failures still pending, and vexa with `off`, so both ways back are
  // covered.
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
  // Ten minutes is far longer than the test waits, so the interstitial can't end by itself and
  // only `ads close` can bring on the next level.
  rig.run("ads interstitial-seconds 600");
  rig.completeLevel(4);
  ASSERT_EQ(rig.coins(), 1450);

  // The interstitial before the next level: its close runs the replay's follow-up, the next level.
  ASSERT_EQ(rig.run("press replay")["ok"], true);
  rig.run("wait 1");
  ASSERT_EQ(rig.state()["ads"]["admob"]["interstitial"], "showing");
  Json refused = rig.run("ads skip");
  EXPECT_EQ(refused["ok"], false);
  // The refusal has to name the command that does fit this ad.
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
  // The run is in level 5 now. Its kill target is asked from the game, and the wait lets the
  // delayed completion pay before the balance is noted in `before`, the mark for the three videos
  // that follow.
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
  // The refused close must leave the video on screen, since the skip on the next line still finds
  // it.
  EXPECT_EQ(rig.run("ads close")["ok"], false);
  Json skipped = rig.run("ads skip");
  EXPECT_EQ(skipped["ok"], true);
  EXPECT_EQ(skipped["pressed"], "skip");
  rig.run("wait 2");
  EXPECT_EQ(rig.coins(), before);
  // The same button and the same balance as before, but this time nobody ends the video early, so
  // the payment can only depend on watching it through.
  ASSERT_EQ(rig.run("press vedioBut")["ok"], true);
  rig.run("wait 20");
  EXPECT_GT(rig.coins(), before) << "a video watched to its end pays";
}

TEST(GameEndToEnd, StateGivesEachShownButtonsRectangleAndCaption) {
  GameRig rig;
  // The reference layout is 1920 by 1080, three times this size each way, so the play button's 480
  // units come out 160 pixels wide. The frame that follows lets the new size take effect before
  // the state is read.
  engine::screen(*rig.world).setSize(640, 360);
  rig.run("frames 1");
  Json state = rig.state();
  // The checks sit inside a loop and would pass unnoticed if a button were missing from the list,
  // so these flags prove that both were met. A hidden button is still listed, only without its
  // rectangle and caption.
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
