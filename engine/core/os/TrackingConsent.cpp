#include "os/TrackingConsent.h"

#include "core/Log.h"
#include "os/PlatformKind.h"

namespace engine {

TrackingConsent& TrackingConsent::instance() {
  static TrackingConsent consent;
  return consent;
}

void TrackingConsent::request() {
  ++platformRequests_;
  logDebug("no tracking-consent service on %s; the request has no effect", toString(currentPlatform()));
}

}  // namespace engine
