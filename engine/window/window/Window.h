#pragma once

#include <memory>
#include <string>

struct SDL_Window;

namespace engine {

struct WindowSettings {
  int width = 1280;  // pixels
  int height = 720;  // pixels
  bool fullscreen = false;
  bool vsync = true;
  std::string title = "Hunt";
};

// The game's window with an OpenGL 3.3 core context, on SDL2. One per process.
class Window {
 public:
  // Whether this process can show a window at all: a display server is named in the environment,
  // or SDL is pointed at a driver of its own (SDL_VIDEODRIVER, e.g. "offscreen").
  static bool displayAvailable();

  // Opens the window and makes its context current. Null, with the reason in `problem`, when no
  // window or context could be made.
  static std::unique_ptr<Window> open(const WindowSettings& settings, std::string& problem);
  ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  SDL_Window* sdlWindow() const { return window_; }
  void* glContext() const { return context_; }
  // Size of the drawable area in pixels (differs from the window size on high-density screens).
  int drawableWidth() const;
  int drawableHeight() const;
  void setFullscreen(bool fullscreen);
  bool fullscreen() const { return fullscreen_; }
  // Capture the mouse for looking around (relative mode, cursor hidden), or free it for menus.
  void setMouseCaptured(bool captured);
  bool mouseCaptured() const { return mouseCaptured_; }
  void swap();

 private:
  Window() = default;

  SDL_Window* window_ = nullptr;
  void* context_ = nullptr;
  void* inFlight_ = nullptr;  // the fence of the last frame handed to the driver
  bool fullscreen_ = false;
  bool mouseCaptured_ = false;
};

}  // namespace engine
