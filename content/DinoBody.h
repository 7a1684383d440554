#pragma once

#include "content/DinoMotion.h"
#include "content/DinoPose.h"
#include "core/Component.h"
#include "core/Object.h"

namespace engine {
class Transform;
}

namespace content {

// A dinosaur's posed body, on the creature's root: once a frame (late, after the brains have set
// the animation state) it poses the kind for the creature's motion, and moves its hit parts onto
// what is drawn: the child "Head" (a sphere collider) onto the posed head, the child "Body" (a
// capsule collider) along the posed torso. The drawing draws this same pose, so a shot hits what
// the player sees. Children it does not find are left alone. Steady frames allocate nothing.
class DinoBody final : public engine::Component {
 public:
  static constexpr const char* kHeadName = "Head";
  static constexpr const char* kBodyName = "Body";

  const DinoKind& kind() const { return kind_; }
  // Sets the kind, sizes the hit parts to it and poses it.
  void setKind(const DinoKind& kind);

  // Holds the body in an animation state (DinoAnim) whatever the creature does, from now; a
  // negative state lets it follow the creature again.
  void hold(int state);
  bool held() const { return held_ >= 0; }

  // The full pose (every part, as drawn) for the game clock now; the hit parts sit on its head and
  // torso. Posed on the first call of a frame (headless nothing asks, and only the hit shapes are
  // posed).
  const DinoPose& pose() const;
  const DinoMotion& motion() const { return motion_; }
  // The height of the ground under a point (metres), where the creature's feet are put: its
  // walking agent keeps it on the navigation mesh, which lies up to a few tenths of a metre off
  // the ground it was baked from, so that the drawn feet (and the hit parts with them) would
  // hover or sink. Unset, the feet stand at the creature's origin.
  using GroundHeight = float (*)(float x, float z);
  GroundHeight ground = nullptr;
  // Metres the pose is lifted (or lowered, below zero) to put its feet on the ground.
  float groundOffset() const { return lift_; }
  // Poses for the game clock now and moves the hit parts. The frame does it; call it after moving
  // the creature by hand, so its colliders follow at once.
  void repose();

 protected:
  void onEnable() override;
  void onLateUpdate() override;

 private:
  void fitColliders();

  DinoKind kind_;
  DinoMotion motion_;
  DinoPose shapes_;                           // the hit shapes' pose of the last repose
  float cycle_ = 0.0f, stateSeconds_ = 0.0f;  // the last repose's clocks
  mutable DinoPose pose_;
  mutable bool drawn_ = false;  // pose_ is the full pose of the last repose
  engine::Handle<engine::GameObject> head_, body_;
  bool fitted_ = false;
  int held_ = -1;
  float lift_ = 0.0f;
  engine::Vec3 groundAt_{0.0f};  // where the ground was last looked up
  bool grounded_ = false;
};

}  // namespace content
