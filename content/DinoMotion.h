#pragma once

#include "core/Object.h"

namespace engine {
class AnimationController;
class GameObject;
class HealthUnit;
}  // namespace engine

namespace content {

// How a creature moves as its body is posed: its animation state (DinoAnim) and since when.
class DinoMotion {
 public:
  // Reads the creature's state at game time `now`: dead by its hit points; else its animation
  // controller's "AnimState"; else the clip it plays (a death clip that has ended keeps it down).
  // The hit points and the controller found are kept while they live (and the controller's object
  // stays active under the creature): a thousand creatures each frame would otherwise search their
  // components every time.
  void follow(const engine::GameObject& creature, float now);
  // Starts a state by hand (a creature without hit points, animator or clips).
  void set(int state, float now);

  int state() const { return state_ < 0 ? 0 : state_; }
  float since() const { return since_; }  // game clock when the state began

 private:
  engine::HealthUnit* healthOf(const engine::GameObject& creature);
  const engine::AnimationController* animationOf(const engine::GameObject& creature);

  int state_ = -1;
  float since_ = 0.0f;
  engine::Handle<engine::HealthUnit> health_;
  engine::Handle<engine::AnimationController> animation_;
};

}  // namespace content
