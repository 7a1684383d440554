#include "fps/KillShotView.h"

#include "core/GameObject.h"
#include "core/Transform.h"
#include "core/World.h"
#include "fps/RunState.h"
#include "render/Appearance.h"
#include "render/Camera.h"

namespace engine {

namespace {
// The view present() made last in a world: only one can be under way at a time (present refuses a
// second), so asking needs no walk over the objects.
struct LatestKillShotView : WorldService {
  explicit LatestKillShotView(World& /*world*/) {}
  Handle<KillShotView> view;
};
}  // namespace

KillShotView* KillShotView::under(const World& world) {
  const auto* latest = world.findService<LatestKillShotView>();
  KillShotView* view = latest ? latest->view.get() : nullptr;
  if (!view || !view->active()) return nullptr;
  const GameObject& object = view->gameObject();
  return object.isDestroyPending() || !object.activeInHierarchy() ? nullptr : view;
}

KillShotView* KillShotView::present(World& world, const Settings& settings, Vec3 from, Vec3 to) {
  if (!settings.run || !settings.run->lastTargetDue()) return nullptr;
  // Time already at or below the view's scale (paused, a failed level, another view) is someone
  // else's to give back: slowing it here would take that over.
  if (world.timeScale() <= settings.timeScale || under(world)) return nullptr;
  GameObject& object = world.createObject(kObjectName);
  Appearance& bullet = object.addComponent<Appearance>();
  bullet.size = kBulletSize;
  bullet.colour = kBulletColour;
  KillShotView& view = object.addComponent<KillShotView>();
  world.service<LatestKillShotView>().view = view;
  view.begin(settings, from, to);
  return &view;
}

void KillShotView::begin(const Settings& settings, Vec3 from, Vec3 to) {
  settings_ = settings;
  from_ = from;
  to_ = to;
  startReal_ = world().realSeconds();
  before_ = world().timeScale();
  world().setTimeScale(settings_.timeScale);
  slowing_ = true;
  startRoutine(View());
}

float KillShotView::elapsedRealSeconds() const {
  return static_cast<float>(world().realSeconds() - startReal_);
}

Vec3 KillShotView::bulletPosition() const {
  const float arrive = settings_.arriveFraction * settings_.realSeconds;
  return math::lerp(from_, to_, arrive > 0.0f ? elapsedRealSeconds() / arrive : 1.0f);
}

bool KillShotView::bulletArrived() const {
  return elapsedRealSeconds() >= settings_.arriveFraction * settings_.realSeconds;
}

void KillShotView::onLateUpdate() {
  rode_ = false;
  if (!slowing_ || poseReplaced_ || world().timeScale() <= 0.0f) return;
  if (!camera_) camera_ = Camera::main(world());
  Camera* camera = camera_.get();
  Vec3 line = to_ - from_;
  if (math::sqrMagnitude(line) < 1e-6f) return;
  Vec3 along = math::normalized(line);
  transform().setPositionAndRotation(bulletPosition(), math::lookRotation(along));
  if (!camera) return;
  Transform& view = camera->transform();
  savedLocalPosition_ = view.localPosition();
  savedLocalRotation_ = view.localRotation();
  Vec3 eye = bulletPosition() - along * settings_.rideBack + math::kUp * settings_.rideUp;
  view.setPositionAndRotation(eye, math::lookRotation(to_ - eye));
  poseReplaced_ = rode_ = true;
}

void KillShotView::putCameraBack() {
  if (!poseReplaced_) return;
  poseReplaced_ = false;
  if (Camera* camera = camera_.get()) {
    camera->transform().setLocalPosition(savedLocalPosition_);
    camera->transform().setLocalRotation(savedLocalRotation_);
  }
}

void KillShotView::endSlowMotion() {
  rode_ = false;
  if (!slowing_) return;
  slowing_ = false;
  // Only the view's own slow motion is undone: a pause or a failed level owns its time scale.
  if (world().timeScale() == settings_.timeScale) world().setTimeScale(before_ > 0.0f ? before_ : 1.0f);
}

// Leaving the scene mid-view must not leave the camera moved or the game in slow motion.
void KillShotView::onDisable() {
  putCameraBack();
  endSlowMotion();
}

Routine KillShotView::View() {
  while (elapsedRealSeconds() < settings_.realSeconds) {
    co_await endOfFrame();
    putCameraBack();
  }
  // A pause that came meanwhile keeps its own time scale; its resume brings back the slow motion,
  // so the view waits for it and undoes that then.
  while (world().timeScale() <= 0.0f) co_await nextFrame();
  endSlowMotion();
  if (settings_.run) settings_.run->setZoomBlockRequest(true);
  world().destroy(gameObject());
}

}  // namespace engine
