#pragma once

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/math/Math.h"

namespace engine {

class GameObject;
class NpcBrain;

// The player's body in the first-person kit: hit points, the damage entry, the pause toggle and
// the zoomed aim view.
class PlayerCore : public Component {
 public:
  float hitPoints = 100.0f;     // [Limit: >= 0]
  float maxHitPoints = 100.0f;  // hit points at start
  // A flag the game raises to ask the player to leave the zoomed aim view; the player acts on it
  // in its next frame step and clears it. Wired by the scene's content; may be null.
  bool* zoomBlockRequest = nullptr;
  // The weapon object: carries the PlayerArsenal, its weapons and their sway.
  Handle<GameObject> weaponObj;
  // The player object was taken out of its template's root object (and so has no parent).
  bool rootDetached = true;
  float useRange = 4.0f;  // metres of the use ray

  // The use input: a ray from the view along its direction; a creature hit by it is commanded.
  // True when a creature took the command.
  bool Use(Vec3 origin, Vec3 direction);
  // Commands brain when it is enabled, on the player's side and follows on use.
  static bool UseOn(NpcBrain& brain);

  // Takes damage from an attacker (null for none) by a melee blow or a shot. Damage that is not a
  // positive number, and damage to a dead player, change nothing.
  void applyDamage(float damage, GameObject* attacker, bool melee);
  bool dead() const { return hitPoints <= 0.0f; }
  Handle<GameObject> lastAttacker() const { return lastAttacker_; }
  int hitsTaken() const { return hitsTaken_; }

  // With the time scale above 0: remember it, mark the player paused and stop time. Otherwise:
  // clear the mark and restore the remembered scale.
  void togglePause();
  bool paused() const { return paused_; }

  // Aiming down the sights: the aim control (KitInput) toggles it, zoomBlockRequest ends it.
  void setZoomed(bool zoomed) { zoomed_ = zoomed; }
  bool zoomed() const { return zoomed_; }

 protected:
  void onUpdate() override;

 private:
  bool paused_ = false;
  float savedTimeScale_ = 1.0f;
  bool zoomed_ = false;
  Handle<GameObject> lastAttacker_;
  int hitsTaken_ = 0;
};

}  // namespace engine
