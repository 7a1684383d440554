#pragma once

#include <memory>

#include "core/Component.h"
#include "core/Object.h"
#include "math/Math.h"

namespace engine {

class Camera;
class CameraControlBase;
class GameObject;
class LookInput;
class NpcBrain;
class PlayerArsenal;
class RunState;
class SoundSource;
struct SoundClip;
class WeaponUnit;

// The player's body in the first-person kit: hit points, the damage entry, the pause toggle and
// the zoomed aim view.
//
// The aim view: while aiming down a ready weapon's sights in first person, the main camera's field
// of view eases from the one it had when the player first saw it (the hip view) to the weapon's
// zoomFieldOfView, and back once aiming ends, the weapon changes, the player dies or pauses, or
// the view goes to third person (which has its own aim rule: a shorter orbit); the kill-shot
// view's ride is seen from the hip view at once. The ease runs on
// the real clock, so a slow-motion shot or a pause panel does not hold the view half zoomed. The
// look turns slower in proportion to the zoom, so the aim point moves as far across the screen
// per input step as it does from the hip.
class PlayerCore : public Component {
 public:
  float hitPoints = 100.0f;     // [Limit: >= 0]
  float maxHitPoints = 100.0f;  // hit points at start
  // The level run, whose zoom block request asks the player to leave the zoomed aim view; the
  // player acts on it in its next frame step and clears it. Wired by the scene's content; may be
  // null.
  RunState* run = nullptr;
  // The weapon object: carries the PlayerArsenal, its weapons and their sway.
  Handle<GameObject> weaponObj;
  // The player object was taken out of its template's root object (and so has no parent).
  bool rootDetached = true;
  float useRange = 4.0f;         // metres of the use ray [Limit: > 0; 0 or less uses nothing]
  float zoomEaseSeconds = 0.2f;  // real seconds from the hip view to the sights' [Limit: >= 0]
  // The player's cries when hurt and at death, through the sound source on the player object
  // (taken at the first hit when unset); clips wired by the scene's content, unset ones silent.
  std::shared_ptr<const SoundClip> hurtSound, deathSound;
  Handle<SoundSource> voiceFx;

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

  // Aiming down the sights: the aim control (KitInput) toggles it, the run's zoom block request ends it.
  void setZoomed(bool zoomed) { zoomed_ = zoomed; }
  bool zoomed() const { return zoomed_; }
  // How far the view is at the sights: 0 at the hip, 1 fully aimed, eased in between.
  float aimAmount() const;
  // Degrees of the view at the hip, and of the weapon aimed (or last aimed) at full zoom.
  float hipFieldOfView() const { return hipFieldOfView_; }
  float aimFieldOfView() const { return aimFieldOfView_; }

 protected:
  void onUpdate() override;

 private:
  void updateAimView();

  bool paused_ = false;
  float savedTimeScale_ = 1.0f;
  bool zoomed_ = false;
  Handle<GameObject> lastAttacker_;
  int hitsTaken_ = 0;

  Handle<Camera> camera_;
  Handle<CameraControlBase> view_;
  Handle<LookInput> look_;
  Handle<PlayerArsenal> arsenal_;
  Handle<WeaponUnit> aimWeapon_;  // the weapon selected in the last frame step
  float aimLinear_ = 0.0f;        // 0..1, moved at a constant rate; aimAmount() eases it
  float hipFieldOfView_ = 60.0f;
  float aimFieldOfView_ = 60.0f;
  bool viewChanged_ = false;  // the camera holds a field of view other than the hip one
};

}  // namespace engine
