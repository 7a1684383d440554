/*
 * Shows pop-up texts by copying a template under a canvas and moving the copy to a projected world
 * point. onCreate looks up the template, canvas and main camera once, and instantiatPopUp relies
 * on those results for each call. A missing template or canvas ends the call before anything is
 * created.
 */
#include "feedback/popTextManager.h"

#include <cmath>

#include "core/GameObject.h"
#include "core/Log.h"
#include "core/World.h"
#include "render/Camera.h"
#include "ui/Canvas.h"

namespace hunt {

void popTextManager::onCreate() {
  mainCam = engine::Camera::main(world());
  // The empty name doubles as the "no template" mark that instantiatPopUp tests, so a template
  // registered after this point goes unnoticed.
  popTextPref = world().templates().has(kTemplateName) ? std::string(kTemplateName) : std::string();
  canvas = engine::Canvas::first(world());
}

engine::Camera* popTextManager::chooseCamera() const {
  if (engine::Camera* preferred = CameraObj.get(); preferred && preferred->gameObject().activeSelf()) {
    return preferred;
  }
  if (engine::Camera* main = mainCam.get(); main && main->enabled()) return main;
  return nullptr;
}

void popTextManager::instantiatPopUp(engine::Vec3 position) {
  engine::logInfo("caleeddddddd instantiate popUp");
  pos = position;
  if (popTextPref.empty()) {
    if (!warnedTemplate_)
      engine::logWarning("popTextManager: no \"popUpText\" template; pop-ups are not shown");
    warnedTemplate_ = true;
    return;
  }
  engine::Canvas* parent = canvas.get();
  if (!parent) {
    if (!warnedCanvas_) engine::logWarning("popTextManager: the scene has no canvas; pop-ups are not shown");
    warnedCanvas_ = true;
    return;
  }
  engine::GameObject* copy = world().templates().instantiate(world(), popTextPref);
  if (!copy) return;
  copy->transform().setParent(&parent->transform(), false);

  // The copy already exists here, so without a usable camera it stays under the canvas, unplaced.
  engine::Camera* camera = chooseCamera();
  if (!camera) return;
  engine::Vec3 screen = camera->worldToScreenPoint(pos);
  // In the camera's own plane the projection divides by zero: no pixel to move to.
  if (std::fabs(screen.z) < engine::math::kEpsilon || !std::isfinite(screen.x) || !std::isfinite(screen.y))
    return;
  copy->transform().setPosition(screen);
}

}  // namespace hunt
