#include <gtest/gtest.h>

#include <ostream>
#include <vector>

#include "tests/mediator/MediatorRig.h"

using namespace hunt;
using engine::SimulatedAdmob;
using engine::SimulatedVexaAds;
using hunt::test::MediatorPeer;
using hunt::test::MediatorRig;

// After both networks fail long enough for the retries to give up, a press still asks for a
// video, so that it comes back once fill does.
TEST(MediatorRecovery, TheRewardedVideoComesBackAfterAnOutageOnceFillReturns) {
  MediatorRig rig;
  rig.admob.setFill(false);
  rig.vexa.setFill(false);
  rig.start();
  rig.seconds(400.0);
  ASSERT_GT(rig.state().videoLoad.failedCount, ZarnelAdmob::kMaxRetriedFailures) << "the retries gave up";
  rig.admob.setFill(true);
  rig.seconds(60.0);
  EXPECT_FALSE(ZarnelAdmob::s_IsVideoReady(*rig.t.world)) << "nothing asks by itself any more";

  bool answered = false;
  ZarnelAdmob::s_ShowRewardVideo(*rig.t.world, [&](bool) { answered = true; });
  EXPECT_EQ(rig.toast.lastText(), ZarnelAdmob::kVideoNotReady);
  EXPECT_EQ(rig.admob.describe().rewardedState, SimulatedAdmob::AdState::Loading)
      << "the press starts a load";
  ZarnelAdmob::s_ShowRewardVideo(*rig.t.world, nullptr);  // a second press while it loads asks nothing more
  EXPECT_EQ(rig.admob.describe().queuedEvents, 1u);
  rig.seconds(1.0);
  ASSERT_TRUE(ZarnelAdmob::s_IsVideoReady(*rig.t.world));
  ZarnelAdmob::s_ShowRewardVideo(*rig.t.world, [&](bool) { answered = true; });
  rig.seconds(5.0);
  EXPECT_TRUE(answered);
}

struct StuckCase {
  QvAdMode mode;
  const char* name;
};

void PrintTo(const StuckCase& c, std::ostream* os) { *os << c.name; }

class MediatorWatchdog : public ::testing::TestWithParam<StuckCase> {};

// An interstitial whose end never arrives must not leave replay and restart on "Loading..." for
// ever: its action runs, once, a bounded time after the show; a late end then reaches nobody.
TEST_P(MediatorWatchdog, AnInterstitialWhoseEndNeverComesRunsItsActionOnceAfterTheWatchdog) {
  MediatorRig rig;
  MediatorPeer::setMode(*rig.t.world, GetParam().mode);
  rig.start();
  if (GetParam().mode == QvAdMode::AdmobOnly) {
    rig.admob.holdNextUntilSceneChange(MediatorRig::Ad::Interstitial, MediatorRig::Event::Closed);
  } else {
    rig.vexa.holdNextUntilSceneChange(SimulatedVexaAds::Event::Finish);
  }
  int runs = 0;
  ZarnelAdmob::s_ShowInterstitial(
      *rig.t.world, 0.25f, [&] { ++runs; }, true);
  rig.seconds(0.5);
  ASSERT_TRUE(rig.state().interstitialActionPending);
  rig.seconds(ZarnelAdmob::kAdWatchdogSeconds - 1.0);
  EXPECT_EQ(runs, 0) << "a long ad is waited for";
  rig.seconds(1.0);
  EXPECT_EQ(runs, 1);

  // A newer request's action is not run by the stuck ad's late end.
  int later = 0;
  ZarnelAdmob::s_ShowInterstitial(
      *rig.t.world, 1000.0f, [&] { ++later; }, true);
  rig.t.world->scenes().add(5, [](engine::World&) {});
  rig.t.world->loadScene(5);
  rig.seconds(2.0);
  EXPECT_EQ(runs, 1);
  EXPECT_EQ(later, 0);
}

INSTANTIATE_TEST_SUITE_P(Networks, MediatorWatchdog,
                         ::testing::Values(StuckCase{QvAdMode::AdmobOnly, "admob closed event lost"},
                                           StuckCase{QvAdMode::VexaAdOnly, "second network finish lost"}));

