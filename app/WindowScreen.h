#pragma once

#include "window/GlRenderer.h"

namespace engine {
class AdScreens;
class WidgetPainter;
class Window;
class World;
}  // namespace engine

namespace app {

// What a session's world is shown through in the window: the OpenGL renderer, installed as the
// world's renderer and frame source, and the widgets painted over the scene (the scenes' own, then
// the ad networks' screens). Make it after the session has started and before it begins; it lets
// go of the renderer while the world still stands.
class WindowScreen {
 public:
  WindowScreen(engine::World& world, const engine::Window& window);
  ~WindowScreen();
  WindowScreen(const WindowScreen&) = delete;
  WindowScreen& operator=(const WindowScreen&) = delete;

  // Takes the window's drawable size as the screen's and the renderer's viewport (at start and
  // after every change of size).
  void fit(const engine::Window& window);

  engine::GlRenderer& renderer() { return renderer_; }
  engine::WidgetPainter& painter() { return *painter_; }
  engine::AdScreens& ads() { return *ads_; }

 private:
  engine::World& world_;
  engine::WidgetPainter* painter_ = nullptr;
  engine::AdScreens* ads_ = nullptr;
  engine::GlRenderer renderer_;
};

}  // namespace app
