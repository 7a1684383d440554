#pragma once

#include <string>

#include "core/Component.h"
#include "math/Math.h"

namespace engine {

// Shows a named image of the world's GUI (Gui::image) in its widget's rectangle: fitted inside it
// with its shape kept and centred, multiplied by tint and faded with the canvas groups. Nothing
// shows while the image is empty.
class Picture : public Component {
 public:
  std::string image;
  Vec4 tint{1.0f, 1.0f, 1.0f, 1.0f};
};

}  // namespace engine
