/*
 * Turns one console line into one finger event and reports the touch controls as JSON. With
 * arguments, every word is parsed and checked before the event is fed in, so a refused line moves
 * no finger and runs no frame. An accepted one goes to the world's TouchControls, a single frame
 * runs, and the answer joins the event's own values to the state after that frame.
 */
#include "app/TouchCommands.h"

#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "app/ConsoleNumbers.h"
#include "app/EventStream.h"
#include "app/HeadlessRunner.h"
#include "core/World.h"
#include "input/TouchControls.h"
#include "os/Screen.h"

namespace app {

namespace {
using Json = nlohmann::ordered_json;
using engine::TouchControls;

// The usage text spells out this same bound; change both together.
constexpr long long kMaxFingerId = 2147483647;

// Shown and held are asked separately for each control, by its position in controls().
Json describe(const TouchControls& touch) {
  Json held = Json::array();
  const auto controls = touch.controls();
  for (std::size_t i = 0; i < controls.size(); ++i) {
    if (touch.controlHeld(i)) held.push_back(std::string(controls[i].button));
  }
  Json shownButtons = Json::array();
  for (std::size_t i = 0; i < controls.size(); ++i) {
    if (touch.controlShown(i)) shownButtons.push_back(std::string(controls[i].button));
  }
  return Json{{"shown", touch.shown()},
              {"forced", touch.forced()},
              {"levelControls", touch.levelControlsShown()},
              {"stickShown", touch.stickShown()},
              {"stick", {touch.stickX(), touch.stickY()}},
              {"buttons", std::move(shownButtons)},
              {"held", std::move(held)},
              {"fingers", touch.fingersDown()}};
}
}  // namespace

void touchCommand(engine::World& world, EventStream& events, HeadlessRunner& runner,
                  std::span<const std::string_view> words) {
  TouchControls& touch = world.service<TouchControls>();
  // words[0] is the command itself, so one word asks for the state and five make a full event.
  if (words.size() == 1) return events.answer("touch", describe(touch));
  static constexpr const char* kUsage =
      "usage: touch down|move|up ID X Y (a finger's id, 0 to 2147483647, and a pixel of the screen from its "
      "top-left corner)";
  if (words.size() != 5) return events.error("touch", kUsage);
  const std::string_view phaseWord = words[1];
  std::optional<TouchControls::Phase> phase;
  if (phaseWord == "down") phase = TouchControls::Phase::Down;
  if (phaseWord == "move") phase = TouchControls::Phase::Move;
  if (phaseWord == "up") phase = TouchControls::Phase::Up;
  const engine::Screen& screen = engine::screen(world);
  std::optional<long long> id = readWhole(words[2], 0, kMaxFingerId);
  // On a screen 800 wide, 799.5 passes and 800 gets the usage line.
  std::optional<double> x = readNumber(words[3], 0.0, screen.width());
  std::optional<double> y = readNumber(words[4], 0.0, screen.height());
  // The far edges are past the last pixel.
  if (!phase || !id || !x || !y || *x >= screen.width() || *y >= screen.height()) {
    return events.error("touch", kUsage);
  }
  // The event must come before the frame, or the answer would describe a frame that never saw it.
  TouchControls::Role role = touch.finger(*phase, *id, static_cast<float>(*x), static_cast<float>(*y));
  std::uint64_t ran = runner.runFrames(1);
  Json answer{{"phase", std::string(phaseWord)},
              {"id", *id},
              {"x", *x},
              {"y", *y},
              {"role", std::string(TouchControls::toString(role))},
              {"frames", ran}};
  // No key is shared by the two objects, so update only adds.
  answer.update(describe(touch));
  events.answer("touch", std::move(answer));
}

}  // namespace app
