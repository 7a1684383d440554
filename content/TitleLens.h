#pragma once

#include "core/Component.h"

namespace content {

// Keeps the first screen's fixed camera showing the same width of the scene on any screen: on a
// landscape screen its own vertical field of view, on a narrower one (a phone held upright) a
// taller view, so the dinosaurs to both sides of the menu stay in the picture.
class TitleLens : public engine::Component {
 public:
  float landscapeFieldOfView = 55.0f;  // degrees, vertical, at 16:9 and wider
  float tallest = 110.0f;              // degrees, vertical, at the most

 protected:
  void onStart() override { onLateUpdate(); }
  void onLateUpdate() override;
};

}  // namespace content
