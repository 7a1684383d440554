#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>

#include "input/Input.h"
#include "input/TouchControls.h"
#include "tests/window/WindowRig.h"
#include "ui/TouchPainter.h"
#include "window/SdlInput.h"

namespace engine::test {
namespace {

// A level's touch screen in the offscreen window: its stick widget, the touch controls drawn over
// the frame, and SDL's own finger events going the window's way into them.
struct TouchWindow {
  WindowRig rig{640, 360};
  Input* input = nullptr;
  TouchControls* touch = nullptr;
  std::unique_ptr<SdlInput> sdl;

  TouchWindow() {
    if (!rig.ready()) return;
    input = &rig.world->service<Input>();
    touch = &rig.world->service<TouchControls>();
    touch->setLevelWidgets(rig.world->createObject("joystick"), {});
    rig.world->createObject("ScreenWidgets").addComponent<TouchPainter>();
    sdl = std::make_unique<SdlInput>();
  }

  // A finger event as the touch screen's driver posts it: the place in 0..1 of the window.
  void push(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event event{};
    event.type = type;
    event.tfinger.timestamp = SDL_GetTicks();
    event.tfinger.touchId = 1;
    event.tfinger.fingerId = id;
    event.tfinger.x = x;
    event.tfinger.y = y;
    event.tfinger.pressure = type == SDL_FINGERUP ? 0.0f : 1.0f;
    event.tfinger.windowID = SDL_GetWindowID(rig.window->sdlWindow());
    ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
  }
  // The window's frame: its events, then the world's frame, then the picture.
  void frame() {
    SDL_Event event;
    while (SDL_PollEvent(&event)) sdl->handle(event, *input, *touch, false);
    rig.frames(1);
  }
};

int distance(Rgb a, Rgb b) { return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b); }
}  // namespace

TEST(TouchWindow, SdlFingerEventsMoveLookFireAndShowTheControls) {
  TouchWindow t;
  ASSERT_TRUE(t.rig.ready()) << "no OpenGL 3.3 window under SDL_VIDEODRIVER=offscreen";
  const float w = static_cast<float>(t.rig.window->drawableWidth());
  const float h = static_cast<float>(t.rig.window->drawableHeight());
  t.frame();
  const TouchControls::Circle fire = t.touch->controlCircle(0);
  ASSERT_EQ(t.touch->controls()[0].button, "Fire");
  // Inside the disc, below its label.
  const int px = static_cast<int>(fire.x), py = static_cast<int>(fire.y + fire.radius * 0.6f);
  const Rgb bare = t.rig.atPixel(px, py);
  EXPECT_FALSE(t.touch->shown());

  // The stick pushed to its rim straight ahead.
  const TouchControls::Circle base = t.touch->stickBase();
  t.push(SDL_FINGERDOWN, 11, base.x / w, base.y / h);
  t.push(SDL_FINGERMOTION, 11, base.x / w, (base.y - base.radius) / h);
  t.frame();
  EXPECT_NEAR(t.input->getAxis("Vertical"), 1.0f, 1e-3f);
  EXPECT_NEAR(t.input->getAxis("Horizontal"), 0.0f, 1e-3f);
  EXPECT_TRUE(t.touch->shown());

  // A drag of a tenth of the height on the right half, as the console's drag gives.
  t.push(SDL_FINGERDOWN, 12, 0.6f, 0.35f);
  t.push(SDL_FINGERMOTION, 12, 0.6f + 0.1f * h / w, 0.35f);
  t.frame();
  EXPECT_NEAR(t.input->getAxis("Mouse X"), 0.1f * TouchControls::kLookPerScreenHeight, 1e-2f);

  // The fire button, drawn over the frame and brighter while held.
  t.push(SDL_FINGERDOWN, 13, fire.x / w, fire.y / h);
  t.frame();
  EXPECT_TRUE(t.input->getButtonDown("Fire"));
  const Rgb held = t.rig.atPixel(px, py);
  EXPECT_GT(distance(held, bare), 60)
      << "the held fire button is not drawn: " << held.r << "," << held.g << "," << held.b << " over "
      << bare.r << "," << bare.g << "," << bare.b;

  for (SDL_FingerID id : {11, 12, 13}) t.push(SDL_FINGERUP, id, 0.5f, 0.5f);
  t.frame();
  EXPECT_TRUE(t.input->getButtonUp("Fire"));
  EXPECT_EQ(t.input->getAxis("Vertical"), 0.0f);
  EXPECT_EQ(t.touch->fingersDown(), 0);

  // A key hides them again, and the frame is as bare as before the first finger.
  SDL_Event key{};
  key.type = SDL_KEYDOWN;
  key.key.keysym.sym = SDLK_w;
  key.key.windowID = SDL_GetWindowID(t.rig.window->sdlWindow());
  SDL_PushEvent(&key);
  t.frame();
  EXPECT_FALSE(t.touch->shown());
  const Rgb after = t.rig.atPixel(px, py);
  EXPECT_LT(distance(after, bare), 6);
}

}  // namespace engine::test
