#include "render/SceneView.h"

#include <algorithm>
#include <cctype>
#include <glm/gtc/matrix_transform.hpp>
#include <string>
#include <glm/gtc/quaternion.hpp>

#include "anim/AnimationController.h"
#include "anim/ClipPlayer.h"
#include "core/GameObject.h"
#include "core/TextMatch.h"
#include "core/World.h"
#include "fps/CameraControlBase.h"
#include "fps/HealthUnit.h"
#include "fps/KillShotView.h"
#include "fps/PlayerArsenal.h"
#include "fps/PlayerCore.h"
#include "fps/PlayerWalker.h"
#include "fps/WeaponUnit.h"
#include "physics/BoxCollider.h"
#include "physics/CapsuleCollider.h"
#include "physics/MeshCollider.h"
#include "physics/SphereCollider.h"
#include "render/Appearance.h"
#include "render/Camera.h"
#include "render/TrailRenderer.h"

namespace engine {

namespace {
constexpr float kEyeHeight = 1.7f;  // metres above the player's feet when there is no camera
constexpr AnimationController::ParameterId kAnimState = AnimationController::parameterId("AnimState");
constexpr Vec4 kStone{0.62f, 0.6f, 0.56f, 1.0f};
constexpr Vec4 kBark{0.4f, 0.28f, 0.17f, 1.0f};
constexpr Vec4 kLeaves{0.2f, 0.42f, 0.2f, 1.0f};
constexpr Vec4 kRock{0.5f, 0.48f, 0.45f, 1.0f};
constexpr Vec4 kHouse{1.0f, 1.0f, 1.0f, 1.0f};
constexpr Vec4 kGunMetal{0.16f, 0.16f, 0.18f, 1.0f};
constexpr Vec4 kGunStock{0.36f, 0.22f, 0.12f, 1.0f};
// Past 1 so that even the shaded side saturates: the flash glows instead of showing the light's
// facets.
constexpr Vec4 kFlash{2.8f, 2.3f, 0.5f, 1.0f};
constexpr Vec4 kTracer{1.0f, 0.92f, 0.65f, 1.0f};
constexpr float kFigureClearance = 1.0f;  // metres from the head within which the figure hides
constexpr Vec4 kShirt{0.66f, 0.58f, 0.38f, 1.0f};
constexpr Vec4 kTrousers{0.24f, 0.25f, 0.2f, 1.0f};
constexpr Vec4 kSkin{0.85f, 0.66f, 0.52f, 1.0f};
constexpr Vec4 kHat{0.35f, 0.27f, 0.16f, 1.0f};

Mat4 placement(const GameObject& object) {
  const Transform& t = object.transform();
  return glm::translate(Mat4(1.0f), t.position()) * glm::mat4_cast(t.rotation()) * glm::scale(Mat4(1.0f), t.lossyScale());
}

Vec4 chosen(const Appearance& look, Vec4 fallback) { return look.colour.a > 0.0f ? look.colour : fallback; }
}  // namespace

SceneView::SceneView() {
  for (auto& list : instances_) list.reserve(1024);
  terrain_.reserve(16);
}

void SceneView::gather(World& world, float aspect) {
  for (auto& list : instances_) list.clear();
  terrain_.clear();
  creatures_ = 0;
  trails_ = 0;
  for (std::size_t i = 0; i < trackCount_; ++i) tracks_[i].seen = false;

  findCamera(world, aspect);
  const float now = world.time().now;
  killShotRide_ = false;
  world.forEachObject([this, now](GameObject& object) { visit(object, now); });
  // In third person the weapon is in the figure's hands, so it hides with the figure.
  if (heldWeapons_ && (!thirdPerson_ || figure_)) addWeapon(*heldWeapons_, now);
  heldWeapons_ = nullptr;
  // The kill-shot view rides away from the player's eyes: no sights over it.
  if (killShotRide_) crosshair_ = scope_ = hitMarker_ = hitHead_ = false;

  // Forget creatures that are gone, keeping the table packed.
  std::size_t kept = 0;
  for (std::size_t i = 0; i < trackCount_; ++i) {
    if (tracks_[i].seen && tracks_[i].creature) tracks_[kept++] = tracks_[i];
  }
  for (std::size_t i = kept; i < trackCount_; ++i) tracks_[i] = Track{};
  trackCount_ = kept;
}

void SceneView::findCamera(World& world, float aspect) {
  camera_.present = false;
  crosshair_ = false;
  scope_ = false;
  weapon_ = false;
  flash_ = false;
  hitMarker_ = hitHead_ = false;
  figure_ = false;
  heldWeapons_ = nullptr;
  const CameraControlBase* control = CameraControlBase::onMainCamera(world);
  thirdPerson_ = control && control->thirdPersonActive;
  const GameObject* player = world.findWithTag("Player");
  if (player) {
    if (const auto* core = player->getComponent<PlayerCore>()) {
      crosshair_ = !core->dead() && world.timeScale() > 0.01f;
      // The scope is a rifle's: aiming down any other weapon's sights keeps the crosshair.
      const GameObject* weapons = core->weaponObj.get();
      const auto* arsenal = weapons ? weapons->getComponent<PlayerArsenal>() : nullptr;
      scope_ = crosshair_ && core->zoomed() && arsenal && arsenal->sniperSelected();
      if (const WeaponUnit* unit = arsenal ? arsenal->currentWeapon() : nullptr; unit && crosshair_) {
        const float since = world.time().now - unit->shootStartTime;
        hitMarker_ = unit->lastShot().hit && since >= 0.0f && since < kHitMarkerSeconds;
        hitHead_ = hitMarker_ && unit->lastShot().head;
      }
      // Through the scope the rifle is out of sight.
      if (weapons && !scope_ && !core->dead()) heldWeapons_ = weapons;
    }
  }
  if (const Camera* main = Camera::main(world)) {
    camera_.position = main->transform().position();
    camera_.rotation = main->transform().rotation();
    camera_.fieldOfViewDegrees = main->fieldOfView;
    camera_.nearClip = main->nearClipPlane;
    camera_.farClip = main->farClipPlane;
    camera_.view = main->worldToCameraMatrix();
    camera_.projection = main->projectionMatrix();
    camera_.present = true;
    return;
  }
  if (!player) return;
  // Without a camera rig: the player's eyes, level, looking where the body faces.
  camera_.position = player->transform().position() + Vec3{0.0f, kEyeHeight, 0.0f};
  Vec3 facing = math::projectOnPlane(player->transform().forward(), math::kUp);
  camera_.rotation = math::lookRotation(math::sqrMagnitude(facing) > 0.0f ? facing : math::kForward);
  camera_.fieldOfViewDegrees = 60.0f;
  camera_.nearClip = 0.1f;
  camera_.farClip = 1500.0f;
  camera_.present = true;
  Vec3 forward = math::rotate(camera_.rotation, math::kForward);
  Vec3 up = math::rotate(camera_.rotation, math::kUp);
  camera_.view = glm::lookAtLH(camera_.position, camera_.position + forward, up);
  camera_.projection = glm::perspectiveLH_NO(glm::radians(camera_.fieldOfViewDegrees), aspect > 0.0f ? aspect : 1.0f,
                                             camera_.nearClip, camera_.farClip);
}

void SceneView::visit(GameObject& object, float now) {
  if (!object.activeInHierarchy()) return;
  if (const auto* view = object.getComponent<KillShotView>(); view && view->riding()) killShotRide_ = true;
  if (const auto* trail = object.getComponent<TrailRenderer>(); trail && trail->isActiveAndEnabled()) addTrail(*trail, now);
  if (object.getComponent<HealthUnit>()) return addCreature(object, now);
  if (object.getComponent<Appearance>()) return addAppearance(object, now);
  addColliders(object);
}

void SceneView::addWeapon(const GameObject& weapons, float now) {
  const auto* arsenal = weapons.getComponent<PlayerArsenal>();
  const WeaponUnit* unit = arsenal ? arsenal->currentWeapon() : nullptr;
  if (!weapons.activeInHierarchy() || !unit || !unit->gameObject().activeInHierarchy()) return;
  // A few boxes and a barrel at the weapon object, pointing along its forward; the rifles are longer.
  const bool rifle = PlayerArsenal::isSniperSlot(unit->slot);
  const float barrel = rifle ? 0.55f : unit->slot == 1 ? 0.16f : 0.38f;
  const Transform& t = weapons.transform();
  Mat4 root = glm::translate(Mat4(1.0f), t.position()) * glm::mat4_cast(t.rotation());
  weaponRoot_ = root;
  push(MeshKind::Box, glm::scale(root, Vec3{0.05f, 0.07f, 0.22f}), kGunMetal);
  push(MeshKind::Box, glm::scale(glm::translate(root, Vec3{0.0f, -0.07f, -0.05f}), Vec3{0.04f, 0.1f, 0.05f}), kGunStock);
  if (unit->slot != 1) {
    push(MeshKind::Box, glm::scale(glm::translate(root, Vec3{0.0f, -0.03f, -0.2f}), Vec3{0.045f, 0.08f, 0.2f}), kGunStock);
  }
  if (rifle) push(MeshKind::Cylinder, glm::scale(glm::translate(root, Vec3{0.0f, 0.055f, -0.08f}) *
                                                      glm::mat4_cast(glm::angleAxis(glm::radians(90.0f), Vec3{1, 0, 0})),
                                                  Vec3{0.035f, 0.2f, 0.035f}), kGunMetal);
  // The barrel: the unit cylinder laid along +Z from the receiver's front.
  Mat4 along = glm::translate(root, Vec3{0.0f, 0.01f, 0.11f}) * glm::mat4_cast(glm::angleAxis(glm::radians(90.0f), Vec3{1, 0, 0}));
  push(MeshKind::Cylinder, glm::scale(along, Vec3{0.022f, barrel, 0.022f}), kGunMetal);
  weapon_ = true;
  const float since = now - unit->shootStartTime;
  if (since >= 0.0f && since < kFlashSeconds) {
    push(MeshKind::Sphere, glm::scale(glm::translate(root, Vec3{0.0f, 0.01f, 0.13f + barrel}), Vec3{0.07f, 0.07f, 0.12f}), kFlash);
    flash_ = true;
  }
}

void SceneView::addTrail(const TrailRenderer& trail, float now) {
  auto points = trail.points();
  if (points.size() < 2) return;
  const float life = std::max(trail.time, 1.0e-3f);
  for (std::size_t i = 1; i < points.size(); ++i) {
    Vec3 a = points[i - 1].position, b = points[i].position;
    Vec3 along = b - a;
    float length = math::magnitude(along);
    if (length < 1.0e-4f) continue;
    // Thinner and darker towards the tail as the points age.
    float fresh = math::clamp01(1.0f - (now - points[i].bornAt) / life);
    float w = std::max(trail.width * (0.3f + 0.7f * fresh), 0.005f);
    Mat4 model = glm::translate(Mat4(1.0f), (a + b) * 0.5f) * glm::mat4_cast(math::lookRotation(along / length));
    push(MeshKind::Box, glm::scale(model, Vec3{w, w, length}), kTracer * Vec4(Vec3(0.55f + 0.45f * fresh), 1.0f));
  }
  ++trails_;
}

void SceneView::push(MeshKind kind, const Mat4& model, Vec4 colour) {
  instances_[static_cast<std::size_t>(kind)].push_back({model, colour});
}

SceneView::Track& SceneView::track(GameObject& creature, int state, float now) {
  for (std::size_t i = 0; i < trackCount_; ++i) {
    Track& t = tracks_[i];
    if (t.creature.get() != &creature) continue;
    if (t.state != state) {
      t.state = state;
      t.since = now;
    }
    t.seen = true;
    return t;
  }
  static Track overflow;  // more creatures than the table holds: they pose without timing
  if (trackCount_ == kTrackedCreatures) {
    overflow = Track{creature, state, now, true};
    return overflow;
  }
  Track& t = tracks_[trackCount_++];
  t = Track{creature, state, now, true};
  return t;
}

void SceneView::addCreature(GameObject& object, float now) {
  const auto* health = object.getComponent<HealthUnit>();
  int state = 0;
  if (health->dead()) {
    state = static_cast<int>(DinoAnim::Dead);
  } else if (const auto* anims = object.getComponentInChildren<AnimationController>()) {
    state = anims->getInteger(kAnimState);
  } else {
    state = clipState(object);  // a roaming creature, posed by the clip it plays
  }
  addDinosaur(object, state, now);
  ++creatures_;
}

int SceneView::clipState(GameObject& object) const {
  const auto* clips = object.getComponent<ClipPlayer>();
  if (!clips) return 0;
  constexpr int kDead = static_cast<int>(DinoAnim::Dead);
  if (!clips->isPlaying()) {
    // A death clip plays once; the body stays down after it.
    for (std::size_t i = 0; i < trackCount_; ++i) {
      if (tracks_[i].creature.get() == &object) return tracks_[i].state == kDead ? kDead : 0;
    }
    return 0;
  }
  std::string_view clip = clips->currentClipName();
  if (containsIgnoringCase(clip, "death") || containsIgnoringCase(clip, "die")) return kDead;
  if (containsIgnoringCase(clip, "run")) return static_cast<int>(DinoAnim::Run);
  if (containsIgnoringCase(clip, "walk")) return static_cast<int>(DinoAnim::Walk);
  if (containsIgnoringCase(clip, "attack") || containsIgnoringCase(clip, "bite")) return static_cast<int>(DinoAnim::Attack);
  return 0;
}

void SceneView::addDinosaur(GameObject& object, int state, float now) {
  const Track& t = track(object, state, now);
  DinoKind kind = dinoKindFromName(object.name());
  // Each creature breathes and steps out of step with its neighbours.
  float offset = static_cast<float>(object.handleSlot() % 97U) * 0.37f;
  poseDinosaur(kind, state, now + offset, now - t.since, pose_);
  Mat4 root = placement(object);
  for (std::size_t i = 0; i < pose_.count; ++i) {
    const PosedPart& p = pose_.parts[i];
    MeshKind mesh = p.shape == PartShape::Sphere ? MeshKind::Sphere : p.shape == PartShape::Cone ? MeshKind::Cone : MeshKind::Box;
    push(mesh, root * p.placement, Vec4(p.colour, 1.0f));
  }
}

void SceneView::addAppearance(GameObject& object, float now) {
  const auto& look = *object.getComponent<Appearance>();
  Mat4 root = placement(object);
  Vec3 size = look.size;
  switch (look.look) {
    case Appearance::Look::Hidden:
      break;
    case Appearance::Look::House:
      push(MeshKind::House, glm::scale(root, size), chosen(look, kHouse));
      break;
    case Appearance::Look::Tree: {
      // A trunk a third of the height, two stacked crowns.
      Vec4 crown = chosen(look, kLeaves);
      push(MeshKind::Cylinder, glm::scale(root, Vec3{size.x * 0.12f, size.y * 0.4f, size.z * 0.12f}), kBark);
      push(MeshKind::Cone, glm::scale(glm::translate(root, Vec3{0, size.y * 0.25f, 0}), Vec3{size.x, size.y * 0.5f, size.z}), crown);
      push(MeshKind::Cone, glm::scale(glm::translate(root, Vec3{0, size.y * 0.55f, 0}), Vec3{size.x * 0.75f, size.y * 0.45f, size.z * 0.75f}),
           crown * Vec4(1.1f, 1.1f, 1.1f, 1.0f));
      break;
    }
    case Appearance::Look::Rock:
      push(MeshKind::Rock, glm::scale(glm::translate(root, Vec3{0, size.y * 0.3f, 0}), size), chosen(look, kRock));
      break;
    case Appearance::Look::Dinosaur:
      // Posed by the clip it plays, when it plays clips.
      addDinosaur(object, clipState(object), now);
      break;
    case Appearance::Look::Block:
      push(MeshKind::Box, glm::scale(glm::translate(root, Vec3{0, 0.5f * size.y, 0}), size), chosen(look, kStone));
      break;
    case Appearance::Look::Figure:
      addFigure(object, root);
      break;
  }
}

void SceneView::addFigure(GameObject& object, const Mat4& placed) {
  // Crouching lowers the body on shorter legs; lying prone it lies face down along its forward.
  const auto* walker = object.getComponentInParent<PlayerWalker>();
  const bool prone = walker && walker->prone;
  const float drop = walker && !prone ? std::max(walker->standEyeHeight - walker->eyeHeight(), 0.0f) : 0.0f;
  const Mat4 root = prone ? glm::translate(placed, Vec3{0.0f, 0.13f, 0.0f}) * glm::mat4_cast(glm::angleAxis(glm::radians(90.0f), Vec3{1, 0, 0}))
                          : placed;
  const float hip = std::max(0.86f - drop, 0.3f);  // metres of leg
  auto at = [&root](Vec3 local) { return Vec3(root * Vec4(local, 1.0f)); };
  // While the camera passes close by the head (entering or leaving third person) the body would
  // fill the view: it shows once the camera is clear of it, as it is at the nearest orbit.
  if (math::magnitude(camera_.position - at({0.0f, hip + 0.69f, 0.0f})) < kFigureClearance) return;
  figure_ = true;
  const Appearance& look = *object.getComponent<Appearance>();
  Vec4 shirt = chosen(look, kShirt);
  for (float side : {-0.11f, 0.11f}) {
    push(MeshKind::Box, glm::scale(glm::translate(root, Vec3{side, hip * 0.5f, 0.0f}), Vec3{0.15f, hip, 0.17f}), kTrousers);
  }
  push(MeshKind::Box, glm::scale(glm::translate(root, Vec3{0.0f, hip + 0.28f, 0.0f}), Vec3{0.44f, 0.6f, 0.24f}), shirt);
  push(MeshKind::Sphere, glm::scale(glm::translate(root, Vec3{0.0f, hip + 0.74f, 0.0f}), Vec3{0.22f, 0.25f, 0.23f}), kSkin);
  push(MeshKind::Cylinder, glm::scale(glm::translate(root, Vec3{0.0f, hip + 0.82f, 0.0f}), Vec3{0.34f, 0.03f, 0.34f}), kHat);
  push(MeshKind::Cylinder, glm::scale(glm::translate(root, Vec3{0.0f, hip + 0.84f, 0.0f}), Vec3{0.2f, 0.12f, 0.2f}), kHat);
  // The arms reach for the weapon: the right hand at its grip, the left under its fore-end; with
  // no weapon to hold they hang.
  Vec3 rightShoulder = at({0.22f, hip + 0.52f, 0.0f}), leftShoulder = at({-0.22f, hip + 0.52f, 0.0f});
  Vec3 rightHand = at({0.24f, hip - 0.01f, 0.05f}), leftHand = at({-0.24f, hip - 0.01f, 0.05f});
  const auto* core = object.getComponentInParent<PlayerCore>();
  const GameObject* weapons = core ? core->weaponObj.get() : nullptr;
  if (weapons && weapons->activeInHierarchy()) {
    const Transform& t = weapons->transform();
    rightHand = t.position() + math::rotate(t.rotation(), Vec3{0.0f, -0.06f, -0.04f});
    leftHand = t.position() + math::rotate(t.rotation(), Vec3{0.0f, -0.03f, 0.2f});
  }
  addLimb(rightShoulder, rightHand, 0.09f, shirt);
  addLimb(leftShoulder, leftHand, 0.09f, shirt);
}

void SceneView::addLimb(Vec3 from, Vec3 to, float thickness, Vec4 colour) {
  Vec3 along = to - from;
  float length = math::magnitude(along);
  if (length < 1.0e-3f) return;
  Mat4 model = glm::translate(Mat4(1.0f), (from + to) * 0.5f) * glm::mat4_cast(math::lookRotation(along / length));
  push(MeshKind::Box, glm::scale(model, Vec3{thickness, thickness, length}), colour);
}

void SceneView::addColliders(GameObject& object) {
  const auto* first = object.getComponent<Collider>();
  if (!first) return;
  // The player's own body and a creature's parts are not scenery.
  if (object.getComponentInParent<PlayerCore>() || object.getComponentInParent<HealthUnit>()) return;
  Mat4 root = glm::translate(Mat4(1.0f), object.transform().position()) * glm::mat4_cast(object.transform().rotation());
  Vec3 scale = object.transform().lossyScale();
  if (const auto* box = object.getComponent<BoxCollider>(); box && !box->isTrigger() && box->isActiveAndEnabled()) {
    Vec3 size = box->size() * scale;
    Vec3 centre = box->centre() * scale;
    // Scenery named for what it is gets that look over its box: a cottage standing on the box's
    // floor, a tree, a rock.
    if (containsIgnoringCase(object.name(), "house") || containsIgnoringCase(object.name(), "hut") || containsIgnoringCase(object.name(), "cabin")) {
      push(MeshKind::House, glm::scale(glm::translate(root, centre - Vec3{0, size.y * 0.5f, 0}), size), kHouse);
    } else if (containsIgnoringCase(object.name(), "tree")) {
      Mat4 base = glm::translate(root, centre - Vec3{0, size.y * 0.5f, 0});
      push(MeshKind::Cylinder, glm::scale(base, Vec3{size.x * 0.5f, size.y * 0.45f, size.z * 0.5f}), kBark);
      Vec3 crown{std::max(size.x, size.z) * 4.0f, size.y * 0.7f, std::max(size.x, size.z) * 4.0f};
      push(MeshKind::Cone, glm::scale(glm::translate(base, Vec3{0, size.y * 0.3f, 0}), crown), kLeaves);
    } else if (containsIgnoringCase(object.name(), "rock") || containsIgnoringCase(object.name(), "stone")) {
      push(MeshKind::Rock, glm::scale(glm::translate(root, centre), size), kRock);
    } else {
      push(MeshKind::Box, glm::scale(glm::translate(root, centre), size), kStone);
    }
  }
  if (const auto* ball = object.getComponent<SphereCollider>(); ball && !ball->isTrigger() && ball->isActiveAndEnabled()) {
    float r = ball->radius() * std::max(scale.x, std::max(scale.y, scale.z));
    push(MeshKind::Sphere, glm::scale(glm::translate(root, ball->centre() * scale), Vec3{2.0f * r}), kRock);
  }
  if (const auto* pill = object.getComponent<CapsuleCollider>(); pill && !pill->isTrigger() && pill->isActiveAndEnabled()) {
    float r = pill->radius() * std::max(scale.x, scale.z);
    float h = std::max(pill->height() * scale.y, 2.0f * r);
    push(MeshKind::Cylinder, glm::scale(glm::translate(root, pill->centre() * scale - Vec3{0, h * 0.5f, 0}), Vec3{2.0f * r, h, 2.0f * r}),
         kBark);
  }
  if (const auto* mesh = object.getComponent<MeshCollider>(); mesh && !mesh->isTrigger() && mesh->isActiveAndEnabled()) {
    terrain_.push_back(mesh);
  }
}

}  // namespace engine
