#pragma once

#include "core/Component.h"
#include "core/Object.h"
#include "core/Routine.h"
#include "fps/KillShotView.h"
#include "math/Math.h"

namespace engine {

class GameObject;
class HealthUnit;
class NpcBrain;
class WeaponUnit;

// The long shot's visible bullet. It flies on its own object, so whatever becomes of the weapon
// that fired it (a switch, a disable, its removal) the creature is set back and the hit lands.
// The creature's brain is slowed at launch and set back on arrival, before the hit; a creature
// that died or went meanwhile gets no hit. Leaving the scene mid-flight sets the creature back.
class SlowBullet : public Component {
 public:
  static constexpr const char* kObjectName = "SlowBullet";

  struct Hit {
    Handle<HealthUnit> creature;
    Vec3 from{0.0f, 0.0f, 0.0f};
    Vec3 to{0.0f, 0.0f, 0.0f};  // where the ray struck
    bool head = false;
    float damage = 0.0f;
    bool headShotRule = true;
    bool bodyShotPath = false;
    Handle<GameObject> attacker;
    Handle<WeaponUnit> weapon;  // told of the outcome while it is there
    int shotNumber = 0;         // the weapon's count of shots when this one was fired
    KillShotView::Settings killShot;
  };
  float speed = 60.0f;  // metres per game second [Limit: > 0]

  // Slows the creature and starts the flight; the object goes when the flight is over.
  void launch(const Hit& hit);
  bool inFlight() const { return inFlight_; }
  const Hit& hit() const { return hit_; }

 protected:
  void onDisable() override;

 private:
  Routine Flight();
  void setCreatureBack();
  Hit hit_;
  Handle<NpcBrain> slowed_;
  bool inFlight_ = false;
};

}  // namespace engine
