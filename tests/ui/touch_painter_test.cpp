#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "content/Scenes.h"
#include "core/World.h"
#include "input/Input.h"
#include "input/TouchControls.h"
#include "os/Screen.h"
#include "tests/support/AllocationCounter.h"
#include "ui/Button.h"
#include "ui/Gui.h"
#include "ui/TouchPainter.h"
#include "ui/WidgetPainter.h"

namespace engine {
namespace {

using Phase = TouchControls::Phase;
using Role = TouchControls::Role;

// The game's scenes painted as the window paints them: the scenes' widgets, then the touch
// controls, with taps going to the widget painter as the window sends them.
struct Painted {
  World world{std::make_unique<ManualClock>()};
  WidgetPainter* painter = nullptr;
  TouchControls& touch = world.service<TouchControls>();

  explicit Painted(int scene, int width = 1280, int height = 720) {
    screen(world).setSize(width, height);
    GameObject& ui = world.createObject("ScreenWidgets");
    world.dontDestroyOnLoad(ui);
    painter = &ui.addComponent<WidgetPainter>();
    ui.addComponent<TouchPainter>();
    touch.setTapper([this](float x, float y) { return painter->pressAt({x, y}); });
    content::registerScenes(world);
    world.loadScene(scene);
    for (int i = 0; i < 3; ++i) world.runFrame();
  }
  ~Painted() { touch.setTapper({}); }

  const WidgetPainter::Hit* hit(const char* name) const {
    for (const WidgetPainter::Hit& h : painter->hits()) {
      if (h.button && h.button->gameObject().name() == name) return &h;
    }
    return nullptr;
  }
  // Discs of a touch control's size: the smallest control is over a tenth of the screen height
  // across, the in-play display's icons well under that.
  int circles() {
    const float least = 0.08f * static_cast<float>(screen(world).height());
    int n = 0;
    for (const GuiDrawn& d : world.service<Gui>().drawn())
      n += d.kind == GuiDrawn::Kind::Circle && d.size.x >= least;
    return n;
  }
};
}  // namespace

// A tap on a menu button presses it as a click does; a tap on nothing presses nothing.
TEST(TouchPainter, ATapOnAMenuButtonPressesIt) {
  Painted m(1);
  const WidgetPainter::Hit* play = m.hit("play");
  ASSERT_NE(play, nullptr);
  EXPECT_EQ(m.touch.finger(Phase::Down, 1, 2.0f, 700.0f), Role::None);
  m.touch.finger(Phase::Up, 1, 2.0f, 700.0f);
  m.world.runFrame();
  EXPECT_NE(m.world.find("mainpanel"), nullptr);
  const Vec2 centre = play->min + play->size * 0.5f;
  EXPECT_EQ(m.touch.finger(Phase::Down, 2, centre.x, centre.y), Role::Tap);
  m.touch.finger(Phase::Up, 2, centre.x, centre.y);
  m.world.runFrame();
  EXPECT_NE(m.world.find("modepanel"), nullptr);
  EXPECT_EQ(m.world.find("mainpanel"), nullptr);
  // The menu has no level controls to draw, even with fingers in use.
  EXPECT_TRUE(m.touch.shown());
  EXPECT_EQ(m.circles(), 0);
}

// In a level the controls are drawn after a finger and gone after a key, each label inside its
// disc at every screen size and sized with it (the same share of the disc on a small screen as on
// a large one); a steady frame of fingers on them allocates nothing.
TEST(TouchPainter, TheLevelsControlsAreDrawnWhileFingersPlayWithTheirLabelsInside) {
  const int sizes[][2] = {{640, 360}, {1280, 720}, {1920, 1080}, {2400, 1080}};
  std::vector<float> fireLabel;  // the FIRE label's font size over its disc's radius, per size
  for (const auto& size : sizes) {
    Painted level(2, size[0], size[1]);
    EXPECT_EQ(level.circles(), 0);
    TouchControls& touch = level.touch;
    const TouchControls::Circle base = touch.stickBase();
    touch.finger(Phase::Down, 1, base.x, base.y);
    level.world.runFrame();
    const std::size_t controls = touch.controls().size();
    EXPECT_EQ(level.circles(), static_cast<int>(controls) + 2) << size[0];  // and the stick's base and knob
    for (std::size_t i = 0; i < controls; ++i) {
      const TouchControls::Circle c = touch.controlCircle(i);
      bool inside = false;
      for (const GuiDrawn& d : level.world.service<Gui>().drawn()) {
        if (d.kind != GuiDrawn::Kind::Text || d.text != touch.controls()[i].label) continue;
        inside = d.min.x >= c.x - c.radius && d.min.x + d.size.x <= c.x + c.radius &&
                 d.min.y >= c.y - c.radius && d.min.y + d.size.y <= c.y + c.radius;
        if (i == 0) fireLabel.push_back(d.fontSize / c.radius);
      }
      EXPECT_TRUE(inside) << touch.controls()[i].label << " at " << size[0] << "x" << size[1];
    }

    const TouchControls::Circle fire = touch.controlCircle(0);
    touch.finger(Phase::Down, 2, fire.x, fire.y);
    for (int i = 0; i < 3; ++i) level.world.runFrame();
    const std::size_t before = test::allocationCount();
    for (int i = 0; i < 30; ++i) {
      touch.finger(Phase::Move, 1, base.x + static_cast<float>(i), base.y - static_cast<float>(i));
      level.world.runFrame();
    }
    EXPECT_EQ(test::allocationCount(), before) << size[0];
    touch.finger(Phase::Up, 1, base.x, base.y);
    touch.finger(Phase::Up, 2, fire.x, fire.y);

    level.world.service<Input>().setKey("w", true);
    level.world.runFrame();
    EXPECT_EQ(level.circles(), 0);
    level.world.service<Input>().setKey("w", false);
  }
  ASSERT_EQ(fireLabel.size(), 4u);
  for (float share : fireLabel) EXPECT_NEAR(share, fireLabel[0], 0.01f);
}

}  // namespace engine
