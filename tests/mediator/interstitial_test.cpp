/*
 * Checks when an interstitial request runs its action: at once if no ad will show, otherwise when
 * the shown ad ends, unless a newer request displaced it. A request passes the cool-down and waits
 * in the schedule until due; mode, readiness and a random draw then pick the network. The end of
 * the ad runs the action and stamps the time that the next cool-down reads. This state belongs to
 * the world and outlives a mediator. Tests that predict draws must reseed the world's generator
 * only after the banner has used it.
 */
#include <gtest/gtest.h>

#include <vector>

#include "core/Random.h"
#include "prefs/PrefsStore.h"
#include "tests/mediator/MediatorRig.h"

using namespace hunt;
using hunt::test::MediatorPeer;
using hunt::test::MediatorRig;
using Ad = MediatorRig::Ad;
using Event = MediatorRig::Event;

// ---- The cool-down and the schedule -------------------------------------------------------------

TEST(MediatorInterstitial, TheFirstRequestIsScheduledAndItsActionRunsOnceWhenTheAdCloses) {
  MediatorRig rig;
  rig.start();
  ASSERT_TRUE(rig.state().interstitialLoaded);
  int runs = 0;
  ZarnelAdmob::s_ShowInterstitial(
      *rig.t.world, 0.5f, [&] { ++runs; }, false);
  EXPECT_EQ(runs, 0) << "the stamp left at start is far in the past";
  EXPECT_TRUE(rig.state().interstitialScheduled);
  rig.seconds(0.5);
  EXPECT_EQ(rig.admob.describe().interstitialState, engine::SimulatedAdmob::AdState::Showing);
  // The show stamps this time as well as the close: the ad has only just appeared, yet the field
  // already holds the present time.
  EXPECT_FLOAT_EQ(ZarnelAdmob::state(*rig.t.world).LastInterstitialAdClosedTime,
                  static_cast<float>(rig.now()));
  rig.seconds(3.0 - MediatorRig::kFrame);
  EXPECT_EQ(runs, 0);
  rig.seconds(MediatorRig::kFrame);
  EXPECT_EQ(runs, 1);
  EXPECT_FLOAT_EQ(ZarnelAdmob::state(*rig.t.world).LastInterstitialAdClosedTime,
                  static_cast<float>(rig.now()));
  rig.seconds(1.0);
  EXPECT_TRUE(rig.state().interstitialLoaded) << "the close starts the next load";
  rig.seconds(60.0);
  EXPECT_EQ(runs, 1);
}

struct CoolDownCase {
  double secondsAfterClose;
  bool force;
  bool runsAtOnce;
};

class MediatorCoolDown : public ::testing::TestWithParam<CoolDownCase> {};

TEST_P(MediatorCoolDown, ANotForcedRequestInsideFifteenSecondsRunsItsActionAtOnce) {
  const CoolDownCase c = GetParam();
  MediatorRig rig;
  rig.start();
  ZarnelAdmob::s_ShowInterstitial(*rig.t.world, 0.0f, nullptr, false);
  // With a delay of 0 the ad appears on the next frame, so one frame plus three seconds ends
  // exactly on the close.
  rig.seconds(MediatorRig::kFrame + 3.0);  // shown, then closed
  const float closedAt = ZarnelAdmob::state(*rig.t.world).LastInterstitialAdClosedTime;
  ASSERT_FLOAT_EQ(closedAt, static_cast<float>(rig.now()));
  rig.seconds(c.secondsAfterClose);

  int runs = 0;
  // The delay of 1 s keeps a scheduled ad from showing before the checks below; it closes after
  // about 4 s, inside the 10 s wait.
  ZarnelAdmob::s_ShowInterstitial(
      *rig.t.world, 1.0f, [&] { ++runs; }, c.force);
  EXPECT_EQ(runs, c.runsAtOnce ? 1 : 0);
  EXPECT_EQ(rig.state().interstitialScheduled, !c.runsAtOnce);
  rig.seconds(10.0);
  EXPECT_EQ(runs, 1) << "scheduled ones run when their ad closes";
}

// The limit itself lies outside the cool-down: at 14.875 s the action runs at once, at 15.0 s the
// request is scheduled. Force skips the check even at 0 s.
INSTANTIATE_TEST_SUITE_P(Boundaries, MediatorCoolDown,
                         ::testing::Values(CoolDownCase{0.0, false, true}, CoolDownCase{14.875, false, true},
                                           CoolDownCase{15.0, false, false}, CoolDownCase{0.0, true, false},
                                           CoolDownCase{20.0, true, false}));

