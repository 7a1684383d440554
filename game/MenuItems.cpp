/*
 * Applies locks, open levels and gun ownership to the menu's widgets, skipping handles that are
 * not set. LevelSelectionMode::Updates decides which levels are open and GuanQiaItem::UpdateItem
 * shows it, while a GunItem fills in its own price at start.
 */
#include "game/MenuItems.h"

#include <string>

#include "core/GameObject.h"
#include "core/Log.h"
#include "ui/Button.h"
#include "ui/Text.h"

namespace hunt {

void ModeItem::Lock(bool locked) {
  if (engine::GameObject* lock = lockObj.get()) lock->setActive(locked);
  if (engine::Button* button = but.get()) button->interactable = !locked;
}

void GuanQiaItem::UpdateItem(bool open) {
  if (auto* button = gameObject().getComponent<engine::Button>()) button->interactable = open;
  // Stops at the first child with a text in it, so later texts keep their state.
  for (engine::Transform* child : transform().children()) {
    if (auto* label = child->gameObject().getComponentInChildren<engine::Text>(true)) {
      label->gameObject().setActive(open);
      return;
    }
  }
}

void LevelSelectionMode::Updates(int openMaxlevel) {
  if (levels.size() < 10) {
    engine::logWarning("level panel '%s' has %zu level buttons, not 10", gameObject().name().c_str(),
                       levels.size());
  }
  // Positions count from 1, entries from 0: an openMaxlevel of 3 opens entries 0 to 2.
  for (std::size_t i = 1; i <= 10 && i <= levels.size(); ++i) {
    if (GuanQiaItem* item = levels[i - 1].get()) item->UpdateItem(static_cast<int>(i) <= openMaxlevel);
  }
}

void GunItem::UpdateItem() {
  if (engine::GameObject* buy = but[0].get()) buy->setActive(false);
  if (engine::GameObject* owned = but[1].get()) owned->setActive(true);
}

void GunItem::onStart() {
  if (engine::Text* t = priceText.get()) t->text = std::to_string(price);
  // A free gun counts as owned from the start.
  if (price == 0) UpdateItem();
}

}  // namespace hunt
