#pragma once

#include <string_view>

#include "core/Component.h"

namespace engine {

class Gui;

// Draws the touch controls over the scene while they show: the stick's base and knob and each
// on-screen button as a semi-transparent disc with its label, brighter while a finger holds it.
// Sizes come from the controls' layout, which scales with the screen height. Put it on the
// screen's widget root after the widget painter, so it lies over the scene's widgets and under
// the ad screens. Steady passes allocate nothing.
class TouchPainter : public Component {
 protected:
  void onGui() override;

 private:
  void labelled(Gui& gui, float x, float y, float radius, bool held, std::string_view label);
};

}  // namespace engine
