#pragma once

#include <cstdint>

#include "core/AppContext.h"

namespace engine {

class World;

// The platform's request for the player's consent to tracking. The desktop has no such service,
// so a request has no effect there; it is still counted, so that callers that must ask at most
// once can be checked. The answer is never read. One per running game (a service of its
// context); main-thread only.
class TrackingConsent : public ContextService {
 public:
  explicit TrackingConsent(AppContext& /*context*/) {}

  void request();
  // Requests handed to the platform since the game started.
  std::uint64_t platformRequests() const { return platformRequests_; }

 private:
  std::uint64_t platformRequests_ = 0;
};

// The consent request of the game the world runs in.
TrackingConsent& trackingConsent(World& world);

}  // namespace engine
