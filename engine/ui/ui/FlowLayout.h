#pragma once

#include "core/Component.h"
#include "math/Math.h"

namespace engine {

// Lays its child widgets out as cells of one size in rows, as many to a row as fit across its
// parent, each row centred, the first cell at the top left; its own size becomes the grid's with
// `margin` round it. When the rows would not fit in the parent's height less `reserve`, the cells
// stay in one row instead, narrowed to fit across down to `narrowest` and beyond that scrolled
// across (a RectPlacement that clamps in its parent). Runs every late step, so a turned or resized
// screen flows anew; allocates nothing.
class FlowLayout : public Component {
 public:
  Vec2 cell{100.0f, 100.0f};  // units
  float gap = 10.0f;          // units between cells [Limit: >= 0, and cell.x + gap > 0]
  Vec2 margin{0.0f, 0.0f};    // units round the grid, inside the widget
  float reserve = 0.0f;       // units of the parent's height that other widgets keep [Limit: >= 0]
  // Units: how narrow a cell of the one row may become to fit across (0: never narrowed). The cells'
  // widgets should stretch with their cell's width.
  float narrowest = 0.0f;

  // Lays the cells out now for the screen as it is (the late step calls it).
  void arrange();
  // Columns of the last layout.
  int columns() const { return columns_; }

 protected:
  void onLateUpdate() override { arrange(); }

 private:
  int columns_ = 0;
};

}  // namespace engine
