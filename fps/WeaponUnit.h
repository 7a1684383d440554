#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/Component.h"
#include "core/Object.h"
#include "fps/ImpactView.h"
#include "fps/KillShotView.h"
#include "fps/ReachedEvent.h"
#include "math/Math.h"
#include "physics/RaycastHit.h"

namespace engine {

class GameObject;
class HealthUnit;
class HomingShot;
class KitInput;
class LookInput;
class PlayerCore;
class SoundSource;
struct SoundClip;

// One weapon of the player's set, in a slot from 1 to 8.
class WeaponUnit : public Component {
 public:
  int slot = 1;
  // The level run: its level is read when the weapon starts, and the kill-shot view asks it
  // whether the last kill is due. Wired by the scene's content; may be null (level 0, no view).
  RunState* run = nullptr;

  // Timing and view settings the camera and the creatures read.
  bool fpZoomInThirdPerson = false;  // a scoped weapon: aiming it forces first person
  float readyTime = 0.6f;            // seconds from selection until it can fire and aim [Limit: >= 0]
  float meleeSwingDelay = 0.0f;      // seconds of the melee swing under way (0: none)
  float releaseTime = -10.0f;        // game clock of the last shot released
  float shootStartTime = -10.0f;     // game clock of the start of the last shot
  bool silentShots = false;          // a silenced weapon is not heard
  // Game clock of the start of the last shot fired while not silenced: what the creatures hear.
  // Taken with the shot, so a flag changed between a shot and the next sense step (a one-shot
  // silencer) or a silenced shot right after a loud one does not change what was heard.
  float loudShotTime = -10.0f;

  // Whether a hit on the head counts as a head shot; set from the level when the weapon starts.
  bool headShotRule() const { return headShotRule_; }
  // From level 21 on, a weapon without the head-shot rule handles its hits as body shots.
  bool usesBodyShotPath() const { return level_ >= 21 && !headShotRule_; }
  static bool headShotRuleFor(int level);

  // ---- Shooting ----
  bool fireOnInput = true;  // fires while the fire control is held; off for scripted firing
  // Hit points per hit. [Limit: > 0, finite; the creatures and the player ignore any other]
  float damage = 25.0f;
  float fireRate = 0.3f;       // seconds from one shot to the next [Limit: >= 0]
  int magazineSize = 12;       // [Limit: >= 1]
  int ammo = 12;               // rounds in the magazine now
  int reserveAmmo = 48;        // rounds carried besides the magazine; a reload draws from them [Limit: >= 0]
  float reloadSeconds = 1.5f;  // [Limit: >= 0]
  float range = 300.0f;        // metres of the shot's ray [Limit: > 0; 0 or less hits nothing]
  float spread = 2.0f;         // degrees off the crosshair at most, firing from the hip [Limit: 0..90]
  float aimSpread = 0.25f;     // degrees off the crosshair at most, aiming down the sights [Limit: 0..90]
  // Degrees of the main camera's view while this weapon is aimed down its sights in first person
  // (PlayerCore eases to it; third person zooms by distance instead). 0 keeps the hip view.
  float zoomFieldOfView = 0.0f;
  bool scope = false;  // aims through a scope (the sniper rifles)
  // Metres this weapon sits off the weapon object's aiming place at the sights (WeaponSway's
  // aimOffset, in the camera's axes), so that its own sights line up under the crosshair.
  Vec3 sightsShift{0.0f, 0.0f, 0.0f};
  // Metres from the weapon object, in its axes, where a hand holds it: the third-person figure
  // holds it there.
  Vec3 gripOffset{0.0f, 0.0f, 0.0f};
  float recoil = 1.0f;  // degrees the view kicks up per shot [Limit: >= 0, finite]
  // A hit farther than this on a creature with fewer hit points than that flies as a slow,
  // visible bullet (SlowBullet); the creature is slowed while it flies and hurt when it arrives.
  float longShotDistance = 40.0f;       // metres [Limit: >= 0]
  float longShotMaxHitPoints = 600.0f;  // hit points [Limit: >= 0; 0 never flies a bullet]
  // Metres per game second of a visible bullet. [Limit: >= 1; the bullet takes at least 1]
  float bulletSpeed = 60.0f;
  std::string bulletTemplate;  // the visible bullet's look; empty: a bare object
  // The kill-shot view (KillShotView): when the run's last kill is due, a killing shot plays in
  // slow motion for a short real time and then asks the player to leave the zoomed view.
  // The game clock's rate in the view. [Limit: 0..1, finite; World::setTimeScale asserts >= 0]
  float killShotTimeScale = 0.25f;
  float killShotRealSeconds = 1.2f;  // seconds on the real clock [Limit: > 0]

