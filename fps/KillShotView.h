#pragma once

#include "core/Component.h"
#include "core/Object.h"
#include "core/Routine.h"
#include "math/Math.h"

namespace engine {

class Camera;
class RunState;
class World;

// The kill-shot view: the shot that ends the level, shown in slow motion for a short real time,
// with the view riding behind a bullet from the muzzle to the creature; then the time scale comes
// back and the player is asked to leave the zoomed view. It lives on its own object, so a weapon
// switch cannot cut it short, and leaving the scene mid-view still ends the slow motion.
//
// The ride never moves the camera for its owner: each frame the camera's pose is replaced after
// the late steps (the weapon has followed the real view by then) and put back at the end of the
// frame, so the camera's own steps always find the pose they left. A pause stops the ride.
class KillShotView : public Component {
 public:
  static constexpr const char* kObjectName = "KillShotView";
  // How a bullet in flight is drawn (this view's, and a long shot's without a look of its own).
  static constexpr Vec3 kBulletSize{0.05f, 0.05f, 0.3f};  // metres
  static constexpr Vec4 kBulletColour{0.85f, 0.7f, 0.3f, 1.0f};

  struct Settings {
    // Asked whether the level's last kill is due (null or not due: no view); its zoom block
    // request is raised when the view ends.
    RunState* run = nullptr;
    float timeScale = 0.25f;
    float realSeconds = 1.2f;      // how long the view lasts, on the real clock
    float arriveFraction = 0.75f;  // of realSeconds, when the ridden bullet reaches the creature
    float rideBack = 1.5f;         // metres the view rides behind the bullet
    float rideUp = 0.3f;           // metres above it
  };

  // Starts the view for a kill along from..to when settings say the last kill was due, no view is
  // under way and time runs faster than the view's scale. Null when there is nothing to show.
  static KillShotView* present(World& world, const Settings& settings, Vec3 from, Vec3 to);
  // A view under way in world, or none.
  static KillShotView* under(const World& world);

  bool active() const { return slowing_; }
  // The bullet the view rides behind, and whether the frame drawn last (or being drawn) showed
  // the ride.
  Vec3 bulletPosition() const;
  // The ridden bullet has reached the creature (the view holds on the hit until its end).
  bool bulletArrived() const;
  bool riding() const { return rode_; }

 protected:
  void onLateUpdate() override;
  void onDisable() override;

 private:
  void begin(const Settings& settings, Vec3 from, Vec3 to);
  Routine View();
  void putCameraBack();
  void endSlowMotion();
  float elapsedRealSeconds() const;

  Settings settings_;
  Vec3 from_{0.0f, 0.0f, 0.0f};
  Vec3 to_{0.0f, 0.0f, 0.0f};
  double startReal_ = 0.0;
  float before_ = 1.0f;  // the time scale the view found
  bool slowing_ = false;
  bool poseReplaced_ = false;  // the camera's pose is replaced until the end of this frame
  bool rode_ = false;
  Handle<Camera> camera_;
  Vec3 savedLocalPosition_{0.0f, 0.0f, 0.0f};
  Quat savedLocalRotation_{1.0f, 0.0f, 0.0f, 0.0f};
};

}  // namespace engine
