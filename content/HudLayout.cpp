/*
 * Places the bar and its widgets from the width of the screen's safe area. The first pass finds
 * the widgets by name and keeps handles to them for later passes. A new width picks one row or
 * two, and that choice sets the bar's height, the widgets' places and the objective line's drop.
 */
#include "content/HudLayout.h"

#include <cmath>

#include "core/GameObject.h"
#include "core/World.h"
#include "os/Screen.h"
#include "ui/RectPlacement.h"
#include "ui/WidgetPainter.h"

namespace content {

namespace {
using engine::Vec2;

// In the order of Slot, whose values index this table; the static_assert in arrange() checks the
// count, not the order.
constexpr const char* kNames[] = {"dinoIcon",   "Enemy",     "coinIcon",      "scoreTxt",
                                  "healthIcon", "healthBar", "healthTxt",     "weaponTxt",
                                  "ammoTxt",    "pause",     "levelInfoPanel"};

// A fixed size with its middle on a line across the bar (`row` of its height from the bottom),
// its left (side 0) or right (side 1) edge `inset` units in from that side of the bar.
void place(engine::RectPlacement* p, float side, float row, Vec2 size, float inset) {
  if (!p) return;
  p->anchorMin = p->anchorMax = Vec2{side, row};
  p->pivot = {side, 0.5f};
  p->size = size;
  p->anchoredPosition = {side == 0.0f ? inset : -inset, 0.0f};
}
}  // namespace

engine::RectPlacement* HudLayout::placement(Slot slot) {
  return widgets_[static_cast<std::size_t>(slot)].get();
}

void HudLayout::arrange() {
  // Runs once even if a name finds nothing: that slot stays null and place() skips it.
  if (!found_) {
    static_assert(sizeof kNames / sizeof kNames[0] == kSlotCount, "a name for every widget of the bar");
    for (int i = 0; i < kSlotCount; ++i) {
      engine::GameObject* o = world().findIncludingInactive(kNames[i]);
      widgets_[static_cast<std::size_t>(i)] = o ? o->getComponent<engine::RectPlacement>() : nullptr;
    }
    found_ = true;
  }
  engine::RectPlacement* bar = gameObject().getComponent<engine::RectPlacement>();
  if (!bar) return;
  const float width = engine::WidgetPainter::screenFrame(engine::screen(world())).safe.size.x;
  // Measured against the width last laid out, so slow drift still adds up to a new layout; the
  // initial -1 lets the first pass through.
  if (std::fabs(width - arrangedWidth_) < 0.5f) return;
  arrangedWidth_ = width;
  rows_ = width >= kOneRowUnits ? 1 : 2;

  bar->anchorMin = {0.0f, 1.0f};
  bar->anchorMax = {1.0f, 1.0f};
  bar->pivot = {0.5f, 1.0f};
  bar->size = {0.0f, kRowUnits * static_cast<float>(rows_)};
  bar->anchoredPosition = {0.0f, 0.0f};

  // The counters and pause share the top row whatever the width.
  const float top = rows_ == 1 ? 0.5f : 0.75f;
  place(placement(Dino), 0.0f, top, {64.0f, 64.0f}, 18.0f);
  place(placement(Kills), 0.0f, top, {150.0f, 72.0f}, 94.0f);
  place(placement(Coin), 0.0f, top, {52.0f, 52.0f}, 262.0f);
  place(placement(Score), 0.0f, top, {190.0f, 72.0f}, 326.0f);
  place(placement(Pause), 1.0f, top, {180.0f, 66.0f}, 18.0f);
  if (rows_ == 1) {
    // Health ends 960 + 100 = 1060 units from the left and Weapon starts 452 + 330 = 782 from the
    // right: 1842 in all, within kOneRowUnits.
    place(placement(Cross), 0.0f, top, {46.0f, 46.0f}, 556.0f);
    place(placement(Bar), 0.0f, top, {330.0f, 30.0f}, 614.0f);
    place(placement(Health), 0.0f, top, {100.0f, 72.0f}, 960.0f);
    place(placement(Weapon), 1.0f, top, {330.0f, 56.0f}, 452.0f);
    place(placement(Ammo), 1.0f, top, {220.0f, 72.0f}, 218.0f);
  } else {
    // Of the 168 units of two rows, 0.25 is 42 up, the lower row's middle.
    const float low = 0.25f;
    place(placement(Cross), 0.0f, low, {46.0f, 46.0f}, 18.0f);
    place(placement(Bar), 0.0f, low, {250.0f, 30.0f}, 76.0f);
    place(placement(Health), 0.0f, low, {90.0f, 72.0f}, 338.0f);
    place(placement(Weapon), 1.0f, low, {290.0f, 56.0f}, 250.0f);
    place(placement(Ammo), 1.0f, low, {220.0f, 72.0f}, 18.0f);
  }
  if (engine::RectPlacement* objective = placement(Objective)) {
    // Only the height changes: two rows give -(168 + 12) = -180.
    objective->anchoredPosition.y = -(kRowUnits * static_cast<float>(rows_) + 12.0f);
  }
}

}  // namespace content
