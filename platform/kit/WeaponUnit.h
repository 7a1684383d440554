#pragma once

#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/kit/ReachedEvent.h"

namespace engine {

class GameObject;
class HomingShot;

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

  // ---- Homing shots ----
  std::string homingTemplate;        // template of the homing object; empty: the weapon has none
  float homingLingerSeconds = 0.5f;  // an arrived homing object goes after this much game time
  static constexpr std::size_t kMaxHomingInFlight = 8;  // the oldest is forgotten beyond this

  // Creates a homing object at the weapon, points it at target and switches it on; null when the
  // weapon has no homing template or it does not hold a homing object.
  HomingShot* launchHoming(GameObject& target);
  // Arrivals of this weapon's homing objects seen by its kill handler while it was enabled.
  int homingArrivals() const { return homingArrivals_; }

 protected:
  void onStart() override;
  void onEnable() override;
  void onDisable() override;

 private:
  void onHomingReached();  // the kill handler, subscribed while the weapon is enabled

  ReachedEvent::Token reachedToken_ = 0;
  std::vector<Handle<HomingShot>> inFlight_;
  int homingArrivals_ = 0;
  bool headShotRule_ = true;
  int level_ = 0;
};

}  // namespace engine