// A request caught by the cool-down runs its own action and clears the waiting one, but leaves the
// due time alone. The forced request's ad therefore still shows after 2 s, and its close finds no
// action to run.
TEST(MediatorInterstitial, ARequestInTheCoolDownDropsTheScheduledActionButNotTheScheduledShow) {
  MediatorRig rig;
  rig.start();
  ZarnelAdmob::s_ShowInterstitial(*rig.t.world, 0.0f, nullptr, false);
  rig.seconds(MediatorRig::kFrame + 3.0);
  int forced = 0, inCoolDown = 0;
  ZarnelAdmob::s_ShowInterstitial(
      *rig.t.world, 2.0f, [&] { ++forced; }, true);
  ZarnelAdmob::s_ShowInterstitial(
      *rig.t.world, 2.0f, [&] { ++inCoolDown; }, false);
  EXPECT_EQ(inCoolDown, 1);
  EXPECT_TRUE(rig.state().interstitialScheduled);
  EXPECT_FALSE(rig.state().interstitialActionPending);
  rig.seconds(2.0);
  EXPECT_EQ(rig.admob.describe().interstitialState, engine::SimulatedAdmob::AdState::Showing);
  rig.seconds(5.0);
  EXPECT_EQ(forced, 0);
}

// There is one schedule and one waiting action, so the newer request overwrites both: the show
// moves from 0.5 s to 2.0 s and the first action never runs.
TEST(MediatorInterstitial, ASecondRequestReplacesTheScheduleAndTheAction) {
  MediatorRig rig;
  rig.start();
  std::vector<int> ran;
  ZarnelAdmob::s_ShowInterstitial(
      *rig.t.world, 0.5f, [&] { ran.push_back(1); }, false);
  ZarnelAdmob::s_ShowInterstitial(
      *rig.t.world, 2.0f, [&] { ran.push_back(2); }, false);
  EXPECT_FLOAT_EQ(rig.state().interstitialDue, static_cast<float>(rig.now() + 2.0));
  rig.seconds(1.0);
  EXPECT_EQ(rig.admob.describe().interstitialState, engine::SimulatedAdmob::AdState::Loaded)
      << "not shown at 0.5 s";
  rig.seconds(1.0 + 3.0);
  EXPECT_EQ(ran, (std::vector<int>{2}));
}

// At a time scale of zero the scaled clock stands still, so the delay and the ad's length can only
// pass if they are measured in real time.
TEST(MediatorInterstitial, TheTimersCountRealTimeSoAPausedGameStillShowsAndCloses) {
  MediatorRig rig;
  rig.start();
  int runs = 0;
  ZarnelAdmob::s_ShowInterstitial(
      *rig.t.world, 0.1f, [&] { ++runs; }, false);
  rig.t.world->setTimeScale(0.0f);  // as the pause button does right after asking
  rig.seconds(0.25 + 3.0);
  EXPECT_EQ(runs, 1);
}

// ---- Draws --------------------------------------------------------------------------------------

class MediatorInterstitialDraw : public ::testing::TestWithParam<int> {};

// The twin generator has the world's seed and makes the same calls, so the test knows each draw
// beforehand. This holds only while nothing else draws from the world's generator and each request
// takes exactly one number.
TEST_P(MediatorInterstitialDraw, ALoadedAdShowsExactlyWhenTheDrawIsNotAboveThePercentage) {
  const int percentage = GetParam();
  MediatorRig rig;
  rig.admob.setLoadSeconds(0.0f);
  rig.admob.setInterstitialSeconds(0.0f);
  rig.start();
  rig.vexa.setResult(engine::VexaShowResult::Failed);
  MediatorPeer::setMode(*rig.t.world, QvAdMode::AdmobOnly);  // one draw per request
  rig.seconds(3.0);                                          // the banner has drawn its number
  ZarnelAdmob::state(*rig.t.world).s_showInterstitial = percentage;
  constexpr std::uint32_t kSeed = 20240613;
  rig.t.world->random().reseed(kSeed);
  engine::Random twin(kSeed);

  int shown = 0;
  bool sawEdge[2] = {false, false};
  for (int request = 0; request < 600; ++request) {
    const int drawn = twin.range(0, 100);
    if (drawn == percentage) sawEdge[0] = true;
    if (drawn == percentage + 1) sawEdge[1] = true;
    int runs = 0;
    ZarnelAdmob::s_ShowInterstitial(
        *rig.t.world, 0.0f, [&] { ++runs; }, true);
    rig.t.frames(1);
    // The edge counts as a win: with a percentage of 10, a draw of 10 shows the ad and 11 does
    // not.
    const bool expectShown = drawn <= percentage;
    // A lost draw runs the action in the frame of the attempt, while a shown ad keeps it waiting,
    // so zero runs here means that an ad was shown.
    ASSERT_EQ(runs == 0, expectShown) << "request " << request << " drew " << drawn;
    shown += expectShown;
    rig.t.frames(2);  // closed and loaded again
    ASSERT_EQ(runs, 1);
  }
  EXPECT_TRUE(sawEdge[0] && sawEdge[1]) << "the seed must reach both sides of the edge";
  EXPECT_GT(shown, 0);
}

