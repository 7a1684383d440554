/*
 * Carries out typed commands on the player, camera, weapons and input, and reports the player and
 * camera as JSON. applyPlayerCommand picks a handler by the first word; the handler checks the
 * remaining words, acts on the scene, and then writes answer when it returns true or problem when
 * it returns false. The camera's CameraControl is the main way in: it leads to the weapons and,
 * when set, to the player object. The describe functions return JSON null for something that is
 * not there, and their callers turn that into a missing key or an error.
 */
#include "app/PlayerCommands.h"

#include <cmath>
#include <limits>
#include <optional>

#include "app/ConsoleNumbers.h"
#include "camera/CameraControl.h"
#include "content/LevelGround.h"
#include "core/World.h"
#include "fps/AimSights.h"
#include "fps/LookInput.h"
#include "fps/PlayerArsenal.h"
#include "fps/PlayerCore.h"
#include "fps/PlayerWalker.h"
#include "fps/ScriptedMover.h"
#include "fps/WeaponSway.h"
#include "fps/WeaponUnit.h"
#include "input/Input.h"
#include "nav/Navigation.h"
#include "physics/BoxCollider.h"
#include "render/Camera.h"

namespace app {

using Json = nlohmann::ordered_json;

namespace {

// Passed to readFloat as both the lower and the upper limit for the coordinates of place and
// teleport and for the position and size of a collider.
constexpr double kMostCoordinate = 1e5;  // metres

Json vec(engine::Vec3 v) { return Json::array({v.x, v.y, v.z}); }
Json vec(engine::Vec2 v) { return Json::array({v.x, v.y}); }

// The words from..to joined by single spaces (names such as "Mouse X").
std::string join(const std::vector<std::string_view>& words, std::size_t from, std::size_t to) {
  // The range is half-open: the word at to is not included, and an empty range gives an empty
  // string.
  std::string out;
  for (std::size_t i = from; i < to; ++i) {
    if (i > from) out += ' ';
    out += words[i];
  }
  return out;
}

// Null stands for both a scene without a main camera and a main camera without a CameraControl, so
// callers need a single test.
hunt::CameraControl* cameraControl(engine::World& world) {
  engine::Camera* main = engine::Camera::main(world);
  return main ? main->gameObject().getComponent<hunt::CameraControl>() : nullptr;
}

// The order of the tests decides the name, because several flags can be set together. tpSwitching
// wins over everything, and tpState means different things by context: with thirdPersonActive it
// reads "third", alone it reads "restoring", and with tpScopeState but no thirdPersonActive it is
// not looked at.
const char* viewMode(const hunt::CameraControl& c) {
  if (c.tpSwitching) return "blending back";
  if (c.thirdPersonActive) return c.tpState ? "third" : "entering";
  if (c.tpScopeState) return "scoped";
  if (c.tpState) return "restoring";
  return "first";
}

// Standing leaves the switch for the shared return, which also gives a value outside the enum a
// name. With no default case, a compiler can warn when a new stance is not handled.
const char* stanceName(engine::Stance s) {
  switch (s) {
    case engine::Stance::Crouching: return "crouching";
    case engine::Stance::Prone: return "prone";
    case engine::Stance::Standing: break;
  }
  return "standing";
}

// A missing camera gives JSON null instead of an empty object; describePlayerSide and the camera
// command both test for it with is_null.
Json describeCamera(engine::World& world) {
  hunt::CameraControl* c = cameraControl(world);
  if (!c) return nullptr;
  const engine::Transform& own = c->transform();
  Json out{{"ready", c->ready()},
           {"mode", viewMode(*c)},
           {"position", vec(own.position())},
           {"euler", vec(own.eulerAngles())},
           {"localEuler", vec(own.localEulerAngles())}};
  if (const auto* lens = c->gameObject().getComponent<engine::Camera>())
    out["fieldOfView"] = lens->fieldOfView;
  // The pivot is the camera's parent transform, so both pivot keys are absent when the camera has
  // no parent.
  if (const engine::Transform* pivot = own.parent()) {
    out["pivotPosition"] = vec(pivot->position());
    out["pivotEuler"] = vec(pivot->eulerAngles());
  }
  // From here the controller's own working values are copied out under keys that are plain
  // strings, so renaming a member does not change what a reader of the JSON sees.
  out["targetPos"] = vec(c->targetPos);
  out["tempLerpPos"] = vec(c->tempLerpPos);
  out["dampVel"] = vec(c->dampVel);
  out["lerpSpeedAmt"] = c->lerpSpeedAmt;
  out["movingTime"] = c->movingTime;
  out["dampOrg"] = c->dampOrg;
  out["dampVelocity"] = c->dampVelocity;
  out["stancePos"] = c->stancePos;
  out["stancePosAmt"] = c->stancePosAmt;
  out["camPos"] = vec(c->camPos);
  out["CameraAnglesAnim"] = vec(c->CameraAnglesAnim);
  out["bobAngles"] = vec(c->bobAngles);
  out["returnSpeedAmt"] = c->returnSpeedAmt;
  out["rollAmt"] = c->rollAmt;
  out["lookRollAmt"] = c->lookRollAmt;
  out["deltaAmt"] = c->deltaAmt;
  out["landState"] = c->landState;
  out["landStartTime"] = c->landStartTime;
  out["landValue"] = c->landValue;
  out["gunDown"] = c->gunDown;
  out["viewUnderwater"] = c->viewUnderwater;
  out["constantLooking"] = c->constantLooking;
  out["thirdPersonActive"] = c->thirdPersonActive;
  out["tpState"] = c->tpState;
  out["tpSwitching"] = c->tpSwitching;
  out["tpScopeState"] = c->tpScopeState;
  out["tpPressTime"] = c->tpPressTime;
  out["tpPressState"] = c->tpPressState;
  out["rotating"] = c->rotating;
  out["idleRotating"] = c->idleRotating;
  out["rotated"] = c->rotated;
  out["angleState"] = c->angleState;
  out["vertical"] = c->vertical;
  out["horizontal"] = c->horizontal;
  out["offsetAmt"] = vec(c->offsetAmt);
  out["zoomDistance"] = c->zoomDistance;
  out["previousZoomDist"] = c->previousZoomDist;
  out["zoomState"] = c->zoomState;
  out["smoothedDistance"] = c->smoothedDistance;
  out["targetDistance"] = c->targetDistance;
  out["currentDistance"] = c->currentDistance;
  out["distanceVelocity"] = c->distanceVelocity;
  out["targetPos2"] = vec(c->targetPos2);
  out["direction"] = vec(c->direction);
  // What the camera writes into the kit.
  Json kit = Json::object();
  // Each of the three parts may be missing and then drops only its own keys; kit itself is always
  // written, if need be as an empty object.
  if (const engine::AimSights* s = c->aimSights()) {
    kit["gunDown"] = s->gunDown;
    kit["sideOffset"] = s->sideOffset;
    kit["raiseOffset"] = s->raiseOffset;
  }
  if (const engine::LookInput* l = c->lookInput()) {
    kit["lookEnabled"] = l->enabled();
    kit["lookThirdPerson"] = l->thirdPerson;
    kit["lookIdleOrbit"] = l->idleOrbit;
    kit["lookYaw"] = l->inputYaw;
    kit["lookPitch"] = l->inputPitch;
    kit["lookLastMovedTime"] = l->lastMovedTime;
  }
  if (const engine::WeaponSway* w = c->weaponSway()) {
    kit["swayEnabled"] = w->enabled();
    kit["swayLocalSide"] = w->localSide;
    kit["swayLocalRaise"] = w->localRaise;
  }
  out["kit"] = std::move(kit);
  return out;
}

// The camera's playerObj comes first, and the search for a walker is used only when there is no
// camera control or its playerObj is empty. The object returned through the camera need not carry
// a PlayerWalker, which is why the callers ask for that component again.
engine::GameObject* playerObject(engine::World& world) {
  if (hunt::CameraControl* c = cameraControl(world); c && c->playerObj) return c->playerObj.get();
  engine::PlayerWalker* walker = world.findObjectOfType<engine::PlayerWalker>();
  return walker ? &walker->gameObject() : nullptr;
}

Json describePlayer(engine::World& world) {
  engine::GameObject* player = playerObject(world);
  engine::PlayerWalker* w = player ? player->getComponent<engine::PlayerWalker>() : nullptr;
  if (!w) return nullptr;
  // The walker is required but the core is not: without a PlayerCore the player is still
  // described, with aiming false and aimAmount 0.
  engine::PlayerCore* core = player->getComponent<engine::PlayerCore>();
  return Json{{"position", vec(player->transform().position())},
              {"yaw", player->transform().eulerAngles().y},
              {"stance", stanceName(w->stance())},
              {"grounded", w->grounded},
              {"fallingDistance", w->fallingDistance},
              {"moving", w->moving},
              {"sprinting", w->sprintActive},
              {"jumping", w->jumping},
              {"crouched", w->crouched},
              {"prone", w->prone},
              {"leanAmt", w->leanAmt},
              {"leanPos", w->leanPos},
              {"inputX", w->inputX},
              {"eyeHeight", w->eyeHeight()},
              {"velocity", vec(w->velocity)},
              {"aiming", core && core->zoomed()},
              {"aimAmount", core ? core->aimAmount() : 0.0f}};
}

// Works on the world's Input service alone, so it needs neither a player nor a camera in the
// scene.
bool inputCommand(engine::World& world, const std::vector<std::string_view>& words, Json& answer,
                  std::string& problem) {
  engine::Input& input = world.service<engine::Input>();
  const char* usage = "usage: input axis NAME VALUE | input button NAME down|up|tap | input scroll DELTA";
  // The comma operator binds loosest, so this form stores the message in problem and then returns
  // false. The handlers below use it for their failures too.
  if (words.size() < 3) return problem = usage, false;
  std::string_view kind = words[1];
  if (kind == "scroll" && words.size() == 3) {
    std::optional<float> delta = readFloat(words[2]);
    if (!delta) return problem = usage, false;
    // The wheel is fed as a movement to add, while a named axis below is set to a value.
    input.addAxisDelta(engine::Input::kScrollWheel, *delta);
    answer = {{"scroll", *delta}};
    return true;
  }
  // A scroll line with extra words also ends here, since its kind is neither axis nor button.
  if (words.size() < 4 || (kind != "axis" && kind != "button")) return problem = usage, false;
  // Only the last word is the value, so names may contain spaces: "input axis Mouse X 0.5" has
  // five words, and joining from 2 up to 4 gives "Mouse X".
  std::string name = join(words, 2, words.size() - 1);
  std::string_view last = words.back();
  if (kind == "axis") {
    std::optional<float> value = readFloat(last);
    if (!value) return problem = usage, false;
    if (!input.setAxis(name, *value)) return problem = "no axis named '" + name + "'", false;
    answer = {{"axis", name}, {"value", *value}};
    return true;
  }
  if (!input.hasButton(name)) return problem = "no button named '" + name + "'", false;
  // A tap passes both tests, so it presses and then releases with no frame run in between. The
  // order matters: reversed, a tap would leave the button down.
  if (last == "down" || last == "tap") input.setButton(name, true);
  if (last == "up" || last == "tap") input.setButton(name, false);
  // An unknown action has matched neither test above, so the button is untouched when the usage is
  // returned.
  if (last != "down" && last != "up" && last != "tap") return problem = usage, false;
  answer = {{"button", name}, {"action", std::string(last)}};
  return true;
}

// Forms are told apart by word count as well as by name: one word reports, place and teleport take
// five, drop takes two and the rest need exactly three. A known name with the wrong count falls
// through to the usage text.
bool playerCommand(engine::World& world, const std::vector<std::string_view>& words, Json& answer,
                   std::string& problem) {
  const char* usage =
      "usage: player | player place|teleport X Y Z | player stance standing|crouching|prone | player aim "
      "on|off | "
      "player underwater on|off | player sprint on|off | player lean A | player drop";
  engine::GameObject* player = playerObject(world);
  engine::PlayerWalker* walker = player ? player->getComponent<engine::PlayerWalker>() : nullptr;
  if (!walker) return problem = "no player in this scene", false;
  if (words.size() == 1) {
    answer = {{"player", describePlayer(world)}};
    return true;
  }
  std::string_view what = words[1];
  if ((what == "place" || what == "teleport") && words.size() == 5) {
    // All three coordinates are read before anything moves, so a bad Z leaves the player where it
    // was.
    std::optional<float> x = readFloat(words[2], -kMostCoordinate, kMostCoordinate);
    std::optional<float> y = readFloat(words[3], -kMostCoordinate, kMostCoordinate);
    std::optional<float> z = readFloat(words[4], -kMostCoordinate, kMostCoordinate);
    if (!x || !y || !z) {
      return problem = usage, false;
    }
    engine::Vec3 to{*x, *y, *z};
    // place writes the transform directly, while teleport goes through the player's ScriptedMover
    // and fails when there is none.
    if (what == "place") {
      player->transform().setPosition(to);
    } else {
      engine::ScriptedMover* mover = player->getComponent<engine::ScriptedMover>();
      if (!mover) return problem = "the player has no scripted mover", false;
      mover->moveTo(to);
    }
    answer = {{std::string(what), vec(to)}};
    return true;
  }
  if (what == "drop" && words.size() == 2) {
    walker->dropTime = world.time().now;  // as letting go of a carried object
    answer = {{"dropTime", walker->dropTime}};
    return true;
  }
  if (words.size() != 3) return problem = usage, false;
  std::string_view value = words[2];
  if (what == "lean") {
    std::optional<float> amount = readFloat(value, -1.0, 1.0);
    if (!amount) return problem = "usage: player lean A (-1 to 1)", false;
    // Lean and sprint are fed in as input, so the walker's own values are not touched here.
    // Stance, aim and underwater are set on their objects directly.
    world.service<engine::Input>().setAxis("Lean", *amount);
    answer = {{"lean", *amount}};
    return true;
  }
  if (what == "stance") {
    engine::Stance stance;
    if (value == "standing")
      stance = engine::Stance::Standing;
    else if (value == "crouching")
      stance = engine::Stance::Crouching;
    else if (value == "prone")
      stance = engine::Stance::Prone;
    else
      return problem = usage, false;
    walker->setStance(stance);
    // The stance is read back from the walker because setStance may refuse. Asking for standing
    // while the walker stays crouched answers with stance "crouching" and blocked true.
    answer = {{"stance", stanceName(walker->stance())}};
    if (walker->stance() != stance) answer["blocked"] = true;  // no head room to rise
    return true;
  }
  // The settings left all take on or off, so the value is checked once. An unknown name such as
  // "player jump on" passes this test and reaches the usage at the end.
  if (value != "on" && value != "off") return problem = usage, false;
  bool on = value == "on";
  if (what == "aim") {
    engine::PlayerCore* core = player->getComponent<engine::PlayerCore>();
    if (!core) return problem = "the player has no PlayerCore", false;
    core->setZoomed(on);
    answer = {{"aiming", on}};
    return true;
  }
  if (what == "sprint") {
    world.service<engine::Input>().setButton("Sprint", on);
    answer = {{"sprint", on}};
    return true;
  }
  if (what == "underwater") {
    hunt::CameraControl* c = cameraControl(world);
    if (!c) return problem = "no camera in this scene", false;
    c->viewUnderwater = on;
    answer = {{"underwater", on}};
    return true;
  }
  return problem = usage, false;
}

// All words are checked before the object is created, so a refused command leaves nothing behind
// in the scene.
bool colliderCommand(engine::World& world, const std::vector<std::string_view>& words, Json& answer,
                     std::string& problem) {
  const char* usage = "usage: collider box NAME X Y Z SX SY SZ [LAYER]";
  if ((words.size() != 9 && words.size() != 10) || words[1] != "box") return problem = usage, false;
  // Elements 0 to 2 hold the position and 3 to 5 the size, read from words 3 to 8. A position may
  // be negative, but a size of zero or less is refused.
  float v[6];
  for (int i = 0; i < 6; ++i) {
    std::optional<float> n =
        readFloat(words[3 + static_cast<std::size_t>(i)], -kMostCoordinate, kMostCoordinate);
    if (!n || (i >= 3 && *n <= 0.0f)) return problem = usage, false;
    v[i] = *n;
  }
  int layer = content::kHousesLayer;  // what the third-person camera collides with
  if (words.size() == 10) {
    std::optional<float> n = readFloat(words[9], 0.0, 31.0);
    // A fraction is refused before the cast could cut it off: 3.0 becomes layer 3, while 3.5 fails
    // because its floor is 3.
    if (!n || std::floor(*n) != *n) return problem = "LAYER must be a whole number 0 to 31", false;
    layer = static_cast<int>(*n);
  }
  engine::GameObject& wall = world.createObject(std::string(words[2]));
  wall.setLayer(layer);
  wall.transform().setPosition({v[0], v[1], v[2]});
  auto& box = wall.addComponent<engine::BoxCollider>();
  // Position and size must both be set before the carving below, which reads the collider's world
  // centre and half extents. Those are doubled to give full lengths: a box 2 by 3 by 1 has half
  // extents 1, 1.5 and 0.5 and is carved as 2, 3 and 1.
  box.setSize({v[3], v[4], v[5]});
  box.obstacle = true;
  // Creatures walk round it from now on, as round the walls the level was baked with.
  const int navTiles = engine::navigation(world).carveBox(box.worldCentre(), box.worldHalfExtents() * 2.0f,
                                                          wall.transform().rotation());
  answer = {{"name", std::string(words[2])},
            {"position", vec(engine::Vec3{v[0], v[1], v[2]})},
            {"size", vec(engine::Vec3{v[3], v[4], v[5]})},
            {"layer", layer},
            {"navTiles", navTiles}};
  return true;
}

bool weaponCommand(engine::World& world, const std::vector<std::string_view>& words, Json& answer,
                   std::string& problem) {
  const char* usage = "usage: weapon select SLOT | weapon scoped on|off";
  // The arsenal is reached through the camera control, so a scene without one reports no weapons
  // whatever the other words say.
  hunt::CameraControl* c = cameraControl(world);
  engine::PlayerArsenal* arsenal = c ? c->arsenal() : nullptr;
  if (!arsenal) return problem = "no weapons in this scene", false;
  if (words.size() != 3) return problem = usage, false;
  if (words[1] == "select") {
    // A slot typed as 2.0 is slot 2; the int bounds keep the conversion defined.
    std::optional<double> slot =
        readNumber(words[2], std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
    // The tests run left to right and stop at the first failure, so select is called only with a
    // whole number that fits an int. A slot of 2.5 fails on the floor test and gets the same
    // message as a slot that select turns down.
    if (!slot || std::floor(*slot) != *slot || !arsenal->select(static_cast<int>(*slot))) {
      return problem = "slot " + std::string(words[2]) + " holds no carried weapon", false;
    }
    // Both values are read back after the switch, so the answer shows the arsenal's state and not
    // the typed number.
    answer = {{"slot", arsenal->selectedSlot()}, {"switchTime", arsenal->lastSwitchTime}};
    return true;
  }
  if (words[1] == "scoped" && (words[2] == "on" || words[2] == "off")) {
    engine::WeaponUnit* weapon = arsenal->currentWeapon();
    if (!weapon) return problem = "no weapon is selected", false;
    // The flag belongs to the current weapon alone; selecting another slot does not carry it over.
    weapon->fpZoomInThirdPerson = words[2] == "on";
    answer = {{"slot", arsenal->selectedSlot()}, {"scoped", weapon->fpZoomInThirdPerson}};
    return true;
  }
  return problem = usage, false;
}

}  // namespace

// A missing camera or player leaves its key out, so a scene with neither gives an empty object and
// not null values.
Json describePlayerSide(engine::World& world) {
  Json out = Json::object();
  if (Json camera = describeCamera(world); !camera.is_null()) out["camera"] = std::move(camera);
  if (Json player = describePlayer(world); !player.is_null()) out["player"] = std::move(player);
  return out;
}

// The command word stays in the list, so handlers count it: "player" alone has size 1. An empty
// list gets an empty name, matches no handler and fails like any unknown word, without reading
// words[0].
bool applyPlayerCommand(engine::World& world, const std::vector<std::string_view>& words, Json& answer,
                        std::string& problem) {
  std::string_view name = words.empty() ? std::string_view() : words[0];
  if (name == "input") return inputCommand(world, words, answer, problem);
  if (name == "camera") {
    if (words.size() != 1) return problem = "usage: camera", false;
    Json camera = describeCamera(world);
    if (camera.is_null()) return problem = "no camera in this scene", false;
    answer = {{"camera", std::move(camera)}};
    return true;
  }
  if (name == "player") return playerCommand(world, words, answer, problem);
  if (name == "collider") return colliderCommand(world, words, answer, problem);
  if (name == "weapon") return weaponCommand(world, words, answer, problem);
  problem = "not a player command";
  return false;
}

}  // namespace app
