/*
 * Checks that a world passes on at most one consent request to the platform, however often and
 * from wherever Request is called. The count is read from the world's tracking consent service.
 */
#include <gtest/gtest.h>

#include "os/TrackingConsent.h"
#include "services/TrackingConsentRequest.h"
#include "tests/core/TestWorld.h"

using hunt::TrackingConsentRequest;

namespace {
// Asks on creation, as the ad mediator does.
class Requester : public engine::Component {
 protected:
  // Runs within addComponent, as the count read before any frame shows.
  void onCreate() override { TrackingConsentRequest::Request(world()); }
};
}  // namespace

TEST(TrackingConsentRequestTest, OnlyTheFirstRequestReachesThePlatform) {
  engine::test::TestWorld t;
  EXPECT_FALSE(TrackingConsentRequest::Requested(*t.world));
  TrackingConsentRequest::Request(*t.world);
  EXPECT_TRUE(TrackingConsentRequest::Requested(*t.world));
  EXPECT_EQ(engine::trackingConsent(*t.world).platformRequests(), 1u);
  TrackingConsentRequest::Request(*t.world);
  EXPECT_EQ(engine::trackingConsent(*t.world).platformRequests(), 1u);
}

TEST(TrackingConsentRequestTest, ALaterRequesterDoesNothingAfterTheFirstIsDestroyed) {
  engine::test::TestWorld t;
  engine::GameObject& first = t.world->createObject("Ads");
  first.addComponent<Requester>();
  EXPECT_EQ(engine::trackingConsent(*t.world).platformRequests(), 1u);
  t.world->destroy(first);
  // The frame lets the destruction take effect, so the next Ads object is a new one. The count
  // must still stay at one: the memory of the request outlives the component that made it.
  t.frames(1);
  ASSERT_EQ(t.world->find("Ads"), nullptr);

  t.world->createObject("Ads").addComponent<Requester>();
  t.frames(1);
  TrackingConsentRequest::Request(*t.world);
  EXPECT_EQ(engine::trackingConsent(*t.world).platformRequests(), 1u);
}