struct StuckRewardCase {
  const char* name;
  QvAdMode mode;
  engine::SimulatedAdmob::RewardOutcome outcome;
  bool paid;  // what the callback hears at the watchdog
};

void PrintTo(const StuckRewardCase& c, std::ostream* os) { *os << c.name; }

class MediatorRewardedWatchdog : public ::testing::TestWithParam<StuckRewardCase> {};

// A rewarded video whose end is held back is answered once at the watchdog with the reward the
// game heard before; the end that arrives later pays nothing again, and videos show again.
TEST_P(MediatorRewardedWatchdog, ARewardedVideoWhoseEndNeverComesIsAnsweredOnceAfterTheWatchdog) {
  const StuckRewardCase& c = GetParam();
  MediatorRig rig;
  MediatorPeer::setMode(*rig.t.world, c.mode);
  rig.admob.setRewardOutcome(c.outcome);
  rig.start();
  if (c.mode == QvAdMode::AdmobOnly) {
    rig.admob.holdNextUntilSceneChange(MediatorRig::Ad::Rewarded, MediatorRig::Event::Closed);
  } else {
    rig.vexa.holdNextUntilSceneChange(SimulatedVexaAds::Event::Finish);
  }
  std::vector<bool> heard;
  ZarnelAdmob::s_ShowRewardVideo(*rig.t.world, [&](bool earned) { heard.push_back(earned); });
  rig.seconds(ZarnelAdmob::kAdWatchdogSeconds - 1.0);
  EXPECT_TRUE(heard.empty()) << "a long video is waited for";
  rig.seconds(1.5);
  EXPECT_EQ(heard, std::vector<bool>{c.paid});

  rig.t.world->scenes().add(5, [](engine::World&) {});
  rig.t.world->loadScene(5);
  rig.seconds(2.0);
  EXPECT_EQ(heard, std::vector<bool>{c.paid}) << "the late end answers nobody";
  rig.seconds(ZarnelAdmob::kVideoReloadSeconds + 1.0);
  ASSERT_TRUE(ZarnelAdmob::s_IsVideoReady(*rig.t.world));
  int later = 0;
  ZarnelAdmob::s_ShowRewardVideo(*rig.t.world, [&](bool) { ++later; });
  rig.seconds(5.0);
  EXPECT_EQ(later, 1);
}

INSTANTIATE_TEST_SUITE_P(
    Networks, MediatorRewardedWatchdog,
    ::testing::Values(StuckRewardCase{"admob close held after the reward", QvAdMode::AdmobOnly,
                                      engine::SimulatedAdmob::RewardOutcome::Earn, true},
                      StuckRewardCase{"admob close held, closed early", QvAdMode::AdmobOnly,
                                      engine::SimulatedAdmob::RewardOutcome::CloseEarly, false},
                      StuckRewardCase{"second network finish held", QvAdMode::VexaAdOnly,
                                      engine::SimulatedAdmob::RewardOutcome::Earn, false}));

// A second rewarded show while one is up gets the not-ready answer instead of a second video.
TEST(MediatorRecovery, ARewardedRequestWhileAVideoIsUpIsNotReady) {
  MediatorRig rig;
  rig.start();
  ASSERT_TRUE(ZarnelAdmob::s_IsVideoReady(*rig.t.world));
  int firsts = 0, seconds = 0;
  ZarnelAdmob::s_ShowRewardVideo(*rig.t.world, [&](bool) { ++firsts; });
  rig.seconds(0.5);
  ASSERT_EQ(rig.admob.describe().rewardedState, SimulatedAdmob::AdState::Showing);
  EXPECT_FALSE(ZarnelAdmob::s_ShowRewardVideoIfReady(*rig.t.world, [&](bool) { ++seconds; }));
  ZarnelAdmob::s_ShowRewardVideo(*rig.t.world, [&](bool) { ++seconds; });
  EXPECT_EQ(rig.toast.lastText(), ZarnelAdmob::kVideoNotReady);
  EXPECT_NE(rig.vexa.describe().placements[1], SimulatedVexaAds::PlacementState::Showing)
      << "no second video";
  rig.seconds(5.0);
  EXPECT_EQ(firsts, 1);
  EXPECT_EQ(seconds, 0);
}

