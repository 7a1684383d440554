#pragma once

#include "core/AppContext.h"

namespace engine {
class World;
}

namespace hunt {

// The game's request for the player's consent to tracking: only the first call in a running game
// reaches the platform, whichever object makes it and whether or not that object still lives.
// The answer is not read. Main-thread only. A service of the game's context.
class TrackingConsentRequest : public engine::ContextService {
 public:
  explicit TrackingConsentRequest(engine::AppContext& /*context*/) {}

  static void Request(engine::World& world);
  static bool Requested(engine::World& world);

 private:
  bool s_requested = false;
};

}  // namespace hunt
