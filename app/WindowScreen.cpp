#include "app/WindowScreen.h"

#include "ads/AdScreens.h"
#include "core/World.h"
#include "os/Screen.h"
#include "render/Frames.h"
#include "ui/TouchPainter.h"
#include "ui/WidgetPainter.h"
#include "window/Window.h"

namespace app {

namespace {
// The widgets are painted before any scene's own GUI, so overlays and pop-ups lie on top.
engine::GameObject& screenWidgets(engine::World& world) {
  engine::GameObject& ui = world.createObject("ScreenWidgets");
  world.dontDestroyOnLoad(ui);
  return ui;
}
}  // namespace

WindowScreen::WindowScreen(engine::World& world, const engine::Window& window) : world_(world) {
  engine::GameObject& ui = screenWidgets(world);
  painter_ = &ui.addComponent<engine::WidgetPainter>();
  ui.addComponent<engine::TouchPainter>();
  ads_ = &ui.addComponent<engine::AdScreens>();
  world.setRenderer(&renderer_);
  world.service<engine::Frames>().install(&renderer_);
  fit(window);
}

WindowScreen::~WindowScreen() {
  world_.service<engine::Frames>().install(nullptr);
  // The renderer lets go of the GUI's context while the world still holds it.
  world_.setRenderer(nullptr);
}

void WindowScreen::fit(const engine::Window& window) {
  int w = window.drawableWidth(), h = window.drawableHeight();
  engine::screen(world_).setSize(w, h);
  renderer_.setViewport(w, h);
}

}  // namespace app
