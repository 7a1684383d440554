/*
 * Reads the touch controls' layout and state on each GUI pass and draws them as discs through the
 * world's Gui. It keeps nothing between passes and changes no control. The stick goes first, so
 * buttons that overlap it lie on top.
 */
#include "ui/TouchPainter.h"

#include <algorithm>

#include "core/World.h"
#include "input/TouchControls.h"
#include "ui/Gui.h"

namespace engine {

namespace {
constexpr GuiColour kDisc{0.1f, 0.1f, 0.1f, 0.35f};
constexpr GuiColour kDiscHeld{0.85f, 0.78f, 0.45f, 0.5f};
constexpr GuiColour kRing{1.0f, 1.0f, 1.0f, 0.55f};
constexpr GuiColour kLabel{1.0f, 1.0f, 1.0f, 0.9f};
constexpr GuiColour kKnob{1.0f, 1.0f, 1.0f, 0.45f};
constexpr float kLabelOfRadius = 0.5f;  // a label's font size, of its disc's radius
constexpr float kLabelAcross = 1.7f;    // radii a label may take across its disc
constexpr float kSmallestLabel = 8.0f;  // pixels
}  // namespace

void TouchPainter::labelled(Gui& gui, float x, float y, float radius, bool held, std::string_view label) {
  const float ring = std::max(1.5f, radius * 0.06f);
  gui.fillCircle({x, y}, radius, held ? kDiscHeld : kDisc, ring, kRing);
  // Sized with the disc, so the label reads alike on every screen, narrowed to fit across it.
  float font = std::max(kSmallestLabel, radius * kLabelOfRadius);
  Vec2 size = gui.textSize(label, font);
  // With radius 50 the font starts at 25 and the label may take 85 pixels; one measuring 100 is
  // redrawn at 25 * 85 / 100 = 21.25. The floor of kSmallestLabel wins over the fit, so a long
  // label on a tiny disc can stick out.
  if (size.x > radius * kLabelAcross && size.x > 0.0f) {
    font = std::max(kSmallestLabel, font * radius * kLabelAcross / size.x);
    // Measured again because the centring below needs the size at the final font.
    size = gui.textSize(label, font);
  }
  gui.text({x - size.x * 0.5f, y - size.y * 0.5f}, label, kLabel, font);
}

void TouchPainter::onGui() {
  const TouchControls* touch = world().findService<TouchControls>();
  // findService may give null, and a world without touch controls then draws nothing.
  if (!touch || !touch->levelControlsShown()) return;
  Gui& gui = world().service<Gui>();
  if (touch->stickShown()) {
    const TouchControls::Circle base = touch->stickBase();
    const TouchControls::Circle knob = touch->stickKnob();
    gui.fillCircle({base.x, base.y}, base.radius, kDisc, std::max(1.5f, base.radius * 0.03f), kRing);
    gui.fillCircle({knob.x, knob.y}, knob.radius, kKnob);
  }
  const auto controls = touch->controls();
  for (std::size_t i = 0; i < controls.size(); ++i) {
    if (!touch->controlShown(i)) continue;
    const TouchControls::Circle c = touch->controlCircle(i);
    labelled(gui, c.x, c.y, c.radius, touch->controlHeld(i), controls[i].label);
  }
}

}  // namespace engine
