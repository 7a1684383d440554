/*
 * Arranges child widgets as a centred grid inside the parent's rectangle, or the screen's safe
 * area when there is no parent. One pass counts the children that have a RectPlacement, the column
 * count and cell size follow from that, and a second pass writes the placements in child order.
 */
#include "ui/FlowLayout.h"

#include <algorithm>
#include <cmath>

#include "core/GameObject.h"
#include "core/World.h"
#include "os/Screen.h"
#include "ui/RectPlacement.h"
#include "ui/WidgetPainter.h"

namespace engine {

void FlowLayout::arrange() {
  RectPlacement* own = gameObject().getComponent<RectPlacement>();
  const GameObject* parent = gameObject().parent();
  if (!own) return;
  const UiFrame frame = WidgetPainter::screenFrame(screen(world()));
  UiRect room = frame.safe;
  if (parent) WidgetPainter::unitRectOf(*parent, frame, room);

  int count = 0;
  for (const Transform* child : gameObject().transform().children()) {
    if (child->gameObject().getComponent<RectPlacement>()) ++count;
  }
  if (count == 0) return;
  const float across = room.size.x - 2.0f * margin.x;
  // The added gap makes up for the last cell having none after it: across 320, cell 100 and gap 10
  // give 330 / 110 = 3 columns.
  int columns = std::clamp(static_cast<int>(std::floor((across + gap) / (cell.x + gap))), 1, count);
  int rows = (count + columns - 1) / columns;
  auto height = [&](int r) { return static_cast<float>(r) * cell.y + static_cast<float>(r - 1) * gap; };
  Vec2 size = cell;
  if (rows > 1 && height(rows) + 2.0f * margin.y > room.size.y - reserve) {
    columns = count;
    rows = 1;
    const float fit = (across - static_cast<float>(count - 1) * gap) / static_cast<float>(count);
    // With cell 100 and narrowest 60, a fit of 80 gives 80, while a fit of 50 gives 60 and a row
    // wider than the parent.
    if (narrowest > 0.0f && fit < cell.x) size.x = std::max(std::min(narrowest, cell.x), fit);
  }
  columns_ = columns;
  const float width = static_cast<float>(columns) * size.x + static_cast<float>(columns - 1) * gap;
  own->size = {width + 2.0f * margin.x, height(rows) + 2.0f * margin.y};

  int i = 0;
  for (Transform* child : gameObject().transform().children()) {
    RectPlacement* p = child->gameObject().getComponent<RectPlacement>();
    if (!p) continue;
    const int row = i / columns, col = i % columns;
    const int inRow = std::min(columns, count - row * columns);
    const float rowWidth = static_cast<float>(inRow) * size.x + static_cast<float>(inRow - 1) * gap;
    p->anchorMin = p->anchorMax = p->pivot = Vec2{0.0f, 1.0f};
    p->size = size;
    // A short last row is shifted by half its slack: widths 320 and 210 give 55. y is negative
    // because rows run down from the top anchor.
    p->anchoredPosition = {margin.x + (width - rowWidth) * 0.5f + static_cast<float>(col) * (size.x + gap),
                           -(margin.y + static_cast<float>(row) * (cell.y + gap))};
    ++i;
  }
}

}  // namespace engine
