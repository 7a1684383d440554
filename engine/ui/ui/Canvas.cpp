#include "ui/Canvas.h"

#include "core/GameObject.h"
#include "core/World.h"

namespace engine {

Canvas* Canvas::first(const World& world) {
  Canvas* found = nullptr;
  world.forEachObject([&found](const GameObject& object) {
    // Enabled rather than live: during a scene build the creation hooks have not run yet.
    if (found || !object.activeInHierarchy() || object.isDestroyPending()) return;
    Canvas* canvas = object.getComponent<Canvas>();
    if (canvas && canvas->enabled()) found = canvas;
  });
  return found;
}

}  // namespace engine
