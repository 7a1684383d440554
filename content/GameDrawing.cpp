#include "content/GameDrawing.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>
#include <memory>
#include <string_view>

#include "content/DinoBody.h"
#include "content/GunShapes.h"
#include "core/GameObject.h"
#include "core/TextMatch.h"
#include "core/World.h"
#include "fps/CameraControlBase.h"
#include "fps/HealthUnit.h"
#include "fps/KillShotView.h"
#include "fps/PlayerArsenal.h"
#include "fps/PlayerCore.h"
#include "fps/PlayerFigure.h"
#include "fps/PlayerWalker.h"
#include "fps/SlowBullet.h"
#include "fps/WeaponUnit.h"
#include "physics/Collider.h"
#include "render/Appearance.h"
#include "render/SceneDrawings.h"
#include "render/SceneView.h"

namespace content {

using engine::Appearance;
using engine::GameObject;
using engine::Mat4;
using engine::MeshKind;
using engine::SceneView;
using engine::Transform;
using engine::Vec3;
using engine::Vec4;
namespace math = engine::math;

namespace {
constexpr float kEyeHeight = 1.7f;              // metres above the player's feet when there is no camera
constexpr float kHeldForAspect = 16.0f / 9.0f;  // the narrowest view the held gun is placed for
constexpr Vec4 kBark{0.4f, 0.28f, 0.17f, 1.0f};
constexpr Vec4 kLeaves{0.2f, 0.42f, 0.2f, 1.0f};
constexpr Vec4 kRock{0.5f, 0.48f, 0.45f, 1.0f};
constexpr Vec4 kHouse{1.0f, 1.0f, 1.0f, 1.0f};
// Past 1 so that even the shaded side saturates: the flash glows instead of showing the light's
// facets.
constexpr Vec4 kFlash{2.8f, 2.3f, 0.5f, 1.0f};
constexpr float kFigureClearance = 1.0f;  // metres from the head within which the figure hides
constexpr Vec4 kShirt{0.66f, 0.58f, 0.38f, 1.0f};
constexpr Vec4 kTrousers{0.24f, 0.25f, 0.2f, 1.0f};
constexpr Vec4 kSkin{0.85f, 0.66f, 0.52f, 1.0f};
constexpr Vec4 kHat{0.35f, 0.27f, 0.16f, 1.0f};
constexpr float kPi = 3.14159265f;
constexpr Vec4 kBrass{0.85f, 0.68f, 0.3f, 1.0f};
constexpr Vec4 kCopper{0.72f, 0.4f, 0.22f, 1.0f};
constexpr float kLegSwingDegrees = 28.0f;  // each way from straight down, at full stride
constexpr float kKneeBendDegrees = 35.0f;
constexpr float kArmSwingDegrees = 22.0f;

// Whether a sphere is at least partly inside the view volume of `viewProjection` (its planes as
// Gribb and Hartmann read them off the matrix's rows).
bool inView(const Mat4& viewProjection, Vec3 centre, float radius) {
  const glm::mat4 m = glm::transpose(viewProjection);
  const Vec4 planes[] = {m[3] + m[0], m[3] - m[0], m[3] + m[1], m[3] - m[1], m[3] + m[2], m[3] - m[2]};
  for (const Vec4& plane : planes) {
    const float length = math::magnitude(Vec3(plane));
    if (length > 0.0f && (math::dot(Vec3(plane), centre) + plane.w) / length < -radius) return false;
  }
  return true;
}

void addLimb(SceneView& view, Vec3 from, Vec3 to, float thickness, Vec4 colour) {
  Vec3 along = to - from;
  float length = math::magnitude(along);
  if (length < 1.0e-3f) return;
  Mat4 model =
      glm::translate(Mat4(1.0f), (from + to) * 0.5f) * glm::mat4_cast(math::lookRotation(along / length));
  view.push(MeshKind::Box, glm::scale(model, Vec3{thickness, thickness, length}), colour);
}
}  // namespace

void registerDrawing(engine::World& world) {
  world.service<engine::SceneDrawings>().add(std::make_unique<GameDrawing>());
}

void GameDrawing::beginGather(engine::World& world, SceneView& view, float aspect) {
  for (std::size_t i = 0; i < trackCount_; ++i) tracks_[i].seen = false;
  killShotRide_ = false;
  heldWeapons_ = nullptr;
  aspect_ = aspect;
  engine::ViewMarks& marks = view.marks();
  const auto* control = engine::CameraControlBase::onMainCamera(world);
  thirdPerson_ = control && control->thirdPersonActive;
  const GameObject* player = world.findWithTag("Player");
  if (!player) return;
  if (const auto* core = player->getComponent<engine::PlayerCore>()) {
    marks.crosshair = !core->dead() && world.timeScale() > 0.01f;
    // The scope is a rifle's: aiming down any other weapon's sights keeps the crosshair.
    const GameObject* weapons = core->weaponObj.get();
    const auto* arsenal = weapons ? weapons->getComponent<engine::PlayerArsenal>() : nullptr;
    marks.scope = marks.crosshair && core->zoomed() && arsenal && arsenal->sniperSelected();
    if (const engine::WeaponUnit* unit = arsenal ? arsenal->currentWeapon() : nullptr;
        unit && marks.crosshair) {
      // From when the hit landed, not when the trigger was pulled: a slow bullet's marker waits.
      const float since = world.time().now - unit->hitLandedTime;
      marks.hitMarker = since >= 0.0f && since < kHitMarkerSeconds;
      marks.hitHead = marks.hitMarker && unit->hitLandedOnHead;
    }
    // Through the scope the rifle is out of sight.
    if (weapons && !marks.scope && !core->dead()) heldWeapons_ = weapons;
  }
  if (!view.camera().present) lookThroughThePlayer(*player, view, aspect);
}

void GameDrawing::lookThroughThePlayer(const GameObject& player, SceneView& view, float aspect) {
  // Without a camera rig: the player's eyes, level, looking where the body faces.
  engine::ViewCamera camera;
  camera.position = player.transform().position() + Vec3{0.0f, kEyeHeight, 0.0f};
  Vec3 facing = math::projectOnPlane(player.transform().forward(), math::kUp);
  camera.rotation = math::lookRotation(math::sqrMagnitude(facing) > 0.0f ? facing : math::kForward);
  camera.fieldOfViewDegrees = 60.0f;
  camera.nearClip = 0.1f;
  camera.farClip = 1500.0f;
  camera.present = true;
  Vec3 forward = math::rotate(camera.rotation, math::kForward);
  Vec3 up = math::rotate(camera.rotation, math::kUp);
  camera.view = glm::lookAtLH(camera.position, camera.position + forward, up);
  camera.projection = glm::perspectiveLH_NO(glm::radians(camera.fieldOfViewDegrees),
                                            aspect > 0.0f ? aspect : 1.0f, camera.nearClip, camera.farClip);
  view.setCamera(camera);
}

bool GameDrawing::drawObject(GameObject& object, SceneView& view, float now) {
  if (const auto* ride = object.getComponent<engine::KillShotView>()) {
    killShotRide_ = killShotRide_ || ride->riding();
    // Once it is in the creature only the hit's burst shows where it went.
    if (!ride->bulletArrived()) addBullet(object, view);
    return true;
  }
  if (object.getComponent<engine::SlowBullet>()) {
    addBullet(object, view);
    return true;
  }
  if (object.getComponent<engine::HealthUnit>()) {
    if (addDinosaur(object, view, now)) ++view.marks().creatures;
    return true;
  }
  if (const auto* look = object.getComponent<Appearance>()) {
    if (look->look == Appearance::Look::Dinosaur) {
      addDinosaur(object, view, now);
      return true;
    }
    if (look->look == Appearance::Look::Figure) {
      addFigure(object, view);
      return true;
    }
    return false;
  }
  // The player's own body and a creature's parts are not scenery.
  return object.getComponent<engine::Collider>() && (object.getComponentInParent<engine::PlayerCore>() ||
                                                     object.getComponentInParent<engine::HealthUnit>());
}

bool GameDrawing::drawBox(const GameObject& object, const Mat4& base, Vec3 size, SceneView& view) {
  // Scenery named for what it is gets that look over its box: a cottage standing on the box's
  // floor, a tree, a rock.
  std::string_view name = object.name();
  if (engine::containsIgnoringCase(name, "house") || engine::containsIgnoringCase(name, "hut") ||
      engine::containsIgnoringCase(name, "cabin")) {
    view.push(MeshKind::House, glm::scale(base, size), kHouse);
  } else if (engine::containsIgnoringCase(name, "tree")) {
    view.push(MeshKind::Cylinder, glm::scale(base, Vec3{size.x * 0.5f, size.y * 0.45f, size.z * 0.5f}),
              kBark);
    Vec3 crown{std::max(size.x, size.z) * 4.0f, size.y * 0.7f, std::max(size.x, size.z) * 4.0f};
    view.push(MeshKind::Cone, glm::scale(glm::translate(base, Vec3{0, size.y * 0.3f, 0}), crown), kLeaves);
  } else if (engine::containsIgnoringCase(name, "rock") || engine::containsIgnoringCase(name, "stone")) {
    view.push(MeshKind::Rock, glm::scale(glm::translate(base, Vec3{0, size.y * 0.5f, 0}), size), kRock);
  } else {
    return false;
  }
  return true;
}

void GameDrawing::endGather(engine::World& /*world*/, SceneView& view, float now) {
  engine::ViewMarks& marks = view.marks();
  // In third person the weapon is in the figure's hands, so it hides with the figure.
  if (heldWeapons_ && (!thirdPerson_ || marks.figure)) addWeapon(*heldWeapons_, view, now);
  heldWeapons_ = nullptr;
  // The kill-shot view rides away from the player's eyes: no sights over it.
  if (killShotRide_) marks.crosshair = marks.scope = marks.hitMarker = marks.hitHead = false;

  // Forget creatures that are gone, keeping the table packed.
  std::size_t kept = 0;
  for (std::size_t i = 0; i < trackCount_; ++i) {
    if (tracks_[i].seen && tracks_[i].creature) tracks_[kept++] = tracks_[i];
  }
  for (std::size_t i = kept; i < trackCount_; ++i) tracks_[i] = Track{};
  trackCount_ = kept;
}

void GameDrawing::addBullet(const GameObject& bullet, SceneView& view) {
  // A brass case behind a copper nose, pointing where it flies; larger than life, so that it reads
  // from the ride behind it.
  const Transform& t = bullet.transform();
  const Mat4 root = glm::translate(Mat4(1.0f), t.position()) * glm::mat4_cast(t.rotation()) *
                    glm::mat4_cast(glm::angleAxis(glm::radians(90.0f), Vec3{1, 0, 0}));
  view.push(MeshKind::Cylinder,
            glm::scale(glm::translate(root, Vec3{0.0f, -0.15f, 0.0f}), Vec3{0.04f, 0.2f, 0.04f}), kBrass);
  view.push(MeshKind::Cone,
            glm::scale(glm::translate(root, Vec3{0.0f, 0.05f, 0.0f}), Vec3{0.04f, 0.1f, 0.04f}), kCopper);
}

void GameDrawing::addWeapon(const GameObject& weapons, SceneView& view, float now) {
  const auto* arsenal = weapons.getComponent<engine::PlayerArsenal>();
  const engine::WeaponUnit* unit = arsenal ? arsenal->currentWeapon() : nullptr;
  if (!weapons.activeInHierarchy() || !unit || !unit->gameObject().activeInHierarchy()) return;
  // The gun's own shape at the weapon object, its muzzle along the object's forward.
  const GunShape& shape = gunShape(unit->slot);
  const Transform& t = weapons.transform();
  Vec3 at = t.position();
  // The gun is held for a view at least as wide as 16:9; a narrower one (a phone held upright)
  // keeps the view's height and loses width, which left the gun off its right edge but for the
  // barrel's tip. In first person its place beside the eye comes in toward the middle by that ratio,
  // so it keeps its spot on the screen. Only the drawing moves: shots leave from the view's centre.
  const engine::ViewCamera& eye = view.camera();
  if (const float ratio = aspect_ / kHeldForAspect;
      !thirdPerson_ && eye.present && ratio > 0.0f && ratio < 1.0f) {
    Vec3 local = math::rotate(glm::inverse(eye.rotation), at - eye.position);
    local.x *= ratio;
    at = eye.position + math::rotate(eye.rotation, local);
  }
  Mat4 root = glm::translate(Mat4(1.0f), at) * glm::mat4_cast(t.rotation());
  engine::ViewMarks& marks = view.marks();
  marks.weaponPlacement = root;
  for (std::size_t i = 0; i < shape.count; ++i) {
    const GunPart& part = shape.parts[i];
    view.push(part.kind, root * part.placement, part.colour);
  }
  marks.weapon = true;
  const float since = now - unit->shootStartTime;
  if (since >= 0.0f && since < kFlashSeconds) {
    view.push(MeshKind::Sphere,
              glm::scale(glm::translate(root, Vec3{0.0f, shape.sightHeight * 0.3f, shape.muzzle + 0.04f}),
                         Vec3{0.07f, 0.07f, 0.12f}),
              kFlash);
    marks.flash = true;
  }
}

GameDrawing::Track& GameDrawing::track(GameObject& creature) {
  for (std::size_t i = 0; i < trackCount_; ++i) {
    Track& t = tracks_[i];
    if (t.creature.get() != &creature) continue;
    t.seen = true;
    return t;
  }
  if (trackCount_ == kTrackedCreatures) {
    overflow_ = Track{creature, {}, true};
    return overflow_;
  }
  Track& t = tracks_[trackCount_++];
  t = Track{creature, {}, true};
  return t;
}

bool GameDrawing::addDinosaur(GameObject& object, SceneView& view, float now) {
  const auto* body = object.getComponent<DinoBody>();
  const Mat4 root = engine::placementOf(object);
  // Out of the view, nothing is posed or drawn: the software renderer pays for every triangle it
  // is sent, seen or not. The sphere round the animal reaches from its origin past nose and tail.
  const float length = body ? body->kind().length : dinoKindFromName(object.name()).length;
  const Vec3 centre = Vec3(root * Vec4(0.0f, 0.2f * length, 0.0f, 1.0f));
  const engine::ViewCamera& camera = view.camera();
  if (camera.present && !inView(camera.projection * camera.view, centre, 0.7f * length)) return false;
  const DinoPose* pose = nullptr;
  if (body) {
    pose = &body->pose();
  } else {
    Track& t = track(object);
    t.motion.follow(object, now);
    // Each creature breathes and steps out of step with its neighbours.
    float offset = static_cast<float>(object.handleSlot() % 97U) * 0.37f;
    poseDinosaur(dinoKindFromName(object.name()), t.motion.state(), now + offset, now - t.motion.since(),
                 pose_);
    pose = &pose_;
  }
  // Eyes are too small to see from afar.
  const bool eyes = !camera.present || math::distance(camera.position, centre) < kEyesSeenMetres;
  for (std::size_t i = 0; i < pose->count; ++i) {
    const PosedPart& p = pose->parts[i];
    if (p.role == PartRole::Eye && !eyes) continue;
    MeshKind mesh = p.shape == PartShape::Taper ? MeshKind::Taper : MeshKind::Ellipsoid;
    view.push(mesh, root * p.placement, Vec4(p.colour, 1.0f));
  }
  return true;
}

void GameDrawing::addFigure(GameObject& object, SceneView& view) {
  const Mat4 placed = engine::placementOf(object);
  // Crouching lowers the body on shorter legs; lying prone it lies face down along its forward.
  const auto* walker = object.getComponentInParent<engine::PlayerWalker>();
  const bool prone = walker && walker->prone;
  const float drop = walker && !prone ? std::max(walker->standEyeHeight - walker->eyeHeight(), 0.0f) : 0.0f;
  const Mat4 root = prone ? glm::translate(placed, Vec3{0.0f, 0.13f, 0.0f}) *
                                glm::mat4_cast(glm::angleAxis(glm::radians(90.0f), Vec3{1, 0, 0}))
                          : placed;
  const float hip = std::max(0.86f - drop, 0.3f);  // metres of leg
  float armSwing[2] = {0.0f, 0.0f};                // right, left: -1 back to 1 forward
  auto at = [&root](Vec3 local) { return Vec3(root * Vec4(local, 1.0f)); };
  // While the camera passes close by the head (entering or leaving third person) the body would
  // fill the view: it shows once the camera is clear of it, as it is at the nearest orbit.
  if (math::magnitude(view.camera().position - at({0.0f, hip + 0.69f, 0.0f})) < kFigureClearance) return;
  view.marks().figure = true;
  const Appearance& look = *object.getComponent<Appearance>();
  Vec4 shirt = engine::lookColour(look, kShirt);
  // The legs swing from the hips with the stride, one against the other, the knee bending as a
  // leg comes forward; the arms swing against them when the hands are free.
  const auto* stride = object.getComponentInParent<engine::PlayerFigure>();
  const float phase = stride && !prone ? stride->stridePhase() : 0.0f;
  const float swing = stride && !prone ? stride->strideSwing() : 0.0f;
  for (float side : {-1.0f, 1.0f}) {
    const float wave = std::sin(phase + (side > 0.0f ? 0.0f : kPi));
    const float thigh = glm::radians(kLegSwingDegrees) * swing * wave;
    const float knee =
        glm::radians(kKneeBendDegrees) * swing * std::max(0.0f, std::cos(phase + (side > 0.0f ? 0.0f : kPi)));
    const Vec3 hipAt{side * 0.11f, hip, 0.0f};
    const Vec3 kneeAt = hipAt + Vec3{0.0f, -std::cos(thigh), std::sin(thigh)} * (hip * 0.5f);
    const Vec3 footAt = kneeAt + Vec3{0.0f, -std::cos(thigh - knee), std::sin(thigh - knee)} * (hip * 0.5f);
    addLimb(view, at(hipAt), at(kneeAt), 0.16f, kTrousers);
    addLimb(view, at(kneeAt), at(footAt), 0.14f, kTrousers);
    armSwing[side > 0.0f ? 0 : 1] = -wave * swing;
  }
  view.push(MeshKind::Box,
            glm::scale(glm::translate(root, Vec3{0.0f, hip + 0.28f, 0.0f}), Vec3{0.44f, 0.6f, 0.24f}), shirt);
  view.push(MeshKind::Sphere,
            glm::scale(glm::translate(root, Vec3{0.0f, hip + 0.74f, 0.0f}), Vec3{0.22f, 0.25f, 0.23f}),
            kSkin);
  view.push(MeshKind::Cylinder,
            glm::scale(glm::translate(root, Vec3{0.0f, hip + 0.82f, 0.0f}), Vec3{0.34f, 0.03f, 0.34f}), kHat);
  view.push(MeshKind::Cylinder,
            glm::scale(glm::translate(root, Vec3{0.0f, hip + 0.84f, 0.0f}), Vec3{0.2f, 0.12f, 0.2f}), kHat);
  // The arms reach for the weapon: the right hand at its grip, the left under its fore-end; with
  // no weapon to hold they hang and swing.
  Vec3 rightShoulder = at({0.22f, hip + 0.52f, 0.0f}), leftShoulder = at({-0.22f, hip + 0.52f, 0.0f});
  auto hanging = [&](float x, float swingBy) {
    const float a = glm::radians(kArmSwingDegrees) * swingBy;
    return at(Vec3{x, hip + 0.52f, 0.0f} +
              Vec3{0.02f * (x > 0.0f ? 1.0f : -1.0f), -std::cos(a), std::sin(a)} * 0.55f);
  };
  Vec3 rightHand = hanging(0.22f, armSwing[0]), leftHand = hanging(-0.22f, armSwing[1]);
  const auto* core = object.getComponentInParent<engine::PlayerCore>();
  const GameObject* weapons = core ? core->weaponObj.get() : nullptr;
  const auto* arsenal = weapons ? weapons->getComponent<engine::PlayerArsenal>() : nullptr;
  if (weapons && weapons->activeInHierarchy()) {
    const GunShape& shape = gunShape(arsenal && arsenal->selectedSlot() > 0 ? arsenal->selectedSlot() : 1);
    const Transform& t = weapons->transform();
    rightHand = t.position() + math::rotate(t.rotation(), shape.grip);
    leftHand = t.position() + math::rotate(t.rotation(), shape.foreEnd);
  }
  addLimb(view, rightShoulder, rightHand, 0.09f, shirt);
  addLimb(view, leftShoulder, leftHand, 0.09f, shirt);
}

}  // namespace content