  struct Shot {
    bool fired = false;  // false: not ready, reloading or empty
    bool hit = false;    // a creature was hit (now, or when its bullet arrives)
    bool head = false;
    bool killed = false;  // this shot killed (known at once unless it is a long shot)
    bool longShot = false;
    float distance = 0.0f;                                      // metres to what the ray hit; 0 for nothing
    std::string struck;                                         // the name of what the ray hit first
    ImpactView::Surface surface = ImpactView::Surface::Ground;  // what it was made of, when it hit
  };
  // Fires one shot from origin along direction (through the crosshair), as the fire input does.
  Shot Fire(Vec3 origin, Vec3 direction);
  // Fires through the main camera's centre.
  Shot FireFromView();
  bool canFire() const;
  bool reloading() const { return reloadingUntil_ > 0.0f; }
  void Reload();
  int shotsFired() const { return shotsFired_; }
  float lastShotDistance() const { return lastShot_.distance; }
  const Shot& lastShot() const { return lastShot_; }
  // A kill-shot view is under way (whichever weapon started it).
  bool killShotViewActive() const;
  // A long shot fired as this weapon's shotNumber-th shot has landed (or been dropped).
  void longShotLanded(int shotNumber, bool killed);
  // The last hit that reached a creature, for the hit marker: the game clock when it landed and
  // whether on the head. A hit at once lands with its shot; a long shot's bullet and a homing
  // object land when they arrive, however long after the trigger that is.
  float hitLandedTime = -10.0f;
  bool hitLandedOnHead = false;
  void hitLanded(bool head);

  // The name of a creature's part whose hits are head hits.
  static constexpr const char* kHeadPartName = "Head";

  // ---- Sounds ----
  // Clips wired by the scene's content; an unset one is not heard. The weapon's own sounds play
  // through the sound source on its object (taken at start when unset); impacts through
  // impactFx, moved to where the shot lands, so they are heard from there.
  using Clip = std::shared_ptr<const SoundClip>;
  Clip shotSound, emptySound, reloadSound;
  Clip fleshImpactSound, groundImpactSound, woodImpactSound;
  Handle<SoundSource> weaponFx;
  Handle<SoundSource> impactFx;
  LayerMask woodLayers = 0;     // what is struck on these layers is wood,
  LayerMask stoneLayers = 0;    // on these stone (heard as ground), the rest ground
  float dryFireSeconds = 0.5f;  // at least this long between two empty clicks of a held trigger

  using Surface = ImpactView::Surface;
  // What the impacts look like where they land; unset: nothing shows.
  Handle<ImpactView> impactView;
  // Plays the impact on that surface at point, through impactFx, and shows it through impactView
  // (`normal` points back out of what was struck, `distance` is metres from the shot's origin).
  void playImpact(Surface surface, Vec3 point, Vec3 normal = {0.0f, 1.0f, 0.0f}, float distance = 0.0f);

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
  void onUpdate() override;

 private:
  void onHomingReached();
  void playOwn(const Clip& clip);
  void dryFire();
  bool hitCreature(HealthUnit& health, bool head, GameObject* attacker, Vec3 from, Vec3 to);
  void launchLongShot(HealthUnit& health, bool head, Vec3 from, Vec3 to, GameObject* attacker);
  KillShotView::Settings killShotSettings() const;

  Handle<PlayerCore> core_;
  Handle<KitInput> input_;
  Handle<LookInput> look_;
  std::vector<RaycastHit> hits_;
  Shot lastShot_;
  float reloadingUntil_ = 0.0f;
  float selectedTime_ = -1.0e9f;
  float dryFireTime_ = -1.0e9f;
  int shotsFired_ = 0;

  ReachedEvent::Token reachedToken_ = 0;
  std::vector<Handle<HomingShot>> inFlight_;
  int homingArrivals_ = 0;
  bool headShotRule_ = true;
  int level_ = 0;
};

}  // namespace engine
