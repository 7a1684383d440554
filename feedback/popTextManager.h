#pragma once

#include <string>
#include <string_view>

#include "core/Object.h"
#include "fps/PopUpSpawner.h"
#include "math/Math.h"

namespace engine {
class Camera;
class Canvas;
}  // namespace engine

namespace hunt {

// Puts a pop-up text on the screen over a point in the world: a copy of the "popUpText" template
// under the scene's first canvas, moved to the pixel a camera sees the point at.
//
// Without the template or a canvas nothing is shown (one warning each per manager). A point in
// the chosen camera's own plane has no pixel; its pop-up stays where the template placed it.
class popTextManager : public engine::PopUpSpawner {
 public:
  static constexpr std::string_view kTemplateName = "popUpText";

  // ---- Set on creation ----
  std::string popTextPref;  // the template's name; empty when there is no such template
  engine::Handle<engine::Canvas> canvas;
  engine::Handle<engine::Camera> mainCam;
  // ---- Settings ----
  engine::Handle<engine::Camera> CameraObj;  // preferred while its object's own flag is active
  // ---- Each call ----
  engine::Vec3 pos{0.0f, 0.0f, 0.0f};

  void instantiatPopUp(engine::Vec3 position) override;

  // The camera a pop-up is placed with now: CameraObj when set and its object's own flag is
  // active, else mainCam when enabled, else none.
  engine::Camera* chooseCamera() const;

 protected:
  void onCreate() override;

 private:
  bool warnedTemplate_ = false;
  bool warnedCanvas_ = false;
};

}  // namespace hunt
