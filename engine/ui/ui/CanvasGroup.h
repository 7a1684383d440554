#pragma once

#include "core/Component.h"

namespace engine {

class GameObject;

// Fades and locks a whole panel at once: its settings apply to the widgets on its object and
// below. Disabled groups have no effect.
class CanvasGroup : public Component {
 public:
  float alpha = 1.0f;  // [Limit: 0..1]
  bool interactable = true;
  bool blocksRaycasts = true;       // read by pointer input: a group that lets rays through is not clicked
  bool ignoreParentGroups = false;  // stops the walk up: the groups above no longer apply

  float& opacity() { return alpha; }  // what a fade changes

  // The product of the alphas of the groups on the object and its ancestors.
  static float effectiveAlpha(const GameObject& object);
  // False when any group on the object or its ancestors is not interactable.
  static bool allowsInteraction(const GameObject& object);
  // False when any group on the object or its ancestors lets pointer rays through.
  static bool blocksPointer(const GameObject& object);
};

}  // namespace engine
