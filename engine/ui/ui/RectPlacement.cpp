/*
 * Resolves a widget's anchors, pivot and size into a rectangle inside its parent's, and derives
 * how many pixels one unit takes. Both rectIn forms end in place(); the one given a scale first
 * turns pixel values into units. UiFrame::of supplies that scale and the safe rectangle.
 */
#include "ui/RectPlacement.h"

#include <algorithm>
#include <cmath>

namespace engine {

UiRect RectPlacement::rectIn(const UiRect& parent) const { return place(parent, anchoredPosition, size); }

UiRect RectPlacement::place(const UiRect& parent, Vec2 anchoredPosition, Vec2 size) const {
  Vec2 lowAnchor = parent.min + parent.size * anchorMin;
  Vec2 highAnchor = parent.min + parent.size * anchorMax;
  Vec2 span = highAnchor - lowAnchor;
  UiRect rect;
  rect.size = span + size;
  Vec2 pivotPoint = lowAnchor + span * pivot + anchoredPosition;
  rect.min = pivotPoint - rect.size * pivot;
  if (clampInParent) {
    // The branches keep clamp's lower bound at or below its upper one. A content 1500 wide in a
    // parent 1000 wide at 0 may have min.x from -500 to 0.
    const float low = parent.min.x, high = parent.min.x + parent.size.x;
    if (rect.size.x <= parent.size.x) {
      rect.min.x = std::clamp(rect.min.x - anchoredPosition.x, low, high - rect.size.x);  // nothing to scroll
    } else {
      rect.min.x = std::clamp(rect.min.x, high - rect.size.x, low);
    }
  }
  return rect;
}

UiRect RectPlacement::rectIn(const UiRect& parent, float scale) const {
  if (!inPixels || !(scale > 0.0f)) return rectIn(parent);
  return place(parent, anchoredPosition / scale, size / scale);
}

UiFrame UiFrame::of(Vec2 pixels, Vec4 insets) {
  UiFrame frame;
  const Vec2 safePixels{std::max(1.0f, pixels.x - insets.x - insets.z),
                        std::max(1.0f, pixels.y - insets.y - insets.w)};
  const Vec2 ratio = safePixels / kReference;
  // 1280 x 720 without insets gives min(0.667, 1.28, 0.667) = 0.667; 1080 x 1920 gives min(1.0,
  // 1.08, 1.78) = 1.0.
  frame.scale = std::min({std::sqrt(ratio.x * ratio.y), safePixels.x / kNarrowest, ratio.y});
  if (!(frame.scale > 0.0f)) frame.scale = 1.0f;  // an empty (minimised) screen
  frame.screen = pixels / frame.scale;
  frame.safe.min = Vec2{insets.x, insets.w} / frame.scale;
  frame.safe.size = safePixels / frame.scale;
  return frame;
}

}  // namespace engine
