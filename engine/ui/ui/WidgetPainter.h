#pragma once

#include <array>
#include <cstddef>
#include <string_view>
#include <vector>

#include "core/Component.h"
#include "core/Object.h"
#include "math/Math.h"
#include "ui/Button.h"
#include "ui/Gui.h"
#include "ui/RectPlacement.h"

namespace engine {

class FillBar;
class GameObject;
class Screen;
class ShapePicture;

// Draws the scenes' widgets through the GUI each pass: every active object with a RectPlacement
// under a root that has one, in the order the scene built them (so later widgets lie on top),
// at the rectangle its placement gives inside its parent's (the root's parent is the screen).
// Bars (FillBar) and pictures (ShapePicture) are drawn under the widget's text.
// Buttons are filled boxes showing their caption (shrunk to fit, after its mark), or their name
// when they have neither a caption nor a text of their own; texts are centred in their rectangle,
// narrowed to fit it (or set to the side their alignment says), except those under a captioned button; a
// Backdrop fills its widget's rectangle under what the widget holds and takes the pointer's presses there.
// Opacity follows the canvas groups. The pass also keeps where each pressable button was drawn, so a pointer
// can press exactly what the console's `press` would.
//
// Put it on a root object created before the scenes (its GUI hook then runs first, under the
// components that draw their own overlays). Steady passes allocate nothing.
class WidgetPainter : public Component {
 public:
  struct Hit {
    Handle<Button> button;  // none for a backdrop, which only stops presses
    Vec2 min{0.0f, 0.0f};   // screen pixels, top-left origin, y down
    Vec2 size{0.0f, 0.0f};
  };

  WidgetPainter();

  // The topmost pressable button drawn at a pixel (top-left origin, y down) by the last pass.
  Button* buttonAt(Vec2 pixel) const;
  // Presses that button, as a click or a tap there does; false when there is none.
  bool pressAt(Vec2 pixel) const;
  const std::vector<Hit>& hits() const { return hits_; }
  // Backdrops of the last pass that cover at least half the screen (pause, results, the shop).
  int coveringPanels() const { return coveringPanels_; }
  // Where the pointer is, for hover highlights; outside the screen for none.
  void setPointer(Vec2 pixel) { pointer_ = pixel; }

  // A button's caption from its object's name: words split at capitals and digits, in capitals
  // ("levelBack1" -> "LEVEL BACK 1"). Writes into out and returns its length.
  static std::size_t captionFromName(const char* name, std::array<char, 64>& out);

  // The interface's frame on the screen as it is now (its size and safe area).
  static UiFrame screenFrame(const Screen& screen);
  // Where a widget is drawn in that frame: screen pixels, top-left origin, y down. False for an
  // object without a RectPlacement.
  static bool screenRectOf(const GameObject& object, const UiFrame& frame, Vec2& topLeft, Vec2& size);
  // The same in the frame's units (y up).
  static bool unitRectOf(const GameObject& object, const UiFrame& frame, UiRect& rect);

 protected:
  void onGui() override;

 private:
  void paint(const GameObject& object, const UiRect& parentRect, Gui& gui, bool underCaption);
  void paintBar(const FillBar& bar, Vec2 topLeft, Vec2 pixels, float alpha, Gui& gui) const;
  static void paintPicture(const ShapePicture& picture, Vec2 topLeft, Vec2 pixels, float alpha, Gui& gui);
  static float captionSize(std::string_view caption, Button::Mark mark, Vec2 box, float scale,
                           const Gui& gui);
  static void drawCaption(std::string_view caption, Button::Mark mark, Vec2 topLeft, Vec2 box, float scale,
                          GuiColour ink, Gui& gui);
  static void drawMark(Button::Mark mark, Vec2 left, float size, GuiColour ink, Gui& gui);

  std::vector<Hit> hits_;
  Vec2 pointer_{-1.0f, -1.0f};
  int coveringPanels_ = 0;
  UiFrame frame_;
  std::array<char, 64> caption_{};
};

}  // namespace engine
