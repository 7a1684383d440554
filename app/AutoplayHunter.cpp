#include "app/AutoplayHunter.h"

#include <algorithm>
#include <cmath>

#include "core/GameObject.h"
#include "core/World.h"
#include "fps/HealthUnit.h"
#include "fps/LookInput.h"
#include "fps/PlayerArsenal.h"
#include "fps/PlayerCore.h"
#include "fps/PlayerWalker.h"
#include "fps/WeaponUnit.h"
#include "input/Input.h"
#include "physics/Collider.h"
#include "physics/Physics.h"
#include "physics/RaycastHit.h"
#include "physics/SphereCollider.h"
#include "render/Camera.h"

namespace app {

namespace {
using engine::Vec3;
constexpr float kRadToDeg = 57.29578f;
// The level's creatures: enough room that no glance allocates. [Limit: grows if a level has more]
constexpr std::size_t kCreatureRoom = 128;
// A creature that moved less than this between two glances stands still.
constexpr float kStillMetres = 0.15f;
// Stopped again this near where it last stepped aside, it is the same obstacle (a fence, a row of
// trunks): it keeps stepping the same way round.
constexpr float kSameObstacleMetres = 6.0f;
constexpr int kSameWaySteps = 4;
// Line casts that start inside the player's own colliders pass through them, at most this often.
constexpr int kOwnColliderSkips = 3;
// The longest a pull holds the trigger waiting for the weapon to fire (it may be readying).
constexpr double kTriggerHoldSeconds = 0.3;

constexpr float kSightingReachedMetres = 6.0f;
float yawOf(Vec3 d) { return std::atan2(d.x, d.z) * kRadToDeg; }
float pitchOf(Vec3 d) { return std::atan2(d.y, std::sqrt(d.x * d.x + d.z * d.z)) * kRadToDeg; }  // + up
}  // namespace

AutoplayHunter::AutoplayHunter(engine::World& world, std::uint32_t seed) : world_(world), random_(seed) {
  creatures_.reserve(kCreatureRoom);
  lastSeen_.reserve(kCreatureRoom);
  seenNow_.reserve(kCreatureRoom);
}

void AutoplayHunter::begin(int level, bool headShots, bool sniper, bool feelBites) {
  level_ = level;
  headShots_ = headShots;
  sniper_ = sniper;
  feelBites_ = feelBites;
  playing_ = true;
  mode_ = Mode::Search;
  haveTarget_ = false;
  target_ = {};
  sweptDegrees_ = 0.0f;
  walkUntil_ = 0.0;
  nextGlanceAt_ = nextPullAt_ = nextStanceAt_ = nextSightsAt_ = nextReloadAt_ = world_.realSeconds();
  camera_ = {};
  look_ = {};
  player_ = {};
  walker_ = {};
  arsenal_ = {};
  pullTarget_ = {};
  triggerDown_ = guardNear_ = crouchWanted_ = false;
  sweepSign_ = random_.value() < 0.5f ? -1.0f : 1.0f;
  walking_ = false;
  stuckGlances_ = 0;
  sidestepUntil_ = 0.0;
  sidestepped_ = false;
  shotAt_ = {};
  lastSeen_.clear();
  lastHitPoints_ = 0.0f;
  hurtUntil_ = 0.0;
  haveSighting_ = headForSighting_ = false;
}

void AutoplayHunter::end() {
  if (!playing_) return;
  playing_ = false;
  if (engine::Input* input = world_.findService<engine::Input>()) releaseControls(*input);
}

void AutoplayHunter::findRig() {
  if (!camera_.get()) {
    if (engine::Camera* camera = engine::Camera::main(world_))
      camera_ = engine::Handle<engine::Camera>(*camera);
  }
  if (!look_.get()) {
    if (auto* look = world_.findObjectOfType<engine::LookInput>())
      look_ = engine::Handle<engine::LookInput>(*look);
  }
  if (!player_.get()) {
    if (auto* player = world_.findObjectOfType<engine::PlayerCore>())
      player_ = engine::Handle<engine::PlayerCore>(*player);
  }
  if (!arsenal_.get()) {
    engine::PlayerCore* player = player_.get();
    engine::GameObject* weapons = player ? player->weaponObj.get() : nullptr;
    auto* arsenal = weapons ? weapons->getComponent<engine::PlayerArsenal>()
                            : world_.findObjectOfType<engine::PlayerArsenal>();
    if (arsenal) arsenal_ = engine::Handle<engine::PlayerArsenal>(*arsenal);
  }
  if (!walker_.get()) {
    if (auto* walker = world_.findObjectOfType<engine::PlayerWalker>())
      walker_ = engine::Handle<engine::PlayerWalker>(*walker);
  }
}

void AutoplayHunter::step() {
  if (!playing_) return;
  bool glanceNow = world_.realSeconds() >= nextGlanceAt_;
  if (glanceNow) {
    nextGlanceAt_ = world_.realSeconds() + glanceSeconds;
    findRig();
  }
  engine::Camera* camera = camera_.get();
  engine::Input* input = world_.findService<engine::Input>();
  // Nothing to see through, or no hands: a level without the player's rig leaves the player idle.
  if (!camera || !input) return;
  // Paused (the time scale at 0): hands off.
  if (world_.timeScale() <= 0.0f) return;
  float dt = world_.time().realDeltaSeconds;
  watchShot();
  if (glanceNow) glance(*camera);
  look(*input, *camera, dt);
  act(*input, *camera, dt);
}

// ---- Seeing ----

void AutoplayHunter::glance(engine::Camera& camera) {
  creatures_.clear();  // findObjectsOfType appends; last glance's pointers may be gone
  world_.findObjectsOfType<engine::HealthUnit>(creatures_);
  Target best;
  bool found = false;
  bool guard = false;
  seenNow_.clear();
  for (engine::HealthUnit* creature : creatures_) {
    if (creature->dead() || !creature->gameObject().activeInHierarchy()) continue;
    Vec3 at = creature->transform().position();
    if (seenNow_.size() < seenNow_.capacity())
      seenNow_.emplace_back(engine::Handle<engine::HealthUnit>(*creature), at);
    Target seen;
    if (!seeTarget(camera, *creature, seen)) continue;
    // A guard: seen standing where it stood at the last glance, close by.
    if (seen.distance < guardMetres) {
      for (const auto& [who, where] : lastSeen_) {
        if (who.get() == creature && engine::math::distance(where, at) < kStillMetres) guard = true;
      }
    }
    // The nearest creature in sight; the one aimed at already keeps the sights unless another is
    // much nearer, so the view does not flick between two.
    float score = seen.distance * (creature == target_.creature.get() ? 0.7f : 1.0f);
    float bestScore = best.distance * (best.creature.get() == target_.creature.get() ? 0.7f : 1.0f);
    if (!found || score < bestScore) {
      best = seen;
      found = true;
    }
  }
  lastSeen_.swap(seenNow_);
  guardNear_ = guard;
  const double now = world_.realSeconds();
  if (const engine::PlayerCore* player = player_.get()) {
    if (lastHitPoints_ > 0.0f && player->hitPoints < lastHitPoints_) hurtUntil_ = now + hurtSeconds;
    lastHitPoints_ = player->hitPoints;
  }
  // The other approach: while bites come, what bites goes first, seen or not; the plain one
  // keeps shooting what it sees, and a biter below the view bites on unanswered.
  if (feelBites_ && now < hurtUntil_) {
    Target felt;
    if (feelBiter(camera, felt)) {
      best = felt;
      found = true;
    }
  }

  // Walking into a wall: a person steps aside.
  Vec3 feet = camera.transform().root().position();
  bool stuck = walking_ && engine::math::distance(feet, lastFeet_) < kStillMetres;
  stuckGlances_ = stuck ? stuckGlances_ + 1 : 0;
  lastFeet_ = feet;
  if (stuckGlances_ >= 3) {
    stuckGlances_ = 0;
    sidestepUntil_ = world_.realSeconds() + 1.0;
    if (!sidestepped_ || engine::math::distance(feet, sidestepFrom_) > kSameObstacleMetres) {
      sidestepSign_ = random_.value() < 0.5f ? -1.0f : 1.0f;
      sameWaySteps_ = 0;
    } else if (++sameWaySteps_ >= kSameWaySteps) {
      // That way round leads nowhere (a corner): the other.
      sidestepSign_ = -sidestepSign_;
      sameWaySteps_ = 0;
    }
    sidestepFrom_ = feet;
    sidestepped_ = true;
  }
  haveTarget_ = found;
  // Where a creature was last seen is where a person goes looking once the view is empty; there
  // and still nothing in sight, that place is forgotten.
  if (found) {
    if (engine::HealthUnit* seen = best.creature.get()) {
      sighting_ = seen->transform().position();
      haveSighting_ = true;
    }
  } else if (haveSighting_ && engine::math::distance(feet, sighting_) < kSightingReachedMetres) {
    haveSighting_ = false;
  }
  if (found) {
    target_ = best;
    float range = sniper_ ? sniperEngageMetres : engageMetres;
    mode_ = best.distance <= range ? Mode::Engage : Mode::CloseIn;
    sweptDegrees_ = 0.0f;
  } else {
    mode_ = Mode::Search;
  }
}

bool AutoplayHunter::seeTarget(engine::Camera& camera, engine::HealthUnit& creature, Target& out) const {
  Vec3 eye = camera.transform().position();
  // Head-shot objectives and close creatures: the head; otherwise the larger body.
  Vec3 head;
  Vec3 body;
  float headRadius = 0.25f;
  float bodyRadius = 0.5f;
  bool hasHead = partPoint(creature, "Head", head, headRadius);
  bool hasBody = partPoint(creature, "Body", body, bodyRadius);
  if (!hasHead && !hasBody) return false;
  if (!hasBody) body = head;
  if (!hasHead) head = body;
  float distance = engine::math::distance(eye, body);
  bool wantHead = hasHead && (headShots_ || (level_ < 21 && distance < 25.0f));
  // The body-shot objectives are met by body hits only.
  if (level_ >= 21 && !headShots_) wantHead = false;
  const Vec3 candidates[2] = {wantHead ? head : body, wantHead ? body : head};
  for (int i = 0; i < 2; ++i) {
    bool isHead = (i == 0) == wantHead;
    // The objective's part only, in the objective levels.
    if (level_ >= 21 && i == 1) break;
    Vec3 point = candidates[i];
    Vec3 screen = camera.worldToScreenPoint(point);
    bool inView = screen.z > camera.nearClipPlane && screen.z < camera.farClipPlane && screen.x >= 0.0f &&
                  screen.y >= 0.0f && screen.x <= static_cast<float>(camera.pixelWidth()) &&
                  screen.y <= static_cast<float>(camera.pixelHeight());
    if (!inView || !lineClear(eye, point, creature.gameObject())) continue;
    out.creature = engine::Handle<engine::HealthUnit>(creature);
    out.point = point;
    out.radius = isHead ? headRadius : bodyRadius;
    out.distance = engine::math::distance(eye, point);
    out.head = isHead;
    return true;
  }
  return false;
}

bool AutoplayHunter::feelBiter(engine::Camera& camera, Target& out) const {
  const Vec3 eye = camera.transform().position();
  const Vec3 feet = camera.transform().root().position();
  engine::HealthUnit* nearest = nullptr;
  float nearestMetres = feltMetres;
  for (engine::HealthUnit* creature : creatures_) {
    if (creature->dead() || !creature->gameObject().activeInHierarchy()) continue;
    const float metres = engine::math::distance(feet, creature->transform().position());
    if (metres < nearestMetres) {
      nearest = creature;
      nearestMetres = metres;
    }
  }
  if (!nearest) return false;
  // The part the objective asks for, as when it is seen.
  const bool head = headShots_;
  Vec3 point;
  float radius = head ? 0.25f : 0.5f;
  if (!partPoint(*nearest, head ? "Head" : "Body", point, radius) ||
      !lineClear(eye, point, nearest->gameObject()))
    return false;
  out.creature = engine::Handle<engine::HealthUnit>(*nearest);
  out.point = point;
  out.radius = radius;
  out.distance = engine::math::distance(eye, point);
  out.head = head;
  return true;
}

bool AutoplayHunter::partPoint(engine::HealthUnit& creature, const char* name, Vec3& point,
                               float& radius) const {
  engine::Transform* part = creature.transform().find(name);
  if (!part || !part->gameObject().activeInHierarchy()) return false;
  if (auto* sphere = part->gameObject().getComponent<engine::SphereCollider>()) {
    point = sphere->worldCentre();
    radius = sphere->worldRadius();
  } else if (auto* collider = part->gameObject().getComponent<engine::Collider>()) {
    point = collider->worldCentre();
  } else {
    point = part->position();
  }
  return true;
}

bool AutoplayHunter::lineClear(Vec3 eye, Vec3 point, const engine::GameObject& creature) const {
  engine::Physics& physics = engine::physics(world_);
  const engine::Transform& creatureRoot = creature.transform();
  const engine::Transform* playerRoot = nullptr;
  if (engine::Camera* camera = camera_.get()) playerRoot = &camera->transform().root();
  Vec3 from = eye;
  for (int skip = 0; skip <= kOwnColliderSkips; ++skip) {
    engine::RaycastHit hit;
    if (!physics.linecast(from, point, hit)) return true;
    engine::GameObject* hitObject = hit.gameObject();
    if (!hitObject) return true;
    const engine::Transform& hitTransform = hitObject->transform();
    if (&hitTransform == &creatureRoot || hitTransform.isChildOf(creatureRoot)) return true;
    bool own = playerRoot && (&hitTransform == playerRoot || hitTransform.isChildOf(*playerRoot));
    if (!own) return false;  // a house, the ground, another creature
    Vec3 along = engine::math::normalized(point - eye);
    from = hit.point + along * 0.05f;
  }
  return false;
}

// ---- Acting ----

float AutoplayHunter::lookSensitivity() const {
  // The player's hand knows how far a movement of the pointer turns the view.
  const engine::LookInput* look = look_.get();
  return look && look->turnSensitivity() > 0.0f ? look->turnSensitivity() : 1.0f;
}

void AutoplayHunter::look(engine::Input& input, engine::Camera& camera, float dt) {
  if (dt <= 0.0f) return;
  Vec3 forward = camera.transform().forward();
  float yawError = 0.0f;
  float pitchError = -pitchOf(forward);  // level the view while searching
  if (haveTarget_) {
    // The target moved on since the glance; follow the part itself.
    if (engine::HealthUnit* creature = target_.creature.get()) {
      Vec3 point;
      float radius = target_.radius;
      if (partPoint(*creature, target_.head ? "Head" : "Body", point, radius)) target_.point = point;
    }
    Vec3 to = target_.point - camera.transform().position();
    yawError = engine::math::deltaAngle(yawOf(forward), yawOf(to));
    pitchError = pitchOf(to) - pitchOf(forward);
  } else if (headForSighting_ && world_.realSeconds() < walkUntil_) {
    yawError = engine::math::deltaAngle(yawOf(forward), yawOf(sighting_ - camera.transform().position()));
  } else {
    yawError = sweepSign_ * sweepDegrees * dt;
    sweptDegrees_ += std::fabs(yawError);
  }
  float maxStep = maxTurnDegrees * dt;
  float share = haveTarget_ ? std::min(1.0f, settleRate * dt) : 1.0f;
  float yawStep = engine::math::clamp(yawError * share, -maxStep, maxStep);
  float pitchStep = engine::math::clamp(pitchError * std::min(1.0f, settleRate * dt), -maxStep, maxStep);
  float sensitivity = lookSensitivity();
  if (yawStep != 0.0f) input.addAxisDelta("Mouse X", yawStep / sensitivity);
  if (pitchStep != 0.0f) input.addAxisDelta("Mouse Y", pitchStep / sensitivity);
}

void AutoplayHunter::act(engine::Input& input, engine::Camera& camera, float dt) {
  (void)dt;
  double now = world_.realSeconds();
  // A pull holds the trigger until the weapon answers with a shot, or a moment at most.
  if (triggerDown_) {
    const engine::WeaponUnit* weapon = currentWeapon();
    bool fired = weapon && weapon->shootStartTime != pullShotTime_;
    if (fired) {
      ++tally_.shots;
      if (pullTarget_.get()) {
        shotAt_ = pullTarget_;
        shotHitPoints_ = pullHitPoints_;
        shotAtHead_ = pullAtHead_;
        shotWatchUntil_ = now + shotWatchSeconds;
      }
    }
    if (fired || now >= releaseTriggerAt_) {
      input.setButton("Fire", false);
      triggerDown_ = false;
    }
  }
  engine::PlayerCore* player = player_.get();
  bool zoomed = player && player->zoomed();

  float aimError = 180.0f;
  if (haveTarget_) {
    Vec3 to = target_.point - camera.transform().position();
    aimError = engine::math::angle(camera.transform().forward(), to);
  }
  // Through the sights for a far target once roughly on it; out again without one.
  bool wantSights = haveTarget_ && mode_ == Mode::Engage && target_.distance > aimDownSightsMetres &&
                    aimError < 10.0f && now >= hurtUntil_;
  if (wantSights != zoomed && now >= nextSightsAt_) {
    input.setButton("Aim", true);
    nextSightsAt_ = now + 0.3;
  } else {
    input.setButton("Aim", false);
  }

  float walk = 0.0f;
  if (mode_ == Mode::CloseIn && aimError < 25.0f) walk = 1.0f;
  if (mode_ == Mode::Search) {
    if (sweptDegrees_ >= 360.0f) {
      sweptDegrees_ = 0.0f;
      walkUntil_ = now + searchWalkSeconds;
      sweepSign_ = random_.value() < 0.5f ? -1.0f : 1.0f;
      headForSighting_ = haveSighting_;
    }
    if (now < walkUntil_) walk = 1.0f;
  }
  walking_ = walk != 0.0f;
  input.setAxis("Vertical", walk);
  input.setAxis("Horizontal", now < sidestepUntil_ ? sidestepSign_ : 0.0f);

  setStance(input, guardNear_ && walk == 0.0f);

  // An empty magazine is reloaded at once; a half-spent one while nothing is in sight.
  const engine::WeaponUnit* held = currentWeapon();
  bool reloading = held && held->reloading();
  bool reload = held && !reloading && !triggerDown_ && now >= nextReloadAt_ &&
                (held->ammo <= 0 || (mode_ == Mode::Search && held->ammo * 2 <= held->magazineSize));
  input.setButton("Reload", reload);
  if (reload) nextReloadAt_ = now + 0.5;

  if (mode_ == Mode::Engage && now >= nextPullAt_ && !reloading && !reload) {
    // On target: within a share of the part's apparent size, and never finer than a person holds.
    float tolerance =
        std::max(0.4f, std::atan2(target_.radius * 0.6f, std::max(target_.distance, 0.1f)) * kRadToDeg);
    if (aimError <= tolerance && !triggerDown_) {
      const engine::WeaponUnit* weapon = currentWeapon();
      input.setButton("Fire", true);
      triggerDown_ = true;
      releaseTriggerAt_ = now + kTriggerHoldSeconds;
      pullShotTime_ = weapon ? weapon->shootStartTime : 0.0f;
      nextPullAt_ = now + triggerPauseSeconds + random_.range(0.0f, 0.2f);
      pullTarget_ = target_.creature;
      pullHitPoints_ = target_.creature.get() ? target_.creature.get()->hitPoints : 0.0f;
      pullAtHead_ = target_.head;
    }
  }
}

const engine::WeaponUnit* AutoplayHunter::currentWeapon() const {
  const engine::PlayerArsenal* arsenal = arsenal_.get();
  return arsenal ? arsenal->weapon(arsenal->selectedSlot()) : nullptr;
}

void AutoplayHunter::watchShot() {
  engine::HealthUnit* creature = shotAt_.get();
  if (!creature) {
    shotAt_ = {};
    return;
  }
  if (creature->dead() || creature->hitPoints < shotHitPoints_) {
    ++tally_.hits;
    if (shotAtHead_) ++tally_.headShots;
    shotAt_ = {};
  } else if (world_.realSeconds() >= shotWatchUntil_) {
    shotAt_ = {};
  }
}

void AutoplayHunter::setStance(engine::Input& input, bool crouch) {
  const engine::PlayerWalker* walker = walker_.get();
  bool crouched = walker && walker->crouched;
  bool press = walker && crouch != crouched && world_.realSeconds() >= nextStanceAt_;
  input.setButton("Crouch", press);
  if (press) nextStanceAt_ = world_.realSeconds() + 0.5;
}

void AutoplayHunter::releaseControls(engine::Input& input) {
  input.setButton("Fire", false);
  input.setButton("Aim", false);
  input.setButton("Crouch", false);
  input.setButton("Reload", false);
  input.setAxis("Vertical", 0.0f);
  input.setAxis("Horizontal", 0.0f);
  triggerDown_ = false;
}

}  // namespace app
