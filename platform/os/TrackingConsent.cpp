/*
 * Answers a consent request by counting it and writing a debug line, with no result handed back to
 * the caller.
 */
#include "platform/os/TrackingConsent.h"

#include "platform/core/Log.h"
#include "platform/os/PlatformKind.h"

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
