#pragma once

#include "platform/core/Component.h"

namespace engine {

// One weapon of the player's set, in a slot from 1 to 8.
class WeaponUnit : public Component {
 public:
  int slot = 1;
  // The level being played, read when the weapon starts; wired by the scene's content.
  const int* levelNumber = nullptr;

  // Whether a hit on the head counts as a head shot; set from the level when the weapon starts.
  bool headShotRule() const { return headShotRule_; }
  // From level 21 on, a weapon without the head-shot rule handles its hits as body shots.
  bool usesBodyShotPath() const { return level_ >= 21 && !headShotRule_; }
  static bool headShotRuleFor(int level);

 protected:
  void onStart() override;

 private:
  bool headShotRule_ = true;
  int level_ = 0;
};

}  // namespace engine
