#pragma once

#include <array>
#include <string>
#include <string_view>

#include "core/Component.h"
#include "core/Object.h"
#include "fps/PlayerArsenal.h"
#include "math/Math.h"

namespace engine {
class FillBar;
class PlayerCore;
class Text;
class WeaponUnit;
}  // namespace engine

namespace hunt {

// The live part of the in-play display (`hod`, which it sits on): the player's health as a bar and
// a number, the held weapon's name as the player reads it, its magazine and reserve ("12 / 48"),
// and a reload cue under the crosshair while the magazine runs low or empty and while reloading.
// The cue is a widget of the canvas (it sits at the screen's centre, not in the bar) and hides
// with this display. Texts are written only when what they show changes, into room reserved at
// start, so steady frames allocate nothing.
class LevelHud : public engine::Component {
 public:
  template <class T>
  using Ref = engine::Handle<T>;

  // ---- Settings, set by the scene ----
  Ref<engine::PlayerCore> player;
  Ref<engine::FillBar> healthBar;
  Ref<engine::Text> healthTxt;
  Ref<engine::Text> weaponTxt;
  Ref<engine::Text> ammoTxt;
  Ref<engine::Text> reloadTxt;
  // What the player reads for each slot's weapon (index 0 unused); an empty one shows nothing.
  std::array<std::string, engine::PlayerArsenal::kSlots + 1> weaponCaptions;
  // The cue's words: a low or empty magazine, a reload under way, nothing left to load.
  std::string reloadCue = "RELOAD";
  std::string reloadingCue = "RELOADING";
  std::string noAmmoCue = "NO AMMO";
  float lowAmmoFraction = 0.25f;  // of the magazine: at or below it the cue asks for a reload
  engine::Vec4 healthyColour{0.35f, 0.85f, 0.3f, 1.0f};
  engine::Vec4 woundedColour{0.95f, 0.75f, 0.2f, 1.0f};   // at or below half
  engine::Vec4 criticalColour{0.95f, 0.2f, 0.15f, 1.0f};  // at or below a quarter

  // ---- What it shows now (the console's state reads it) ----
  float health() const { return health_; }
  float maxHealth() const { return maxHealth_; }
  bool armed() const { return slot_ > 0; }
  int ammo() const { return ammo_; }
  int magazine() const { return magazine_; }
  int reserve() const { return reserve_; }
  bool reloading() const { return reloading_; }
  std::string_view weapon() const;
  std::string_view cue() const;

 protected:
  void onStart() override;
  void onUpdate() override;
  void onDisable() override;

 private:
  enum class Cue { None, Reload, Reloading, NoAmmo };
  void refresh();
  engine::WeaponUnit* heldWeapon();

  Ref<engine::PlayerArsenal> arsenal_;
  float health_ = -1.0f, maxHealth_ = 0.0f;
  int slot_ = -1, ammo_ = -1, magazine_ = -1, reserve_ = -1;
  bool reloading_ = false;
  Cue cue_ = Cue::None;
  bool written_ = false;  // the texts hold what the fields say
};

}  // namespace hunt
