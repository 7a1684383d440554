#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "content/GameDrawing.h"
#include "core/World.h"
#include "os/Screen.h"
#include "window/GlRenderer.h"
#include "window/Window.h"

namespace engine::test {

struct Rgb {
  int r = 0, g = 0, b = 0;
};

// A window with its renderer on SDL's offscreen driver (set by the test's environment), a world on
// the manual clock, and the last frame's pixels.
struct WindowRig {
  std::unique_ptr<Window> window;
  std::unique_ptr<GlRenderer> renderer;
  std::unique_ptr<World> world = std::make_unique<World>(std::make_unique<ManualClock>());
  RgbImage image;
  int width = 0, height = 0;

  explicit WindowRig(int w = 320, int h = 180) {
    WindowSettings settings;
    settings.width = w;
    settings.height = h;
    settings.vsync = false;
    std::string problem;
    window = Window::open(settings, problem);
    if (!window) return;
    screen(*world).setSize(window->drawableWidth(), window->drawableHeight());
    content::registerDrawing(*world);
    renderer = std::make_unique<GlRenderer>();
    renderer->setViewport(window->drawableWidth(), window->drawableHeight());
    world->setRenderer(renderer.get());
  }
  ~WindowRig() {
    // The renderer lets go of the GUI's GL objects while the world's GUI context lives.
    world->setRenderer(nullptr);
    renderer.reset();
    world.reset();
  }
  bool ready() const { return renderer != nullptr; }

  void frames(int n) {
    for (int i = 0; i < n; ++i) world->runFrame();
    std::string error;
    ASSERT_TRUE(renderer->read(image, error)) << error;
    width = image.width;
    height = image.height;
  }
  // x and y as fractions of the frame, y from the top.
  Rgb at(float fx, float fy) const {
    int x = static_cast<int>(fx * static_cast<float>(width - 1)),
        y = static_cast<int>(fy * static_cast<float>(height - 1));
    return atPixel(x, y);
  }
  Rgb atPixel(int x, int y) const {
    const std::uint8_t* p =
        image.pixels.data() +
        (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 3U;
    return {p[0], p[1], p[2]};
  }
};

inline bool isSky(Rgb c) { return c.b > c.r + 15 && c.b > 150; }
inline bool isGrass(Rgb c) { return c.g > c.r && c.g > c.b + 20; }

}  // namespace engine::test
