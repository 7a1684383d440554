#pragma once

#include <vector>

#include "core/Component.h"
#include "core/GameObject.h"
#include "core/Object.h"

namespace engine {

// An ordered list of patrol points, each a scene object whose position is the point.
class WaypointSet : public Component {
 public:
  std::vector<Handle<GameObject>> wayPoints;

  int count() const { return static_cast<int>(wayPoints.size()); }
  // The point at index (from 0), or null when the index is outside the list or the point is gone.
  GameObject* at(int index) const {
    return index >= 0 && index < count() ? wayPoints[static_cast<std::size_t>(index)].get() : nullptr;
  }
  // Index of point in the list, or -1.
  int indexOf(const GameObject* point) const {
    for (int i = 0; i < count(); ++i) {
      if (point && wayPoints[static_cast<std::size_t>(i)].get() == point) return i;
    }
    return -1;
  }
};

}  // namespace engine
