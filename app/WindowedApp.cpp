#include "app/WindowedApp.h"

#include <SDL.h>

#include <algorithm>
#include <iostream>
#include <string>

#include "ads/AdScreens.h"
#include "app/Console.h"
#include "app/HeadlessRunner.h"
#include "app/Options.h"
#include "app/ScreenCommands.h"
#include "app/Session.h"
#include "app/WindowScreen.h"
#include "content/SoundClips.h"
#include "input/Input.h"
#include "input/TouchControls.h"
#include "ui/WidgetPainter.h"
#include "window/AudioOutput.h"
#include "window/GlRenderer.h"
#include "window/SdlInput.h"
#include "window/Window.h"

namespace app {

namespace {
// One frame in the window: the window's events, the world's frame (which draws), then the swap.
class WindowFrame {
 public:
  WindowFrame(engine::Window& window, engine::World& world, WindowScreen& screen)
      : window_(window),
        screen_(screen),
        renderer_(screen.renderer()),
        world_(world),
        painter_(screen.painter()),
        ads_(screen.ads()),
        input_(world.service<engine::Input>()),
        touch_(world.service<engine::TouchControls>()),
        audio_(world) {
    audio_.prepare(content::allSoundClipNames());
    // A tap on a widget presses it as a click does.
    touch_.setTapper([this](float x, float y) { return painter_.pressAt({x, y}); });
  }
  ~WindowFrame() { touch_.setTapper({}); }
  WindowFrame(const WindowFrame&) = delete;
  WindowFrame& operator=(const WindowFrame&) = delete;

  void run() {
    SDL_Event event;
    // Fingers steer and shoot only where the mouse would look; elsewhere they only tap.
    touch_.setPanelsUp(!lookingAround());
    while (SDL_PollEvent(&event)) handle(event);
    sdlInput_.pump(input_, world_.time().realDeltaSeconds);
    world_.runFrame();
    audio_.update(world_);
    takeWantedScreenshot(world_);
    window_.swap();
    // Looking around takes the mouse; menus, panels and a dead or paused player free it.
    window_.setMouseCaptured(lookingAround());
  }

  // A left click at a drawable pixel, queued as the mouse's own press and release so that the
  // next frame handles it as any click.
  void queueClick(float x, float y) {
    int ww = 1, wh = 1;
    SDL_GetWindowSize(window_.sdlWindow(), &ww, &wh);
    SDL_Event event{};
    event.button.windowID = SDL_GetWindowID(window_.sdlWindow());
    event.button.which = 0;
    event.button.button = SDL_BUTTON_LEFT;
    event.button.clicks = 1;
    event.button.x = static_cast<int>(x * static_cast<float>(ww) /
                                      static_cast<float>(std::max(1, window_.drawableWidth())));
    event.button.y = static_cast<int>(y * static_cast<float>(wh) /
                                      static_cast<float>(std::max(1, window_.drawableHeight())));
    event.type = SDL_MOUSEBUTTONDOWN;
    event.button.state = SDL_PRESSED;
    SDL_PushEvent(&event);
    event.type = SDL_MOUSEBUTTONUP;
    event.button.state = SDL_RELEASED;
    SDL_PushEvent(&event);
  }

 private:
  bool lookingAround() const {
    return renderer_.view().showCrosshair() && painter_.coveringPanels() == 0 && !ads_.covering();
  }

  void resize() { screen_.fit(window_); }

  // Window coordinates to drawable pixels (they differ on high-density screens).
  engine::Vec2 pixel(int x, int y) const {
    int ww = 1, wh = 1;
    SDL_GetWindowSize(window_.sdlWindow(), &ww, &wh);
    return {static_cast<float>(x) * static_cast<float>(window_.drawableWidth()) /
                static_cast<float>(ww > 0 ? ww : 1),
            static_cast<float>(y) * static_cast<float>(window_.drawableHeight()) /
                static_cast<float>(wh > 0 ? wh : 1)};
  }

  void handle(const SDL_Event& event) {
    const bool captured = window_.mouseCaptured();
    // A full-screen ad takes all input while it is up, as on a phone: only releases go through,
    // so nothing held before it stays held.
    if (ads_.covering() && event.type != SDL_QUIT && event.type != SDL_KEYUP &&
        event.type != SDL_MOUSEBUTTONUP && event.type != SDL_FINGERUP && event.type != SDL_WINDOWEVENT) {
      // Only the ad's own button takes a click or a tap.
      if (event.type == SDL_MOUSEBUTTONDOWN && event.button.button == SDL_BUTTON_LEFT &&
          event.button.which != SDL_TOUCH_MOUSEID) {
        ads_.click(pixel(event.button.x, event.button.y));
      }
      if (event.type == SDL_FINGERDOWN) {
        ads_.click({event.tfinger.x * static_cast<float>(window_.drawableWidth()),
                    event.tfinger.y * static_cast<float>(window_.drawableHeight())});
      }
      return;
    }
    switch (event.type) {
      case SDL_QUIT: world_.quit(); return;
      case SDL_WINDOWEVENT:
        if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) resize();
        break;
      case SDL_KEYDOWN:
        if (event.key.repeat) break;
        if (event.key.keysym.sym == SDLK_F11) {
          window_.setFullscreen(!window_.fullscreen());
          resize();
        }
        break;
      case SDL_MOUSEMOTION:
        if (event.motion.which == SDL_TOUCH_MOUSEID) break;
        painter_.setPointer(pixel(event.motion.x, event.motion.y));
        break;
      case SDL_MOUSEBUTTONDOWN:
        if (!captured && event.button.button == SDL_BUTTON_LEFT && event.button.which != SDL_TOUCH_MOUSEID) {
          painter_.pressAt(pixel(event.button.x, event.button.y));
        }
        break;
      default: break;
    }
    sdlInput_.handle(event, input_, touch_, captured);
  }

  engine::Window& window_;
  WindowScreen& screen_;
  engine::GlRenderer& renderer_;
  engine::World& world_;
  engine::WidgetPainter& painter_;
  engine::AdScreens& ads_;
  engine::Input& input_;
  engine::TouchControls& touch_;
  engine::SdlInput sdlInput_;
  engine::AudioOutput audio_;
};
}  // namespace

int runWindowed(const Options& options) {
  if (!engine::Window::displayAvailable()) {
    std::cerr << "hunt: no display to open a window on (neither DISPLAY nor WAYLAND_DISPLAY is set).\n"
                 "Run with --headless to play without a window, or set SDL_VIDEODRIVER=offscreen to draw off "
                 "screen.\n";
    return 2;
  }
  engine::WindowSettings settings;
  settings.width = options.width;
  settings.height = options.height;
  settings.fullscreen = options.fullscreen;
  // A script on the manual clock runs as fast as it can, not at the screen's rate.
  settings.vsync = !options.manualClock;
  std::string problem;
  std::unique_ptr<engine::Window> window = engine::Window::open(settings, problem);
  if (!window) {
    std::cerr << "hunt: cannot open the game's window: " << problem << "\n";
    return 2;
  }

  Session session;
  if (!session.start(options, Frontend::Window, problem)) {
    std::cerr << "hunt: " << problem << "\n";
    return 2;
  }
  engine::World& world = session.world();
  {
    WindowScreen screen(world, *window);
    WindowFrame frame(*window, world, screen);
    session.runner().setFrameDriver([&frame] { frame.run(); });
    session.console().setClicker([&frame](float x, float y) { frame.queueClick(x, y); });
    session.play();
    session.console().setClicker({});
    session.runner().setFrameDriver({});
  }
  session.finish();
  return session.exitCode();
}

}  // namespace app
