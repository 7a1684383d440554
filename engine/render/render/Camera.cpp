#include "render/Camera.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/trigonometric.hpp>
#include <vector>

#include "core/GameObject.h"
#include "core/World.h"
#include "os/Screen.h"

namespace engine {

namespace {
// Half-extents of the view at one metre in front: (tan(fov/2) x aspect, tan(fov/2)).
Vec2 halfExtentsAtOneMetre(const Camera& camera) {
  float tanHalf = std::tan(glm::radians(camera.fieldOfView) * 0.5f);
  return {tanHalf * camera.aspect(), tanHalf};
}

// The world's cameras in the order they were made (a world has a handful). The service outlives
// every object of its world, so each camera can leave it from its destructor.
struct CameraRoster : WorldService {
  explicit CameraRoster(World& /*world*/) {}
  std::vector<Camera*> cameras;
};
}  // namespace

Camera::Camera() { world().service<CameraRoster>().cameras.push_back(this); }

Camera::~Camera() {
  if (auto* roster = world().findService<CameraRoster>()) std::erase(roster->cameras, this);
}

Camera* Camera::main(const World& world) {
  const auto* roster = world.findService<CameraRoster>();
  if (!roster) return nullptr;
  Camera* found = nullptr;
  for (Camera* camera : roster->cameras) {
    const GameObject& object = camera->gameObject();
    if (object.isDestroyPending() || !object.activeInHierarchy() || !camera->enabled()) continue;
    if (!object.compareTag(kMainCameraTag)) continue;
    // Two on one object keep their order here; a camera added later to an older object wins.
    if (!found || object.creationRank() < found->gameObject().creationRank()) found = camera;
  }
  return found;
}

int Camera::pixelWidth() const { return screen(world()).width(); }
int Camera::pixelHeight() const { return screen(world()).height(); }

float Camera::aspect() const {
  int w = pixelWidth();
  int h = pixelHeight();
  return w > 0 && h > 0 ? static_cast<float>(w) / static_cast<float>(h) : 1.0f;
}

Vec3 Camera::worldToScreenPoint(Vec3 worldPoint) const {
  const Transform& t = transform();
  Vec3 local = math::rotate(math::inverse(t.rotation()), worldPoint - t.position());
  float depth = local.z;
  // A point in the camera's own plane has no projection; keep the numbers finite.
  float divisor =
      std::fabs(depth) < math::kEpsilon ? (depth < 0.0f ? -math::kEpsilon : math::kEpsilon) : depth;
  Vec2 half = halfExtentsAtOneMetre(*this);
  float ndcX = local.x / (divisor * half.x);
  float ndcY = local.y / (divisor * half.y);
  return {(ndcX + 1.0f) * 0.5f * static_cast<float>(pixelWidth()),
          (ndcY + 1.0f) * 0.5f * static_cast<float>(pixelHeight()), depth};
}

Ray Camera::screenPointToRay(Vec3 screenPoint) const {
  int w = pixelWidth();
  int h = pixelHeight();
  float ndcX = w > 0 ? screenPoint.x / static_cast<float>(w) * 2.0f - 1.0f : 0.0f;
  float ndcY = h > 0 ? screenPoint.y / static_cast<float>(h) * 2.0f - 1.0f : 0.0f;
  Vec2 half = halfExtentsAtOneMetre(*this);
  Vec3 local{ndcX * half.x, ndcY * half.y, 1.0f};  // at one metre in front
  const Transform& t = transform();
  Quat rotation = t.rotation();
  Ray ray;
  ray.origin = t.position() + math::rotate(rotation, local * nearClipPlane);
  ray.direction = math::normalized(math::rotate(rotation, local));
  return ray;
}

Mat4 Camera::worldToCameraMatrix() const {
  const Transform& t = transform();
  Quat inverseRotation = math::inverse(t.rotation());
  Mat4 rotation = glm::mat4_cast(inverseRotation);
  Mat4 translation = glm::translate(Mat4(1.0f), -t.position());
  return rotation * translation;
}

Mat4 Camera::projectionMatrix() const {
  return glm::perspectiveLH_NO(glm::radians(fieldOfView), aspect(), nearClipPlane, farClipPlane);
}

}  // namespace engine
