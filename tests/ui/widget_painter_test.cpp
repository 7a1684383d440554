#include <gtest/gtest.h>

#include <memory>

#include "content/Scenes.h"
#include "core/World.h"
#include "os/Screen.h"
#include "tests/support/AllocationCounter.h"
#include "ui/Button.h"
#include "ui/Gui.h"
#include "ui/RectPlacement.h"
#include "ui/Text.h"
#include "ui/WidgetPainter.h"

namespace engine {
namespace {

// The menu as the window shows it: the scene's own widgets, painted headless through the GUI.
struct Menu {
  World world{std::make_unique<ManualClock>()};
  WidgetPainter* painter = nullptr;

  Menu() {
    screen(world).setSize(1280, 720);
    GameObject& ui = world.createObject("ScreenWidgets");
    world.dontDestroyOnLoad(ui);
    painter = &ui.addComponent<WidgetPainter>();
    content::registerScenes(world);
    world.loadScene(1);
    for (int i = 0; i < 3; ++i) world.runFrame();
  }

  const WidgetPainter::Hit* hit(const char* name) const {
    for (const WidgetPainter::Hit& h : painter->hits()) {
      if (h.button && h.button->gameObject().name() == name) return &h;
    }
    return nullptr;
  }
  bool shown(const char* name) const { return world.find(name) != nullptr; }
};

TEST(WidgetPainter, CaptionsComeFromButtonNames) {
  std::array<char, 64> out{};
  struct Case {
    const char* name;
    const char* caption;
  } cases[] = {{"play", "PLAY"},
               {"levelBack1", "LEVEL BACK 1"},
               {"buyGun0", "BUY GUN 0"},
               {"failHome", "FAIL HOME"},
               {"", ""}};
  for (const Case& c : cases) {
    WidgetPainter::captionFromName(c.name, out);
    EXPECT_STREQ(out.data(), c.caption);
  }
}

// The main panel's buttons are drawn inside the screen, apart from each other, each with its
// caption inside its box.
TEST(WidgetPainter, TheMenuButtonsAreDrawnInsideTheirOwnRectangles) {
  Menu m;
  const char* names[] = {"play", "shop", "rate", "more", "exit"};
  for (const char* a : names) {
    const WidgetPainter::Hit* ha = m.hit(a);
    ASSERT_NE(ha, nullptr) << a;
    EXPECT_GE(ha->min.x, 0.0f);
    EXPECT_GE(ha->min.y, 0.0f);
    EXPECT_LE(ha->min.x + ha->size.x, 1280.0f);
    EXPECT_LE(ha->min.y + ha->size.y, 720.0f);
    for (const char* b : names) {
      if (a == b) continue;
      const WidgetPainter::Hit* hb = m.hit(b);
      bool apart = ha->min.x + ha->size.x <= hb->min.x || hb->min.x + hb->size.x <= ha->min.x ||
                   ha->min.y + ha->size.y <= hb->min.y || hb->min.y + hb->size.y <= ha->min.y;
      EXPECT_TRUE(apart) << a << " overlaps " << b;
    }
  }
  bool captionInside = false;
  const WidgetPainter::Hit* play = m.hit("play");
  for (const GuiDrawn& d : m.world.service<Gui>().drawn()) {
    if (d.kind == GuiDrawn::Kind::Text && d.text == "PLAY") {
      captionInside = d.min.x >= play->min.x && d.min.y >= play->min.y &&
                      d.min.x + d.size.x <= play->min.x + play->size.x &&
                      d.min.y + d.size.y <= play->min.y + play->size.y;
    }
  }
  EXPECT_TRUE(captionInside);
}

// A click at a button's rectangle presses that button, as the console's press would; a click on
// nothing presses nothing.
TEST(WidgetPainter, AClickAtAButtonPressesItAndOnlyIt) {
  Menu m;
  const WidgetPainter::Hit* play = m.hit("play");
  ASSERT_NE(play, nullptr);
  EXPECT_EQ(m.painter->buttonAt({2.0f, 700.0f}), nullptr);
  Button* pressed = m.painter->buttonAt(play->min + play->size * 0.5f);
  ASSERT_NE(pressed, nullptr);
  EXPECT_EQ(pressed->gameObject().name(), "play");
  EXPECT_TRUE(pressed->press());
  m.world.runFrame();
  EXPECT_TRUE(m.shown("modepanel"));
  EXPECT_FALSE(m.shown("mainpanel"));
  // The mode panel's locked modes are drawn but cannot be clicked.
  EXPECT_NE(m.hit("mode1"), nullptr);
  EXPECT_EQ(m.hit("mode2"), nullptr);
}

// The main screen has no backdrop of its own; the shop opened over it dims it and takes the
// clicks aimed at the menu's buttons beneath, while its own buttons are clicked as usual.
TEST(WidgetPainter, TheShopCoversTheMenuAndTakesTheClicksAimedAtIt) {
  Menu m;
  for (const WidgetPainter::Hit& h : m.painter->hits()) EXPECT_NE(h.button.get(), nullptr);
  EXPECT_EQ(m.painter->coveringPanels(), 0);
  const Vec2 exitCentre = m.hit("exit")->min + m.hit("exit")->size * 0.5f;
  ASSERT_EQ(m.painter->buttonAt(exitCentre)->gameObject().name(), "exit");

  ASSERT_TRUE(m.hit("shop")->button->press());
  m.world.runFrame();
  ASSERT_TRUE(m.shown("WeaponsPanel"));
  EXPECT_EQ(m.painter->buttonAt(exitCentre), nullptr);
  const WidgetPainter::Hit* buy = m.hit("buyGun0");
  ASSERT_NE(buy, nullptr);
  Button* pressed = m.painter->buttonAt(buy->min + buy->size * 0.5f);
  ASSERT_NE(pressed, nullptr);
  EXPECT_EQ(pressed->gameObject().name(), "buyGun0");
  EXPECT_EQ(m.painter->coveringPanels(), 1);
}

TEST(WidgetPainter, SteadyPassesAllocateNothing) {
  Menu m;
  for (int i = 0; i < 5; ++i) m.world.runFrame();
  std::size_t before = test::allocationCount();
  for (int i = 0; i < 20; ++i) m.world.runFrame();
  EXPECT_EQ(test::allocationCount() - before, 0u);
  // The shop too: its cards' pictures, flowing rows and captions following the balance.
  ASSERT_TRUE(m.hit("shop")->button->press());
  for (int i = 0; i < 5; ++i) m.world.runFrame();
  before = test::allocationCount();
  for (int i = 0; i < 20; ++i) m.world.runFrame();
  EXPECT_EQ(test::allocationCount() - before, 0u) << "with the shop open";
}

}  // namespace
}  // namespace engine
