/*
 * Turns a world's objects into flat lists of what to draw. gather empties the lists, finds the
 * camera, lets the registered drawers begin, visits the objects, then lets the drawers end. For an
 * active object, its trail, particles, marks and batch are added first; after that a drawer may
 * claim it, else its Appearance is drawn, else its colliders. The drawers write into the same
 * lists through push and pushDecal. Terrain and batches are held as plain pointers to components,
 * so they are good only while those components live.
 */
#include "render/SceneView.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include "core/GameObject.h"
#include "core/World.h"
#include "physics/BoxCollider.h"
#include "physics/CapsuleCollider.h"
#include "physics/MeshCollider.h"
#include "physics/SphereCollider.h"
#include "render/Appearance.h"
#include "render/Camera.h"
#include "render/InstanceBatch.h"
#include "render/MarkRing.h"
#include "render/ParticleField.h"
#include "render/SceneDrawings.h"
#include "render/TrailRenderer.h"

namespace engine {

namespace {
constexpr Vec4 kStone{0.62f, 0.6f, 0.56f, 1.0f};
constexpr Vec4 kBark{0.4f, 0.28f, 0.17f, 1.0f};
constexpr Vec4 kLeaves{0.2f, 0.42f, 0.2f, 1.0f};
constexpr Vec4 kRock{0.5f, 0.48f, 0.45f, 1.0f};
constexpr Vec4 kHouse{1.0f, 1.0f, 1.0f, 1.0f};
constexpr Vec4 kTracer{1.0f, 0.92f, 0.65f, 1.0f};

}  // namespace

Mat4 placementOf(const GameObject& object) {
  const Transform& t = object.transform();
  return glm::translate(Mat4(1.0f), t.position()) * glm::mat4_cast(t.rotation()) *
         glm::scale(Mat4(1.0f), t.lossyScale());
}

Vec4 lookColour(const Appearance& look, Vec4 fallback) {
  return look.colour.a > 0.0f ? look.colour : fallback;
}

// Starting room only; gather raises each instance list to the world's own limit.
SceneView::SceneView() {
  for (auto& list : instances_) list.reserve(1024);
  terrain_.reserve(16);
  decals_.reserve(256);
  batches_.reserve(64);
}

void SceneView::gather(World& world, float aspect) {
  // Room for the world's capacity, made at the first gather for it.
  const std::size_t room = world.limits().drawnInstances;
  // Clearing keeps the capacity, so after the first gather a list allocates again only if it
  // outgrows its room or the limit rises.
  for (auto& list : instances_) {
    list.clear();
    if (list.capacity() < room) list.reserve(room);
  }
  terrain_.clear();
  decals_.clear();
  batches_.clear();
  trails_ = 0;
  marks_ = ViewMarks{};
  drawings_ = world.findService<SceneDrawings>();
  const SceneLighting* lighting = world.findService<SceneLighting>();
  lighting_ = lighting ? lighting->lighting : Lighting{};

  // Comes before beginGather, so a drawer can see whether a main camera was found and a camera it
  // sets is not overwritten.
  findCamera(world);
  const float now = world.time().now;
  now_ = now;
  if (drawings_) {
    for (const auto& drawer : drawings_->drawers()) drawer->beginGather(world, *this, aspect);
  }
  world.forEachObject([this, now](GameObject& object) { visit(object, now); });
  if (drawings_) {
    for (const auto& drawer : drawings_->drawers()) drawer->endGather(world, *this, now);
  }
  // The pointer is valid for this gather only; the next one looks the service up again.
  drawings_ = nullptr;
  for (const auto& list : instances_) {
    // The limit applies to each mesh kind separately. Instances beyond it are still kept in the
    // list; the excess is only reported.
    if (list.size() > room) world.noteFull(Capacity::DrawnInstances, list.size(), room);
  }
}

void SceneView::findCamera(World& world) {
  // Without a main camera only this flag is reset; the other fields keep the values of the last
  // camera used.
  camera_.present = false;
  const Camera* main = Camera::main(world);
  if (!main) return;
  camera_.position = main->transform().position();
  camera_.rotation = main->transform().rotation();
  camera_.fieldOfViewDegrees = main->fieldOfView;
  camera_.nearClip = main->nearClipPlane;
  camera_.farClip = main->farClipPlane;
  camera_.view = main->worldToCameraMatrix();
  camera_.projection = main->projectionMatrix();
  camera_.present = true;
}

void SceneView::visit(GameObject& object, float now) {
  if (!object.activeInHierarchy()) return;
  if (const auto* trail = object.getComponent<TrailRenderer>(); trail && trail->isActiveAndEnabled())
    addTrail(*trail, now);
  if (const auto* field = object.getComponent<ParticleField>(); field && field->isActiveAndEnabled())
    field->addTo(*this, now);
  if (const auto* ring = object.getComponent<MarkRing>(); ring && ring->isActiveAndEnabled())
    ring->addTo(*this, now);
  if (const auto* batch = object.getComponent<InstanceBatch>();
      batch && batch->isActiveAndEnabled() && !batch->instances().empty())
    batches_.push_back(batch);
  if (drawings_) {
    for (const auto& drawer : drawings_->drawers()) {
      // The first drawer to return true ends the visit, so later drawers are not asked and neither
      // the look nor the colliders are drawn. Trails, particles, marks and batches were added
      // above and stay.
      if (drawer->drawObject(object, *this, now)) return;
    }
  }
  // An Appearance replaces the collider shapes even when it draws nothing, which is how a Hidden
  // look hides an object with colliders.
  if (object.getComponent<Appearance>()) return addAppearance(object);
  addColliders(object);
}

void SceneView::addTrail(const TrailRenderer& trail, float now) {
  auto points = trail.points();
  if (points.size() < 2) return;
  // Keeps the division below defined when the trail's time is 0.
  const float life = std::max(trail.time, 1.0e-3f);
  for (std::size_t i = 1; i < points.size(); ++i) {
    Vec3 a = points[i - 1].position, b = points[i].position;
    Vec3 along = b - a;
    float length = math::magnitude(along);
    // Points this close give no dependable direction to turn the box along, and the division by
    // length needs it above zero.
    if (length < 1.0e-4f) continue;
    // Thinner and darker towards the tail as the points age.
    float fresh = math::clamp01(1.0f - (now - points[i].bornAt) / life);
    // A segment is as fresh as its newer end. A 0.05 m trail is 0.05 m wide at fresh 1, 0.0325 m
    // at 0.5 and 0.015 m at 0; thin trails stop at 0.005 m.
    float w = std::max(trail.width * (0.3f + 0.7f * fresh), 0.005f);
    Mat4 model =
        glm::translate(Mat4(1.0f), (a + b) * 0.5f) * glm::mat4_cast(math::lookRotation(along / length));
    push(MeshKind::Box, glm::scale(model, Vec3{w, w, length}),
         kTracer * Vec4(Vec3(0.55f + 0.45f * fresh), 1.0f));
  }
  ++trails_;
}

void SceneView::push(MeshKind kind, const Mat4& model, Vec4 colour) {
  // The kind is used directly as an index, so it must be a real mesh kind; Count would lie one
  // past the end.
  instances_[static_cast<std::size_t>(kind)].push_back({model, colour});
}

void SceneView::pushDecal(const Mat4& model, Vec4 colour) { decals_.push_back({model, colour}); }

void SceneView::addAppearance(GameObject& object) {
  const auto& look = *object.getComponent<Appearance>();
  Mat4 root = placementOf(object);
  Vec3 size = look.size;
  switch (look.look) {
    case Appearance::Look::Hidden: break;
    case Appearance::Look::House:
      push(MeshKind::House, glm::scale(root, size), lookColour(look, kHouse));
      break;
    case Appearance::Look::Tree: {
      // A trunk a third of the height, two stacked crowns.
      Vec4 crown = lookColour(look, kLeaves);
      // With a height of 10 the trunk is 4 high, and the crowns start at 2.5 and 5.5 with heights
      // of 5 and 4.5, so the lower one overlaps both the trunk and the upper one.
      push(MeshKind::Cylinder, glm::scale(root, Vec3{size.x * 0.12f, size.y * 0.4f, size.z * 0.12f}), kBark);
      push(MeshKind::Cone,
           glm::scale(glm::translate(root, Vec3{0, size.y * 0.25f, 0}), Vec3{size.x, size.y * 0.5f, size.z}),
           crown);
      push(MeshKind::Cone,
           glm::scale(glm::translate(root, Vec3{0, size.y * 0.55f, 0}),
                      Vec3{size.x * 0.75f, size.y * 0.45f, size.z * 0.75f}),
           crown * Vec4(1.1f, 1.1f, 1.1f, 1.0f));
      break;
    }
    case Appearance::Look::Rock:
      push(MeshKind::Rock, glm::scale(glm::translate(root, Vec3{0, size.y * 0.3f, 0}), size),
           lookColour(look, kRock));
      break;
    case Appearance::Look::Block:
      push(MeshKind::Box, glm::scale(glm::translate(root, Vec3{0, 0.5f * size.y, 0}), size),
           lookColour(look, kStone));
      break;
    case Appearance::Look::Dinosaur:
    case Appearance::Look::Figure: break;  // the game's own drawing poses these
  }
}

void SceneView::addColliders(GameObject& object) {
  const auto* first = object.getComponent<Collider>();
  if (!first) return;
  // Leaves the scale out, unlike placementOf, because each shape below applies it in its own way
  // to its size and centre.
  Mat4 root = glm::translate(Mat4(1.0f), object.transform().position()) *
              glm::mat4_cast(object.transform().rotation());
  Vec3 scale = object.transform().lossyScale();
  // The four kinds are tested one after another, not as alternatives, so an object with a box and
  // a sphere gets both. Triggers and disabled colliders are skipped.
  if (const auto* box = object.getComponent<BoxCollider>();
      box && !box->isTrigger() && box->isActiveAndEnabled()) {
    Vec3 size = box->size() * scale;
    Vec3 centre = box->centre() * scale;
    bool drawn = false;
    if (drawings_) {
      // Drawers get the middle of the box's underside: a box 2 m high centred at 1 m has its base
      // at 0.
      Mat4 base = glm::translate(root, centre - Vec3{0, size.y * 0.5f, 0});
      for (const auto& drawer : drawings_->drawers()) {
        if (drawer->drawBox(object, base, size, *this)) {
          drawn = true;
          break;
        }
      }
    }
    if (!drawn) push(MeshKind::Box, glm::scale(glm::translate(root, centre), size), kStone);
  }
  if (const auto* ball = object.getComponent<SphereCollider>();
      ball && !ball->isTrigger() && ball->isActiveAndEnabled()) {
    // The largest axis scale is used for all three, so the ball stays round under uneven scaling.
    float r = ball->radius() * std::max(scale.x, std::max(scale.y, scale.z));
    push(MeshKind::Sphere, glm::scale(glm::translate(root, ball->centre() * scale), Vec3{2.0f * r}), kRock);
  }
  if (const auto* pill = object.getComponent<CapsuleCollider>();
      pill && !pill->isTrigger() && pill->isActiveAndEnabled()) {
    float r = pill->radius() * std::max(scale.x, scale.z);
    // A capsule is never shorter than its two caps: radius 0.5 and height 1.8 under scale (2, 1,
    // 1) give r = 1 and h = 2, not 1.8.
    float h = std::max(pill->height() * scale.y, 2.0f * r);
    push(MeshKind::Cylinder,
         glm::scale(glm::translate(root, pill->centre() * scale - Vec3{0, h * 0.5f, 0}),
                    Vec3{2.0f * r, h, 2.0f * r}),
         kBark);
  }
  if (const auto* mesh = object.getComponent<MeshCollider>();
      mesh && !mesh->isTrigger() && mesh->isActiveAndEnabled()) {
    terrain_.push_back(mesh);
  }
}

}  // namespace engine
