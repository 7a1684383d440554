#include "ui/CanvasGroup.h"

#include "core/GameObject.h"
#include "math/Math.h"

namespace engine {

namespace {
// Visits the enabled groups from the object upwards until one ignores its parents or the visitor
// returns false. Walks the component lists directly so that the widgets' checks allocate nothing.
template <class Visit>
void forEachEnclosingGroup(const GameObject& object, Visit visit) {
  for (const GameObject* o = &object; o; o = o->parent()) {
    bool stop = false;
    for (const auto& component : o->components()) {
      auto* group = dynamic_cast<const CanvasGroup*>(component.get());
      if (!group || !group->enabled()) continue;
      if (!visit(*group)) return;
      stop = stop || group->ignoreParentGroups;
    }
    if (stop) return;
  }
}
}  // namespace

float CanvasGroup::effectiveAlpha(const GameObject& object) {
  float alpha = 1.0f;
  forEachEnclosingGroup(object, [&](const CanvasGroup& g) {
    alpha *= math::clamp01(g.alpha);
    return true;
  });
  return alpha;
}

bool CanvasGroup::allowsInteraction(const GameObject& object) {
  bool allowed = true;
  forEachEnclosingGroup(object, [&](const CanvasGroup& g) {
    allowed = g.interactable;
    return allowed;
  });
  return allowed;
}

bool CanvasGroup::blocksPointer(const GameObject& object) {
  bool blocks = true;
  forEachEnclosingGroup(object, [&](const CanvasGroup& g) {
    blocks = g.blocksRaycasts;
    return blocks;
  });
  return blocks;
}

}  // namespace engine
