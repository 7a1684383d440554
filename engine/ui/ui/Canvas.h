#pragma once

#include "core/Component.h"

namespace engine {

class World;

// The root of a screen-space interface: the widgets below it are placed in screen pixels
// (origin bottom left, y up), so a child's world position is its pixel on the screen. To put a
// widget under a canvas as its template placed it, re-parent it keeping its local placement
// (Transform::setParent(&canvas.transform(), false)).
class Canvas : public Component {
 public:
  // The first canvas in the scene: in creation order, the first one enabled on an object that is
  // active in the scene. Null when there is none.
  static Canvas* first(const World& world);
};

}  // namespace engine
