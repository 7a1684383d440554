#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "core/World.h"
#include "input/Input.h"
#include "input/TouchControls.h"
#include "os/Screen.h"

using namespace engine;
using Phase = TouchControls::Phase;
using Role = TouchControls::Role;

namespace {
// A world with a level's stick and run widgets, on a screen of the given size.
struct TouchRig {
  World world{std::make_unique<ManualClock>(1.0 / 60.0)};
  Input& input = world.service<Input>();
  TouchControls& touch = world.service<TouchControls>();
  GameObject& stick = world.createObject("joystick");
  GameObject& run = world.createObject("runbtn");

  explicit TouchRig(int width = 1280, int height = 720) {
    screen(world).setSize(width, height);
    touch.setLevelWidgets(stick, run);
  }

  void frame() { world.runFrame(); }
  std::size_t control(std::string_view button) const {
    const auto controls = touch.controls();
    for (std::size_t i = 0; i < controls.size(); ++i) {
      if (controls[i].button == button) return i;
    }
    ADD_FAILURE() << "no control for " << button;
    return 0;
  }
  TouchControls::Circle circle(std::string_view button) const { return touch.controlCircle(control(button)); }
};
}  // namespace

TEST(TouchControls, TheStickTiltsTheMoveAxesByItsReachAndLetsGoOnLift) {
  struct Case {
    float dx, dy;  // stick radii from the centre, y up
    float horizontal, vertical;
  } cases[] = {
      {0.0f, 1.0f, 0.0f, 1.0f},    // forward at the rim
      {0.0f, 3.0f, 0.0f, 1.0f},    // past the rim: still full tilt
      {-0.5f, 0.0f, -0.5f, 0.0f},  // half left
      {0.6f, -0.8f, 0.6f, -0.8f},  // back and right
      {1.2f, 1.6f, 0.6f, 0.8f},    // past the rim on a slant: the direction kept
      {0.05f, 0.05f, 0.0f, 0.0f},  // inside the dead zone
  };
  for (const Case& c : cases) {
    TouchRig rig;
    const TouchControls::Circle base = rig.touch.stickBase();
    ASSERT_EQ(rig.touch.finger(Phase::Down, 7, base.x, base.y), Role::Stick);
    rig.touch.finger(Phase::Move, 7, base.x + c.dx * base.radius, base.y - c.dy * base.radius);
    rig.frame();
    EXPECT_NEAR(rig.input.getAxis("Horizontal"), c.horizontal, 1e-4f) << c.dx << "," << c.dy;
    EXPECT_NEAR(rig.input.getAxis("Vertical"), c.vertical, 1e-4f) << c.dx << "," << c.dy;
    rig.touch.finger(Phase::Up, 7, base.x, base.y);
    rig.frame();
    EXPECT_EQ(rig.input.getAxis("Horizontal"), 0.0f);
    EXPECT_EQ(rig.input.getAxis("Vertical"), 0.0f);
  }
}

// A drag of the same share of the screen height turns the view as far at every size, near what
// the mouse gives at 720 pixels (0.1 units per pixel).
TEST(TouchControls, ADragOnTheRightHalfLooksByScreenHeightsAtEverySize) {
  const int sizes[][2] = {{640, 360}, {1280, 720}, {1920, 1080}, {2400, 1080}};
  for (const auto& size : sizes) {
    TouchRig rig(size[0], size[1]);
    const float w = static_cast<float>(size[0]), h = static_cast<float>(size[1]);
    // Above the buttons, right of the middle.
    const float x = w * 0.6f, y = h * 0.35f;
    ASSERT_EQ(rig.touch.finger(Phase::Down, 1, x, y), Role::Look) << size[0];
    rig.touch.finger(Phase::Move, 1, x + 0.1f * h, y - 0.05f * h);
    rig.frame();
    EXPECT_NEAR(rig.input.getAxis("Mouse X"), 6.0f, 1e-3f) << size[0];
    EXPECT_NEAR(rig.input.getAxis("Mouse Y"), 3.0f, 1e-3f) << size[0];
    rig.frame();  // deltas last one frame, as the mouse's do
    EXPECT_EQ(rig.input.getAxis("Mouse X"), 0.0f);
    rig.touch.finger(Phase::Up, 1, x + 0.1f * h, y - 0.05f * h);
  }
  TouchRig rig;
  const float mousePerPixel = 0.1f, touchPerPixel = TouchControls::kLookPerScreenHeight / 720.0f;
  EXPECT_GT(touchPerPixel, mousePerPixel * 0.5f);
  EXPECT_LT(touchPerPixel, mousePerPixel * 2.0f);
}

