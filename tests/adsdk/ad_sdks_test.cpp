/*
 * Covers the set of SDKs a world carries and the event log beside it. The first test follows one
 * set from absent, through two installs that yield the same object, to a replaced half; the log
 * tests check how identifiers are shortened and which lines are kept.
 */
#include <gtest/gtest.h>

#include <string>

#include "adsdk/AdEventLog.h"
#include "tests/adsdk/SdkRig.h"

using namespace engine;

TEST(AdSdks, NothingIsInstalledUntilAskedAndInstallingTwiceKeepsTheFirstPair) {
  test::TestWorld t;
  EXPECT_EQ(AdSdks::find(*t.world), nullptr);
  AdSdks& first = AdSdks::installSimulated(*t.world);
  SimulatedAdmob* admob = first.simulatedAdmob();
  ASSERT_NE(admob, nullptr);
  first.simulatedAdmob()->setFill(false);
  AdSdks& again = AdSdks::installSimulated(*t.world);
  EXPECT_EQ(&again, &first);
  EXPECT_EQ(again.simulatedAdmob(), admob);
  EXPECT_FALSE(again.simulatedAdmob()->fill()) << "settings survive";
  EXPECT_EQ(again.admob(), admob);
  EXPECT_EQ(AdSdks::find(*t.world), &first);

  first.install(nullptr, first.vexa());
  EXPECT_EQ(first.admob(), nullptr);
  EXPECT_EQ(first.simulatedAdmob(), nullptr) << "no longer the one in use";
  EXPECT_NE(first.simulatedVexa(), nullptr);
}

TEST(AdSdkEventLog, MaskedIdentifiersShowAtMostAThirdAndTheLength) {
  struct Case {
    const char* id;
    const char* masked;
  };
  // A third of the length, rounded down, is shown: 7 gives 2, 6 gives 2, 0 gives none. At 38 a
  // third would be 12, yet 4 appear, so a cap holds as well.
  for (const Case& c : {Case{"", "...(0)"}, Case{"1234567", "12...(7)"}, Case{"abcdef", "ab...(6)"},
                        Case{"example-admob-app-00000000000000000000", "exam...(38)"}}) {
    EXPECT_EQ(AdEventLog::masked(c.id), c.masked) << c.id;
  }
}

TEST(AdSdkEventLog, KeepsTheNewestLinesUpToItsCapacity) {
  AdEventLog log;
  for (std::size_t i = 0; i < AdEventLog::kCapacity + 5; ++i) log.record("line %zu", i);
  ASSERT_EQ(log.lines().size(), AdEventLog::kCapacity);
  EXPECT_EQ(log.lines().front(), "line 5");
  EXPECT_EQ(log.lines().back(), "line " + std::to_string(AdEventLog::kCapacity + 4));
}
