#include "window/Window.h"

#include <SDL.h>

#include <cstdlib>

#define GL_GLEXT_PROTOTYPES 1
#include <GL/glcorearb.h>

#include "core/Log.h"
#include "os/Display.h"
#include "os/Screen.h"

namespace engine {

bool Window::displayAvailable() { return engine::displayAvailable(); }

std::unique_ptr<Window> Window::open(const WindowSettings& settings, std::string& problem) {
  // Fingers reach the game as touch only; a made-up mouse would press every tapped button twice.
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    problem = std::string("no video: ") + SDL_GetError();
    return nullptr;
  }
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);

  std::unique_ptr<Window> window(new Window());
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  if (settings.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  window->window_ = SDL_CreateWindow(settings.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                     settings.width, settings.height, flags);
  if (!window->window_) {
    problem = std::string("no window: ") + SDL_GetError();
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return nullptr;
  }
  window->fullscreen_ = settings.fullscreen;
  window->context_ = SDL_GL_CreateContext(window->window_);
  if (!window->context_) {
    problem = std::string("no OpenGL 3.3 core context: ") + SDL_GetError();
    return nullptr;  // the destructor closes the window
  }
  SDL_GL_MakeCurrent(window->window_, window->context_);
  // Late swap tearing where supported, else plain vsync; a driver without either just runs free.
  if (settings.vsync && SDL_GL_SetSwapInterval(-1) != 0) SDL_GL_SetSwapInterval(1);
  if (!settings.vsync) SDL_GL_SetSwapInterval(0);
  logInfo("window %dx%d, driver %s", window->drawableWidth(), window->drawableHeight(),
          SDL_GetCurrentVideoDriver());
  return window;
}

Window::~Window() {
  if (inFlight_) glDeleteSync(static_cast<GLsync>(inFlight_));
  if (context_) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
  if (window_) SDL_DestroyWindow(window_);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

int Window::drawableWidth() const {
  int w = 0, h = 0;
  SDL_GL_GetDrawableSize(window_, &w, &h);
  return w;
}

int Window::drawableHeight() const {
  int w = 0, h = 0;
  SDL_GL_GetDrawableSize(window_, &w, &h);
  return h;
}

void Window::setFullscreen(bool fullscreen) {
  if (fullscreen == fullscreen_) return;
  if (SDL_SetWindowFullscreen(window_, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
    logWarning("cannot switch full screen: %s", SDL_GetError());
    return;
  }
  fullscreen_ = fullscreen;
}

void Window::setMouseCaptured(bool captured) {
  if (captured == mouseCaptured_) return;
  // Relative mode fails on drivers without a pointer (offscreen); looking then simply does not
  // capture.
  if (SDL_SetRelativeMouseMode(captured ? SDL_TRUE : SDL_FALSE) != 0 && captured) return;
  mouseCaptured_ = captured;
}

void Window::swap() {
  SDL_GL_SwapWindow(window_);
  // At most one frame in flight. Without a vsync wait (a software driver, an offscreen surface)
  // nothing else holds the game back, and the driver queues frame after frame, with the memory
  // each one holds, faster than it can draw them.
  if (inFlight_) {
    glClientWaitSync(static_cast<GLsync>(inFlight_), GL_SYNC_FLUSH_COMMANDS_BIT, 1'000'000'000);
    glDeleteSync(static_cast<GLsync>(inFlight_));
  }
  inFlight_ = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
}

}  // namespace engine
