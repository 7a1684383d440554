#pragma once

#include "platform/core/Component.h"

namespace engine {

// One weapon of the player's set, in a slot from 1 to 8.
class WeaponUnit : public Component {
 public:
  int slot = 1;
  // The level being played, read when the weapon starts; wired by the scene's content.
  const int* levelNumber = nullptr;

  // Timing and view settings the camera and the creatures read.
  bool fpZoomInThirdPerson = false;  // a scoped weapon: aiming it forces first person
  float readyTime = 0.6f;            // seconds from selection until it can fire and aim
  float meleeSwingDelay = 0.0f;      // seconds of the melee swing under way (0: none)
  float releaseTime = -10.0f;        // game clock of the last shot released
  float shootStartTime = -10.0f;     // game clock of the start of the last shot
  bool silentShots = false;          // a silenced weapon is not heard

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
