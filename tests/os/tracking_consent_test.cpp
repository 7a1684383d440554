/*
 * Checks that platform requests are counted per World and that a repeated request counts again
 * instead of being merged.
 */
#include <gtest/gtest.h>

#include "core/World.h"
#include "os/TrackingConsent.h"

using namespace engine;

TEST(TrackingConsent, EveryRequestReachesThePlatformOfItsOwnGame) {
  World a;
  World b;
  trackingConsent(a).request();
  trackingConsent(a).request();
  EXPECT_EQ(trackingConsent(a).platformRequests(), 2u);
  EXPECT_EQ(trackingConsent(b).platformRequests(), 0u) << "another game has not asked";
}
