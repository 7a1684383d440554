/*
 * Drives the simulated AdMob service through whole ad lives and compares the exact list of events
 * the app hears with the state the service reports. A typical test sets the timings, attaches an
 * EventRecorder, loads, runs a frame so the answer arrives, shows, and then steps real time to the
 * expected moment. Requests change the service's own state, while events reach the handlers in
 * later frames, so the two are checked separately. Faults are armed before the event they are to
 * hit.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "core/Log.h"
#include "tests/adsdk/SdkRig.h"

using namespace engine;
using engine::test::EventRecorder;
using engine::test::SdkRig;
using Strings = std::vector<std::string>;

namespace {
constexpr const char* kUnit = "unit-for-tests-0123456789";

// Runs a callable in its frame step.
struct Probe : Component {
  // Empty until a test sets it, and the probe's starting frame runs before that, so onUpdate() has
  // to test it: calling an empty std::function throws.
  std::function<void()> step;
  void onUpdate() override {
    if (step) step();
  }
};
}  // namespace

// ---- Delivery -----------------------------------------------------------------------------------

TEST(SimulatedAdmob, EventsArriveAtTheStartOfTheNextFrameBeforeAnyFrameStep) {
  SdkRig rig;
  rig.admob.setLoadSeconds(0.0f);
  EventRecorder rec;
  auto interstitial = rig.admob.createInterstitial(kUnit);
  interstitial->events() = rec.events("i");
  std::vector<bool> loadedInStep;
  auto& probe = rig.t.world->createObject("probe").addComponent<Probe>();
  rig.t.frames(1);  // the probe starts
  probe.step = [&] { loadedInStep.push_back(interstitial->isLoaded()); };

  interstitial->load(AdRequest{});
  EXPECT_TRUE(rec.seen.empty()) << "never inside the request";
  rig.t.frames(1);
  EXPECT_EQ(loadedInStep, (std::vector<bool>{true})) << "delivered before the frame step read it";

  // A load made inside a frame step is answered in the next frame, not the same one.
  auto second = rig.admob.createInterstitial(kUnit);
  second->events() = rec.events("j");
  probe.step = [&] {
    // The first frame asks for the load and the second finds it loaded at the start of its step,
    // so only one load is requested.
    if (second->isLoaded()) return;
    second->load(AdRequest{});
    loadedInStep.push_back(second->isLoaded());
  };
  rig.t.frames(1);
  EXPECT_EQ(rec.seen, (Strings{"i loaded"}));
  rig.t.frames(1);
  EXPECT_EQ(rec.seen, (Strings{"i loaded", "j loaded"}));
}

// One row of the load test. The outcome is the word EventRecorder writes after the ad's name, so
// it must be spelt as there.
struct LoadCase {
  bool fill;
  float loadSeconds;
  const char* outcome;
};

class SimulatedAdmobLoad : public ::testing::TestWithParam<LoadCase> {};

TEST_P(SimulatedAdmobLoad, EveryAdKindAnswersAfterTheLoadTimeAsTheFillSays) {
  const LoadCase c = GetParam();
  SdkRig rig;
  rig.admob.setFill(c.fill);
  rig.admob.setLoadSeconds(c.loadSeconds);
  EventRecorder rec;
  auto banner = rig.admob.createBanner(kUnit, AdSize::standardBanner(), AdPosition::Top);
  auto interstitial = rig.admob.createInterstitial(kUnit);
  // The banner and the interstitial are objects the test owns; the rewarded video is one object
  // held by the service, so it takes its unit with each load instead of at creation.
  AdmobRewardedVideo& video = rig.admob.rewardedVideo();
  banner->events() = rec.events("b");
  interstitial->events() = rec.events("i");
  video.events() = rec.events("v");
  banner->load(AdRequest{});
  interstitial->load(AdRequest{});
  video.load(AdRequest{}, kUnit);

  // With 0.5 seconds this runs 0.375, three frames of silence, and the fourth frame brings the
  // answers.
  rig.seconds(c.loadSeconds - SdkRig::kFrame);
  EXPECT_TRUE(rec.seen.empty());
  rig.seconds(SdkRig::kFrame);
  const std::string o = c.outcome;
  // All three fall due in the same frame and come in the order they were requested, banner first.
  EXPECT_EQ(rec.seen, (Strings{"b " + o, "i " + o, "v " + o}));
  EXPECT_EQ(interstitial->isLoaded(), c.fill);
  EXPECT_EQ(video.isLoaded(), c.fill);
  EXPECT_EQ(rig.admob.describe().bannerVisible, c.fill) << "a loaded banner shows by itself";
}

INSTANTIATE_TEST_SUITE_P(Fill, SimulatedAdmobLoad,
                         ::testing::Values(LoadCase{true, 0.5f, "loaded"}, LoadCase{false, 0.5f, "failed"},
                                           LoadCase{true, 3.0f, "loaded"}, LoadCase{false, 2.0f, "failed"}));

// ---- Shows --------------------------------------------------------------------------------------

TEST(SimulatedAdmob, AShownInterstitialClosesAfterItsSecondsAndShowsOnlyOnce) {
  SdkRig rig;
  rig.admob.setLoadSeconds(0.0f);
  rig.admob.setInterstitialSeconds(2.0f);
  EventRecorder rec;
  auto interstitial = rig.admob.createInterstitial(kUnit);
  interstitial->events() = rec.events("i");
  interstitial->show();  // not loaded: nothing
  interstitial->load(AdRequest{});
  rig.t.frames(1);
  interstitial->show();
  EXPECT_FALSE(interstitial->isLoaded());
  interstitial->show();  // already showing: nothing more
  rig.t.frames(1);
  EXPECT_EQ(rec.seen, (Strings{"i loaded", "i opening"}));
  // One frame has passed since the show, so 1.75 more makes 1.875 seconds, a frame short of the
  // end; the next frame reaches 2.0 and brings the close.
  rig.seconds(2.0 - 2 * SdkRig::kFrame);
  EXPECT_EQ(rec.seen.size(), 2u);
  rig.seconds(SdkRig::kFrame);
  EXPECT_EQ(rec.seen, (Strings{"i loaded", "i opening", "i closed"}));
  rig.seconds(10.0);
  EXPECT_EQ(rec.seen.size(), 3u);
}

struct RewardCase {
  SimulatedAdmob::RewardOutcome outcome;
  double closesAfter;
  Strings events;
};

class SimulatedAdmobReward : public ::testing::TestWithParam<RewardCase> {};

TEST_P(SimulatedAdmobReward, TheOutcomeDecidesTheRewardAndWhenTheVideoCloses) {
  const RewardCase& c = GetParam();
  SdkRig rig;
  rig.admob.setLoadSeconds(0.0f);
  rig.admob.setRewardedSeconds(4.0f);
  rig.admob.setRewardOutcome(c.outcome);
  EventRecorder rec;
  AdmobRewardedVideo& video = rig.admob.rewardedVideo();
  video.events() = rec.events("v");
  video.load(AdRequest{}, kUnit);
  rig.t.frames(1);
  rec.seen.clear();
  video.show();
  // For Earn this is 3.875 of the 4 seconds, and the reward has not come yet: it arrives in the
  // same frame as the close, just ahead of it.
  rig.seconds(c.closesAfter - SdkRig::kFrame);
  EXPECT_EQ(rec.seen, (Strings{"v opening", "v started"}));
  rig.seconds(SdkRig::kFrame);
  EXPECT_EQ(rec.seen, c.events);
  EXPECT_FALSE(video.isLoaded()) << "a shown video must be loaded again";
}

// With a video of 4 seconds, Earn runs to the end and CloseEarly stops at half, 2 seconds, without
// a reward.
INSTANTIATE_TEST_SUITE_P(Outcomes, SimulatedAdmobReward,
                         ::testing::Values(RewardCase{SimulatedAdmob::RewardOutcome::Earn,
                                                      4.0,
                                                      {"v opening", "v started", "v rewarded", "v closed"}},
                                           RewardCase{SimulatedAdmob::RewardOutcome::CloseEarly,
                                                      2.0,
                                                      {"v opening", "v started", "v closed"}}));

TEST(SimulatedAdmob, BannerHideAndShowChangeWhatTheLoadMadeVisible) {
  SdkRig rig;
  rig.admob.setLoadSeconds(0.0f);
  auto banner = rig.admob.createBanner(kUnit, AdSize::standardBanner(), AdPosition::Top);
  banner->show();
  EXPECT_FALSE(rig.admob.describe().bannerVisible) << "nothing to show before it loads";
  banner->load(AdRequest{});
  rig.t.frames(1);
  EXPECT_TRUE(rig.admob.describe().bannerVisible);
  // hide() and show() take effect at once, with no frame run in between; only the load's result
  // needs one.
  banner->hide();
  EXPECT_FALSE(rig.admob.describe().bannerVisible);
  banner->show();
  EXPECT_TRUE(rig.admob.describe().bannerVisible);
  banner.reset();
  EXPECT_EQ(rig.admob.describe().banners, 0u);
}

TEST(SimulatedAdmob, ALoadWhileLoadingIsAnsweredOnce) {
  SdkRig rig;
  EventRecorder rec;
  AdmobRewardedVideo& video = rig.admob.rewardedVideo();
  video.events() = rec.events("v");
  video.load(AdRequest{}, kUnit);
  video.load(AdRequest{}, kUnit);
  rig.seconds(5.0);
  EXPECT_EQ(rec.seen, (Strings{"v loaded"}));
}

// ---- Object lifetime ----------------------------------------------------------------------------

TEST(SimulatedAdmob, EventsOfADestroyedAdAreDroppedAndAHandlerMayDestroyItsOwnAd) {
  SdkRig rig;
  rig.admob.setLoadSeconds(0.0f);
  rig.admob.setInterstitialSeconds(0.0f);
  EventRecorder rec;
  auto gone = rig.admob.createInterstitial(kUnit);
  gone->events() = rec.events("gone");
  gone->load(AdRequest{});
  // The load is still pending here, so its answer falls due in the next frame with nobody to
  // receive it. The recorder must stay empty to the end.
  gone.reset();

  // As the mediator does: the closed handler replaces the interstitial that reports it.
  std::unique_ptr<AdmobInterstitial> current = rig.admob.createInterstitial(kUnit);
  int closes = 0;
  current->events().closed = [&] {
    ++closes;
    // The new interstitial is created first and the assignment then destroys the old one, whose
    // closed event is still being handled. The service must therefore notice that the ad is gone
    // before it sends the two copies, and the count ends at one interstitial.
    current = rig.admob.createInterstitial(kUnit);
  };
  current->load(AdRequest{});
  rig.admob.repeatNext(SimulatedAdmob::Ad::Interstitial, SimulatedAdmob::Event::Closed, 2);
  rig.t.frames(1);
  current->show();
  rig.t.frames(3);
  EXPECT_TRUE(rec.seen.empty());
  EXPECT_EQ(closes, 1) << "the repeats were for the destroyed object";
  EXPECT_EQ(rig.admob.describe().interstitials, 1u);
}

// ---- Faults -------------------------------------------------------------------------------------

TEST(SimulatedAdmobFaults, ARepeatDeliversTheNextEventOfItsKindAgainAndIsUsedUp) {
  SdkRig rig;
  rig.admob.setLoadSeconds(0.0f);
  rig.admob.setRewardedSeconds(1.0f);
  EventRecorder rec;
  AdmobRewardedVideo& video = rig.admob.rewardedVideo();
  video.events() = rec.events("v");
  // The count is of extra copies: 2 gives three closes in the first round. The fault is spent on
  // that one event, so the second round has a single close again.
  rig.admob.repeatNext(SimulatedAdmob::Ad::Rewarded, SimulatedAdmob::Event::Closed, 2);
  for (int round = 0; round < 2; ++round) {
    video.load(AdRequest{}, kUnit);
    rig.t.frames(1);
    video.show();
    rig.seconds(1.0);
  }
  const Strings once{"v loaded", "v opening", "v started", "v rewarded", "v closed"};
  Strings expected{"v loaded", "v opening", "v started", "v rewarded", "v closed", "v closed", "v closed"};
  expected.insert(expected.end(), once.begin(), once.end());
  EXPECT_EQ(rec.seen, expected);
}

TEST(SimulatedAdmobFaults, AFailureBurstFailsTheNextLoadsWhateverTheFill) {
  SdkRig rig;
  rig.admob.setLoadSeconds(0.0f);
  EventRecorder rec;
  auto interstitial = rig.admob.createInterstitial(kUnit);
  interstitial->events() = rec.events("i");
  rig.admob.failNextLoads(3);
  // Each load gets a frame for its answer before the next request, because a load made while one
  // is pending is not answered separately. Three failures use up the burst and the fourth load
  // succeeds.
  for (int i = 0; i < 4; ++i) {
    interstitial->load(AdRequest{});
    rig.t.frames(1);
  }
  EXPECT_EQ(rec.seen, (Strings{"i failed", "i failed", "i failed", "i loaded"}));
}

TEST(SimulatedAdmobFaults, AHeldEventWaitsUntilAnotherSceneIsLoaded) {
  SdkRig rig;
  rig.t.world->scenes().add(1, [](World&) {});
  rig.t.world->scenes().add(2, [](World&) {});
  // The world needs a current scene first, so that loading scene 1 again can be told from loading
  // a different one, scene 2.
  ASSERT_TRUE(rig.t.world->loadScene(1));
  rig.t.frames(1);
  rig.admob.setLoadSeconds(0.0f);
  EventRecorder rec;
  AdmobRewardedVideo& video = rig.admob.rewardedVideo();
  video.events() = rec.events("v");
  rig.admob.holdNextUntilSceneChange(SimulatedAdmob::Ad::Rewarded, SimulatedAdmob::Event::Loaded);
  video.load(AdRequest{}, kUnit);
  rig.seconds(30.0);
  EXPECT_TRUE(rec.seen.empty());
  ASSERT_TRUE(rig.t.world->loadScene(1));
  rig.t.frames(2);
  EXPECT_TRUE(rec.seen.empty()) << "the same scene again is no change";
  ASSERT_TRUE(rig.t.world->loadScene(2));
  rig.t.frames(2);
  EXPECT_EQ(rec.seen, (Strings{"v loaded"}));
}

// A held close is the service's at its time and the app's only later: released while a newer
// video is up, it is heard but does not end that video.
TEST(SimulatedAdmobFaults, AHeldCloseEndsItsOwnShowOnTimeAndNeverANewerOne) {
  SdkRig rig;
  rig.t.world->scenes().add(1, [](World&) {});
  rig.admob.setLoadSeconds(0.0f);
  rig.admob.setRewardedSeconds(2.0f);
  EventRecorder rec;
  AdmobRewardedVideo& video = rig.admob.rewardedVideo();
  video.events() = rec.events("v");
  rig.admob.holdNextUntilSceneChange(SimulatedAdmob::Ad::Rewarded, SimulatedAdmob::Event::Closed);
  video.load(AdRequest{}, kUnit);
  rig.t.frames(1);
  video.show();
  // The video ends at 2 seconds, inside these 2.5: the service goes idle and the reward is heard
  // while the close stays held.
  rig.seconds(2.5);
  EXPECT_EQ(rig.admob.describe().rewardedState, SimulatedAdmob::AdState::Idle) << "off the screen at its end";
  EXPECT_EQ(rec.seen, (Strings{"v loaded", "v opening", "v started", "v rewarded"}));

  video.load(AdRequest{}, kUnit);
  rig.t.frames(1);
  video.show();
  rig.seconds(0.5);
  // No scene was loaded before in this test, so this counts as the change. The release comes
  // within 0.75 seconds of the second show's start, well before its own end at 2.
  ASSERT_TRUE(rig.t.world->loadScene(1));
  rig.t.frames(2);
  EXPECT_EQ(rec.seen.back(), "v closed") << "the first show's close, released";
  EXPECT_EQ(rig.admob.describe().rewardedState, SimulatedAdmob::AdState::Showing)
      << "the second show goes on";
  rig.seconds(2.0);
  EXPECT_EQ(rig.admob.describe().rewardedState, SimulatedAdmob::AdState::Idle);
  EXPECT_EQ(std::count(rec.seen.begin(), rec.seen.end(), "v closed"), 2);
}

TEST(SimulatedAdmobFaults, ALostEventMovesTheServiceOnButTheAppNeverHearsIt) {
  SdkRig rig;
  rig.admob.setLoadSeconds(0.0f);
  rig.admob.setInterstitialSeconds(1.0f);
  EventRecorder rec;
  auto interstitial = rig.admob.createInterstitial(kUnit);
  interstitial->events() = rec.events("i");
  rig.admob.dropNext(SimulatedAdmob::Ad::Interstitial, SimulatedAdmob::Event::Closed);
  // The drop hits the first round's close only. The second round loads and shows the same object
  // again, and its close is heard, which proves the fault was used up.
  for (int round = 0; round < 2; ++round) {
    interstitial->load(AdRequest{});
    rig.t.frames(1);
    interstitial->show();
    rig.seconds(1.5);
    EXPECT_EQ(rig.admob.describe().interstitialState, SimulatedAdmob::AdState::Idle)
        << "the ad left the screen in round " << round << " whether or not the app heard it";
  }
  EXPECT_EQ(rec.seen, (Strings{"i loaded", "i opening", "i loaded", "i opening", "i closed"}));
}

TEST(SimulatedAdmobFaults, NeverAnswerSilencesWhatIsQueuedAndWhatComesUntilCleared) {
  SdkRig rig;
  rig.admob.setLoadSeconds(1.0f);
  EventRecorder rec;
  AdmobRewardedVideo& video = rig.admob.rewardedVideo();
  video.events() = rec.events("v");
  video.load(AdRequest{}, kUnit);
  // The load was requested before the switch, so this covers an answer already due in one second;
  // the show further down covers events that start afterwards.
  rig.admob.setNeverAnswer(true);
  rig.seconds(2.0);
  EXPECT_TRUE(video.isLoaded()) << "the service itself loaded";
  video.show();
  rig.seconds(60.0);
  EXPECT_TRUE(rec.seen.empty());
  EXPECT_TRUE(rig.admob.describe().neverAnswer);
  rig.admob.clearFaults();
  EXPECT_FALSE(rig.admob.describe().neverAnswer);
  // Only the new load is heard: what was silenced is lost, not delivered late once the faults are
  // cleared. The sixty seconds above let the unheard show end, so this load finds the video idle.
  video.load(AdRequest{}, kUnit);
  rig.seconds(2.0);
  EXPECT_EQ(rec.seen, (Strings{"v loaded"}));
}

// ---- The user's close --------------------------------------------------------------------------

struct CloseCase {
  const char* name;
  SimulatedAdmob::Ad ad;
  SimulatedAdmob::RewardOutcome outcome;
  double closeAfter;  // real seconds after the show; 0 is the frame of the show itself
  Strings heard;      // after the show, up to and including the close
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// CloseCase. Without it a failing case would be printed as raw bytes instead of its name.
void PrintTo(const CloseCase& c, std::ostream* os) { *os << c.name; }

class SimulatedAdmobUserClose : public ::testing::TestWithParam<CloseCase> {};

// The close comes in the frame after the press, after whatever the show had sent before it, and
// it is the ad's only close: nothing comes when its own time would have been up.
TEST_P(SimulatedAdmobUserClose, TheCloseButtonEndsTheAdNowWithoutAReward) {
  const CloseCase& c = GetParam();
  SdkRig rig;
  rig.admob.setLoadSeconds(0.0f);
  rig.admob.setInterstitialSeconds(5.0f);
  rig.admob.setRewardedSeconds(8.0f);
  rig.admob.setRewardOutcome(c.outcome);
  EventRecorder rec;
  auto interstitial = rig.admob.createInterstitial(kUnit);
  AdmobRewardedVideo& video = rig.admob.rewardedVideo();
  interstitial->events() = rec.events("i");
  video.events() = rec.events("v");
  // Both ads are loaded although only one is shown, so the checks below can tell that the close
  // left the other one Loaded.
  interstitial->load(AdRequest{});
  video.load(AdRequest{}, kUnit);
  rig.t.frames(1);
  rec.seen.clear();
  if (c.ad == SimulatedAdmob::Ad::Interstitial) {
    interstitial->show();
  } else {
    video.show();
  }
  // With 0 this runs no frame at all, so the show's events are still unsent at the press. They
  // come in the next frame ahead of the close, which is why the expected lists start with the
  // opening either way.
  rig.seconds(c.closeAfter);
  const std::size_t before = rec.seen.size();
  ASSERT_TRUE(rig.admob.closeShownAd());
  EXPECT_EQ(rec.seen.size(), before) << "never inside the press";
  rig.t.frames(1);
  EXPECT_EQ(rec.seen, c.heard);
  const SimulatedAdmob::Description d = rig.admob.describe();
  EXPECT_EQ(d.interstitialState, c.ad == SimulatedAdmob::Ad::Interstitial ? SimulatedAdmob::AdState::Idle
                                                                          : SimulatedAdmob::AdState::Loaded);
  EXPECT_EQ(d.rewardedState, c.ad == SimulatedAdmob::Ad::Rewarded ? SimulatedAdmob::AdState::Idle
                                                                  : SimulatedAdmob::AdState::Loaded);
  // Longer than either ad would have run, so a close or a reward left over from the timed end
  // would show up here.
  rig.seconds(20.0);
  EXPECT_EQ(rec.seen, c.heard) << "the timed end was the close's; nothing more comes";
  EXPECT_FALSE(rig.admob.closeShownAd()) << "nothing on screen any more";
}

// The rewarded case at 6 of 8 seconds has passed the halfway point at which CloseEarly ends, and
// still earns nothing. The CloseEarly case is closed at 1 second, ahead of its own end at 4.
INSTANTIATE_TEST_SUITE_P(Ads, SimulatedAdmobUserClose,
                         ::testing::Values(CloseCase{"interstitial",
                                                     SimulatedAdmob::Ad::Interstitial,
                                                     SimulatedAdmob::RewardOutcome::Earn,
                                                     1.0,
                                                     {"i opening", "i closed"}},
                                           CloseCase{"interstitialAtOnce",
                                                     SimulatedAdmob::Ad::Interstitial,
                                                     SimulatedAdmob::RewardOutcome::Earn,
                                                     0.0,
                                                     {"i opening", "i closed"}},
                                           CloseCase{"rewardedThatWouldEarn",
                                                     SimulatedAdmob::Ad::Rewarded,
                                                     SimulatedAdmob::RewardOutcome::Earn,
                                                     6.0,
                                                     {"v opening", "v started", "v closed"}},
                                           CloseCase{"rewardedAtOnce",
                                                     SimulatedAdmob::Ad::Rewarded,
                                                     SimulatedAdmob::RewardOutcome::Earn,
                                                     0.0,
                                                     {"v opening", "v started", "v closed"}},
                                           CloseCase{"rewardedThatWouldCloseEarly",
                                                     SimulatedAdmob::Ad::Rewarded,
                                                     SimulatedAdmob::RewardOutcome::CloseEarly,
                                                     1.0,
                                                     {"v opening", "v started", "v closed"}}));

TEST(SimulatedAdmobUserClose, NothingToCloseWithoutAFullScreenAdAndTheBannerIsNone) {
  SdkRig rig;
  rig.admob.setLoadSeconds(0.0f);
  EventRecorder rec;
  auto banner = rig.admob.createBanner(kUnit, AdSize::standardBanner(), AdPosition::Bottom);
  auto interstitial = rig.admob.createInterstitial(kUnit);
  banner->events() = rec.events("b");
  interstitial->events() = rec.events("i");
  banner->load(AdRequest{});
  interstitial->load(AdRequest{});
  rig.t.frames(1);
  // Without a banner really on screen the refusal below would prove nothing. The loaded
  // interstitial does not count either until it is shown.
  ASSERT_TRUE(rig.admob.describe().bannerVisible);
  EXPECT_FALSE(rig.admob.closeShownAd());
  rig.seconds(2.0);
  EXPECT_EQ(rec.seen, (Strings{"b loaded", "i loaded"}));
  EXPECT_TRUE(rig.admob.describe().bannerVisible);
  EXPECT_TRUE(interstitial->isLoaded());
}

// The faults asked for the close still apply to the user's close: a lost one moves the service on
// unheard, a repeated one comes with its copies.
TEST(SimulatedAdmobUserClose, TheFaultsOfTheCloseStillApply) {
  SdkRig rig;
  rig.admob.setLoadSeconds(0.0f);
  rig.admob.setInterstitialSeconds(5.0f);
  EventRecorder rec;
  auto interstitial = rig.admob.createInterstitial(kUnit);
  interstitial->events() = rec.events("i");
  rig.admob.dropNext(SimulatedAdmob::Ad::Interstitial, SimulatedAdmob::Event::Closed);
  interstitial->load(AdRequest{});
  rig.t.frames(1);
  interstitial->show();
  rig.seconds(1.0);
  ASSERT_TRUE(rig.admob.closeShownAd());
  rig.t.frames(1);
  EXPECT_EQ(rig.admob.describe().interstitialState, SimulatedAdmob::AdState::Idle);
  EXPECT_EQ(rec.seen, (Strings{"i loaded", "i opening"}));

  // The drop was spent on the close above, so this fault meets a fresh one: the press brings the
  // close and two copies, all in the one frame that follows.
  rig.admob.repeatNext(SimulatedAdmob::Ad::Interstitial, SimulatedAdmob::Event::Closed, 2);
  interstitial->load(AdRequest{});
  rig.t.frames(1);
  interstitial->show();
  rig.seconds(1.0);
  ASSERT_TRUE(rig.admob.closeShownAd());
  rig.t.frames(1);
  EXPECT_EQ(rec.seen,
            (Strings{"i loaded", "i opening", "i loaded", "i opening", "i closed", "i closed", "i closed"}));
  // Seven is two events from the first round, two from the second and three closes; the ad's own
  // end after five seconds adds none.
  rig.seconds(10.0);
  EXPECT_EQ(rec.seen.size(), 7u);
}

// ---- The record ---------------------------------------------------------------------------------

TEST(SimulatedAdmob, RequestsShowsAndOutcomesAreLoggedWithoutTheUnitIdInFull) {
  LogCapture capture;
  SdkRig rig;
  rig.admob.setLoadSeconds(0.0f);
  auto interstitial = rig.admob.createInterstitial(kUnit);
  interstitial->load(AdRequest{});
  rig.t.frames(1);
  interstitial->show();
  rig.seconds(10.0);
  EXPECT_TRUE(capture.contains(LogLevel::Info, "ads: admob interstitial 1 load requested"));
  EXPECT_TRUE(capture.contains(LogLevel::Info, "ads: admob interstitial 1 loaded"));
  EXPECT_TRUE(capture.contains(LogLevel::Info, "ads: admob interstitial 1 shown"));
  EXPECT_TRUE(capture.contains(LogLevel::Info, "ads: admob interstitial 1 closed"));
  EXPECT_FALSE(capture.contains(kUnit));
  ASSERT_FALSE(rig.sdks.log().lines().empty());
  // The SDK's own log keeps the same text without the "ads: " prefix that the general log carries,
  // and the close is the newest line.
  EXPECT_EQ(rig.sdks.log().lines().back(), "admob interstitial 1 closed");
}
