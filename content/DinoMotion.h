#pragma once

namespace engine {
class GameObject;
}

namespace content {

// How a creature moves as its body is posed: its animation state (DinoAnim) and since when.
class DinoMotion {
 public:
  // Reads the creature's state at game time `now`: dead by its hit points; else its animation
  // controller's "AnimState"; else the clip it plays (a death clip that has ended keeps it down).
  void follow(const engine::GameObject& creature, float now);
  // Starts a state by hand (a creature without hit points, animator or clips).
  void set(int state, float now);

  int state() const { return state_ < 0 ? 0 : state_; }
  float since() const { return since_; }  // game clock when the state began

 private:
  int state_ = -1;
  float since_ = 0.0f;
};

}  // namespace content
