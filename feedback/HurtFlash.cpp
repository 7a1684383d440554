/*
 * Watches the player's hit counter and stamps the real time when it changes. The GUI pass turns
 * the age of that stamp into a strength and draws the four edge gradients with it, or nothing at
 * zero.
 */
#include "feedback/HurtFlash.h"

#include <algorithm>

#include "core/World.h"
#include "fps/PlayerCore.h"
#include "os/Screen.h"
#include "ui/Gui.h"

namespace hunt {

void HurtFlash::onStart() {
  // Hurts before this display came are not flashed.
  if (const engine::PlayerCore* core = player.get()) seenHits_ = core->hitsTaken();
}

void HurtFlash::onUpdate() {
  const engine::PlayerCore* core = player.get();
  // Several hits between two updates make one flash; a hit during a flash restarts it at full
  // strength.
  if (!core || core->hitsTaken() == seenHits_) return;
  seenHits_ = core->hitsTaken();
  hurtAt_ = world().time().realNow;
}

float HurtFlash::strength() const {
  const float since = world().time().realNow - hurtAt_;
  if (since < 0.0f || since >= flashSeconds || flashSeconds <= 0.0f) return 0.0f;
  // Halfway through 0.6 s, left is 0.5 and the strength 0.25.
  const float left = 1.0f - since / flashSeconds;
  return left * left;  // a sharp flash that eases out
}

void HurtFlash::onGui() {
  const float s = strength();
  if (s <= 0.0f) return;
  const engine::Screen& screen = engine::screen(world());
  const float w = static_cast<float>(screen.width()), h = static_cast<float>(screen.height());
  if (w <= 0.0f || h <= 0.0f) return;
  // On a 1920 by 1080 screen the default reach is 172.8 pixels.
  const float reach = std::max(1.0f, reachOfHeight * std::min(w, h));
  const engine::Vec4 edge{colour.r, colour.g, colour.b, colour.a * std::clamp(peakOpacity, 0.0f, 1.0f) * s};
  // The same red at zero alpha, so the gradient changes in opacity and not in hue.
  const engine::Vec4 clear{colour.r, colour.g, colour.b, 0.0f};
  engine::Gui& gui = world().service<engine::Gui>();
  gui.fillGradient({0.0f, 0.0f}, {w, reach}, edge, clear, false);
  gui.fillGradient({0.0f, h - reach}, {w, reach}, clear, edge, false);
  gui.fillGradient({0.0f, 0.0f}, {reach, h}, edge, clear, true);
  gui.fillGradient({w - reach, 0.0f}, {reach, h}, clear, edge, true);
}

}  // namespace hunt