// The simulated networks hold one full-screen ad at a time, as the real ones do.
TEST(MediatorRecovery, ANetworkRefusesAShowWhileOneOfItsFullScreenAdsIsUp) {
  MediatorRig rig;
  rig.start();
  ASSERT_TRUE(rig.state().interstitialLoaded);
  ASSERT_TRUE(rig.state().rewardedLoaded);
  ZarnelAdmob::s_ShowInterstitial(*rig.t.world, 0.0f, nullptr, true);
  rig.seconds(0.25);
  ASSERT_EQ(rig.admob.describe().interstitialState, SimulatedAdmob::AdState::Showing);
  rig.admob.rewardedVideo().show();
  rig.seconds(0.25);
  EXPECT_EQ(rig.admob.describe().rewardedState, SimulatedAdmob::AdState::Loaded);

  rig.seconds(10.0);
  rig.vexa.show("video");
  rig.vexa.show("rewardedVideo");
  rig.seconds(0.25);
  EXPECT_EQ(rig.vexa.describe().placements[1], SimulatedVexaAds::PlacementState::Ready);
}

// An interstitial asked for over the mediator's own rewarded video is not shown; its action runs.
TEST(MediatorRecovery, AnInterstitialOverARewardedVideoRunsItsActionAtOnce) {
  MediatorRig rig;
  rig.start();
  ZarnelAdmob::s_ShowRewardVideo(*rig.t.world, nullptr);
  rig.seconds(0.25);
  int runs = 0;
  ZarnelAdmob::s_ShowInterstitial(
      *rig.t.world, 0.0f, [&] { ++runs; }, true);
  rig.seconds(0.25);
  EXPECT_EQ(runs, 1);
  EXPECT_NE(rig.admob.describe().interstitialState, SimulatedAdmob::AdState::Showing);
}

// An AdMob video the user left through closes at the leave, and its own end still arrives later.
// Arriving over the second network's video, whose finish is lost with that network then silent,
// it must not end that video: the video's callback is answered once, by the watchdog, and a
// request made meanwhile neither takes its place nor goes unanswered itself.
TEST(MediatorRecovery, ALateAdmobCloseOverASilentSecondNetworkVideoLeavesItAnsweredOnce) {
  MediatorRig rig;
  rig.vexa.setShowSeconds(20.0f);
  rig.start();
  std::vector<bool> first, second, third;
  ZarnelAdmob::s_ShowRewardVideo(*rig.t.world, [&](bool earned) { first.push_back(earned); });
  rig.seconds(0.5);
  ASSERT_EQ(rig.admob.describe().rewardedState, SimulatedAdmob::AdState::Showing);
  rig.admob.leaveApplicationThroughShownAd();
  rig.admob.setFill(false);
  rig.seconds(0.25);
  ASSERT_EQ(first, std::vector<bool>{false});

  rig.vexa.dropNext(SimulatedVexaAds::Event::Finish);
  ZarnelAdmob::s_ShowRewardVideo(*rig.t.world, [&](bool earned) { second.push_back(earned); });
  ASSERT_EQ(rig.vexa.describe().placements[1], SimulatedVexaAds::PlacementState::Showing);
  rig.vexa.setNeverAnswer(true);
  rig.seconds(30.0);  // the AdMob video's late end, then the lost finish and a silent reload
  const bool thirdStarted =
      ZarnelAdmob::s_ShowRewardVideoIfReady(*rig.t.world, [&](bool earned) { third.push_back(earned); });

  rig.seconds(ZarnelAdmob::kAdWatchdogSeconds + 5.0);
  EXPECT_EQ(second, std::vector<bool>{false}) << "the lost finish is answered once, as unearned";
  EXPECT_EQ(third.size(), thirdStarted ? 1u : 0u);
  EXPECT_EQ(first, std::vector<bool>{false});
}
