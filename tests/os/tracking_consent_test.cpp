#include <gtest/gtest.h>

#include "os/TrackingConsent.h"

using namespace engine;

TEST(TrackingConsent, EveryRequestReachesThePlatformAndResetForgetsThem) {
  TrackingConsent& consent = TrackingConsent::instance();
  consent.reset();
  consent.request();
  consent.request();
  EXPECT_EQ(consent.platformRequests(), 2u);
  consent.reset();
  EXPECT_EQ(consent.platformRequests(), 0u);
}