INSTANTIATE_TEST_SUITE_P(Percentages, MediatorInterstitialDraw, ::testing::Values(95, 10, 5, 50));

TEST(MediatorInterstitialDraw, InMixALostAdMobDrawGivesTheSecondNetworkADrawOfItsOwn) {
  MediatorRig rig;
  rig.admob.setInterstitialSeconds(0.0f);
  rig.start();
  rig.seconds(3.0);
  ZarnelAdmob::state(*rig.t.world).s_showInterstitial = 50;
  constexpr std::uint32_t kSeed = 77;
  rig.t.world->random().reseed(kSeed);
  engine::Random twin(kSeed);
  int vexaShows = 0, noShows = 0;
  for (int request = 0; request < 60; ++request) {
    const bool admobWins = twin.range(0, 100) <= 50;
    // The && keeps the twin from drawing a second number after an AdMob win, in step with the
    // mediator. Draws of 70 and 40 give the ad to the second network; 70 and 80 show none, and the
    // action runs at once.
    const bool vexaWins = !admobWins && twin.range(0, 100) <= 50;
    int runs = 0;
    ZarnelAdmob::s_ShowInterstitial(
        *rig.t.world, 0.0f, [&] { ++runs; }, true);
    rig.t.frames(1);
    ASSERT_EQ(runs == 1, !admobWins && !vexaWins) << "request " << request;
    vexaShows += vexaWins;
    noShows += !admobWins && !vexaWins;
    rig.seconds(5.0);  // every ad has ended and both networks are ready again
    ASSERT_EQ(runs, 1) << "request " << request;
  }
  EXPECT_GT(vexaShows, 0);
  EXPECT_GT(noShows, 0);
}

// ---- Networks by mode ---------------------------------------------------------------------------

struct ModeCase {
  QvAdMode mode;
  bool admobFill;
  bool vexaFill;
  const char* shownBy;  // "admob", "vexa" or "none"
};

class MediatorInterstitialMode : public ::testing::TestWithParam<ModeCase> {};

TEST_P(MediatorInterstitialMode, TheModeDecidesWhichReadyNetworkShowsAndTheActionWaitsForIt) {
  const ModeCase c = GetParam();
  MediatorRig rig;
  rig.admob.setFill(c.admobFill);
  rig.vexa.setFill(c.vexaFill);
  rig.start();
  MediatorPeer::setMode(*rig.t.world, c.mode);
  int runs = 0;
  ZarnelAdmob::s_ShowInterstitial(
      *rig.t.world, 0.0f, [&] { ++runs; }, false);
  rig.t.frames(1);
  const std::string shownBy = c.shownBy;
  EXPECT_EQ(runs, shownBy == "none" ? 1 : 0);
  EXPECT_EQ(rig.admob.describe().interstitialState == engine::SimulatedAdmob::AdState::Showing,
            shownBy == "admob");
  EXPECT_EQ(rig.vexa.describe().placements[0] == engine::SimulatedVexaAds::PlacementState::Showing,
            shownBy == "vexa");
  // Read while the ad is up, after any stamp made by the show, so a later value must come from the
  // finish.
  const float before = ZarnelAdmob::state(*rig.t.world).LastInterstitialAdClosedTime;
  rig.seconds(5.0);
  EXPECT_EQ(runs, 1);
  if (shownBy == "vexa") {
    EXPECT_GT(ZarnelAdmob::state(*rig.t.world).LastInterstitialAdClosedTime, before)
        << "the finish stamps it";
  }
}

// Mix prefers AdMob and turns to the second network when AdMob has no ad. The single modes do not
// fall back, even when the other network is ready.
INSTANTIATE_TEST_SUITE_P(Modes, MediatorInterstitialMode,
                         ::testing::Values(ModeCase{QvAdMode::Mix, true, true, "admob"},
                                           ModeCase{QvAdMode::Mix, false, true, "vexa"},
                                           ModeCase{QvAdMode::Mix, false, false, "none"},
                                           ModeCase{QvAdMode::AdmobOnly, false, true, "none"},
                                           ModeCase{QvAdMode::VexaAdOnly, true, true, "vexa"},
                                           ModeCase{QvAdMode::VexaAdOnly, true, false, "none"}));

