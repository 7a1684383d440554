#include <memory>

#include "core/World.h"
#include "prefs/PrefsStore.h"

namespace engine {

namespace {
// Holds the world's store as one of its services, so the core knows nothing of the store.
struct WorldPrefs final : WorldService {
  explicit WorldPrefs(World& /*world*/) {}
  std::unique_ptr<PrefsStore> store;
};
}  // namespace

PrefsStore& prefs(World& world) {
  auto& held = world.service<WorldPrefs>().store;
  if (!held) held = std::make_unique<PrefsStore>();
  return *held;
}

void setPrefs(World& world, std::unique_ptr<PrefsStore> store) {
  world.service<WorldPrefs>().store = std::move(store);
}

}  // namespace engine
