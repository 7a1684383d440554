/*
 * Runs the simulated Vexa network, whose two placements load by themselves once initialize() is
 * called and load again after a show. Tests built on VexaRig begin with both placements ready and
 * the recorder cleared, then show a placement, step real time and compare the recorded words with
 * what isReady() reports. Events arrive in a later frame than the call that causes them, and a
 * lost, held or silenced finish does not stop the placement from reloading.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/Log.h"
#include "tests/adsdk/SdkRig.h"

using namespace engine;
using engine::test::SdkRig;
using engine::test::VexaRecorder;
using Strings = std::vector<std::string>;

namespace {
constexpr const char* kGameId = "1234567";

// Installed, listened to and initialised, with both placements ready.
struct VexaRig : SdkRig {
  VexaRecorder rec;
  VexaRig() {
    // The timings are set and the listener added before initialize(), which starts both placements
    // loading. Half a second later both are ready, and their two events are cleared so that tests
    // see only their own.
    vexa.setLoadSeconds(0.5f);
    vexa.setShowSeconds(4.0f);
    vexa.addListener(rec);
    vexa.initialize(kGameId, true);
    seconds(0.5);
    rec.seen.clear();
  }
  // rec is destroyed before the SdkRig base that holds the world, so it must be taken off first or
  // the service would keep a listener that is gone.
  ~VexaRig() { vexa.removeListener(rec); }
};
}  // namespace

TEST(SimulatedVexa, PlacementsFillThemselvesOnceInitialisedAndTheDefaultOneIsVideo) {
  SdkRig rig;
  VexaRecorder rec;
  rig.vexa.addListener(rec);
  rig.vexa.setLoadSeconds(1.0f);
  EXPECT_FALSE(rig.vexa.isReady());
  rig.seconds(5.0);
  EXPECT_TRUE(rec.seen.empty()) << "nothing loads before initialisation";

  rig.vexa.initialize(kGameId, false);
  rig.seconds(1.0 - SdkRig::kFrame);
  EXPECT_FALSE(rig.vexa.isReady("video"));
  rig.seconds(SdkRig::kFrame);
  EXPECT_EQ(rec.seen, (Strings{"ready video", "ready rewardedVideo"}));
  EXPECT_TRUE(rig.vexa.isReady());
  EXPECT_TRUE(rig.vexa.isReady("rewardedVideo"));
  EXPECT_FALSE(rig.vexa.isReady("elsewhere"));
  EXPECT_FALSE(rig.vexa.describe().liveAds);
  rig.vexa.removeListener(rec);
}

TEST(SimulatedVexa, WithoutFillAPlacementReportsAnErrorAndTriesAgainByItself) {
  SdkRig rig;
  VexaRecorder rec;
  rig.vexa.addListener(rec);
  rig.vexa.setFill(false);
  rig.vexa.setLoadSeconds(0.5f);
  rig.vexa.initialize(kGameId, true);
  rig.seconds(0.5);
  EXPECT_EQ(rec.seen, (Strings{"error no fill", "error no fill"}));
  rig.vexa.setFill(true);
  // Two waits in a row: the retry pause and then a load of 0.5 seconds. Fill was switched on
  // during the pause, so the load that follows it succeeds.
  rig.seconds(SimulatedVexaAds::kNoFillRetrySeconds + 0.5 - SdkRig::kFrame);
  EXPECT_FALSE(rig.vexa.isReady());
  rig.seconds(SdkRig::kFrame);
  EXPECT_TRUE(rig.vexa.isReady());
  EXPECT_TRUE(rig.vexa.isReady("rewardedVideo"));
  rig.vexa.removeListener(rec);
}

struct ShowCase {
  VexaShowResult result;
  double endsAfter;
  Strings events;
};

class SimulatedVexaShow : public ::testing::TestWithParam<ShowCase> {};

TEST_P(SimulatedVexaShow, AShowEndsWithExactlyOneFinishCarryingTheResultAndThePlacementLoadsAgain) {
  const ShowCase& c = GetParam();
  VexaRig rig;
  rig.vexa.setResult(c.result);
  rig.vexa.show("rewardedVideo");
  EXPECT_FALSE(rig.vexa.isReady("rewardedVideo"));
  EXPECT_TRUE(rig.vexa.isReady("video")) << "placements are apart";
  rig.seconds(c.endsAfter);
  EXPECT_EQ(rig.rec.seen, c.events);
  rig.rec.seen.clear();
  rig.seconds(0.5);
  EXPECT_EQ(rig.rec.seen, (Strings{"ready rewardedVideo"}));
  rig.seconds(20.0);
  EXPECT_EQ(rig.rec.seen.size(), 1u);
}

// For the 4 second show, Finished takes the whole length and Skipped half of it; Failed ends in
// the next frame, with an error in place of the start.
INSTANTIATE_TEST_SUITE_P(
    Results, SimulatedVexaShow,
    ::testing::Values(
        ShowCase{VexaShowResult::Finished, 4.0, {"start rewardedVideo", "finish rewardedVideo Finished"}},
        ShowCase{VexaShowResult::Skipped, 2.0, {"start rewardedVideo", "finish rewardedVideo Skipped"}},
        ShowCase{
            VexaShowResult::Failed, SdkRig::kFrame, {"error show failed", "finish rewardedVideo Failed"}}));

TEST(SimulatedVexa, AShowOfAPlacementThatIsNotReadyFailsAtOnce) {
  SdkRig rig;
  VexaRecorder rec;
  rig.vexa.addListener(rec);
  rig.vexa.show("video");  // not initialised
  rig.t.frames(1);
  EXPECT_EQ(rec.seen, (Strings{"error placement not ready", "finish video Failed"}));
  rig.vexa.removeListener(rec);
  rig.vexa.show("video");
  rig.t.frames(1);
  EXPECT_EQ(rec.seen.size(), 2u) << "a removed listener hears nothing";
}

TEST(SimulatedVexaFaults, RepeatsBurstsAndHoldsApplyOnceEach) {
  VexaRig rig;
  rig.t.world->scenes().add(3, [](World&) {});

  rig.vexa.repeatNext(SimulatedVexaAds::Event::Finish, 1);
  rig.vexa.setResult(VexaShowResult::Skipped);
  rig.vexa.show("video");
  rig.seconds(2.0);
  EXPECT_EQ(rig.rec.seen, (Strings{"start video", "finish video Skipped", "finish video Skipped"}));

  rig.rec.seen.clear();
  rig.vexa.failNextLoads(1);  // the reload that just began was decided already; the next one fails
  rig.seconds(0.5);
  EXPECT_TRUE(rig.vexa.isReady("video"));
  rig.vexa.setResult(VexaShowResult::Finished);
  rig.vexa.show("video");
  // Four seconds of show and 0.5 of reload, the load that the burst makes fail.
  rig.seconds(4.5);
  EXPECT_FALSE(rig.vexa.isReady("video"));
  EXPECT_EQ(rig.rec.seen.back(), "error no fill");

  rig.rec.seen.clear();
  rig.vexa.holdNextUntilSceneChange(SimulatedVexaAds::Event::Finish);
  rig.vexa.show("rewardedVideo");
  // The show ends at 4 seconds and its placement is ready at 4.5. The ready of video is the retry
  // after the no fill above, so it comes later, and the finish stays away through all thirty
  // seconds.
  rig.seconds(30.0);
  EXPECT_EQ(rig.rec.seen, (Strings{"start rewardedVideo", "ready rewardedVideo", "ready video"}))
      << "the network moved on at the video's end; only its finish waits";
  EXPECT_EQ(rig.vexa.describe().placements[1], SimulatedVexaAds::PlacementState::Ready);
  ASSERT_TRUE(rig.t.world->loadScene(3));
  rig.t.frames(2);
  EXPECT_EQ(rig.rec.seen.back(), "finish rewardedVideo Finished");
}

TEST(SimulatedVexaFaults, ALostFinishStillReloadsThePlacementAndNeverAnswerSilencesAllUntilCleared) {
  VexaRig rig;
  rig.vexa.dropNext(SimulatedVexaAds::Event::Finish);
  rig.vexa.show("video");
  rig.seconds(5.0);
  EXPECT_EQ(rig.rec.seen, (Strings{"start video", "ready video"})) << "the finish never came";
  EXPECT_TRUE(rig.vexa.isReady("video")) << "the network moved on by itself";

  rig.rec.seen.clear();
  rig.vexa.setNeverAnswer(true);
  rig.vexa.show("rewardedVideo");
  rig.seconds(30.0);
  EXPECT_TRUE(rig.rec.seen.empty());
  EXPECT_TRUE(rig.vexa.isReady("rewardedVideo"));
  // Only the new show is heard after this; the events of the silenced one are not made up for.
  rig.vexa.setNeverAnswer(false);
  rig.vexa.show("video");
  rig.seconds(5.0);
  EXPECT_EQ(rig.rec.seen, (Strings{"start video", "finish video Finished", "ready video"}));
}

TEST(SimulatedVexa, TheGameIdIsNeverLoggedInFull) {
  // Listening has to start before VexaRig is built, because its constructor makes the initialize()
  // call that is logged.
  LogCapture capture;
  VexaRig rig;
  EXPECT_TRUE(capture.contains(LogLevel::Info, "ads: vexa initialise"));
  EXPECT_FALSE(capture.contains(kGameId));
}

// ---- The user's skip ----------------------------------------------------------------------------

struct SkipCase {
  const char* placement;
  VexaShowResult result;  // what the show would have come to
  double skipAfter;       // real seconds after the show; 0 is the frame of the show itself
  Strings heard;          // after the show, up to and including its finish
};

class SimulatedVexaSkip : public ::testing::TestWithParam<SkipCase> {};

// The finish comes in the frame after the press, as skipped, and is the show's only finish; the
// placement loads again as after any show. A show that already failed keeps its own result.
TEST_P(SimulatedVexaSkip, TheSkipButtonFinishesTheVideoNowAsSkipped) {
  const SkipCase& c = GetParam();
  VexaRig rig;
  rig.vexa.setResult(c.result);
  rig.vexa.show(c.placement);
  // Zero runs no frame, so the show's start, or its error, is still unsent at the press and
  // arrives in the frame after it, together with the finish.
  rig.seconds(c.skipAfter);
  const std::size_t before = rig.rec.seen.size();
  ASSERT_TRUE(rig.vexa.skipShownVideo());
  EXPECT_EQ(rig.rec.seen.size(), before) << "never inside the press";
  rig.t.frames(1);
  EXPECT_EQ(rig.rec.seen, c.heard);
  rig.seconds(10.0);
  Strings all = c.heard;
  all.push_back("ready " + std::string(c.placement));
  EXPECT_EQ(rig.rec.seen, all) << "one finish, then the placement is filled again";
  EXPECT_FALSE(rig.vexa.skipShownVideo()) << "nothing on screen any more";
}

// A skip at 3 of 4 seconds still does not count as finished. The case with result Skipped is
// pressed at 1 second, before its own end at 2. In the Failed case the press is accepted, since
// the failure has not been delivered yet, but the result stays Failed.
INSTANTIATE_TEST_SUITE_P(
    Shows, SimulatedVexaSkip,
    ::testing::Values(
        SkipCase{"video", VexaShowResult::Finished, 1.0, {"start video", "finish video Skipped"}},
        SkipCase{"video", VexaShowResult::Finished, 0.0, {"start video", "finish video Skipped"}},
        SkipCase{"rewardedVideo",
                 VexaShowResult::Finished,
                 3.0,
                 {"start rewardedVideo", "finish rewardedVideo Skipped"}},
        SkipCase{"rewardedVideo",
                 VexaShowResult::Skipped,
                 1.0,
                 {"start rewardedVideo", "finish rewardedVideo Skipped"}},
        SkipCase{"video", VexaShowResult::Failed, 0.0, {"error show failed", "finish video Failed"}}));

TEST(SimulatedVexaSkip, NothingToSkipWithoutAVideoOnScreen) {
  VexaRig rig;
  // Both placements are ready but neither is shown, so the refusal must leave them ready and send
  // nothing.
  EXPECT_FALSE(rig.vexa.skipShownVideo());
  rig.seconds(5.0);
  EXPECT_TRUE(rig.rec.seen.empty());
  EXPECT_TRUE(rig.vexa.isReady("video"));
  EXPECT_TRUE(rig.vexa.isReady("rewardedVideo"));
}
