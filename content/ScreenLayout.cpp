#include "content/ScreenLayout.h"

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "content/HudLayout.h"
#include "core/GameObject.h"
#include "core/World.h"
#include "ui/Backdrop.h"
#include "ui/FlowLayout.h"
#include "ui/RectPlacement.h"
#include "ui/Text.h"

namespace content {

namespace {
using engine::GameObject;
using engine::RectPlacement;
using engine::Vec2;

// Sizes are in the interface's units, laid out against its reference resolution (UiFrame).
constexpr Vec2 kCell{630.0f, 78.0f};  // a panel's row: a button or a line
constexpr float kGap = 18.0f;

RectPlacement* placementOf(GameObject* object) {
  return object ? object->getComponent<RectPlacement>() : nullptr;
}

// Over the whole of its parent.
void fill(GameObject* object, Vec2 inset = {0.0f, 0.0f}) {
  if (RectPlacement* p = placementOf(object)) {
    p->anchorMin = {0.0f, 0.0f};
    p->anchorMax = {1.0f, 1.0f};
    p->pivot = {0.5f, 0.5f};
    p->anchoredPosition = {0.0f, 0.0f};
    p->size = -2.0f * inset;
  }
}

// A fixed size at an anchor of its parent (0,0 bottom left, 1,1 top right), the same point of
// itself on it, moved by offset.
void pin(GameObject* object, Vec2 anchor, Vec2 size, Vec2 offset = {0.0f, 0.0f}) {
  if (RectPlacement* p = placementOf(object)) {
    p->anchorMin = p->anchorMax = anchor;
    p->pivot = anchor;
    p->size = size;
    p->anchoredPosition = offset;
  }
}

// Across its parent, `inset` in from either side, `height` tall, `from` units down from its top edge
// (edge 1) or up from its bottom edge (edge 0): it narrows with its parent.
void band(GameObject* object, float edge, float from, float height, float inset) {
  if (RectPlacement* p = placementOf(object)) {
    p->anchorMin = {0.0f, edge};
    p->anchorMax = {1.0f, edge};
    p->pivot = {0.5f, edge};
    p->size = {-2.0f * inset, height};
    p->anchoredPosition = {0.0f, edge == 1.0f ? -from : from};
  }
}

std::vector<GameObject*> widgetsOf(GameObject& parent) {
  std::vector<GameObject*> out;
  for (engine::Transform* child : parent.transform().children()) {
    if (child->gameObject().getComponent<RectPlacement>()) out.push_back(&child->gameObject());
  }
  return out;
}

// The widgets of parent in rows of `columns` cells, centred on the parent, first at the top left.
void grid(GameObject& parent, const std::vector<GameObject*>& items, Vec2 cell, int columns, float gap,
          float top = 0.0f) {
  int count = static_cast<int>(items.size());
  if (count == 0) return;
  int rows = (count + columns - 1) / columns;
  float height = static_cast<float>(rows) * cell.y + static_cast<float>(rows - 1) * gap;
  for (int i = 0; i < count; ++i) {
    int row = i / columns, col = i % columns;
    int inRow = std::min(columns, count - row * columns);
    float rowWidth = static_cast<float>(inRow) * cell.x + static_cast<float>(inRow - 1) * gap;
    float x = -rowWidth * 0.5f + cell.x * 0.5f + static_cast<float>(col) * (cell.x + gap);
    float y = height * 0.5f - cell.y * 0.5f - static_cast<float>(row) * (cell.y + gap) - top;
    pin(items[static_cast<std::size_t>(i)], {0.5f, 0.5f}, cell, {x, y});
  }
  (void)parent;
}

// A panel over the whole screen, its widgets in a column (or grid), their own texts filling them.
// `sharing` names a widget that takes turns with another and gets no cell of its own.
void panel(engine::World& world, const char* name, Vec2 cell = kCell, int columns = 1,
           std::string_view sharing = {}) {
  GameObject* p = world.findIncludingInactive(name);
  if (!p) return;
  fill(p);
  std::vector<GameObject*> items = widgetsOf(*p);
  std::erase_if(items, [&](GameObject* o) { return !sharing.empty() && o->name() == sharing; });
  grid(*p, items, cell, columns, kGap);
  for (GameObject* item : widgetsOf(*p)) {
    for (GameObject* inner : widgetsOf(*item)) fill(inner);
  }
}

// A panel shown over another screen: it dims that screen and takes the clicks aimed at it.
void overlay(engine::World& world, const char* name, Vec2 cell = kCell, int columns = 1) {
  panel(world, name, cell, columns);
  if (GameObject* p = world.findIncludingInactive(name); p && !p->getComponent<engine::Backdrop>()) {
    p->addComponent<engine::Backdrop>();
  }
}

void align(engine::World& world, const char* name, engine::Text::Align alignment) {
  GameObject* object = world.findIncludingInactive(name);
  if (auto* text = object ? object->getComponent<engine::Text>() : nullptr) text->align = alignment;
}

// A fixed size with its pivot (a fraction of itself) at offset from the middle of its parent.
void centreAt(GameObject* object, Vec2 pivot, Vec2 size, Vec2 offset) {
  if (RectPlacement* p = placementOf(object)) {
    p->anchorMin = p->anchorMax = {0.5f, 0.5f};
    p->pivot = pivot;
    p->size = size;
    p->anchoredPosition = offset;
  }
}

// A panel's coins line across its row: the words ending just right of the middle, then the coin
// and the number reading on from it.
void coinsLine(engine::World& world, const std::string& row, const char* number) {
  if (!world.findIncludingInactive(row)) return;
  centreAt(world.findIncludingInactive(row + "Label"), {1.0f, 0.5f}, {380.0f, kCell.y}, {30.0f, 0.0f});
  centreAt(world.findIncludingInactive(row + "Icon"), {0.5f, 0.5f}, {52.0f, 52.0f}, {84.0f, 0.0f});
  centreAt(world.findIncludingInactive(number), {0.0f, 0.5f}, {200.0f, kCell.y}, {122.0f, 0.0f});
  align(world, (row + "Label").c_str(), engine::Text::Align::Right);
  align(world, number, engine::Text::Align::Left);
}

void root(engine::World& world, const char* name) { fill(world.findIncludingInactive(name)); }

// Two widgets that take turns (one shown at a time) share one place.
void sharePlace(engine::World& world, const char* shown, const char* other) {
  RectPlacement* a = placementOf(world.findIncludingInactive(shown));
  RectPlacement* b = placementOf(world.findIncludingInactive(other));
  if (!a || !b) return;
  b->anchoredPosition = a->anchoredPosition;
  b->size = a->size;
  b->anchorMin = a->anchorMin;
  b->anchorMax = a->anchorMax;
  b->pivot = a->pivot;
}
}  // namespace

void layOutMenu(engine::World& world) {
  root(world, "MenuCanvas");
  GameObject* coins = world.findIncludingInactive("coinsBar");
  pin(coins, {1.0f, 1.0f}, {330.0f, 72.0f}, {-24.0f, -24.0f});
  pin(world.findIncludingInactive("coinIcon"), {0.0f, 0.5f}, {56.0f, 56.0f}, {12.0f, 0.0f});
  pin(world.findIncludingInactive("totalCoins"), {1.0f, 0.5f}, {240.0f, 64.0f}, {-14.0f, 0.0f});

  panel(world, "mainpanel", {480.0f, 76.0f}, 1, "soundoff");
  // Below the title.
  if (GameObject* main = world.findIncludingInactive("mainpanel")) {
    for (GameObject* item : widgetsOf(*main)) {
      if (RectPlacement* p = placementOf(item)) p->anchoredPosition.y -= 80.0f;
    }
  }
  sharePlace(world, "soundon", "soundoff");
  panel(world, "modepanel", {760.0f, 90.0f});
  // Five tiles across keep a margin at the sides of the narrowest screen (1000 units, a phone held
  // upright), where 180-unit tiles had all but touched its edges.
  for (const char* levels : {"LevelPanel1", "LevelPanel2", "LevelPanel3"})
    panel(world, levels, {168.0f, 120.0f}, 5);

  // The shop: a card per gun, side by side as in a scroll view that holds the row inside the screen
  // (centred while it fits), or in rows where the screen is narrow and tall; its title above and
  // the close button below. Its backdrop is opaque: the menu under it does not show through.
  GameObject* shop = world.findIncludingInactive("WeaponsPanel");
  GameObject* guns = world.findIncludingInactive("gunsScrollPanel");
  if (shop && guns) {
    fill(shop);
    if (!shop->getComponent<engine::Backdrop>()) shop->addComponent<engine::Backdrop>().colour.a = 1.0f;
    // Narrow enough to stay clear of the coins in the top-right corner on a phone held upright.
    pin(world.findIncludingInactive("shopTitle"), {0.5f, 1.0f}, {400.0f, 80.0f}, {0.0f, -20.0f});
    const Vec2 card{256.0f, 580.0f};
    pin(guns, {0.5f, 0.5f}, {card.x, card.y});
    if (RectPlacement* row = placementOf(guns)) row->clampInParent = true;
    auto& flow = guns->getComponent<engine::FlowLayout>() ? *guns->getComponent<engine::FlowLayout>()
                                                          : guns->addComponent<engine::FlowLayout>();
    flow.cell = card;
    flow.gap = 14.0f;
    flow.margin = {20.0f, 20.0f};
    flow.reserve = 210.0f;  // the title and the coins above, the close button below
    // A 4:3 screen has room for neither the row nor two rows: the cards narrow to fit across, so
    // every gun stays in sight with nothing to scroll.
    flow.narrowest = 200.0f;
    for (GameObject* entry : widgetsOf(*guns)) {
      const std::string& n = entry->name();
      band(world.findIncludingInactive(n + "Name"), 1.0f, 12.0f, 60.0f, 10.0f);
      band(world.findIncludingInactive(n + "Picture"), 1.0f, 80.0f, 170.0f, 10.0f);
      pin(world.findIncludingInactive(n + "Sniper"), {0.0f, 1.0f}, {124.0f, 40.0f}, {14.0f, -86.0f});
      fill(world.findIncludingInactive(n + "SniperLine"));
      band(world.findIncludingInactive(n + "Stats"), 1.0f, 262.0f, 170.0f, 18.0f);
      const std::string buy = "buyGun" + n.substr(3);
      band(world.findIncludingInactive(buy), 0.0f, 14.0f, 80.0f, 18.0f);
      fill(world.findIncludingInactive(n + "Price"));
      sharePlace(world, buy.c_str(), (n + "Owned").c_str());
      fill(world.findIncludingInactive(n + "OwnedLabel"));
    }
    flow.arrange();
    pin(world.findIncludingInactive("closeShop"), {0.5f, 0.0f}, {360.0f, 76.0f}, {0.0f, 24.0f});
  }
  panel(world, "ExitPanel");  // a screen of its own, in the main panel's place
  for (const char* p : {"popUpCantPlayMode2_3Panel", "LoadingPanel", "insufficientCoins"}) overlay(world, p);
}

void layOutLevel(engine::World& world) {
  root(world, "Canvas");
  // The in-play bar along the top, clear of the touch controls below it (HudLayout places its
  // widgets for the screen's width, at the end here and again whenever the width changes).
  GameObject* hod = world.findIncludingInactive("hod");
  if (hod && placementOf(hod)) {
    if (!hod->getComponent<engine::Backdrop>()) hod->addComponent<engine::Backdrop>().colour.a = 0.6f;
    // Counters read on from their icons; the weapon's name and rounds lean on the pause button.
    for (const char* name : {"Enemy", "scoreTxt", "healthTxt"}) align(world, name, engine::Text::Align::Left);
    for (const char* name : {"weaponTxt", "ammoTxt"}) align(world, name, engine::Text::Align::Right);
  }
  // The reload cue just under the crosshair, where the eyes are, on a dark patch that keeps it
  // readable over bright ground.
  if (GameObject* cue = world.findIncludingInactive("reloadTxt")) {
    pin(cue, {0.5f, 0.5f}, {330.0f, 58.0f}, {0.0f, -100.0f});
    if (!cue->getComponent<engine::Backdrop>())
      cue->addComponent<engine::Backdrop>().colour = {0.0f, 0.0f, 0.0f, 0.45f};
  }
  // The objective stays up through the run: a line under the bar, not a cover.
  pin(world.findIncludingInactive("levelInfoPanel"), {0.5f, 1.0f}, {960.0f, 60.0f}, {0.0f, -96.0f});
  fill(world.findIncludingInactive("levelInfoTxt"));
  overlay(world, "helptext", {960.0f, 160.0f});  // three lines of help over its button
  if (RectPlacement* got = placementOf(world.findIncludingInactive("close"))) got->size = {480.0f, 84.0f};
  for (const char* p : {"pausepanel", "completepanel", "failpanel", "loadingpanel"}) overlay(world, p);
  coinsLine(world, "completeCoins", "coinsComplete");
  coinsLine(world, "failCoins", "coinsFailed");
  // The panels' headings are larger than a row holds (a line fills at most 0.6 of its height): their
  // rows grow upwards, clear of the row under them.
  for (const char* name : {"pauseTitle", "completeTitle", "failTitle"}) {
    if (RectPlacement* p = placementOf(world.findIncludingInactive(name))) {
      const float grow = 2.0f * 58.0f - p->size.y;
      p->size.y += grow;
      p->anchoredPosition.y += grow * 0.5f;
    }
  }
  if (hod && placementOf(hod)) {
    auto* bar = hod->getComponent<HudLayout>();
    (bar ? *bar : hod->addComponent<HudLayout>()).arrange();
  }
}

void layOutLoading(engine::World& world) {
  root(world, "LoadingCanvas");
  pin(world.findIncludingInactive("LoadingText"), {0.5f, 0.0f}, {600.0f, 90.0f}, {0.0f, 60.0f});
}

}  // namespace content
