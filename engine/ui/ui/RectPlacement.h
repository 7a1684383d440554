#pragma once

#include "core/Component.h"
#include "math/Math.h"

namespace engine {

// An axis-aligned rectangle in interface units, y up: min is its bottom-left corner.
struct UiRect {
  Vec2 min{0.0f, 0.0f};
  Vec2 size{0.0f, 0.0f};
  Vec2 max() const { return min + size; }
};

// How the interface's units meet the screen. Panels are laid out against a reference resolution;
// one unit is `scale` pixels: the geometric mean of the width and the height ratio of the safe
// area to the reference, held down so that the safe area stays at least kNarrowest units wide and
// the reference's height tall. A landscape screen is thus fitted by its height (wider ones gain room
// at the sides), while a phone held upright keeps its widgets large enough to read and gains room
// above and below, where fitting the reference's width would shrink them to a half. Layouts keep
// their widgets within kNarrowest units across (or flow them into rows), so they fit any screen;
// anchors keep corners in corners.
struct UiFrame {
  static constexpr Vec2 kReference{1920.0f, 1080.0f};  // units
  static constexpr float kNarrowest = 1000.0f;         // units across a screen at the least

  float scale = 1.0f;                     // pixels per unit
  Vec2 screen{kReference};                // the whole screen, in units
  UiRect safe{{0.0f, 0.0f}, kReference};  // where roots are laid out, in units, y up

  // The frame of a screen of `pixels` with safe-area insets (left, top, right, bottom, pixels).
  static UiFrame of(Vec2 pixels, Vec4 insets);
  // Screen pixels, top-left origin, y down, of a rectangle in units.
  Vec2 topLeftPixel(const UiRect& units) const {
    return {units.min.x * scale, (screen.y - units.min.y - units.size.y) * scale};
  }
  Vec2 pixelSize(const UiRect& units) const { return units.size * scale; }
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
  // Like a scroll view's content with clamped movement along x: while it fits in its parent it
  // stays where it would be unscrolled (anchoredPosition.x ignored), kept inside; when wider,
  // it is scrolled by anchoredPosition.x but never so far that it stops covering the parent.
  bool clampInParent = false;
  // Its anchoredPosition and size are screen pixels, not interface units: a label kept over a
  // point of the world, placed from that point's pixel.
  bool inPixels = false;

  UiRect rectIn(const UiRect& parent) const;
  // The same in a frame of `scale` pixels per unit (the painter's), where inPixels counts.
  UiRect rectIn(const UiRect& parent, float scale) const;
  UiRect rectIn(Vec2 parentSize) const { return rectIn(UiRect{{0.0f, 0.0f}, parentSize}); }

 private:
  UiRect place(const UiRect& parent, Vec2 anchoredPosition, Vec2 size) const;
};

}  // namespace engine
