#pragma once

#include <array>

#include "core/Component.h"
#include "core/Object.h"

namespace engine {
class RectPlacement;
}  // namespace engine

namespace content {

// Lays the in-play bar (`hod`, which it sits on) out for the screen as it is now, in every late
// step: one row along the top where the screen is wide enough (kills and coins after their icons,
// the health bar with its cross and number, then the weapon's name and rounds before the pause
// button), two rows on a narrower one such as a phone held upright (the counters and pause above,
// health and ammunition below); the objective line keeps just under the bar. Only a change of the
// screen's width moves anything; nothing is allocated.
class HudLayout : public engine::Component {
 public:
  static constexpr float kRowUnits = 84.0f;       // the height of one row of the bar
  static constexpr float kOneRowUnits = 1880.0f;  // the least width that holds the bar in one row

  // Lays the bar out now, for the screen's width.
  void arrange();
  int rows() const { return rows_; }

 protected:
  void onLateUpdate() override { arrange(); }

 private:
  enum Slot { Dino, Kills, Coin, Score, Cross, Bar, Health, Weapon, Ammo, Pause, Objective, kSlotCount };
  engine::RectPlacement* placement(Slot slot);

  std::array<engine::Handle<engine::RectPlacement>, kSlotCount> widgets_{};
  bool found_ = false;
  float arrangedWidth_ = -1.0f;  // units
  int rows_ = 0;
};

}  // namespace content
