#pragma once

#include "core/AppContext.h"
#include "core/Component.h"
#include "core/Object.h"

namespace engine {
class AnimationController;
}

namespace hunt {

// Sits on the pop-up template: removes its object once its animation's current state has played
// for its length, on the game clock (a paused game keeps its pop-ups). Without an animation the
// object goes at once, with one warning per run.
class FloatingTxt : public engine::Component {
 public:
  explicit FloatingTxt(engine::Handle<engine::AnimationController> animation = {}) : anim(animation) {}

  engine::Handle<engine::AnimationController> anim;  // the template's, set before creation

 protected:
  void onCreate() override;

 private:
  // Whether a pop-up without an animation has been warned of in this running game.
  struct Warnings : engine::ContextService {
    explicit Warnings(engine::AppContext& /*context*/) {}
    bool warnedMissingAnim_ = false;
  };
};

}  // namespace hunt
