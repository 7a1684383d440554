#pragma once

#include "core/Component.h"
#include "core/Object.h"
#include "math/Math.h"

namespace engine {
class PlayerCore;
}  // namespace engine

namespace hunt {

// The screen's edges flash red when the player is hurt (a bite, a blow, the console's hurt):
// strongest at the very edge, clear towards the middle, fading out over flashSeconds of real time,
// so a bite in slow motion or behind the failed panel fades as fast as any other. Drawn through
// the GUI over the frame and the widgets; four filled rectangles a pass, nothing allocated.
class HurtFlash : public engine::Component {
 public:
  engine::Handle<engine::PlayerCore> player;
  float flashSeconds = 0.6f;    // real seconds from a hurt to no red [Limit: > 0]
  float peakOpacity = 0.65f;    // at the edge, just after a hurt [Limit: 0..1]
  float reachOfHeight = 0.16f;  // how far the red reaches in from each edge, of the screen's shorter side
  engine::Vec4 colour{0.85f, 0.02f, 0.0f, 1.0f};

  // How strong the flash is now: 1 just hurt, 0 gone.
  float strength() const;

 protected:
  void onStart() override;
  void onUpdate() override;
  void onGui() override;

 private:
  int seenHits_ = 0;
  float hurtAt_ = -1.0e9f;  // real clock of the last hurt seen
};

}  // namespace hunt
