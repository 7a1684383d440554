#include "content/TitleLens.h"

#include <algorithm>
#include <cmath>

#include "core/GameObject.h"
#include "render/Camera.h"

namespace content {

void TitleLens::onLateUpdate() {
  engine::Camera* camera = gameObject().getComponent<engine::Camera>();
  if (!camera) return;
  constexpr float kRadians = 3.14159265f / 180.0f;
  constexpr float kWide = 16.0f / 9.0f;
  // The width a 16:9 screen shows at the landscape view, kept on narrower screens.
  const float halfWidth = std::tan(landscapeFieldOfView * 0.5f * kRadians) * kWide;
  const float aspect = std::max(camera->aspect(), 0.1f);
  const float wanted =
      aspect >= kWide ? landscapeFieldOfView : 2.0f * std::atan(halfWidth / aspect) / kRadians;
  camera->fieldOfView = std::min(wanted, tallest);
}

}  // namespace content
