/*
 * Carries out console commands that make, steer, pose, shoot at and aim at creatures, and
 * describes the scene's creatures as JSON. applyCreatureCommand picks the branch by the first
 * word; the longer commands have their own functions, which look a creature up by name, check the
 * numbers against the limits below and then write to the brain or its components. A refusal
 * returns false with the reason in the problem string, while a success fills the answer.
 * describeCreatures reads back the state those commands change: brains, roster, sounds, the weapon
 * in hand and bullets in flight. No state is kept here between calls; everything lives in the
 * world.
 */
#include "app/BrainCommands.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "anim/AnimationController.h"
#include "app/ConsoleNumbers.h"
#include "audio/AudioSystem.h"
#include "content/DinoBody.h"
#include "content/LevelGround.h"
#include "core/World.h"
#include "creatures/AI.h"
#include "creatures/Enemy.h"
#include "creatures/EnemyPlayer.h"
#include "fps/HealthUnit.h"
#include "fps/KillShotView.h"
#include "fps/LookInput.h"
#include "fps/NpcRoster.h"
#include "fps/PlayerArsenal.h"
#include "fps/PlayerCore.h"
#include "fps/SlowBullet.h"
#include "fps/WaypointSet.h"
#include "fps/WeaponUnit.h"
#include "nav/NavAgent.h"
#include "physics/Collider.h"
#include "physics/Physics.h"
#include "render/Camera.h"

