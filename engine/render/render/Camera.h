#pragma once

#include <string_view>

#include "core/Component.h"
#include "math/Math.h"

namespace engine {

class World;

// A ray: a start point and a unit direction, world space.
struct Ray {
  Vec3 origin{0.0f, 0.0f, 0.0f};
  Vec3 direction{0.0f, 0.0f, 1.0f};
  Vec3 getPoint(float distance) const { return origin + direction * distance; }
};

// A perspective view from its object's transform (looking along +Z, +Y up) onto the whole
// screen; the aspect is the screen's width over height (Screen). Scale of the object is ignored.
//
// Screen points are pixels: origin at the bottom left, x right, y up; their z is the distance in
// front of the camera along its forward axis (metres, negative behind it).
class Camera : public Component {
 public:
  static constexpr std::string_view kMainCameraTag = "MainCamera";

  // Unchecked: outside these the projection is degenerate and the view draws nothing sensible.
  float fieldOfView = 60.0f;     // degrees, vertical [Limit: 1..179]
  float nearClipPlane = 0.3f;    // metres [Limit: > 0]
  float farClipPlane = 1000.0f;  // metres [Limit: > nearClipPlane]

  Camera();
  ~Camera() override;

  // The first enabled camera, in creation order of the objects, on an active object tagged
  // "MainCamera"; none when there is no such camera. Looks only at the world's cameras, which
  // register themselves when made, so asking every frame costs no walk over the objects.
  static Camera* main(const World& world);

  // Width over height of the screen; 1 while the screen has no area (a minimised window).
  float aspect() const;
  int pixelWidth() const;
  int pixelHeight() const;

  Vec3 worldToScreenPoint(Vec3 worldPoint) const;
  // The ray from the near plane through a pixel (its z is ignored).
  Ray screenPointToRay(Vec3 screenPoint) const;
  Ray screenPointToRay(Vec2 screenPoint) const { return screenPointToRay(Vec3(screenPoint, 0.0f)); }

  // World to camera space (left-handed, +Z forward), and camera space to clip space (OpenGL's
  // -1..1 depth range, w = camera-space z) for the renderer.
  Mat4 worldToCameraMatrix() const;
  Mat4 projectionMatrix() const;
};

}  // namespace engine
