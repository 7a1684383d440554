#pragma once

#include "core/Component.h"
#include "core/Object.h"
#include "math/Math.h"

namespace engine {

class Camera;

// A body of water: an axis-aligned box round its object (size in metres, the top face is the
// surface). The underwater effects start when the main camera dips below the surface inside the
// box and stop when it leaves; the camera's viewUnderwater is written at those two moments only,
// so a value set in between (a tool, a test) stands until the next crossing.
class WaterZone : public Component {
 public:
  Vec3 size{10.0f, 4.0f, 10.0f};  // metres

  bool underwater() const { return underwater_; }

 protected:
  void onUpdate() override;

 private:
  Handle<Camera> camera_;
  bool underwater_ = false;
};

}  // namespace engine