TEST(MediatorInterstitial, AShowAttemptWithoutALoadedAdStartsANewLoad) {
  MediatorRig rig;
  rig.admob.setFill(false);
  rig.vexa.setFill(false);
  rig.start();
  ASSERT_EQ(rig.admob.describe().interstitialState, engine::SimulatedAdmob::AdState::Failed);
  // Fill returns only now, so the ad found loaded at the end must come from the load that the show
  // attempt started.
  rig.admob.setFill(true);
  ZarnelAdmob::s_ShowInterstitial(*rig.t.world, 0.0f, nullptr, false);
  rig.t.frames(1);
  EXPECT_EQ(rig.admob.describe().interstitialState, engine::SimulatedAdmob::AdState::Loading);
  EXPECT_FALSE(rig.state().interstitialLoad.error);
  rig.seconds(0.5);
  EXPECT_TRUE(rig.state().interstitialLoaded);
}

// ---- The paid edition ---------------------------------------------------------------------------

namespace {
// Sets the flag in the constructor, so it is in place before creation stores it in the
// preferences.
struct PaidMediator : ZarnelAdmob {
  PaidMediator() { isPaidVersion = true; }
};
}  // namespace

struct PaidCase {
  bool paidBuild;
  int storedBefore;  // -1: nothing stored
  int storedAfter;
  int percentage;
};

class MediatorPaid : public ::testing::TestWithParam<PaidCase> {};

// Adds the component by hand instead of calling rig.start(), because a stored flag must be there
// before the mediator is created. Creation may write the flag; the percentage is checked after the
// first frame.
TEST_P(MediatorPaid, ThePaidFlagIsSeededOnCreationAndTheFirstStartLowersTheInterstitialPercentage) {
  const PaidCase c = GetParam();
  MediatorRig rig;
  engine::PrefsStore& prefs = engine::prefs(*rig.t.world);
  if (c.storedBefore >= 0) prefs.setInt(ZarnelAdmob::kPaidVersionKey, c.storedBefore);
  engine::GameObject& object = rig.t.world->createObject("Ads");
  if (c.paidBuild) {
    object.addComponent<PaidMediator>();
  } else {
    object.addComponent<ZarnelAdmob>();
  }
  EXPECT_EQ(prefs.getInt(ZarnelAdmob::kPaidVersionKey, -1), c.storedAfter) << "on creation";
  rig.t.frames(1);
  EXPECT_EQ(ZarnelAdmob::state(*rig.t.world).s_showInterstitial, c.percentage);
  EXPECT_EQ(ZarnelAdmob::state(*rig.t.world).s_showAdBar, 10);
  EXPECT_FALSE(ZarnelAdmob::state(*rig.t.world).sbBarStatus);
  EXPECT_TRUE(ZarnelAdmob::state(*rig.t.world).requireConfig);
}

// A stored value wins over the build: a stored 0 keeps a paid build at 95, and a stored 1 gives a
// free build 5. Only a paid build with nothing stored writes the key.
INSTANTIATE_TEST_SUITE_P(Editions, MediatorPaid,
                         ::testing::Values(PaidCase{false, -1, -1, 95}, PaidCase{true, -1, 1, 5},
                                           PaidCase{true, 0, 0, 95}, PaidCase{false, 1, 1, 5}));

TEST(MediatorPaid, TheConfigurationRunsOncePerGame) {
  MediatorRig rig;
  PaidMediator& first = rig.start<PaidMediator>();
  ASSERT_TRUE(ZarnelAdmob::state(*rig.t.world).requireConfig);
  rig.t.world->destroy(first.gameObject());
  rig.t.frames(1);
  ASSERT_EQ(ZarnelAdmob::Instance(*rig.t.world), nullptr);
  // With 95 here and the paid flag stored, a second configuration would lower the value to 5, so
  // an unchanged 95 shows that it did not run.
  ZarnelAdmob::state(*rig.t.world).s_showInterstitial = 95;
  engine::prefs(*rig.t.world).setInt(ZarnelAdmob::kPaidVersionKey, 1);
  rig.t.world->createObject("Ads").addComponent<ZarnelAdmob>();
  rig.t.frames(1);
  ASSERT_NE(ZarnelAdmob::Instance(*rig.t.world), nullptr) << "the slot was free again";
  EXPECT_EQ(ZarnelAdmob::state(*rig.t.world).s_showInterstitial, 95);
}
