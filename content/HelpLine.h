#pragma once

#include "core/Component.h"
#include "core/Object.h"

namespace engine {
class GameObject;
class Text;
}  // namespace engine

namespace content {

// The level's help line names the controls of the device in use: the on-screen stick, drags and
// buttons while the last input was a finger (or touch is forced), else the mouse and keys; it
// switches on the frame after the other kind is used. The texts are fixed, and only a change of
// kind writes the line (into room reserved at start), so steady frames allocate nothing.
class HelpLine : public engine::Component {
 public:
  static constexpr const char* kKeys =
      "Find the dinosaurs and shoot them.\nMouse: look. Left button: fire. Right: aim.\nW A S D: walk. Esc: "
      "pause.";
  static constexpr const char* kTouch =
      "Find the dinosaurs and shoot them.\nLeft stick: walk. Drag anywhere: look.\nFIRE shoots. AIM zooms.";
  static constexpr const char* kTouchNoStick =
      "Find the dinosaurs and shoot them.\nDrag anywhere: look.\nFIRE shoots. AIM zooms.";

  engine::Handle<engine::Text> line;
  engine::Handle<engine::GameObject> stick;  // the level's stick: no walking where it is hidden

 protected:
  void onStart() override;
  void onUpdate() override;
};

}  // namespace content
