/*
 * Resolves a widget's rectangle from its parent's; a default 100x100 placement in a 400x300 parent
 * gets its min corner at (150, 100).
 */
#include "platform/ui/RectPlacement.h"

namespace engine {

UiRect RectPlacement::rectIn(const UiRect& parent) const {
  Vec2 lowAnchor = parent.min + parent.size * anchorMin;
  Vec2 highAnchor = parent.min + parent.size * anchorMax;
  Vec2 span = highAnchor - lowAnchor;
  UiRect rect;
  rect.size = span + size;
  Vec2 pivotPoint = lowAnchor + span * pivot + anchoredPosition;
  rect.min = pivotPoint - rect.size * pivot;
  return rect;
}

}  // namespace engine
