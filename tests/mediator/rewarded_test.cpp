/*
 * Checks rewarded videos: who serves them, what the callback hears and when the next one loads. A
 * request is served in the call itself or refused with a toast. A served one is answered once,
 * with true only if the reward came before the close or, on the second network, if the video was
 * watched to its end. The close of an AdMob video sets a reload for ten seconds later, and a
 * readiness check can load sooner.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/Random.h"
#include "tests/mediator/MediatorRig.h"

using namespace hunt;
using engine::SimulatedAdmob;
using engine::SimulatedVexaAds;
using hunt::test::MediatorPeer;
using hunt::test::MediatorRig;

namespace {
// Collects what rewarded callbacks receive.
struct Results {
  std::vector<bool> got;
  OnCloseAdCallback callback() {
    // Captures this, so the Results object must stay where it is until its request has been
    // answered.
    return [this](bool ok) { got.push_back(ok); };
  }
};
}  // namespace

// ---- Readiness and who serves -------------------------------------------------------------------

struct ReadyCase {
  QvAdMode mode;
  bool admobFill;
  bool vexaFill;
  bool ready;
  const char* servedBy;  // "admob", "vexa" or "none"
};

class MediatorRewardedMode : public ::testing::TestWithParam<ReadyCase> {};

TEST_P(MediatorRewardedMode, ReadinessAndTheServingNetworkFollowTheMode) {
  const ReadyCase c = GetParam();
  MediatorRig rig;
  rig.admob.setFill(c.admobFill);
  rig.vexa.setFill(c.vexaFill);
  rig.start();
  MediatorPeer::setMode(*rig.t.world, c.mode);
  rig.admob.setFill(true);  // from now on a load would succeed, to tell loads apart from failures
  EXPECT_EQ(ZarnelAdmob::s_IsVideoReady(*rig.t.world), c.ready);

  Results results;
  ZarnelAdmob::s_ShowRewardVideo(*rig.t.world, results.callback());
  const std::string servedBy = c.servedBy;
  // No frame passes between the request and these checks: the video is already showing when the
  // call returns. An empty toast means that the request was not refused.
  EXPECT_EQ(rig.admob.describe().rewardedState == SimulatedAdmob::AdState::Showing, servedBy == "admob");
  EXPECT_EQ(rig.vexa.describe().placements[1] == SimulatedVexaAds::PlacementState::Showing,
            servedBy == "vexa");
  EXPECT_EQ(rig.toast.lastText(), servedBy == "none" ? ZarnelAdmob::kVideoNotReady : "");
  if (c.mode != QvAdMode::VexaAdOnly && !c.admobFill && c.ready) {
    EXPECT_EQ(rig.admob.describe().rewardedState, SimulatedAdmob::AdState::Loading)
        << "serving from the second network starts a new AdMob load in the same call";
  }
  rig.seconds(10.0);
  // A refused request gets only the toast: its callback is not called, not even with false.
  EXPECT_EQ(results.got, servedBy == "none" ? std::vector<bool>{} : std::vector<bool>{true});
}

// Mix takes AdMob first and the second network when AdMob has no video; the single modes ignore
// the other network even when it is ready.
INSTANTIATE_TEST_SUITE_P(Modes, MediatorRewardedMode,
                         ::testing::Values(ReadyCase{QvAdMode::Mix, true, true, true, "admob"},
                                           ReadyCase{QvAdMode::Mix, false, true, true, "vexa"},
                                           ReadyCase{QvAdMode::Mix, false, false, false, "none"},
                                           ReadyCase{QvAdMode::AdmobOnly, false, true, false, "none"},
                                           ReadyCase{QvAdMode::VexaAdOnly, true, true, true, "vexa"},
                                           ReadyCase{QvAdMode::VexaAdOnly, true, false, false, "none"}));

struct CheckCase {
  QvAdMode mode;
  bool admobFill;
  bool vexaFill;
  bool answer;
  bool startsAdmobLoad;
};

class MediatorRewardedCheck : public ::testing::TestWithParam<CheckCase> {};

// In a mode that uses AdMob, a check that finds no AdMob video starts a load, even when the second
// network already makes the answer true. In VexaAdOnly no AdMob load starts, and a ready AdMob
// video does not count.
TEST_P(MediatorRewardedCheck, CheckingLoadsAgainWhenAdMobHasNoVideo) {
  const CheckCase c = GetParam();
  MediatorRig rig;
  rig.admob.setFill(c.admobFill);
  rig.vexa.setFill(c.vexaFill);
  rig.start();
  MediatorPeer::setMode(*rig.t.world, c.mode);
  const SimulatedAdmob::AdState before = rig.admob.describe().rewardedState;
  ZarnelAdmob::s_CheckVideoReady(*rig.t.world, 0);
  EXPECT_EQ(rig.admob.describe().rewardedState == SimulatedAdmob::AdState::Loading, c.startsAdmobLoad);
  if (!c.startsAdmobLoad) {
    EXPECT_EQ(rig.admob.describe().rewardedState, before);
  }
  EXPECT_EQ(rig.mediator->CheckRewardVideoReady(), c.answer);
}

INSTANTIATE_TEST_SUITE_P(Modes, MediatorRewardedCheck,
                         ::testing::Values(CheckCase{QvAdMode::Mix, true, false, true, false},
                                           CheckCase{QvAdMode::Mix, false, true, true, true},
                                           CheckCase{QvAdMode::AdmobOnly, false, true, false, true},
                                           CheckCase{QvAdMode::VexaAdOnly, false, true, true, false},
                                           CheckCase{QvAdMode::VexaAdOnly, true, false, false, false}));

// ---- The result ---------------------------------------------------------------------------------

TEST(MediatorRewarded, TheResultIsTrueExactlyWhenTheRewardCameBeforeTheClose) {
  MediatorRig rig;
  rig.t.world->scenes().add(1, [](engine::World&) {});
  rig.t.world->scenes().add(2, [](engine::World&) {});
  rig.start();
  engine::Random rng(4242);
  int scene = 1;
  for (int trial = 0; trial < 80; ++trial) {
    SCOPED_TRACE(trial);
    ZarnelAdmob::s_CheckVideoReady(*rig.t.world,
                                   0);  // loads at once instead of ten seconds after the last close
    rig.seconds(0.5);
    ASSERT_TRUE(ZarnelAdmob::s_IsVideoReady(*rig.t.world));
    const bool earn = rng.value() < 0.5f;
    const bool rewardAfterClose = earn && rng.value() < 0.4f;  // the reward is held past the close
    rig.admob.setRewardOutcome(earn ? SimulatedAdmob::RewardOutcome::Earn
                                    : SimulatedAdmob::RewardOutcome::CloseEarly);
    // Repeated close and reward events must not add a second answer, because the first close
    // settles the request.
    rig.admob.repeatNext(MediatorRig::Ad::Rewarded, MediatorRig::Event::Closed, rng.range(0, 3));
    if (earn) rig.admob.repeatNext(MediatorRig::Ad::Rewarded, MediatorRig::Event::Rewarded, rng.range(0, 3));
    if (rewardAfterClose)
      rig.admob.holdNextUntilSceneChange(MediatorRig::Ad::Rewarded, MediatorRig::Event::Rewarded);

    Results results;
    ZarnelAdmob::s_ShowRewardVideo(*rig.t.world, results.callback());
    rig.seconds(4.0);
    // A reward held past the close counts as unearned: with earn and rewardAfterClose both true
    // the callback hears false.
    ASSERT_EQ(results.got, (std::vector<bool>{earn && !rewardAfterClose}));
    if (rewardAfterClose) {
      // Alternates between the two scenes, 3 - 1 = 2 and 3 - 2 = 1, because the held reward is
      // released by a scene change.
      scene = 3 - scene;
      ASSERT_TRUE(rig.t.world->loadScene(scene));
      rig.t.frames(2);  // the late reward arrives and finds no request
      ASSERT_EQ(results.got.size(), 1u);
    }
  }
}

struct VexaResultCase {
  engine::VexaShowResult result;
  bool success;
};

class MediatorRewardedVexa : public ::testing::TestWithParam<VexaResultCase> {};

// Without AdMob fill the request goes to the second network. Skipped and Failed still call the
// callback, with false.
TEST_P(MediatorRewardedVexa, ASecondNetworkVideoPaysOnlyWhenWatchedToTheEnd) {
  const VexaResultCase c = GetParam();
  MediatorRig rig;
  rig.admob.setFill(false);
  rig.start();
  rig.vexa.setResult(c.result);
  Results results;
  ZarnelAdmob::s_ShowRewardVideo(*rig.t.world, results.callback());
  EXPECT_EQ(rig.toast.lastText(), "");
  rig.seconds(5.0);
  EXPECT_EQ(results.got, (std::vector<bool>{c.success}));
}

INSTANTIATE_TEST_SUITE_P(Results, MediatorRewardedVexa,
                         ::testing::Values(VexaResultCase{engine::VexaShowResult::Finished, true},
                                           VexaResultCase{engine::VexaShowResult::Skipped, false},
                                           VexaResultCase{engine::VexaShowResult::Failed, false}));

TEST(MediatorRewarded, AClosedVideoLoadsAgainTenSecondsLater) {
  MediatorRig rig;
  rig.start();
  ZarnelAdmob::s_ShowRewardVideo(*rig.t.world, nullptr);
  rig.seconds(4.0);  // closed now
  ASSERT_EQ(rig.admob.describe().rewardedState, SimulatedAdmob::AdState::Idle);
  // The flag marks a reload that is waiting and is cleared when the load starts.
  ASSERT_TRUE(rig.state().videoClosed.error);
  // Stops one frame before the ten seconds are over; the next frame crosses the limit, which pins
  // the delay down to a frame.
  rig.seconds(10.0 - MediatorRig::kFrame);
  EXPECT_EQ(rig.admob.describe().rewardedState, SimulatedAdmob::AdState::Idle);
  rig.seconds(MediatorRig::kFrame);
  EXPECT_EQ(rig.admob.describe().rewardedState, SimulatedAdmob::AdState::Loading);
  EXPECT_FALSE(rig.state().videoClosed.error);
}

// The duplicate is gone within two frames although the test does not destroy it. Its end must not
// take the first mediator's event handlers along, nor may it leave a second set behind: exactly
// one true shows both.
TEST(MediatorRewarded, ALaterMediatorGoingLeavesTheLivingOneSubscribed) {
  MediatorRig rig;
  rig.start();
  // A handle turns false once its object is gone, where a plain reference would dangle.
  engine::Handle<engine::GameObject> duplicate(rig.t.world->createObject("Ads again"));
  duplicate->addComponent<ZarnelAdmob>();
  rig.t.frames(2);
  ASSERT_FALSE(duplicate);
  Results results;
  ZarnelAdmob::s_ShowRewardVideo(*rig.t.world, results.callback());
  rig.seconds(5.0);
  EXPECT_EQ(results.got, (std::vector<bool>{true}));
}
