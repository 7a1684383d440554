/*
 * Follows failed loads: each kind counts its own failures in a row, a failed load is tried again
 * after 30 s, and the eleventh failure ends the retries. A success clears the count, and a show
 * attempt or a check can still start a load after the retries have stopped. The helpers sample a
 * count once per frame to find the time of each failure.
 */
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "tests/mediator/MediatorRig.h"

using namespace hunt;
using hunt::test::MediatorRig;

namespace {
enum class Kind { Banner, Interstitial, Video };

int failures(MediatorRig& rig, Kind kind) {
  ZarnelAdmob::Description d = rig.state();
  switch (kind) {
    case Kind::Banner: return d.bannerLoad.failedCount;
    case Kind::Interstitial: return d.interstitialLoad.failedCount;
    case Kind::Video: return d.videoLoad.failedCount;
  }
  return -1;
}

// The real-clock times at which the failure count of `kind` went up, over `seconds`.
std::vector<double> failureTimes(MediatorRig& rig, Kind kind, double seconds) {
  std::vector<double> times;
  int seen = failures(rig, kind);
  const double until = rig.now() + seconds;
  while (rig.now() < until) {
    rig.t.frames(1);
    // Adds one entry for each step of the count, so failures that share a frame are not merged.
    for (int now = failures(rig, kind); seen < now; ++seen) times.push_back(rig.now());
  }
  return times;
}
}  // namespace

class MediatorRetry : public ::testing::TestWithParam<Kind> {};

TEST_P(MediatorRetry, AFailedLoadIsRetriedThirtySecondsLaterUntilTheEleventhFailureInARow) {
  const Kind kind = GetParam();
  MediatorRig rig;
  rig.admob.setFill(false);
  rig.start();
  const int atStart = failures(rig, kind);  // the first interstitial and video loads end inside start()
  // Eleven failures span ten gaps of 30.5 s, 305 s in all, so 372 s are enough. An interstitial or
  // video brings one failure from start() and adds ten here; a banner adds all eleven here.
  std::vector<double> times = failureTimes(rig, kind, 12 * 31.0);
  ASSERT_EQ(atStart + static_cast<int>(times.size()), 11);
  ASSERT_GE(times.size(), 10u);
  for (std::size_t i = 1; i < times.size(); ++i) {
    EXPECT_DOUBLE_EQ(times[i] - times[i - 1], 30.0 + 0.5)
        << "retry " << i << ": 30 s, then the load's own time";
  }
  EXPECT_TRUE(failureTimes(rig, kind, 300.0).empty()) << "no retry after the 11th failure";
  EXPECT_EQ(failures(rig, kind), 11);
}

INSTANTIATE_TEST_SUITE_P(Kinds, MediatorRetry,
                         ::testing::Values(Kind::Banner, Kind::Interstitial, Kind::Video));

TEST(MediatorRetryReset, ASuccessfulLoadResetsTheCountAndEndsTheRetries) {
  MediatorRig rig;
  rig.admob.failNextLoads(5);  // the first interstitial, rewarded and banner loads, then two retries
  rig.start();
  // Two rounds of 30 s and a 0.5 s load fit into 80 s, so even a kind that failed twice has loaded
  // by then.
  rig.seconds(80.0);
  ZarnelAdmob::Description d = rig.state();
  EXPECT_EQ(d.interstitialLoad.failedCount + d.videoLoad.failedCount + d.bannerLoad.failedCount, 0);
  EXPECT_TRUE(d.interstitialLoaded);
  EXPECT_TRUE(d.rewardedLoaded);
  EXPECT_TRUE(d.banner);
  EXPECT_FALSE(d.interstitialLoad.error || d.videoLoad.error || d.bannerLoad.error);
}

TEST(MediatorRetryReset, OtherPathsStillLoadAfterTheRetriesStopped) {
  MediatorRig rig;
  rig.admob.setFill(false);
  rig.vexa.setFill(false);
  rig.start();
  rig.seconds(12 * 31.0);
  ASSERT_EQ(rig.state().interstitialLoad.failedCount, 11);
  ASSERT_EQ(rig.state().videoLoad.failedCount, 11);
  // Both counts stand at 11 and no retry is waiting, so the loads have to come from the two calls
  // below.
  rig.admob.setFill(true);
  ZarnelAdmob::s_ShowInterstitial(*rig.t.world, 0.0f, nullptr, false);  // a show attempt loads
  ZarnelAdmob::s_CheckVideoReady(*rig.t.world, 0);                      // so does a check
  rig.seconds(1.0);
  EXPECT_EQ(rig.state().interstitialLoad.failedCount, 0);
  EXPECT_EQ(rig.state().videoLoad.failedCount, 0);
  EXPECT_TRUE(ZarnelAdmob::s_IsVideoReady(*rig.t.world));
}
