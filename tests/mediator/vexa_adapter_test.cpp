/*
 * Drives QvVexaAds against the simulated ad network and checks what the caller of a show hears
 * back, and when. A show is accepted or refused at the call; its end reaches the adapter while
 * seconds() steps the world, or when a test calls onVexaAdsFinish itself. Plain videos also write
 * the interstitial clock kept in ZarnelAdmob's state for the same world, which the tests read
 * directly. The last test puts the sample screen on top of the adapter and follows its text.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "ads/vexaAds_sample.h"
#include "tests/mediator/MediatorRig.h"
#include "ui/Text.h"

using namespace hunt;
using engine::SimulatedVexaAds;
using engine::VexaShowResult;
using hunt::test::MediatorRig;
using Outcome = std::pair<bool, std::string>;

namespace {
// An adapter on its own object, started, with both placements ready; no mediator.
struct AdapterRig : MediatorRig {
  // The initialiser needs t.world, which the MediatorRig base has built by then. This is only a
  // reference: it dangles once a test destroys the object.
  QvVexaAds& ads = t.world->createObject("vexa").addComponent<QvVexaAds>();
  AdapterRig() {
    t.frames(1);
    seconds(0.5);
  }
};
}  // namespace

TEST(VexaAdapter, AShowWhileNotReadyReturnsFalseAndNeverCallsBackLater) {
  AdapterRig rig;
  // Fill goes off only now, after the constructor has let both placements load, so there is
  // exactly one ad of each kind to use up.
  rig.vexa.setFill(false);
  rig.vexa.setResult(VexaShowResult::Skipped);
  // Use both placements up, one after the other (one ad on screen at a time); without fill they
  // do not come back.
  ASSERT_TRUE(rig.ads.ShowVideoAd(nullptr));
  rig.seconds(30.0);
  ASSERT_TRUE(rig.ads.ShowRewardVideo(nullptr));
  rig.seconds(30.0);
  ASSERT_FALSE(rig.ads.IsVideoAdReady());
  ASSERT_FALSE(rig.ads.IsRewardVideoReady());

  int actions = 0, callbacks = 0;
  // Both refusals happen at the call. A real rewarded finish follows below, so a callback wrongly
  // kept from here would show in the counters.
  EXPECT_FALSE(rig.ads.ShowVideoAd([&] { ++actions; }));
  EXPECT_FALSE(rig.ads.ShowRewardVideo([&](bool, const std::string&) { ++callbacks; }));
  rig.vexa.setFill(true);
  rig.seconds(30.0);
  ASSERT_TRUE(rig.ads.IsRewardVideoReady());
  ASSERT_TRUE(rig.ads.ShowRewardVideo(nullptr));  // a later show finishes; the refused callback stays out
  rig.seconds(5.0);
  EXPECT_EQ(actions, 0);
  EXPECT_EQ(callbacks, 0);
}

struct ResultCase {
  VexaShowResult result;
  Outcome outcome;
};

class VexaAdapterResult : public ::testing::TestWithParam<ResultCase> {};

TEST_P(VexaAdapterResult, TheRewardedCallbackGetsSuccessOnlyForAFinishedVideoAndTheResultName) {
  const ResultCase c = GetParam();
  AdapterRig rig;
  rig.vexa.setResult(c.result);
  // The network reports the end more than once, so the adapter has to let go of its pending
  // callback at the first report.
  rig.vexa.repeatNext(SimulatedVexaAds::Event::Finish, 2);
  std::vector<Outcome> got;
  ASSERT_TRUE(rig.ads.ShowRewardVideo([&](bool ok, const std::string& msg) { got.emplace_back(ok, msg); }));
  EXPECT_TRUE(rig.ads.hasPendingReward());
  rig.seconds(5.0);
  EXPECT_EQ(got, (std::vector<Outcome>{c.outcome})) << "once, whatever the repeats";
  EXPECT_FALSE(rig.ads.hasPendingReward());
}

TEST_P(VexaAdapterResult, APlainVideoEndingAnyWayStampsTheInterstitialClockAndRunsItsActionOnce) {
  const ResultCase c = GetParam();
  AdapterRig rig;
  rig.vexa.setResult(c.result);
  rig.vexa.repeatNext(SimulatedVexaAds::Event::Finish, 2);
  int runs = 0;
  ASSERT_TRUE(rig.ads.ShowVideoAd([&] { ++runs; }));
  // Taken after the show has begun, so a stamp made at the show instead of at the end fails the
  // comparison below.
  const double shownAt = rig.now();
  rig.seconds(5.0);
  EXPECT_EQ(runs, 1);
  EXPECT_GT(ZarnelAdmob::state(*rig.t.world).LastInterstitialAdClosedTime, static_cast<float>(shownAt));
}

INSTANTIATE_TEST_SUITE_P(Results, VexaAdapterResult,
                         ::testing::Values(ResultCase{VexaShowResult::Finished, {true, "Finished"}},
                                           ResultCase{VexaShowResult::Skipped, {false, "Skipped"}},
                                           ResultCase{VexaShowResult::Failed, {false, "Failed"}}));

TEST(VexaAdapter, ANewShowReplacesWhatIsPendingAndAStrayFinishOnlyStampsTheClock) {
  AdapterRig rig;
  std::vector<int> ran;
  ASSERT_TRUE(rig.ads.ShowVideoAd([&] { ran.push_back(1); }));
  rig.ads.onVexaAdsFinish("video", VexaShowResult::Finished);  // the stray end of some other show
  EXPECT_EQ(ran, (std::vector<int>{1}));
  // A value the clock cannot reach by itself: the next finish has no action left to run, yet must
  // still write the present time.
  ZarnelAdmob::state(*rig.t.world).LastInterstitialAdClosedTime = -100.0f;
  rig.ads.onVexaAdsFinish("video", VexaShowResult::Finished);
  EXPECT_EQ(ran.size(), 1u);
  EXPECT_FLOAT_EQ(ZarnelAdmob::state(*rig.t.world).LastInterstitialAdClosedTime,
                  static_cast<float>(rig.now()));
  rig.ads.onVexaAdsFinish("elsewhere", VexaShowResult::Finished);
  rig.ads.onVexaAdsFinish("rewardedVideo", VexaShowResult::Finished);
  EXPECT_EQ(ran.size(), 1u);
}

TEST(VexaAdapter, OnAnUnsupportedPlatformItNeitherListensNorInitialises) {
  MediatorRig rig;
  // Set before the adapter exists; AdapterRig would already have started one on a supported
  // platform.
  rig.vexa.setSupported(false);
  QvVexaAds& ads = rig.t.world->createObject("vexa").addComponent<QvVexaAds>();
  rig.seconds(5.0);
  EXPECT_FALSE(ads.initialised());
  EXPECT_FALSE(rig.vexa.describe().initialized);
  EXPECT_EQ(rig.vexa.describe().listeners, 0u);
  EXPECT_FALSE(ads.IsVideoAdReady());
  EXPECT_FALSE(ads.ShowRewardVideo(nullptr));
}

TEST(VexaAdapter, ADestroyedAdapterStopsListening) {
  AdapterRig rig;
  ASSERT_EQ(rig.vexa.describe().listeners, 1u);
  ASSERT_TRUE(rig.ads.ShowVideoAd(nullptr));
  // A video is still up, so its finish comes due after the adapter has gone.
  rig.t.world->destroy(rig.ads.gameObject());
  rig.seconds(5.0);  // the finish finds nobody
  EXPECT_EQ(rig.vexa.describe().listeners, 0u);
}

// ---- The sample screen --------------------------------------------------------------------------

TEST(VexaSample, TheTextSaysWhatCameOfEachPress) {
  AdapterRig rig;
  engine::GameObject& screen = rig.t.world->createObject("sample");
  auto& sample = screen.addComponent<vexaAds_sample>();
  auto& text = screen.addComponent<engine::Text>();
  sample.m_Text = &text;
  sample.OnVideo();
  EXPECT_EQ(text.text, "VIDEO NOT READY!") << "no adapter set";

  sample.m_QvVexaAds = &rig.ads;
  sample.OnVideo();
  EXPECT_EQ(text.text, "OK");
  rig.seconds(10.0);  // one full-screen ad at a time: the video ends first
  rig.vexa.setResult(VexaShowResult::Skipped);
  sample.OnRewardVideo();
  EXPECT_EQ(text.text, "OK");
  // The second press finds the placement in use and changes only the text; the first press's
  // callback is still pending and writes its message later.
  sample.OnRewardVideo();
  EXPECT_EQ(text.text, "REWARD VIDEO NOT READY!");
  rig.seconds(3.0);
  EXPECT_EQ(text.text, "msg: Skipped");
  rig.seconds(1.0);
  rig.vexa.setResult(VexaShowResult::Finished);
  sample.OnRewardVideo();
  rig.seconds(5.0);
  EXPECT_EQ(text.text, "Show video ok");
}