TEST(TouchControls, TwoLookingFingersPinchTheWheelAndStopLooking) {
  TouchRig rig;
  rig.touch.finger(Phase::Down, 1, 800.0f, 250.0f);
  EXPECT_EQ(rig.touch.finger(Phase::Down, 2, 900.0f, 250.0f), Role::Pinch);
  rig.touch.finger(Phase::Move, 2, 1044.0f, 250.0f);  // 144 pixels apart more: a fifth of the height
  rig.frame();
  EXPECT_NEAR(rig.input.getAxis(Input::kScrollWheel), 0.2f * TouchControls::kPinchPerScreenHeight, 1e-4f);
  EXPECT_EQ(rig.input.getAxis("Mouse X"), 0.0f);
  rig.touch.finger(Phase::Move, 1, 944.0f, 250.0f);  // together again by the same
  rig.frame();
  EXPECT_NEAR(rig.input.getAxis(Input::kScrollWheel), -0.2f, 1e-4f);
  // Once one lifts, the other looks again.
  rig.touch.finger(Phase::Up, 2, 1044.0f, 250.0f);
  rig.touch.finger(Phase::Move, 1, 1016.0f, 250.0f);
  rig.frame();
  EXPECT_NEAR(rig.input.getAxis("Mouse X"), 72.0f / 720.0f * TouchControls::kLookPerScreenHeight, 1e-3f);
  EXPECT_EQ(rig.input.getAxis(Input::kScrollWheel), 0.0f);
}

TEST(TouchControls, EachButtonHoldsItsNamedButtonWhileAFingerIsOnIt) {
  TouchRig rig;
  const auto controls = rig.touch.controls();
  for (std::size_t i = 0; i < controls.size(); ++i) {
    const std::string_view name = controls[i].button;
    ASSERT_TRUE(rig.input.hasButton(name)) << name;
    const TouchControls::Circle c = rig.touch.controlCircle(i);
    ASSERT_EQ(rig.touch.finger(Phase::Down, 3, c.x, c.y), Role::Button) << name;
    rig.frame();
    EXPECT_TRUE(rig.input.getButtonDown(name)) << name;
    // A finger that slides off still holds it, as a thumb does.
    rig.touch.finger(Phase::Move, 3, c.x + c.radius * 3.0f, c.y);
    rig.frame();
    EXPECT_TRUE(rig.input.getButton(name)) << name;
    EXPECT_TRUE(rig.touch.controlHeld(i));
    rig.touch.finger(Phase::Up, 3, c.x, c.y);
    rig.frame();
    EXPECT_TRUE(rig.input.getButtonUp(name)) << name;
  }
}

// Every control lies on the screen and apart from the others and from the stick, from the smallest
// phone to the widest, and on a phone held upright.
TEST(TouchControls, TheLayoutFitsWithoutOverlapsFrom640x360To2400x1080AndUprightInsideTheSafeArea) {
  const struct {
    int size[2];
    Screen::Insets insets;
  } cases[] = {{{640, 360}, {}},
               {{1280, 720}, {}},
               {{1920, 1080}, {}},
               {{2400, 1080}, {}},
               {{2400, 1080}, {96, 0, 96, 40}},
               {{640, 360}, {24, 0, 24, 12}},
               {{1080, 2400}, {}},
               {{1080, 2400}, {0, 96, 0, 40}}};
  for (const auto& c : cases) {
    const int* size = c.size;
    TouchRig rig(size[0], size[1]);
    screen(rig.world).setSafeArea(c.insets);
    std::vector<TouchControls::Circle> circles{rig.touch.stickBase()};
    for (std::size_t i = 0; i < rig.touch.controls().size(); ++i)
      circles.push_back(rig.touch.controlCircle(i));
    const float w = static_cast<float>(size[0]), h = static_cast<float>(size[1]);
    for (std::size_t i = 0; i < circles.size(); ++i) {
      const TouchControls::Circle& a = circles[i];
      EXPECT_GE(a.x - a.radius, static_cast<float>(c.insets.left)) << i;
      EXPECT_LE(a.x + a.radius, w - static_cast<float>(c.insets.right)) << i;
      EXPECT_GE(a.y - a.radius, static_cast<float>(c.insets.top)) << i;
      EXPECT_LE(a.y + a.radius, h - static_cast<float>(c.insets.bottom)) << i;
      // A thumb's width even on the smallest screen; upright, against the width.
      EXPECT_GE(a.radius, w >= h ? 0.05f * h : 0.03f * w) << size[0] << "x" << size[1] << ": " << i;
      for (std::size_t j = i + 1; j < circles.size(); ++j) {
        const TouchControls::Circle& b = circles[j];
        EXPECT_GT(std::hypot(a.x - b.x, a.y - b.y), (a.radius + b.radius) * TouchControls::kHitSlop)
            << size[0] << "x" << size[1] << ": " << i << " and " << j;
      }
    }
  }
}

