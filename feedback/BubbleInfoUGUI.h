#pragma once

#include <string>
#include <vector>

#include "core/AppContext.h"
#include "core/Component.h"
#include "core/Object.h"
#include "core/Routine.h"

namespace engine {
class GameObject;
class Text;
class World;
}  // namespace engine

namespace hunt {

// Toasts: a line of text, or a coin icon with "+count", that rises 80 units, fades out and is
// hidden. All motion runs on the real clock, so toasts also play while the game is paused.
//
// The first instance created in a running game claims the game's slot (a service of its context)
// for the rest of the run and marks its object to survive scene loads; that object must be a
// root, and the toast widgets must sit under it. Later instances are ordinary objects of their
// scene. Once the claimed instance is destroyed the slot stays empty for good, and s_ShowText
// does nothing.
class BubbleInfoUGUI : public engine::Component {
 public:
  // ---- Settings, set by the scene ----
  engine::Handle<engine::Text> m_Text;  // the toast line; its object is moved, shown and hidden
  // One icon toast per coin kind: each carries a canvas group, and a text on itself or a child.
  std::vector<engine::Handle<engine::GameObject>> m_TextAndIcons;

  static void s_ShowText(engine::World& world, const std::string& text);
  static BubbleInfoUGUI* Instance(engine::World& world);

  // Shows the line again from the start; cancels every pending hide, an icon toast's included.
  void ShowText(const std::string& text);
  // Shows the icon of the first coin kind with a positive count; pending hides keep running.
  void ShowTextAndIcon(const std::vector<int>& coins);

  // The line last asked of ShowText, also when the scene gave no text widget to show it in.
  const std::string& lastText() const { return lastText_; }

 protected:
  void onCreate() override;
  void onDestroy() override;

 private:
  // Hides a shown toast after its motion, or at once when the routine is refused.
  void startHide(engine::GameObject& object, float seconds);
  engine::Routine hideAfter(engine::Handle<engine::GameObject> object, float seconds);

  struct Slot : engine::ContextService {
    explicit Slot(engine::AppContext& /*context*/) {}
    engine::Handle<BubbleInfoUGUI> s_instance;
    bool bInit = false;  // set by the first instance, never cleared
  };
  std::string lastText_;
};

}  // namespace hunt
