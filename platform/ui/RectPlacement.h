#pragma once

#include "platform/core/Component.h"
#include "platform/math/Math.h"

namespace engine {

// An axis-aligned rectangle in interface units, y up: min is its bottom-left corner.
struct UiRect {
  Vec2 min{0.0f, 0.0f};
  Vec2 size{0.0f, 0.0f};
  Vec2 max() const { return min + size; }
};

// Where a widget sits in its parent's rectangle. Anchors are fractions of the parent (0,0 bottom
// left, 1,1 top right); the pivot is a fraction of the widget itself.
class RectPlacement : public Component {
 public:
  Vec2 anchoredPosition{0.0f, 0.0f};  // from the anchor point to the pivot
  // Added to the span between the anchors: with both anchors at one point it is the widget's size,
  // with anchors apart it grows (or, negative, insets) the stretched rectangle.
  Vec2 size{100.0f, 100.0f};
  Vec2 anchorMin{0.5f, 0.5f};
  Vec2 anchorMax{0.5f, 0.5f};
  Vec2 pivot{0.5f, 0.5f};

  UiRect rectIn(const UiRect& parent) const;
  UiRect rectIn(Vec2 parentSize) const { return rectIn(UiRect{{0.0f, 0.0f}, parentSize}); }
};

}  // namespace engine
