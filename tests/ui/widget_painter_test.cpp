#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "content/Scenes.h"
#include "core/World.h"
#include "os/Screen.h"
#include "tests/support/AllocationCounter.h"
#include "ui/Button.h"
#include "ui/FillBar.h"
#include "ui/Gui.h"
#include "ui/RectPlacement.h"
#include "ui/ShapePicture.h"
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

namespace engine {
namespace {

// One widget in the middle of a 1920 x 1080 screen (one pixel a unit), painted headless.
struct OneWidget {
  World world{std::make_unique<ManualClock>()};
  GameObject& root = world.createObject("Root");
  GameObject& widget = world.createObject("Widget", &root.transform());

  OneWidget() {
    screen(world).setSize(1920, 1080);
    world.createObject("ScreenWidgets").addComponent<WidgetPainter>();
    auto& fill = root.addComponent<RectPlacement>();
    fill.anchorMin = {0.0f, 0.0f};
    fill.anchorMax = {1.0f, 1.0f};
    fill.size = {0.0f, 0.0f};
    widget.addComponent<RectPlacement>().size = {400.0f, 100.0f};  // x 760..1160, y 490..590
  }
  std::vector<GuiDrawn> pass() {
    world.runFrame();
    auto drawn = world.service<Gui>().drawn();
    return {drawn.begin(), drawn.end()};
  }
};
}  // namespace

// A bar draws its rim, its track and then its filled part from the left, as long as the fraction
// says (clamped to the bar).
TEST(WidgetPainter, ABarFillsFromTheLeftAsFarAsItsFraction) {
  const struct {
    float fill;
    float filledWidth;  // pixels inside the 3-pixel rim of a 400-pixel bar
  } cases[] = {{1.0f, 394.0f}, {0.5f, 197.0f}, {1.5f, 394.0f}, {0.0f, 0.0f}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.fill);
    OneWidget w;
    auto& bar = w.widget.addComponent<FillBar>();
    bar.fill = c.fill;
    const std::vector<GuiDrawn> drawn = w.pass();
    ASSERT_EQ(drawn.size(), c.fill > 0.0f ? 3u : 2u) << "rim, track, filled part";
    EXPECT_EQ(drawn[0].min, (Vec2{760.0f, 490.0f}));
    EXPECT_EQ(drawn[0].size, (Vec2{400.0f, 100.0f}));
    EXPECT_EQ(drawn[1].min, (Vec2{763.0f, 493.0f}));
    if (c.fill > 0.0f) {
      EXPECT_EQ(drawn[2].min, drawn[1].min);
      EXPECT_FLOAT_EQ(drawn[2].size.x, c.filledWidth);
      EXPECT_EQ(drawn[2].colour, bar.colour);
    }
  }
}

// A picture's shapes are placed in the largest square centred in its widget, in drawing order.
TEST(WidgetPainter, APicturesShapesFillTheCentredSquare) {
  OneWidget w;
  auto& picture = w.widget.addComponent<ShapePicture>();
  ASSERT_TRUE(picture.addRect({0.0f, 0.0f}, {1.0f, 0.5f}, {1.0f, 0.0f, 0.0f, 1.0f}));
  ASSERT_TRUE(picture.addDisc({0.5f, 0.5f}, 0.25f, {0.0f, 0.0f, 1.0f, 1.0f}));
  const std::vector<GuiDrawn> drawn = w.pass();
  ASSERT_EQ(drawn.size(), 2u);
  EXPECT_EQ(drawn[0].kind, GuiDrawn::Kind::Rect);
  EXPECT_EQ(drawn[0].min, (Vec2{910.0f, 490.0f}));  // the 100-pixel square in the middle
  EXPECT_EQ(drawn[0].size, (Vec2{100.0f, 50.0f}));
  EXPECT_EQ(drawn[1].kind, GuiDrawn::Kind::Circle);
  EXPECT_EQ(drawn[1].min, (Vec2{935.0f, 515.0f}));
  EXPECT_EQ(drawn[1].size, (Vec2{50.0f, 50.0f}));
  for (std::size_t i = picture.count(); i < ShapePicture::kMaxShapes; ++i)
    picture.addRect({0.0f, 0.0f}, {0.1f, 0.1f}, {});
  EXPECT_FALSE(picture.addRect({0.0f, 0.0f}, {0.1f, 0.1f}, {})) << "full";
}

// A text sits centred in its widget, or against its left or right edge.
TEST(WidgetPainter, ATextSitsWhereItsAlignmentSays) {
  const struct {
    Text::Align align;
  } cases[] = {{Text::Align::Left}, {Text::Align::Centre}, {Text::Align::Right}};
  for (const auto& c : cases) {
    OneWidget w;
    auto& text = w.widget.addComponent<Text>("12 / 48");
    text.align = c.align;
    const std::vector<GuiDrawn> drawn = w.pass();
    ASSERT_EQ(drawn.size(), 1u);
    const GuiDrawn& t = drawn[0];
    EXPECT_NEAR(t.min.y + t.size.y * 0.5f, 540.0f, 1.0f) << "centred up and down";
    switch (c.align) {
      case Text::Align::Left: EXPECT_FLOAT_EQ(t.min.x, 760.0f); break;
      case Text::Align::Centre: EXPECT_NEAR(t.min.x + t.size.x * 0.5f, 960.0f, 0.5f); break;
      case Text::Align::Right: EXPECT_FLOAT_EQ(t.min.x + t.size.x, 1160.0f); break;
    }
  }
}

}  // namespace engine
