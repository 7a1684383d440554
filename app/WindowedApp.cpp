#include "app/WindowedApp.h"

#include <SDL.h>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

#include <iostream>
#include <optional>
#include <string>

#include "app/AutoplayRun.h"
#include "app/Console.h"
#include "app/HeadlessRunner.h"
#include "app/Options.h"
#include "app/ScreenCommands.h"
#include "app/Session.h"
#include "platform/os/Screen.h"
#include "platform/render/Frames.h"
#include "platform/window/GlRenderer.h"
#include "platform/window/Window.h"

namespace app {

namespace {
// One frame in the window: the window's events, the world's frame (which draws), then the swap.
class WindowFrame {
 public:
  WindowFrame(engine::Window& window, engine::GlRenderer& renderer, engine::World& world)
      : window_(window), renderer_(renderer), world_(world) {
    resize();
  }

  void run() {
    SDL_Event event;
    while (SDL_PollEvent(&event)) handle(event);
    world_.runFrame();
    takeWantedScreenshot(world_);
    window_.swap();
  }

 private:
  void resize() {
    int w = window_.drawableWidth(), h = window_.drawableHeight();
    engine::Screen::instance().setSize(w, h);
    renderer_.setViewport(w, h);
  }

  void handle(const SDL_Event& event) {
    switch (event.type) {
      case SDL_QUIT:
        world_.quit();
        break;
      case SDL_WINDOWEVENT:
        if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) resize();
        break;
      case SDL_KEYDOWN:
        if (event.key.keysym.sym == SDLK_F11 && !event.key.repeat) {
          window_.setFullscreen(!window_.fullscreen());
          resize();
        }
        break;
      default:
        break;
    }
  }

  engine::Window& window_;
  engine::GlRenderer& renderer_;
  engine::World& world_;
};
}  // namespace

bool displayAvailable() { return engine::Window::displayAvailable(); }

int runWindowed(const Options& options) {
#if defined(__SANITIZE_ADDRESS__)
  // The GL and windowing drivers keep allocations to the end of the process; the headless runs
  // are where the game's own leaks are checked.
  __lsan_disable();
#endif
  if (!engine::Window::displayAvailable()) {
    std::cerr << "hunt: no display to open a window on (neither DISPLAY nor WAYLAND_DISPLAY is set).\n"
                 "Run with --headless to play without a window, or set SDL_VIDEODRIVER=offscreen to draw off screen.\n";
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
  std::unique_ptr<engine::RealClock> clock;
  if (options.manualClock) {
    clock = std::make_unique<engine::ManualClock>(options.frameSeconds);
  } else {
    clock = std::make_unique<engine::SteadyClock>();
  }
  if (!session.start(options, std::move(clock), problem)) {
    std::cerr << "hunt: " << problem << "\n";
    return 2;
  }
  engine::World& world = session.world();
  EventStream& events = session.events();
  int code = 0;
  {
    engine::GlRenderer renderer;
    world.setRenderer(&renderer);
    world.service<engine::Frames>().install(&renderer);
    WindowFrame frame(*window, renderer, world);
    HeadlessRunner runner(world, events, options.maxSeconds);
    runner.setFrameDriver([&frame] { frame.run(); });
    Console console(world, events, runner);
    std::optional<AutoplayRun> autoplay;
    if (options.autoplay) autoplay.emplace(world, events, runner, options);
    world.loadScene(0);
    runner.step();
    if (std::istream* script = session.script()) {
      std::string line;
      while (!runner.finished() && std::getline(*script, line)) console.execute(line);
    }
    // After its script, the window plays on until it is closed (or the time limit).
    runner.runToEnd();
    if (autoplay) autoplay->report();
    world.service<engine::Frames>().install(nullptr);
    world.setRenderer(nullptr);
    session.finish();
  }
  return code;
}

}  // namespace app
