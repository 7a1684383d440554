#pragma once

#include <array>

#include "core/Component.h"
#include "core/Object.h"

namespace engine {

class KitInput;
class RunState;
class WeaponUnit;

// The player's weapon set: eight slots. Slot 1 holds the free starting weapon; slot k + 2 holds
// gun k of the shop (0 to 6), carried when the saved key "gun<k>" is 1. Guns 4 to 6 are the
// sniper rifles, the only weapons carried from level 21 on. Sits on the weapon object, with its
// weapons below it.
class PlayerArsenal : public Component {
 public:
  static constexpr int kSlots = 8;
  static constexpr int kSniperLevel = 21;  // from this level on only the rifles are carried
  // The level run, for the level being played; wired by the scene's content (null: level 0).
  RunState* run = nullptr;

  bool carries(int slot) const;
  // 0 when nothing is carried.
  int selectedSlot() const { return selected_; }
  // Selects a carried slot; false for one not carried.
  bool select(int slot);
  WeaponUnit* weapon(int slot) const;
  // The selected weapon, or none.
  WeaponUnit* currentWeapon() const { return weapon(selected_); }
  // Slots 6 to 8 hold guns 4 to 6, the sniper rifles.
  static bool isSniperSlot(int slot) { return slot >= 6 && slot <= kSlots; }
  bool sniperSelected() const { return isSniperSlot(selected_); }

  float lastSwitchTime = 0.0f;      // game clock of the last weapon switch
  bool offhandThrowActive = false;  // an off-hand throw (grenade) is under way

 protected:
  void onStart() override;
  // The slot keys of the player's controls select a carried weapon.
  void onUpdate() override;

 private:
  void handOut();
  std::array<Handle<WeaponUnit>, kSlots + 1> weapons_{};  // by slot; index 0 unused
  std::array<bool, kSlots + 1> carried_{};
  int selected_ = 0;
  Handle<KitInput> input_;  // the controls of the player whose weapon object this is
};

}  // namespace engine
