/*
 * Checks the counted interstitial trigger: how the count stored under a key grows, when it leads
 * to a request, and that it then restarts.
 */
#include <gtest/gtest.h>

#include "ads/AdUtil.h"
#include "prefs/PrefsStore.h"
#include "tests/ads/FakeMediator.h"

using namespace hunt;
using hunt::test::MediatorWorld;

namespace {
constexpr const char* kKey = "_switch_pages_times_";
}

TEST(AdUtilSwitch, EveryFifthSwitchAsksForOneInterstitialAndRestartsTheCount) {
  MediatorWorld<> w;
  engine::PrefsStore& prefs = engine::prefs(*w.t.world);
  // With a limit of 5 the fifth call stores 0, not 5; call / 5 gives one request after call 5 and
  // two after call 10.
  const int expectedStored[] = {1, 2, 3, 4, 0, 1, 2, 3, 4, 0};
  for (int call = 1; call <= 10; ++call) {
    AdUtil::ShowAdWhenSwitch(*w.t.world, 0.25f, kKey, 5);
    EXPECT_EQ(prefs.getInt(kKey, -1), expectedStored[call - 1]) << "call " << call;
    EXPECT_EQ(w.mediator.interstitials, call / 5) << "call " << call;
  }
  EXPECT_FLOAT_EQ(w.mediator.lastDelay, 0.25f);
  EXPECT_TRUE(w.mediator.lastActionEmpty);
  EXPECT_FALSE(w.mediator.lastForce);
}

TEST(AdUtilSwitch, AStoredCountAlreadyPastTheLimitRequestsAtOnce) {
  MediatorWorld<> w;
  engine::PrefsStore& prefs = engine::prefs(*w.t.world);
  // 9 is past the limit of 5, so a test for equality would never fire here; the excess is dropped,
  // not carried over.
  prefs.setInt(kKey, 9);
  AdUtil::ShowAdWhenSwitch(*w.t.world, 0.25f, kKey, 5);
  EXPECT_EQ(prefs.getInt(kKey, -1), 0);
  EXPECT_EQ(w.mediator.interstitials, 1);
}

TEST(AdUtilSwitch, TheCountRunsWithoutAMediatorAndKeysAreApart) {
  engine::test::TestWorld t;
  engine::PrefsStore& prefs = engine::prefs(*t.world);
  for (int i = 0; i < 4; ++i) AdUtil::ShowAdWhenSwitch(*t.world, 0.25f, kKey, 5);
  AdUtil::ShowAdWhenSwitch(*t.world, 0.25f, "other", 5);
  EXPECT_EQ(prefs.getInt(kKey, -1), 4);
  EXPECT_EQ(prefs.getInt("other", -1), 1);
  // The call on the other key did not count here, so this is the fifth.
  AdUtil::ShowAdWhenSwitch(*t.world, 0.25f, kKey, 5);
  EXPECT_EQ(prefs.getInt(kKey, -1), 0);
}
