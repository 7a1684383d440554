/*
 * Console commands for pop-up texts, homing shots and the debug overlay, and the events these
 * features raise on their own. The commands check their words first, then look up what they need
 * in the scene, and return false with a reason in `problem` as soon as something is missing.
 * describeFeedback() reports the state they act on. FeedbackEvents works apart from them: while it
 * lives, it forwards shots that arrive and screenshots that are taken to the event stream.
 */
#include "app/FeedbackCommands.h"

#include <cmath>
#include <optional>

#include "app/ConsoleNumbers.h"
#include "app/EventStream.h"
#include "core/GameObject.h"
#include "core/World.h"
#include "feedback/CSF_DebugLog.h"
#include "feedback/CapScreen.h"
#include "feedback/FloatingTxt.h"
#include "feedback/bulletAction.h"
#include "feedback/popTextManager.h"
#include "fps/PlayerArsenal.h"
#include "fps/WeaponUnit.h"
#include "ui/Gui.h"

namespace app {

namespace {
using Json = nlohmann::ordered_json;

constexpr double kMaxCoordinate = 1.0e6;  // metres; far beyond any level
constexpr double kMaxSpeed = 1.0e5;       // units per second

Json point(engine::Vec3 p) { return Json::array({p.x, p.y, p.z}); }
}  // namespace

Json describeFeedback(engine::World& world) {
  Json popUps = Json::array();
  std::vector<hunt::FloatingTxt*> texts;
  world.findObjectsOfType(texts);
  for (hunt::FloatingTxt* text : texts) {
    popUps.push_back(
        {{"name", text->gameObject().name()}, {"position", point(text->transform().position())}});
  }
  Json homing = Json::array();
  std::vector<hunt::bulletAction*> shots;
  world.findObjectsOfType(shots);
  for (hunt::bulletAction* shot : shots) {
    // The target can be gone while the shot still exists; it is then reported as null.
    engine::GameObject* target = shot->target.get();
    homing.push_back({{"name", shot->gameObject().name()},
                      {"target", target ? Json(target->name()) : Json()},
                      {"position", point(shot->transform().position())},
                      {"enabled", shot->enabled()},
                      {"arrived", shot->ft}});
  }
  hunt::CSF_DebugLog* shown = hunt::CSF_DebugLog::Instance(world);
  Json overlay{{"exists", shown != nullptr}, {"open", shown && shown->Open}};
  Json labels = Json::array();
  // Without a Gui service the list of labels stays empty, but the key is there.
  if (engine::Gui* gui = world.findService<engine::Gui>()) {
    for (const engine::GuiDrawn& drawn : gui->drawn()) {
      if (drawn.kind != engine::GuiDrawn::Kind::Label) continue;
      labels.push_back(
          {{"text", std::string(drawn.text)},
           {"colour", Json::array({drawn.colour.r, drawn.colour.g, drawn.colour.b, drawn.colour.a})},
           {"fontSize", drawn.fontSize}});
    }
  }
  overlay["labels"] = std::move(labels);
  return {{"popUps", std::move(popUps)}, {"homing", std::move(homing)}, {"overlay", std::move(overlay)}};
}

bool showPopUp(engine::World& world, const std::vector<std::string_view>& words, Json& answer,
               std::string& problem) {
  if (words.size() != 3) {
    problem = "usage: popup X Y Z (world coordinates)";
    return false;
  }
  engine::Vec3 at;
  for (int i = 0; i < 3; ++i) {
    // All three numbers are read before the manager is looked up, so a bad one creates no pop-up.
    std::optional<double> v = readNumber(words[static_cast<std::size_t>(i)], -kMaxCoordinate, kMaxCoordinate);
    if (!v) {
      problem = "usage: popup X Y Z (numbers within 1e6)";
      return false;
    }
    at[i] = static_cast<float>(*v);
  }
  auto* manager = world.findObjectOfType<hunt::popTextManager>();
  if (!manager) {
    problem = "no pop-up manager in this scene";
    return false;
  }
  manager->instantiatPopUp(at);
  answer = {{"position", point(at)}};
  return true;
}

// Goes from cheap checks to the one step with an effect: words, speed, target, weapon, and only
// then the launch. A failure before the launch leaves the scene as it was. The shot is fired by
// the weapon the player currently holds, so the command depends on the arsenal as well as on the
// target.
bool launchHoming(engine::World& world, const std::vector<std::string_view>& words, Json& answer,
                  std::string& problem) {
  if (words.empty() || words.size() > 2) {
    problem = "usage: homing TARGET [SPEED]";
    return false;
  }
  std::optional<double> speed;
  if (words.size() == 2) {
    speed = readNumber(words[1], 0.0, kMaxSpeed);
    if (!speed) {
      problem = "SPEED must be a number from 0 to 100000";
      return false;
    }
  }
  engine::GameObject* target = world.find(words[0]);
  if (!target) {
    problem = "no active object named " + std::string(words[0]);
    return false;
  }
  auto* arsenal = world.findObjectOfType<engine::PlayerArsenal>();
  engine::WeaponUnit* weapon = arsenal ? arsenal->currentWeapon() : nullptr;
  if (!weapon) {
    problem = "the player holds no weapon";
    return false;
  }
  engine::HomingShot* shot = weapon->launchHoming(*target);
  if (!shot) {
    problem = "the current weapon has no homing shot";
    return false;
  }
  // SPEED can be set only on a bulletAction. Another kind of HomingShot keeps its own speed, and
  // the command still succeeds. Without SPEED the bullet also stays as it was launched.
  if (auto* bullet = dynamic_cast<hunt::bulletAction*>(shot); bullet && speed) {
    bullet->speed = static_cast<float>(*speed);
  }
  answer = {{"target", target->name()},
            {"weapon", weapon->gameObject().name()},
            {"from", point(shot->transform().position())}};
  return true;
}

bool setOverlay(engine::World& world, const std::vector<std::string_view>& words, std::string& problem) {
  if (words.size() != 1 || (words[0] != "on" && words[0] != "off")) {
    problem = "usage: overlay on|off";
    return false;
  }
  hunt::CSF_DebugLog* log = hunt::CSF_DebugLog::Instance(world);
  if (!log) {
    problem = "there is no debug overlay";
    return false;
  }
  log->Open = words[0] == "on";
  return true;
}

// Both handlers capture `this`, and the first also holds `world` by reference, so the world and
// the event stream must outlive this object.
FeedbackEvents::FeedbackEvents(EventStream& events, engine::World& world)
    : events_(events), game_(world.context()), reached_(engine::HomingShot::onReached(world)) {
  reachedToken_ = reached_.subscribe([this, &world] {
    Json fields = Json::object();
    // raising() may give no shot; the event is then sent without fields instead of being dropped.
    if (engine::HomingShot* shot = engine::HomingShot::raising(world)) {
      engine::GameObject* target = shot->target.get();
      fields = {{"object", shot->gameObject().name()}, {"target", target ? Json(target->name()) : Json()}};
    }
    events_.event("reached", std::move(fields));
  });
  // A single slot, not a list of subscribers: assigning here replaces a handler set earlier for
  // the same game.
  hunt::CapScreen::onCaptured(game_) = [this](const hunt::CapScreen::Report& report) {
    events_.event("screenshot", {{"path", report.path.string()},
                                 {"ok", report.ok},
                                 {"bytes", report.bytes},
                                 {"error", report.ok ? Json() : Json(report.error)}});
  };
}

// Both handlers must go, or a later shot or capture would call into a destroyed object. Clearing
// the slot removes whatever handler is in it, so two of these objects for one game would get in
// each other's way.
FeedbackEvents::~FeedbackEvents() {
  reached_.unsubscribe(reachedToken_);
  hunt::CapScreen::onCaptured(game_) = nullptr;
}

}  // namespace app
