/*
 * Maintains the trail once per late update, first dropping aged points and then adding the current
 * position if the object has moved far enough.
 */
#include "render/TrailRenderer.h"

#include <algorithm>

#include "core/Transform.h"
#include "core/World.h"

namespace engine {

void TrailRenderer::onLateUpdate() {
  const float now = world().time().now;
  const float life = std::max(time, 0.0f);
  // Points are stored oldest first, so everything before the first unexpired one has expired.
  auto expired =
      std::find_if(points_.begin(), points_.end(), [&](const Point& p) { return now - p.bornAt <= life; });
  points_.erase(points_.begin(), expired);

  const Vec3 here = transform().position();
  const float minDistance = std::max(minVertexDistance, 0.0f);
  if (!points_.empty() && math::distance(points_.back().position, here) < minDistance) return;
  if (points_.size() == kMaxPoints) points_.erase(points_.begin());
  points_.push_back(Point{here, now});
}

}  // namespace engine
