#include <gtest/gtest.h>

#include <ostream>
#include <vector>

#include "tests/mediator/MediatorRig.h"

using namespace hunt;
using engine::SimulatedAdmob;
using engine::SimulatedVexaAds;
using hunt::test::MediatorPeer;
using hunt::test::MediatorRig;

// The mediator's flows when the user ends an ad with its own button, against the flows after the
// same ends that the networks report by themselves.

TEST(MediatorUserClose, AnInterstitialClosedByTheUserRunsItsActionOnceAtTheClose) {
  MediatorRig rig;
  rig.admob.setInterstitialSeconds(30.0f);
  rig.start();
  int runs = 0;
  ZarnelAdmob::s_ShowInterstitial(
      *rig.t.world, 0.0f, [&] { ++runs; }, false);
  rig.seconds(1.0);
  ASSERT_EQ(rig.admob.describe().interstitialState, SimulatedAdmob::AdState::Showing);
  ASSERT_TRUE(rig.admob.closeShownAd());
  EXPECT_EQ(runs, 0) << "the network reports the close; the press itself runs nothing";
  rig.t.frames(1);
  EXPECT_EQ(runs, 1);
  EXPECT_FLOAT_EQ(ZarnelAdmob::state(*rig.t.world).LastInterstitialAdClosedTime,
                  static_cast<float>(rig.now()));
  EXPECT_FALSE(rig.state().interstitialActionPending);
  rig.seconds(1.0);
  EXPECT_TRUE(rig.state().interstitialLoaded) << "the close starts the next load";
  rig.seconds(150.0);  // past the ad's own time and the watchdog
  EXPECT_EQ(runs, 1);
}

struct EarlyCase {
  const char* name;
  bool byUser;  // the user's close at one second; otherwise the network's own early close
};

void PrintTo(const EarlyCase& c, std::ostream* os) { *os << c.name; }

class MediatorEarlyClose : public ::testing::TestWithParam<EarlyCase> {};

// Closed before its end, a rewarded video pays nothing; the mediator then goes on as after any
// early close: the next rewarded request may start, and the video loads again ten seconds later.
TEST_P(MediatorEarlyClose, ARewardedVideoClosedBeforeItsEndPaysNothingAndLoadsAgain) {
  const EarlyCase& c = GetParam();
  MediatorRig rig;
  rig.admob.setRewardedSeconds(8.0f);
  if (!c.byUser) rig.admob.setRewardOutcome(SimulatedAdmob::RewardOutcome::CloseEarly);
  rig.start();
  std::vector<bool> got;
  ZarnelAdmob::s_ShowRewardVideo(*rig.t.world, [&](bool ok) { got.push_back(ok); });
  rig.seconds(1.0);
  if (c.byUser) {
    ASSERT_TRUE(rig.admob.closeShownAd());
  }
  rig.seconds(c.byUser ? MediatorRig::kFrame : 3.0);  // the network's own closes at half of 8 s
  ASSERT_EQ(rig.admob.describe().rewardedState, SimulatedAdmob::AdState::Idle);
  EXPECT_EQ(got, (std::vector<bool>{false}));
  EXPECT_FALSE(rig.state().rewardCallbacksPending);
  EXPECT_TRUE(rig.state().videoClosed.error);
  rig.seconds(10.0);
  EXPECT_EQ(rig.admob.describe().rewardedState, SimulatedAdmob::AdState::Loading);
  rig.seconds(1.0);
  ASSERT_TRUE(ZarnelAdmob::s_IsVideoReady(*rig.t.world));
  rig.admob.setRewardOutcome(SimulatedAdmob::RewardOutcome::Earn);
  ZarnelAdmob::s_ShowRewardVideo(*rig.t.world, [&](bool ok) { got.push_back(ok); });
  rig.seconds(9.0);
  EXPECT_EQ(got, (std::vector<bool>{false, true})) << "the next video, watched to its end, pays";
}

INSTANTIATE_TEST_SUITE_P(Closes, MediatorEarlyClose,
                         ::testing::Values(EarlyCase{"byTheUser", true}, EarlyCase{"byTheNetwork", false}));

// The second network's skip reaches the adapter as the finish it listens for, with the result
// "Skipped": the plain video runs the interstitial's action and stamps its clock, the rewarded one
// reports false.
TEST(MediatorUserClose, ASkippedSecondNetworkInterstitialRunsItsActionOnceAndStampsTheClock) {
  MediatorRig rig;
  rig.vexa.setShowSeconds(30.0f);
  rig.start();
  MediatorPeer::setMode(*rig.t.world, QvAdMode::VexaAdOnly);
  int runs = 0;
  ZarnelAdmob::s_ShowInterstitial(
      *rig.t.world, 0.0f, [&] { ++runs; }, false);
  rig.seconds(1.0);
  ASSERT_EQ(rig.vexa.describe().placements[0], SimulatedVexaAds::PlacementState::Showing);
  const float shownAt = ZarnelAdmob::state(*rig.t.world).LastInterstitialAdClosedTime;
  ASSERT_TRUE(rig.vexa.skipShownVideo());
  rig.t.frames(1);
  EXPECT_EQ(runs, 1);
  EXPECT_GT(ZarnelAdmob::state(*rig.t.world).LastInterstitialAdClosedTime, shownAt);
  EXPECT_FLOAT_EQ(ZarnelAdmob::state(*rig.t.world).LastInterstitialAdClosedTime,
                  static_cast<float>(rig.now()));
  rig.seconds(150.0);
  EXPECT_EQ(runs, 1);
}

TEST(MediatorUserClose, ASkippedSecondNetworkRewardedVideoPaysNothing) {
  MediatorRig rig;
  rig.admob.setFill(false);
  rig.vexa.setShowSeconds(30.0f);
  rig.start();
  std::vector<bool> got;
  ZarnelAdmob::s_ShowRewardVideo(*rig.t.world, [&](bool ok) { got.push_back(ok); });
  rig.seconds(1.0);
  ASSERT_EQ(rig.vexa.describe().placements[1], SimulatedVexaAds::PlacementState::Showing);
  ASSERT_TRUE(rig.vexa.skipShownVideo());
  rig.t.frames(1);
  EXPECT_EQ(got, (std::vector<bool>{false}));
  EXPECT_FALSE(rig.state().rewardCallbacksPending);
  rig.seconds(1.0);
  EXPECT_TRUE(ZarnelAdmob::s_IsVideoReady(*rig.t.world)) << "the placement was filled again";
  rig.seconds(60.0);
  EXPECT_EQ(got.size(), 1u);
}