TEST(TouchControls, TheyShowAfterAFingerAndHideAfterAKeyOrWhenForcedAlways) {
  TouchRig rig;
  EXPECT_FALSE(rig.touch.shown());
  rig.touch.finger(Phase::Down, 1, 900.0f, 200.0f);
  rig.touch.finger(Phase::Up, 1, 900.0f, 200.0f);
  EXPECT_TRUE(rig.touch.shown());
  EXPECT_TRUE(rig.touch.levelControlsShown());
  rig.input.setKey("w", true);
  EXPECT_FALSE(rig.touch.shown());
  rig.input.setKey("w", false);
  rig.touch.setForced(true);
  EXPECT_TRUE(rig.touch.shown());
  // A finger on a hidden button shows the controls and holds it, as a thumb expects.
  rig.touch.setForced(false);
  rig.input.setKey("w", true);
  EXPECT_FALSE(rig.touch.shown());
  const TouchControls::Circle fire = rig.circle("Fire");
  EXPECT_EQ(rig.touch.finger(Phase::Down, 2, fire.x, fire.y), Role::Button);
  EXPECT_TRUE(rig.touch.shown());
}

TEST(TouchControls, TheStickAndRunButtonFollowTheirWidgetsAndPanelsLeaveOnlyTaps) {
  TouchRig rig;
  rig.input.noteDevice(Input::Device::Touch);
  const std::size_t run = rig.control("Sprint");
  EXPECT_TRUE(rig.touch.stickShown());
  EXPECT_TRUE(rig.touch.controlShown(run));
  rig.stick.setActive(false);
  rig.run.setActive(false);
  EXPECT_FALSE(rig.touch.stickShown());
  EXPECT_FALSE(rig.touch.controlShown(run));
  EXPECT_TRUE(rig.touch.controlShown(rig.control("Fire")));
  // Without a stick the left thumb looks.
  const TouchControls::Circle base = rig.touch.stickBase();
  EXPECT_EQ(rig.touch.finger(Phase::Down, 1, base.x, base.y), Role::Look);
  rig.touch.finger(Phase::Up, 1, base.x, base.y);

  std::vector<std::pair<float, float>> taps;
  rig.touch.setTapper([&taps](float x, float y) {
    taps.emplace_back(x, y);
    return y < 100.0f;  // a widget along the top
  });
  EXPECT_EQ(rig.touch.finger(Phase::Down, 2, 640.0f, 50.0f), Role::Tap);
  rig.touch.finger(Phase::Up, 2, 640.0f, 50.0f);
  ASSERT_EQ(taps.size(), 1u);
  EXPECT_EQ(taps[0].first, 640.0f);
  rig.touch.setPanelsUp(true);
  const TouchControls::Circle fire = rig.circle("Fire");
  EXPECT_FALSE(rig.touch.levelControlsShown());
  EXPECT_EQ(rig.touch.finger(Phase::Down, 3, fire.x, fire.y), Role::None);
  rig.frame();
  EXPECT_FALSE(rig.input.getButton("Fire"));
  EXPECT_EQ(taps.size(), 2u);  // offered as a tap instead
  rig.touch.finger(Phase::Up, 3, fire.x, fire.y);
  rig.touch.setTapper({});

  // When the level's scene goes, its widgets go and fingers only tap.
  rig.touch.setPanelsUp(false);
  rig.world.destroy(rig.stick);
  rig.frame();
  EXPECT_FALSE(rig.touch.levelControlsShown());
  EXPECT_EQ(rig.touch.finger(Phase::Down, 4, 900.0f, 200.0f), Role::None);
}

TEST(TouchControls, FingersBeyondTheSlotsAndUnknownOrBadEventsDoNothing) {
  TouchRig rig;
  for (int id = 0; id < TouchControls::kMaxFingers; ++id) {
    EXPECT_NE(rig.touch.finger(Phase::Down, 100 + id, 700.0f + static_cast<float>(id), 200.0f), Role::None);
  }
  EXPECT_EQ(rig.touch.fingersDown(), TouchControls::kMaxFingers);
  EXPECT_EQ(rig.touch.finger(Phase::Down, 999, 700.0f, 200.0f), Role::None);
  EXPECT_EQ(rig.touch.finger(Phase::Move, 998, 700.0f, 200.0f), Role::None);
  EXPECT_EQ(rig.touch.finger(Phase::Up, 998, 700.0f, 200.0f), Role::None);
  EXPECT_EQ(rig.touch.finger(Phase::Move, 100, std::nanf(""), 200.0f), Role::None);
  rig.touch.releaseAll();
  EXPECT_EQ(rig.touch.fingersDown(), 0);
}

TEST(TouchControls, ReleasingAllLetsGoOfHeldButtonsAndTheStick) {
  TouchRig rig;
  const TouchControls::Circle fire = rig.circle("Fire");
  const TouchControls::Circle base = rig.touch.stickBase();
  rig.touch.finger(Phase::Down, 1, fire.x, fire.y);
  rig.touch.finger(Phase::Down, 2, base.x, base.y - base.radius);
  rig.frame();
  EXPECT_TRUE(rig.input.getButton("Fire"));
  EXPECT_NEAR(rig.input.getAxis("Vertical"), 1.0f, 1e-5f);
  rig.touch.releaseAll();
  rig.frame();
  EXPECT_FALSE(rig.input.getButton("Fire"));
  EXPECT_EQ(rig.input.getAxis("Vertical"), 0.0f);
}
