#pragma once

#include <cstddef>
#include <span>
#include <vector>

#include "core/Component.h"
#include "math/Math.h"

namespace engine {

// A fading line behind a moving object: while enabled it keeps the world positions its object
// passed through in the last `time` seconds of game time, oldest first. A window's renderer
// draws them; headless runs read them. Switching it off stops it adding points and clears them,
// so switching it on again starts a fresh trail.
class TrailRenderer : public Component {
 public:
  static constexpr std::size_t kMaxPoints = 64;  // the oldest point goes first when full

  float time = 0.5f;               // seconds a point lives [Limit: >= 0]
  float minVertexDistance = 0.1f;  // metres the object moves before a new point [Limit: >= 0]
  float width = 0.05f;             // metres at the head, for the renderer

  struct Point {
    Vec3 position;
    float bornAt;  // game clock
  };

  TrailRenderer() { points_.reserve(kMaxPoints); }

  std::span<const Point> points() const { return points_; }
  void clear() { points_.clear(); }

 protected:
  void onEnable() override { points_.clear(); }
  void onDisable() override { points_.clear(); }
  void onLateUpdate() override;

 private:
  std::vector<Point> points_;
};

}  // namespace engine