namespace app {

namespace {
using Json = nlohmann::ordered_json;
using hunt::AI;

// Upper limit on the sound events in one description, so the answer does not grow with the length
// of the run.
constexpr std::size_t kRecentSounds = 16;

// The bounds of what the creature commands take (the README's console table states them).
constexpr double kMostCoordinate = 100000.0;  // metres either way, far beyond any level's ground
constexpr double kMostSpeed = 100.0;          // metres per second
constexpr double kMostRange = 10000.0;        // metres
constexpr double kMostHeight = 100.0;         // metres
constexpr double kMostHitPoints = 1000000.0;
constexpr double kMostDamage = 1e9;  // within int when rounded, as a damage call takes it
constexpr long long kMostFaction = 1000;
constexpr long long kMostWaypoint = 100000;

// What a creature stands on: the level's terrain and houses, never another creature's body.
constexpr engine::LayerMask kGroundMask =
    engine::layerBit(content::kTerrainLayer) | engine::layerBit(content::kHousesLayer);

// Only these exact spellings count. Anything else gives an empty optional, which the caller can
// tell apart from a valid "off".
std::optional<bool> flag(std::string_view text) {
  if (text == "1" || text == "true" || text == "on") return true;
  if (text == "0" || text == "false" || text == "off") return false;
  return std::nullopt;
}

Json vec(engine::Vec3 v) { return Json::array({v.x, v.y, v.z}); }

// An empty handle gives an empty name, so a brain without a target is described with "" and
// nothing is dereferenced.
std::string nameOf(const engine::Handle<engine::GameObject>& object) { return object ? object->name() : ""; }

// Goes through the brains in the order the world lists them and returns the first with that name.
// When two creatures share a name, the later one cannot be reached by a command, so spawned names
// should be unique.
AI* findCreature(engine::World& world, std::string_view name) {
  std::vector<AI*> brains;
  world.findObjectsOfType<AI>(brains);
  for (AI* brain : brains) {
    if (brain->gameObject().name() == name) return brain;
  }
  return nullptr;
}

// The ground under (x, z), if there is any.
std::optional<engine::Vec3> groundUnder(engine::World& world, float x, float z) {
  // The ray starts at height 500 and runs 1000 metres straight down, so it covers heights from 500
  // to -500. Ground outside that span counts as no ground.
  engine::RaycastHit hit;
  constexpr float kFrom = 500.0f;
  if (!engine::physics(world).raycast({x, kFrom, z}, {0.0f, -1.0f, 0.0f}, 2.0f * kFrom, kGroundMask, hit)) {
    return std::nullopt;
  }
  return hit.point;
}

// Where a creature sent to (x, z) heads: the ground there, else height 0.
engine::Vec3 groundPoint(engine::World& world, float x, float z) {
  return groundUnder(world, x, z).value_or(engine::Vec3{x, 0.0f, z});
}

// X and Z of a point on the level, in metres.
std::optional<engine::Vec2> readPoint(std::string_view x, std::string_view z, std::string& problem) {
  std::optional<double> px = readNumber(x, -kMostCoordinate, kMostCoordinate, &problem, "X");
  // Z is read only when X was good, so the problem text still speaks of X when both are bad.
  std::optional<double> pz =
      px ? readNumber(z, -kMostCoordinate, kMostCoordinate, &problem, "Z") : std::nullopt;
  if (!px || !pz) return std::nullopt;
  return engine::Vec2{static_cast<float>(*px), static_cast<float>(*pz)};
}

// One FIELD=VALUE (or FIELD VALUE) setting on a brain.
bool setField(engine::World& world, AI& brain, std::string_view field, std::string_view value,
              std::string& problem) {
  struct FlagField {
    const char* name;
    bool AI::*member;
  };
  // Console names mapped to members of the brain, so a new switch needs only a row here. "hunt"
  // and "huntPlayer" are two names for one member.
  static const FlagField flags[] = {
      {"standWatch", &AI::standWatch},
      {"patrolOnce", &AI::patrolOnce},
      {"walkOnPatrol", &AI::walkOnPatrol},
      {"downNPC", &AI::downNPC},
      {"followOnUse", &AI::followOnUse},
      {"followPlayer", &AI::followPlayer},
      {"playerAttacked", &AI::playerAttacked},
      {"leadPlayer", &AI::leadPlayer},
      {"hunt", &AI::huntPlayer},
      {"huntPlayer", &AI::huntPlayer},
      {"drawDebugGizmos", &AI::drawDebugGizmos},
  };
  for (const FlagField& f : flags) {
    if (field == f.name) {
      std::optional<bool> b = flag(value);
      if (!b) {
        problem = std::string(field) + " takes on or off";
        return false;
      }
      // Writes through the member pointer of the matching row; no method of the brain is called,
      // so the change is seen when the brain next reads the field.
      brain.*(f.member) = *b;
      return true;
    }
  }
  struct NumberField {
    const char* name;
    float AI::*member;
    double least, most;
  };
  // Each row carries its own limits. A chance runs from 0 to 1, so randomSpawnChance=0.25 is taken
  // and randomSpawnChance=25 is refused.
  static const NumberField numbers[] = {
      {"randomSpawnChance", &AI::randomSpawnChance, 0.0, 1.0},
      {"runSpeed", &AI::runSpeed, 0.0, kMostSpeed},
      {"walkSpeed", &AI::walkSpeed, 0.0, kMostSpeed},
      {"shootRange", &AI::shootRange, 0.0, kMostRange},
      {"attackRange", &AI::attackRange, 0.0, kMostRange},
      {"listenRange", &AI::listenRange, 0.0, kMostRange},
      {"eyeHeight", &AI::eyeHeight, 0.0, kMostHeight},
      {"pickNextDestDist", &AI::pickNextDestDist, 0.0, kMostRange},
      {"shootAngle", &AI::shootAngle, 0.0, 180.0},  // degrees
      {"sneakRangeMod", &AI::sneakRangeMod, 0.0, 10.0},
      {"tauntChance", &AI::tauntChance, 0.0, 1.0},
  };
  for (const NumberField& f : numbers) {
    if (field == f.name) {
      std::optional<double> n = readNumber(value, f.least, f.most, &problem, field);
      // readNumber was handed the problem string and the field's name, so there is no message to
      // add here.
      if (!n) return false;
      brain.*(f.member) = static_cast<float>(*n);
      return true;
    }
  }
  // Both are whole numbers from 0 and differ only in the upper limit and the member written. This
  // sets factionNum directly, whereas "creature NAME faction N" goes through ChangeFaction.
  if (field == "faction" || field == "firstWaypoint") {
    const bool faction = field == "faction";
    std::optional<long long> n = readWhole(value, 0, faction ? kMostFaction : kMostWaypoint, &problem, field);
    if (!n) return false;
    (faction ? brain.factionNum : brain.firstWaypoint) = static_cast<int>(*n);
    return true;
  }
  if (field == "yaw") {
    std::optional<double> n = readNumber(value, -360.0, 360.0, &problem, field);
    if (!n) return false;
    // Replaces the whole rotation: pitch and roll go to zero and only the yaw given, in degrees,
    // remains.
    brain.transform().setEulerAngles({0.0f, static_cast<float>(*n), 0.0f});
    return true;
  }
  if (field == "hp") {
    std::optional<double> n = readNumber(value, 0.0, kMostHitPoints, &problem, field);
    if (!n) return false;
    if (engine::HealthUnit* health = brain.gameObject().getComponent<engine::HealthUnit>()) {
      // Sets the points outright and does not pass through applyDamage, so unlike the "hit" verb
      // it reports no kill.
      health->hitPoints = static_cast<float>(*n);
    }
    return true;
  }
  if (field == "waypoints") {
    // Inactive objects are searched too, so a waypoint set can be given to a brain while its
    // object is switched off.
    engine::GameObject* o = world.findIncludingInactive(value);
    engine::WaypointSet* set = o ? o->getComponent<engine::WaypointSet>() : nullptr;
    if (!set) {
      problem = "no waypoint set named '" + std::string(value) + "'";
      return false;
    }
    brain.waypointGroup = set;
    return true;
  }
  // Reached only when neither table nor any of the special names matched, since every matched
  // field returns above.
  problem = "unknown field '" + std::string(field) + "'";
  return false;
}

bool spawn(engine::World& world, const std::vector<std::string_view>& words, std::string& problem,
           Json& answer) {
  // The fixed words are the command, TEMPLATE, NAME, X and Z, at indexes 0 to 4; settings start at
  // index 5 and may be absent.
  if (words.size() < 5) {
    problem = "usage: spawn TEMPLATE NAME X Z [FIELD=VALUE ...]";
    return false;
  }
  std::optional<engine::Vec2> at = readPoint(words[3], words[4], problem);
  if (!at) return false;
  // The ground is looked for before anything is made, so that a refusal leaves the scene as it was.
  std::optional<engine::Vec3> ground = groundUnder(world, at->x, at->y);
  if (!ground) {
    problem = "no ground under " + std::string(words[3]) + " " + std::string(words[4]);
    return false;
  }
  if (!world.templates().has(words[1])) {
    problem = "no template named '" + std::string(words[1]) + "'";
    return false;
  }
  engine::GameObject* object = world.templates().instantiate(world, words[1]);
  AI* brain = object ? object->getComponent<AI>() : nullptr;
  if (!brain) {
    // A template may build an object that has no brain. It is destroyed again, so the refused
    // command leaves nothing behind.
    if (object) world.destroy(*object);
    problem = "template '" + std::string(words[1]) + "' makes no creature";
    return false;
  }
  // Switched off while the name, place and settings are applied, and on again only after the last
  // setting succeeded. The creature therefore becomes active with its final values.
  object->setActive(false);
  object->setName(std::string(words[2]));
  object->transform().setPosition(*ground);
  for (std::size_t i = 5; i < words.size(); ++i) {
    // Split at the first equals sign: "runSpeed=6.5" has it at index 8, so the field is the 8
    // characters before it and the value is "6.5". Any later equals sign stays in the value.
    std::size_t eq = words[i].find('=');
    if (eq == std::string_view::npos ||
        !setField(world, *brain, words[i].substr(0, eq), words[i].substr(eq + 1), problem)) {
      // Without an equals sign setField was not called and has left no reason, so one is given
      // here. In the other case its own message must be kept.
      if (eq == std::string_view::npos) problem = "settings are FIELD=VALUE";
      // One bad setting undoes the whole spawn, including settings already applied, so no
      // half-configured creature stays in the scene.
      world.destroy(*object);
      return false;
    }
  }
  object->setActive(true);
  // Looked at after activation, so that the answer tells how the agent stands in the live scene.
  // No agent counts as off the mesh, which makes the spawn a success with a warning.
  engine::NavAgent* agent = brain->agent.get();
  const bool onMesh = agent && agent->isOnNavMesh();
  answer = {{"name", object->name()}, {"position", vec(object->transform().position())}, {"onMesh", onMesh}};
  if (!onMesh) answer["warning"] = "the ground there is off the navigation mesh: the creature stands still";
  return true;
}

// Holds a dinosaur (hunted or roaming) in one clip where it stands: what moves it stops, and its
// body poses the clip; `dead` poses the fall without killing it.
bool holdPose(engine::World& world, std::string_view name, std::string_view clip, std::string& problem,
              Json& answer) {
  static constexpr std::pair<std::string_view, content::DinoAnim> kClips[] = {
      {"idle", content::DinoAnim::Idle},
      {"walk", content::DinoAnim::Walk},
      {"run", content::DinoAnim::Run},
      {"attack", content::DinoAnim::Attack},
      {"dead", content::DinoAnim::Dead}};
  // The clip name is checked before the scene is touched, and the name must match exactly.
  const auto* found =
      std::find_if(std::begin(kClips), std::end(kClips), [clip](const auto& c) { return c.first == clip; });
  if (found == std::end(kClips)) {
    problem = "usage: creature NAME pose idle|walk|run|attack|dead";
    return false;
  }
  AI* brain = findCreature(world, name);
  // A hunted creature is found by its brain; a roaming one has none and is found as a plain
  // object. The DinoBody check below then turns away objects that merely share the name, before
  // anything has been stopped.
  engine::GameObject* dino = brain ? &brain->gameObject() : world.find(name);
  content::DinoBody* body = dino ? dino->getComponent<content::DinoBody>() : nullptr;
  if (!body) {
    problem = "no dinosaur named '" + std::string(name) + "'";
    return false;
  }
  if (brain) {
    // The routines, the brain itself and the agent are three separate sources of movement, and
    // each is stopped on its own. If one were left running, it could move or animate the body out
    // of the held pose.
    brain->stopAllRoutines();
    brain->setEnabled(false);
    if (engine::NavAgent* agent = dino->getComponent<engine::NavAgent>()) agent->stop();
  }
  // The roaming components are looked for whether or not there is a brain, and switched off for
  // the same reason.
  if (auto* wanderer = dino->getComponent<hunt::Enemy>()) wanderer->setEnabled(false);
  if (auto* walker = dino->getComponent<hunt::EnemyPlayer>()) walker->setEnabled(false);
  body->hold(static_cast<int>(found->second));
  answer = {{"name", std::string(name)}, {"pose", std::string(clip)}};
  return true;
}

bool creature(engine::World& world, const std::vector<std::string_view>& words, std::string& problem,
              Json& answer) {
  static const char* kUsage =
      "usage: creature NAME set FIELD VALUE | goto X Z run|walk | faction N | slow | normal | hit DAMAGE | "
      "pose idle|walk|run|attack|dead";
  if (words.size() < 3) {
    problem = kUsage;
    return false;
  }
  // Handled before the brain lookup, because holdPose also accepts dinosaurs without a brain,
  // which the lookup below would refuse.
  if (words[2] == "pose") {
    if (words.size() != 4) {
      problem = kUsage;
      return false;
    }
    return holdPose(world, words[1], words[3], problem, answer);
  }
  AI* brain = findCreature(world, words[1]);
  if (!brain) {
    problem = "no creature named '" + std::string(words[1]) + "'";
    return false;
  }
  std::string_view verb = words[2];
  // Filled in before the verb is checked, so its contents mean something only when the function
  // returns true.
  answer = {{"name", std::string(words[1])}, {"did", std::string(verb)}};
  // Each verb tests its exact word count along with its name. "creature Rex goto 10 20" has 5
  // words where goto needs 6, so it matches nothing and falls through to the usage line at the
  // end.
  if (verb == "set" && words.size() == 5) return setField(world, *brain, words[3], words[4], problem);
  if (verb == "goto" && words.size() == 6 && (words[5] == "run" || words[5] == "walk")) {
    std::optional<engine::Vec2> at = readPoint(words[3], words[4], problem);
    if (!at) return false;
    // The comparison is the run argument: true for "run", and false for "walk", the only other
    // word let through.
    brain->GoToPosition(groundPoint(world, at->x, at->y), words[5] == "run");
    return true;
  }
  if (verb == "faction" && words.size() == 4) {
    std::optional<long long> n = readWhole(words[3], 0, kMostFaction, &problem, "faction");
    if (!n) return false;
    brain->ChangeFaction(static_cast<int>(*n));
    return true;
  }
  if (verb == "slow" && words.size() == 3) {
    brain->slowDown();
    return true;
  }
  if (verb == "normal" && words.size() == 3) {
    brain->setNormal();
    return true;
  }
  if (verb == "hit" && words.size() == 4) {
    // No problem string is passed, because one message below covers both a bad number and a zero.
    // Zero lies within the range read but is refused by the test that follows.
    std::optional<double> damage = readNumber(words[3], 0.0, kMostDamage);
    engine::HealthUnit* health = brain->gameObject().getComponent<engine::HealthUnit>();
    if (!damage || *damage <= 0.0 || !health) {
      problem = health ? "usage: creature NAME hit DAMAGE (a number > 0)" : "the creature has no hit points";
      return false;
    }
    // The brain's playerObj is passed along with the damage, so the hit is tied to the player. The
    // hit points are read only afterwards and show what the damage left.
    answer["killed"] = health->applyDamage(static_cast<float>(*damage), brain->playerObj.get());
    answer["hitPoints"] = health->hitPoints;
    return true;
  }
  problem = kUsage;
  return false;
}
}  // namespace

bool applyCreatureCommand(engine::World& world, const std::vector<std::string_view>& words,
                          std::string& problem, Json& answer) {
  // An empty command line becomes an empty command, which matches no branch and ends as unknown,
  // so words[0] is never read from an empty list.
  std::string_view command = words.empty() ? std::string_view() : words[0];
  if (command == "spawn") return spawn(world, words, problem, answer);
  if (command == "creature") return creature(world, words, problem, answer);
  if (command == "use") {
    if (words.size() != 2) {
      problem = "usage: use NAME";
      return false;
    }
    AI* brain = findCreature(world, words[1]);
    if (!brain) {
      problem = "no creature named '" + std::string(words[1]) + "'";
      return false;
    }
    // The braces evaluate in order, so UseOn runs first and followPlayer is reported as it stands
    // after the use.
    answer = {{"name", std::string(words[1])},
              {"commanded", engine::PlayerCore::UseOn(*brain)},
              {"followPlayer", brain->followPlayer}};
    return true;
  }
  if (command == "shoot") {
    if (words.size() > 2 || (words.size() == 2 && words[1] != "silenced")) {
      problem = "usage: shoot [silenced]";
      return false;
    }
    engine::PlayerArsenal* arsenal = world.findObjectOfType<engine::PlayerArsenal>();
    engine::WeaponUnit* weapon = arsenal ? arsenal->currentWeapon() : nullptr;
    if (!weapon) {
      problem = "no weapon is selected";
      return false;
    }
    // The "silenced" word holds for this one shot. The weapon's own setting is saved, overridden
    // and put back right after firing, so it must be restored before any return added in between.
    const bool silenced = weapon->silentShots;
    if (words.size() == 2) weapon->silentShots = true;
    engine::WeaponUnit::Shot shot = weapon->FireFromView();
    weapon->silentShots = silenced;
    using Surface = engine::ImpactView::Surface;
    // A distance of zero or less means there is no surface to name, so the text is empty;
    // otherwise any surface not listed is called "ground".
    const char* surface = shot.distance <= 0.0f            ? ""
                          : shot.surface == Surface::Flesh ? "flesh"
                          : shot.surface == Surface::Wood  ? "wood"
                          : shot.surface == Surface::Stone ? "stone"
                                                           : "ground";
    // A shot that was not fired is still a successful command: "fired", "ammo" and "reloading"
    // tell the caller what happened.
    answer = {{"slot", weapon->slot},
              {"fired", shot.fired},
              {"surface", surface},
              {"struck", shot.struck},
              {"distance", shot.distance},
              {"hit", shot.hit},
              {"head", shot.head},
              {"killed", shot.killed},
              {"longShot", shot.longShot},
              {"ammo", weapon->ammo},
              {"reloading", weapon->reloading()}};
    return true;
  }
  if (command == "aim") {
    if (words.size() < 2 || words.size() > 3 ||
        (words.size() == 3 && words[2] != "head" && words[2] != "body")) {
      problem = "usage: aim NAME [head|body]";
      return false;
    }
    // A hunted creature by its brain, or one of the open ground's roaming dinosaurs by its name.
    AI* brain = findCreature(world, words[1]);
    engine::GameObject* creature = brain ? &brain->gameObject() : world.find(words[1]);
    // An object without hit points is no target, so a piece of scenery with that name is treated
    // as if nothing had been found.
    if (creature && !creature->getComponent<engine::HealthUnit>()) creature = nullptr;
    engine::Camera* camera = engine::Camera::main(world);
    engine::LookInput* look = world.findObjectOfType<engine::LookInput>();
    if (!creature || !camera || !look) {
      // A creature that was found means the camera or the look is what is missing, so the message
      // follows from that one test.
      problem =
          creature ? "no player view in this scene" : "no creature named '" + std::string(words[1]) + "'";
      return false;
    }
    const bool head = words.size() == 3 && words[2] == "head";
    // Looks for a child named "Head" or "Body" and aims at its collider's centre. Without such a
    // child the creature's own collider serves, and without a collider the aim falls back to the
    // creature's position.
    engine::Transform* part = creature->transform().find(head ? "Head" : "Body");
    engine::Collider* collider = part ? part->gameObject().getComponent<engine::Collider>()
                                      : creature->getComponent<engine::Collider>();
    engine::Vec3 point = collider ? collider->worldCentre() : creature->transform().position();
    engine::Vec3 to = point - camera->transform().position();
    // Yaw is measured from +Z towards +X and pitch from the horizontal, both turned from radians
    // to degrees. An offset of (3, 5, 4) has a flat length of 5, so the yaw is about 36.9 and the
    // pitch 45.
    float yaw = std::atan2(to.x, to.z) * 57.2957795f;
    float pitch = std::atan2(to.y, std::hypot(to.x, to.z)) * 57.2957795f;
    // The look turns the body by yaw from its base and the view by pitch; set both now, so that a
    // shot right after goes where it points.
    float baseYaw = engine::math::toEuler(look->baseRotation).y;
    // The look's yaw counts from its base rotation: a world yaw of 90 with a base of 30 is stored
    // as 60. Storing the inputs as well as the rotations keeps the two in agreement.
    look->inputYaw = yaw - baseYaw;
    look->inputPitch = pitch;
    // Leftover recoil is cleared so that it adds nothing to the angles just worked out.
    look->recoilPitch = 0.0f;
    look->recoilYaw = 0.0f;
    look->yawRotation = engine::math::angleAxis(look->inputYaw, engine::math::kUp);
    // Pitch is positive upwards here, while the turn about the right axis takes the opposite sign.
    look->pitchRotation = engine::math::angleAxis(-pitch, engine::math::kRight);
    if (engine::Transform* body = look->transform().parent())
      body->setRotation(look->baseRotation * look->yawRotation);
    // Yaw goes on the parent and pitch on the look's own local rotation, so the view gets both
    // when its parent has been turned.
    look->transform().setLocalRotation(look->pitchRotation);
    answer = {{"name", std::string(words[1])},
              {"part", head ? "head" : "body"},
              {"point", vec(point)},
              {"distance", engine::math::magnitude(to)}};
    return true;
  }
  if (command == "roster") {
    if (words.size() != 4 || words[1] != "order") {
      problem = "usage: roster order X Z";
      return false;
    }
    std::optional<engine::Vec2> at = readPoint(words[2], words[3], problem);
    // The point is checked before the roster is looked for, so a bad number is reported even in a
    // scene without one.
    if (!at) return false;
    engine::GameObject* manager = world.find("NPC Manager");
    engine::NpcRoster* roster = manager ? manager->getComponent<engine::NpcRoster>() : nullptr;
    if (!roster) {
      problem = "this scene has no \"NPC Manager\" roster";
      return false;
    }
    // The answer gives this point back, so the caller sees the height that was found for the X and
    // Z sent.
    engine::Vec3 point = groundPoint(world, at->x, at->y);
    roster->MoveOrder(point);
    answer = {{"ordered", vec(point)}};
    return true;
  }
  problem = "unknown creature command";
  return false;
}

// Builds the whole answer afresh from the live scene. Parts that may be missing are either left
// out or given a marker such as -1 or an empty string, so a reader must allow for both.
Json describeCreatures(engine::World& world) {
  std::vector<AI*> brains;
  world.findObjectsOfType<AI>(brains);
  Json creatures = Json::array();
  for (AI* brain : brains) {
    const engine::Transform& t = brain->transform();
    Json routines = Json::array();
    // Walks the routine kinds by number, which relies on them being numbered from 0 without gaps
    // up to kRoutineKinds.
    for (int k = 0; k < AI::kRoutineKinds; ++k) {
      auto kind = static_cast<AI::RoutineKind>(k);
      if (brain->isRunning(kind)) routines.push_back(AI::routineName(kind));
    }
    // Without an animator the state is -1 and the speed 0, so both keys are present for every
    // creature.
    Json c{{"name", brain->gameObject().name()},
           {"position", vec(t.position())},
           {"yaw", t.eulerAngles().y},
           {"routines", std::move(routines)},
           {"animState", brain->AnimatorComponent ? brain->AnimatorComponent->getInteger("AnimState") : -1},
           {"animSpeed", brain->AnimatorComponent ? brain->AnimatorComponent->speed() : 0.0f}};
    // The "agent" key is there only for a creature that has one; the hit points below follow the
    // same rule.
    if (engine::NavAgent* agent = brain->agent.get()) {
      c["agent"] = {{"onMesh", agent->isOnNavMesh()}, {"destination", vec(agent->destination())},
                    {"hasPath", agent->hasPath()},    {"stopped", agent->isStopped()},
                    {"speed", agent->speed()},        {"velocity", vec(agent->velocity())}};
    }
    engine::WaypointSet* set = brain->waypointGroup.get();
    // The waypoint is given as its index in the creature's set, or -1 when the creature has no
    // set.
    c["waypoint"] = set ? set->indexOf(brain->curWayPoint.get()) : -1;
    if (engine::HealthUnit* health = brain->gameObject().getComponent<engine::HealthUnit>()) {
      c["hitPoints"] = health->hitPoints;
      c["dead"] = health->dead();
    }
    c["faction"] = brain->factionNum;
    c["speedAmt"] = brain->speedAmt;
    c["senses"] = {{"target", nameOf(brain->target)},         {"targetVisible", brain->targetVisible},
                   {"heardPlayer", brain->heardPlayer},       {"heardTarget", brain->heardTarget},
                   {"playerIsBehind", brain->playerIsBehind}, {"sightBlocked", brain->sightBlocked},
                   {"huntPlayer", brain->huntPlayer},         {"followPlayer", brain->followPlayer},
                   {"orderedMove", brain->orderedMove}};
    creatures.push_back(std::move(c));
  }
  Json roster = Json::array();
  engine::GameObject* manager = world.find("NPC Manager");
  // A scene without the manager, or a manager without a roster, gives an empty list and is no
  // error.
  if (engine::NpcRoster* r = manager ? manager->getComponent<engine::NpcRoster>() : nullptr) {
    for (const auto& brain : r->live()) roster.push_back(brain->gameObject().name());
  }
  Json sounds = Json::array();
  const engine::AudioSystem& audio = engine::audio(world);
  // With 40 events the loop starts at 24 and gives the last 16; with 10 it starts at 0. The
  // comparison comes first because the unsigned subtraction would wrap around when there are fewer
  // than 16.
  std::size_t first = audio.eventCount() > kRecentSounds ? audio.eventCount() - kRecentSounds : 0;
  for (std::size_t i = first; i < audio.eventCount(); ++i) {
    const engine::AudioEvent& e = audio.event(i);
    sounds.push_back(
        {{"kind", engine::toString(e.kind)}, {"source", e.source}, {"clip", e.clip}, {"t", e.gameTime}});
  }
  // Starts as an empty object, so the bullets can be added below even when no weapon is in hand.
  Json weapon = Json::object();
  engine::PlayerArsenal* arsenal = world.findObjectOfType<engine::PlayerArsenal>();
  if (engine::WeaponUnit* w = arsenal ? arsenal->currentWeapon() : nullptr) {
    const engine::WeaponUnit::Shot& last = w->lastShot();
    // This assignment replaces the whole object, so it has to come before "bullets" and
    // "killShotRide" are added or they would be lost.
    weapon = {{"slot", w->slot},
              {"ammo", w->ammo},
              {"magazine", w->magazineSize},
              {"reserve", w->reserveAmmo},
              {"reloading", w->reloading()},
              {"lastShot", w->shootStartTime},
              {"silenced", w->silentShots},
              {"headShotRule", w->headShotRule()},
              {"bodyShotPath", w->usesBodyShotPath()},
              {"shots", w->shotsFired()},
              {"lastHit",
               {{"struck", last.struck}, {"hit", last.hit}, {"head", last.head}, {"killed", last.killed}}},
              {"killShotView", w->killShotViewActive()}};
  }
  // Long shots in flight, whichever weapon fired them.
  std::vector<engine::SlowBullet*> bullets;
  world.findObjectsOfType<engine::SlowBullet>(bullets);
  Json flying = Json::array();
  for (const engine::SlowBullet* b : bullets) {
    // The handle may be empty, in which case the bullet is listed with an empty target name.
    const engine::HealthUnit* target = b->hit().creature.get();
    flying.push_back({{"position", vec(b->transform().position())},
                      {"target", target ? target->gameObject().name() : std::string()},
                      {"inFlight", b->inFlight()}});
  }
  weapon["bullets"] = std::move(flying);
  // The key appears only when a kill shot view exists; "riding" then tells whether a ride is under
  // way.
  if (const engine::KillShotView* view = engine::KillShotView::under(world)) {
    weapon["killShotRide"] = {{"riding", view->riding()}, {"bullet", vec(view->bulletPosition())}};
  }
  // The four parts are moved into the answer, which spares a copy of the arrays; the local values
  // must not be used after this.
  return {{"creatures", std::move(creatures)},
          {"roster", std::move(roster)},
          {"sounds", std::move(sounds)},
          {"weapon", std::move(weapon)}};
}

}  // namespace app
