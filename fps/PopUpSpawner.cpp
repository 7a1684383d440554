#include "fps/PopUpSpawner.h"

#include <algorithm>
#include <vector>

#include "core/Object.h"
#include "core/World.h"

namespace engine {

namespace {
// The live spawners of one world, in the order they were switched on. A scene has one or two.
class LivePopUpSpawners : public WorldService {
 public:
  explicit LivePopUpSpawners(World& /*world*/) {}
  std::vector<Handle<PopUpSpawner>> live;
};
}  // namespace

PopUpSpawner* PopUpSpawner::firstLive(World& world) {
  LivePopUpSpawners* list = world.findService<LivePopUpSpawners>();
  if (!list) return nullptr;
  for (const Handle<PopUpSpawner>& spawner : list->live) {
    if (PopUpSpawner* found = spawner.get()) return found;
  }
  return nullptr;
}

void PopUpSpawner::onEnable() { world().service<LivePopUpSpawners>().live.emplace_back(*this); }

void PopUpSpawner::onDisable() {
  if (LivePopUpSpawners* list = world().findService<LivePopUpSpawners>()) {
    std::erase_if(list->live, [this](const Handle<PopUpSpawner>& h) { return h.get() == this || !h; });
  }
}

}  // namespace engine
