#pragma once

#include <cstdint>

namespace engine {

// The platform's request for the player's consent to tracking. The desktop has no such service,
// so a request has no effect there; it is still counted, so that callers that must ask at most
// once can be checked. The answer is never read. Process-wide, main-thread only.
class TrackingConsent {
 public:
  static TrackingConsent& instance();

  void request();
  // Requests handed to the platform since start-up or the last reset.
  std::uint64_t platformRequests() const { return platformRequests_; }

  // Back to start-up state; for tests.
  void reset() { platformRequests_ = 0; }

 private:
  TrackingConsent() = default;

  std::uint64_t platformRequests_ = 0;
};

}  // namespace engine
