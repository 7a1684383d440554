/*
 * Passes the consent request to the platform at most once per context, with the flag held in a
 * service there.
 */
#include "services/TrackingConsentRequest.h"

#include "core/World.h"
#include "os/TrackingConsent.h"

namespace hunt {

void TrackingConsentRequest::Request(engine::World& world) {
  TrackingConsentRequest& request = world.context().service<TrackingConsentRequest>();
  if (request.s_requested) return;
  request.s_requested = true;
  engine::trackingConsent(world).request();
}

bool TrackingConsentRequest::Requested(engine::World& world) {
  // Only looks the service up; none found counts as not requested.
  const TrackingConsentRequest* request = world.context().findService<TrackingConsentRequest>();
  return request && request->s_requested;
}

}  // namespace hunt
