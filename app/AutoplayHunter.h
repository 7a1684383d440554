#pragma once

#include <cstdint>
#include <vector>

#include "core/Object.h"
#include "core/Random.h"
#include "math/Math.h"

namespace engine {
class Camera;
class GameObject;
class HealthUnit;
class Input;
class LookInput;
class PlayerCore;
class PlayerArsenal;
class PlayerWalker;
class WeaponUnit;
class World;
}  // namespace engine

namespace app {

struct HunterTally {
  int shots = 0;  // shots the weapon fired
  int hits = 0;   // pulls that hurt the creature aimed at
  int headShots = 0;
};

// The autoplay player inside a level. It acts only through the input layer, as a person's hands
// would: look (pointer deltas at a rate a person turns), walk, crouch, aim down the sights and pull
// the trigger. It sees what the main camera could see: a creature is a target while its head or
// body is in the view and no line cast from the eye to it meets anything else (a house, the
// ground). It never touches a creature; it only watches whether its shots hurt one.
//
// Named states, chosen at each glance (a few times a second):
//   engage: a target in sight and in range: turn onto it and fire once the sights are on it;
//   close in: a target in sight but far: turn onto it and walk;
//   search: nothing in sight: sweep the view round; after a full turn walk on a while, towards
//           where a creature was last seen when there is such a place.
// It reloads (the reload control) when the magazine is empty, and tops it up while searching.
// Near a creature that stands still (a guard) it crouches; it stands again once none is near.
// Bitten, it lowers the sights for a while, so that the biter comes into its wider view. A biter
// that stays out of the view (below it, close against the player) is never seen that way; the
// other approach feels where the bite comes from and turns onto the nearest creature within reach.
class AutoplayHunter {
 public:
  AutoplayHunter(engine::World& world, std::uint32_t seed);

  // A run of `level` begins; `headShots` when its objective asks for them, `sniper` when the
  // player carries a sniper rifle, `feelBites` for the other approach to a level it keeps losing:
  // a bite from a creature out of view turns it onto that creature (see feelBiter).
  void begin(int level, bool headShots, bool sniper, bool feelBites = false);
  // One frame of play, before the frame runs.
  void step();
  // The run has ended (a panel is up): lets go of every control.
  void end();

  const HunterTally& tally() const { return tally_; }

  // ---- Settings: a person's hands and eyes ----
  float glanceSeconds = 0.2f;         // between two choices of what to do
  float maxTurnDegrees = 150.0f;      // per second, a quick turn of the head
  float settleRate = 9.0f;            // per second: the share of the aim error closed
  float sweepDegrees = 70.0f;         // per second, looking round for a target
  float triggerPauseSeconds = 0.45f;  // between two pulls of the trigger
  float engageMetres = 45.0f;         // open fire within this distance
  float sniperEngageMetres = 110.0f;
  float aimDownSightsMetres = 15.0f;  // look through the sights beyond this distance
  float guardMetres = 22.0f;          // crouch with a standing creature this close
  float searchWalkSeconds = 4.0f;     // walking on after a full sweep without a target
  float shotWatchSeconds = 1.5f;      // how long it watches a target for the shot's effect
  float hurtSeconds = 2.0f;           // after a bite, no sights: their narrow view hides the biter
  float feltMetres = 4.0f;            // the other approach: a bitten player turns on a creature this near

 private:
  struct Target {
    engine::Handle<engine::HealthUnit> creature;
    engine::Vec3 point{0.0f, 0.0f, 0.0f};  // the part aimed at
    float radius = 0.3f;
    float distance = 0.0f;
    bool head = false;
  };
  enum class Mode { Search, CloseIn, Engage };

  void glance(engine::Camera& camera);
  bool seeTarget(engine::Camera& camera, engine::HealthUnit& creature, Target& out) const;
  bool feelBiter(engine::Camera& camera, Target& out) const;
  bool partPoint(engine::HealthUnit& creature, const char* name, engine::Vec3& point, float& radius) const;
  bool lineClear(engine::Vec3 eye, engine::Vec3 point, const engine::GameObject& creature) const;
  void look(engine::Input& input, engine::Camera& camera, float dt);
  void act(engine::Input& input, engine::Camera& camera, float dt);
  void watchShot();
  void setStance(engine::Input& input, bool crouch);
  void releaseControls(engine::Input& input);
  void findRig();
  const engine::WeaponUnit* currentWeapon() const;
  float lookSensitivity() const;

  engine::World& world_;
  engine::Random random_;
  HunterTally tally_;
  int level_ = 0;
  bool headShots_ = false;
  bool sniper_ = false;
  bool feelBites_ = false;
  bool playing_ = false;

  // The player's rig, as found at the last glance.
  engine::Handle<engine::Camera> camera_;
  engine::Handle<engine::LookInput> look_;
  engine::Handle<engine::PlayerCore> player_;
  engine::Handle<engine::PlayerWalker> walker_;
  engine::Handle<engine::PlayerArsenal> arsenal_;

  Mode mode_ = Mode::Search;
  Target target_;
  bool haveTarget_ = false;
  double nextGlanceAt_ = 0.0;
  float sweptDegrees_ = 0.0f;
  double walkUntil_ = 0.0;
  double nextPullAt_ = 0.0;
  bool triggerDown_ = false;
  bool guardNear_ = false;
  float lastHitPoints_ = 0.0f;
  engine::Vec3 sighting_{0.0f, 0.0f, 0.0f};  // where a creature was last in sight
  bool haveSighting_ = false;
  bool headForSighting_ = false;  // the search walk under way goes there
  double hurtUntil_ = 0.0;
  bool crouchWanted_ = false;
  double nextStanceAt_ = 0.0;
  double nextSightsAt_ = 0.0;
  double nextReloadAt_ = 0.0;
  float sweepSign_ = 1.0f;
  bool walking_ = false;
  engine::Vec3 lastFeet_{0.0f, 0.0f, 0.0f};
  int stuckGlances_ = 0;
  double sidestepUntil_ = 0.0;
  float sidestepSign_ = 1.0f;
  engine::Vec3 sidestepFrom_{0.0f, 0.0f, 0.0f};  // where the last step aside began
  bool sidestepped_ = false;                     // since the level began
  int sameWaySteps_ = 0;                         // steps aside the same way round the same obstacle

  // The pull under way: the weapon's last shot before it, and whom it was aimed at.
  double releaseTriggerAt_ = 0.0;
  float pullShotTime_ = 0.0f;
  engine::Handle<engine::HealthUnit> pullTarget_;
  float pullHitPoints_ = 0.0f;
  bool pullAtHead_ = false;

  // The shot being watched: whom it was aimed at, its hit points then, and until when.
  engine::Handle<engine::HealthUnit> shotAt_;
  float shotHitPoints_ = 0.0f;
  bool shotAtHead_ = false;
  double shotWatchUntil_ = 0.0;

  // Where each creature stood at the last glance, to tell a guard from a walker.
  std::vector<engine::HealthUnit*> creatures_;
  std::vector<std::pair<engine::Handle<engine::HealthUnit>, engine::Vec3>> lastSeen_;
  std::vector<std::pair<engine::Handle<engine::HealthUnit>, engine::Vec3>> seenNow_;
};

}  // namespace app
