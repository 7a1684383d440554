#pragma once

#include <memory>
#include <vector>

#include "core/Component.h"
#include "core/Object.h"
#include "math/Math.h"
#include "physics/RaycastHit.h"

namespace engine {
class ClipPlayer;
class GameObject;
struct SoundClip;
}  // namespace engine

namespace hunt {

// A creature that wanders the open ground: it runs toward a random point of the 400 m square
// around the world origin and picks a new point every 100 to 499 frames, however far it got.
// It moves and turns its own object straight, without collisions; Myself only plays "Run". Over
// hills each step puts its feet on the ground under it, found by a ray down against groundLayers
// (none set: it keeps its own height, as on flat ground).
class Enemy : public engine::Component {
 public:
  // The object whose clip player plays "Run"; this object when unset.
  engine::Handle<engine::GameObject> Myself;
  float Speed = 3.0f;  // metres per second
  std::vector<std::shared_ptr<const engine::SoundClip>> footstepSound;
  engine::Vec3 targetPosition{0.0f, 0.0f, 0.0f};  // world space
  int timethink = 0;                              // frames left before a new target is picked
  engine::LayerMask groundLayers = 0;             // what it stands on; 0 keeps its own height

  static constexpr const char* kRunClip = "Run";
  static constexpr int kHalfSquare = 200;   // metres; targets lie in [-200, 199] on x and z
  static constexpr float kTurnRate = 5.0f;  // blend factor per second toward the heading
  // The ground ray starts this far above the feet and reaches as far again below them: steeper
  // than any hill climbed in one step, and short enough to miss a floor far below.
  static constexpr float kGroundProbe = 10.0f;  // metres

 protected:
  void onStart() override;
  void onUpdate() override;

 private:
  engine::ClipPlayer* clipPlayer();
  // position with its height on the ground below, or unchanged where no ground is found.
  engine::Vec3 onGround(engine::Vec3 position);

  engine::Handle<engine::ClipPlayer> clips_;
  engine::Handle<engine::GameObject> clipsOwner_;  // the Myself clips_ was taken from
  bool warnedNoClips_ = false;
};

}  // namespace hunt
