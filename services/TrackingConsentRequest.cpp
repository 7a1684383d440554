#include "services/TrackingConsentRequest.h"

#include "os/TrackingConsent.h"

namespace hunt {

void TrackingConsentRequest::Request() {
  if (s_requested) return;
  s_requested = true;
  engine::TrackingConsent::instance().request();
}

}  // namespace hunt
