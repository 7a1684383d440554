/*
 * Each consent request only raises a per-game counter and writes a debug log line naming the
 * build's platform.
 */
#include "os/TrackingConsent.h"

#include "core/Log.h"
#include "core/World.h"
#include "os/PlatformKind.h"

namespace engine {

TrackingConsent& trackingConsent(World& world) { return world.context().service<TrackingConsent>(); }

void TrackingConsent::request() {
  ++platformRequests_;
  logDebug("no tracking-consent service on %s; the request has no effect", toString(currentPlatform()));
}

}  // namespace engine
