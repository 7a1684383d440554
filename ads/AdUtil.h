#pragma once

#include <string>

namespace engine {
class World;
}

namespace hunt {

// Stateless helpers around the ad entry points.
class AdUtil {
 public:
  // Counts one screen switch under `key` in the world's store; every maxCount-th switch asks for an
  // interstitial `delay` seconds ahead (the count runs 1 .. maxCount-1, then 0 with a request).
  static void ShowAdWhenSwitch(engine::World& world, float delay, const std::string& key, int maxCount);
};

}  // namespace hunt
