#pragma once

#include "core/Component.h"
#include "core/Object.h"
#include "math/Math.h"

namespace engine {
class AnimationController;
class RectPlacement;
class Text;
}  // namespace engine

namespace hunt {

// Sits on the pop-up template beside FloatingTxt: over the current state of the template's
// animation (the pop-up's life, on the game clock, so it holds while the game is paused) the text
// rises from a little above the point it was put at and fades out.
//
// The pop-up is placed by its transform (popTextManager moves it to a pixel under the canvas);
// the widget is drawn by its RectPlacement, which this component keeps at that pixel, anchored to
// the canvas's bottom-left corner. The text is hidden until the first step has placed it.
class PopUpRise : public engine::Component {
 public:
  PopUpRise(engine::Handle<engine::AnimationController> animation, engine::Handle<engine::Text> label,
            engine::Handle<engine::RectPlacement> rect)
      : anim(animation), text(label), placement(rect) {}

  engine::Handle<engine::AnimationController> anim;
  engine::Handle<engine::Text> text;
  engine::Handle<engine::RectPlacement> placement;
  float liftPixels = 40.0f;  // above the placed point at the start, clear of the crosshair
  float risePixels = 80.0f;  // further up by the end of its life

  // How far up (pixels above the placed point) and how opaque the pop-up is at a fraction of its
  // life (0 to 1): it rises fast and slows, and fades slowly and then faster.
  float heightAt(float lifeFraction) const;
  static float opacityAt(float lifeFraction);

 protected:
  void onCreate() override;
  void onStart() override;
  void onUpdate() override;

 private:
  engine::Vec3 placed_{0.0f, 0.0f, 0.0f};  // the local position it was put at
};

}  // namespace hunt
