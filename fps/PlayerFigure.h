#pragma once

#include "core/Component.h"
#include "core/Object.h"
#include "math/Math.h"

namespace engine {

class CameraControlBase;
class GameObject;
class PlayerCore;
class PlayerWalker;

// The player's visible body, seen only in third person. When it starts it registers itself with
// the main camera; each frame it shows its model while the camera is in third person and asks
// the camera not to orbit on its own (constantLooking) while the player aims or alwaysFaceAim.
// In third person, where the weapon's sway is off, it holds the weapon object by the selected
// weapon's grip (WeaponUnit::gripOffset) at its hands: lower
// by the eye's drop while crouching, ahead of the head while lying prone. It keeps the stride the
// drawing swings the legs by: a phase that advances with the ground covered and a swing that grows
// with the walker's speed and dies away when it stops.
class PlayerFigure : public Component {
 public:
  Handle<GameObject> model;  // shown in third person
  bool alwaysFaceAim = false;
  float lastFpSwitchTime = 0.0f;        // game clock of the last switch back to first person (camera)
  Vec3 handOffset{0.25f, 1.3f, 0.35f};  // metres from the feet, in the body's axes, standing
  Vec3 proneHandOffset{0.25f, 0.3f, 1.75f};
  float strideLength = 0.75f;  // metres covered by one step [Limit: > 0; below 0.05 it counts as 0.05]
  // Swing gained or lost per second as the pace changes. [Limit: > 0; 0 keeps the swing as it is]
  float swingRate = 4.0f;
  float handBob = 0.025f;  // metres the hands rise and fall with each step at full swing [Limit: >= 0]

  // Where the hands are now, from the feet in the body's axes.
  Vec3 hands() const;
  // Radians; a full turn is two steps (left, right).
  float stridePhase() const { return stridePhase_; }
  // 0 standing still to 1 at walking pace or faster.
  float strideSwing() const { return strideSwing_; }

 protected:
  void onStart() override;
  void onUpdate() override;
  void onLateUpdate() override;

 private:
  Handle<CameraControlBase> camera_;
  Handle<PlayerCore> core_;
  Handle<PlayerWalker> walker_;
  float stridePhase_ = 0.0f;
  float strideSwing_ = 0.0f;
};

}  // namespace engine
