/*
 * Decides which weapons the player carries and keeps the selected one active. At start handOut
 * maps the child weapons to slots, marks the carried ones from the level and saved keys, and
 * selects one; after that onUpdate turns key presses into select calls. Switches pass through
 * select, which refuses slots that are not carried.
 */
#include "fps/PlayerArsenal.h"

#include <string>
#include <vector>

#include "core/GameObject.h"
#include "core/Log.h"
#include "core/World.h"
#include "fps/KitInput.h"
#include "fps/PlayerCore.h"
#include "fps/RunState.h"
#include "fps/WeaponUnit.h"
#include "prefs/PrefsStore.h"

namespace engine {

bool PlayerArsenal::carries(int slot) const { return slot >= 1 && slot <= kSlots && carried_[slot]; }

WeaponUnit* PlayerArsenal::weapon(int slot) const {
  return slot >= 1 && slot <= kSlots ? weapons_[slot].get() : nullptr;
}

bool PlayerArsenal::select(int slot) {
  if (!carries(slot)) return false;
  // Selecting the current slot again leaves the time alone, so PlayerCore's readyTime wait does
  // not restart.
  if (slot != selected_) lastSwitchTime = world().time().now;
  selected_ = slot;
  for (int s = 1; s <= kSlots; ++s) {
    if (WeaponUnit* w = weapons_[s].get()) w->gameObject().setActive(s == selected_);
  }
  return true;
}

void PlayerArsenal::onStart() {
  handOut();
  std::vector<PlayerCore*> players;
  world().findObjectsOfType<PlayerCore>(players);
  for (PlayerCore* core : players) {
    if (core->weaponObj.get() != &gameObject()) continue;
    if (KitInput* in = core->gameObject().getComponent<KitInput>()) input_ = *in;
  }
}

void PlayerArsenal::onUpdate() {
  const KitInput* in = input_.get();
  if (!in) return;
  // A press for a slot that is not carried changes nothing, and a next-weapon press in the same
  // frame is then ignored.
  if (in->slotPress && in->slotPress != selected_) {
    select(in->slotPress);
  } else if (in->nextWeaponPress) {
    // The next carried slot after the selected one, round to the first.
    for (int step = 1; step < kSlots; ++step) {
      // Slots count from 1, so the wrap is done from 0: from slot 8, step 1 gives 8 % 8 + 1 = 1.
      // Seven steps reach each other slot once.
      int slot = (selected_ + step - 1) % kSlots + 1;
      if (carries(slot)) {
        select(slot);
        break;
      }
    }
  }
}

void PlayerArsenal::handOut() {
  std::vector<WeaponUnit*> found;
  gameObject().getComponentsInChildren<WeaponUnit>(found, true);
  for (WeaponUnit* w : found) {
    if (w->slot < 1 || w->slot > kSlots) {
      logWarning("weapon '%s' has slot %d; slots are 1 to %d", w->gameObject().name().c_str(), w->slot,
                 kSlots);
      continue;
    }
    weapons_[w->slot] = w;
  }

  int level = run ? run->level() : 0;
  PrefsStore& prefs = engine::prefs(world());
  int last = 0;
  auto handOutSlot = [&](int slot) {
    // A gun marked in the prefs but with no weapon object here is not carried.
    if (!weapons_[slot]) return;
    carried_[slot] = true;
    last = slot;
  };
  if (level < kSniperLevel) {
    handOutSlot(1);
    for (int gun = 0; gun <= 3; ++gun) {
      if (prefs.getInt("gun" + std::to_string(gun), 0) == 1) handOutSlot(gun + 2);
    }
  }
  for (int gun = 4; gun <= 6; ++gun) {
    if (prefs.getInt("gun" + std::to_string(gun), 0) == 1) handOutSlot(gun + 2);
  }
  // The weapon selected first is the last one handed out.
  selected_ = 0;
  // Needed when nothing was handed out: select is not called then, and the weapons would stay as
  // the scene left them.
  for (int s = 1; s <= kSlots; ++s) {
    if (WeaponUnit* w = weapons_[s].get()) w->gameObject().setActive(false);
  }
  // last is the highest carried slot: with slots 1, 2 and 6 it is 6. As selected_ is 0, this
  // counts as a switch and stamps lastSwitchTime.
  if (last) select(last);
}

}  // namespace engine
