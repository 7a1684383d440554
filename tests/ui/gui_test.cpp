/*
 * Checks the immediate-mode GUI through the record it keeps of each pass. A test hands its drawing
 * code to a component, a frame runs that code inside the GUI pass, and the test then reads back
 * what was drawn, where and in which colour. The record describes the latest pass only, so it must
 * be read after the frame of interest. Other tests cover separate worlds, long texts, steady
 * allocation, a screen without pixels and drawing outside the pass.
 */
#include "ui/Gui.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>

#include "os/Screen.h"
#include "tests/core/TestWorld.h"
#include "tests/support/AllocationCounter.h"

using namespace engine;
using engine::test::TestWorld;

namespace {

// Runs a test's drawing code in the GUI pass.
class GuiDrawer : public Component {
 public:
  // The callback is kept and run again in each GUI pass, so anything it captures by reference must
  // outlive the frames that are run.
  explicit GuiDrawer(std::function<void(Gui&)> draw) : draw_(std::move(draw)) {}

 protected:
  // The GUI comes from the component's own world, which keeps two worlds in one test apart.
  void onGui() override { draw_(world().service<Gui>()); }

 private:
  std::function<void(Gui&)> draw_;
};

const GuiColour kRed{1.0f, 0.0f, 0.0f, 1.0f};

}  // namespace

TEST(Gui, LabelsGoTopToBottomInTheirColourAndFont) {
  TestWorld t;
  bool draw = true;
  // Captures the flag by reference, so clearing it later silences the same component without
  // removing it.
  t.world->createObject("Overlay").addComponent<GuiDrawer>([&](Gui& gui) {
    if (!draw) return;
    gui.setColour(kRed);
    GuiLabelStyle style;
    style.textColour = GuiColour{1.0f, 1.0f, 1.0f, 0.5f};
    style.fontSize = 26.0f;
    gui.label("first", style);
    gui.label("second line", style);
    gui.label("small");  // default style, still tinted by the pass colour
  });
  t.frames(1);

  Gui& gui = t.world->service<Gui>();
  auto drawn = gui.drawn();
  ASSERT_EQ(drawn.size(), 3u);
  EXPECT_EQ(drawn[0].text, "first");
  EXPECT_EQ(drawn[1].text, "second line");
  EXPECT_EQ(drawn[2].text, "small");
  for (const GuiDrawn& d : drawn) EXPECT_EQ(d.kind, GuiDrawn::Kind::Label);
  // Style colour times pass colour, channel by channel: (1, 1, 1, 0.5) * (1, 0, 0, 1) = (1, 0, 0,
  // 0.5).
  EXPECT_EQ(drawn[0].colour, (GuiColour{1.0f, 0.0f, 0.0f, 0.5f}));
  EXPECT_EQ(drawn[2].colour, kRed);
  EXPECT_FLOAT_EQ(drawn[0].fontSize, 26.0f);
  EXPECT_FLOAT_EQ(drawn[2].fontSize, Gui::kDefaultFontSize);
  // Laid out downwards, each below the previous, from the same left edge.
  EXPECT_FLOAT_EQ(drawn[0].min.x, drawn[1].min.x);
  // At least, not exactly: the layout may leave spacing between lines. Here y grows downwards.
  EXPECT_GE(drawn[1].min.y, drawn[0].min.y + drawn[0].size.y);
  EXPECT_GE(drawn[2].min.y, drawn[1].min.y + drawn[1].size.y);
  EXPECT_GT(drawn[1].size.x, drawn[0].size.x);
  EXPECT_GE(drawn[0].size.y, 26.0f);
  EXPECT_NE(gui.drawData(), nullptr);
  EXPECT_EQ(gui.drawingPasses(), 1u);

  // The colour starts white again, and a pass that draws nothing leaves an empty record.
  draw = false;
  t.frames(1);
  EXPECT_TRUE(gui.drawn().empty());
  EXPECT_EQ(gui.drawData(), nullptr);
  EXPECT_EQ(gui.colour(), (GuiColour{1.0f, 1.0f, 1.0f, 1.0f}));
  // Still 1 after two frames, because a pass that draws nothing is not counted.
  EXPECT_EQ(gui.drawingPasses(), 1u);
}

TEST(Gui, PositionedTextAndRectanglesAreRecordedInDrawingOrder) {
  TestWorld t;
  t.world->createObject("Hud").addComponent<GuiDrawer>([](Gui& gui) {
    gui.fillRect({10.0f, 20.0f}, {100.0f, 40.0f}, GuiColour{0.0f, 0.0f, 0.0f, 0.5f});
    gui.text({15.0f, 25.0f}, "Score", GuiColour{1.0f, 1.0f, 0.0f, 1.0f}, 26.0f);
  });
  t.frames(1);
  Gui& gui = t.world->service<Gui>();
  auto drawn = gui.drawn();
  ASSERT_EQ(drawn.size(), 2u);
  EXPECT_EQ(drawn[0].kind, GuiDrawn::Kind::Rect);
  EXPECT_EQ(drawn[0].min, Vec2(10.0f, 20.0f));
  EXPECT_EQ(drawn[0].size, Vec2(100.0f, 40.0f));
  EXPECT_TRUE(drawn[0].text.empty());
  EXPECT_EQ(drawn[1].kind, GuiDrawn::Kind::Text);
  EXPECT_EQ(drawn[1].text, "Score");
  EXPECT_EQ(drawn[1].min, Vec2(15.0f, 25.0f));
  // Text measured outside the pass must match the size recorded inside it at the same font size,
  // so callers can lay out ahead of drawing.
  EXPECT_EQ(drawn[1].size, gui.textSize("Score", 26.0f));
}

TEST(Gui, EachWorldKeepsItsOwnContextAndRecord) {
  TestWorld a;
  TestWorld b;
  a.world->createObject("A").addComponent<GuiDrawer>([](Gui& gui) { gui.label("from a"); });
  b.world->createObject("B").addComponent<GuiDrawer>([](Gui& gui) {
    gui.label("from b");
    gui.label("again b");
  });
  // The worlds take turns, so state shared between them would show up as mixed records or a
  // shifted layout.
  for (int i = 0; i < 3; ++i) {
    a.frames(1);
    b.frames(1);
  }
  Gui& ga = a.world->service<Gui>();
  Gui& gb = b.world->service<Gui>();
  EXPECT_NE(ga.context(), gb.context());
  // One entry after three frames: each pass replaces the record and does not add to it.
  ASSERT_EQ(ga.drawn().size(), 1u);
  EXPECT_EQ(ga.drawn()[0].text, "from a");
  ASSERT_EQ(gb.drawn().size(), 2u);
  EXPECT_EQ(gb.drawn()[1].text, "again b");
  // Both laid out from the top: b's first label is where a's is.
  EXPECT_EQ(ga.drawn()[0].min, gb.drawn()[0].min);
}

TEST(Gui, KeepsEveryTextOfALongPass) {
  TestWorld t;
  // Ten lines of 1501 characters make 15010 in one pass. The leading digit makes each line
  // distinct, so a text overwritten by a later one would be noticed.
  const std::string longLine(1500, 'x');
  t.world->createObject("Log").addComponent<GuiDrawer>([&](Gui& gui) {
    for (int i = 0; i < 10; ++i) gui.label(std::to_string(i) + longLine);
  });
  t.frames(2);
  auto drawn = t.world->service<Gui>().drawn();
  ASSERT_EQ(drawn.size(), 10u);
  for (int i = 0; i < 10; ++i) EXPECT_EQ(drawn[i].text, std::to_string(i) + longLine) << i;
}

TEST(Gui, ASteadyPassAllocatesNothing) {
  TestWorld t;
  t.world->createObject("Overlay").addComponent<GuiDrawer>([](Gui& gui) {
    GuiLabelStyle style;
    style.textColour = kRed;
    style.fontSize = 26.0f;
    gui.label("caleeddddddd", style);
    gui.label("steady", style);
  });
  // The first frames may allocate while buffers grow to their working size; counting starts only
  // after them.
  t.frames(5);
  std::size_t before = engine::test::allocationCount();
  t.frames(20);
  // Exact equality over 20 frames: a single allocation in any of them fails the test.
  EXPECT_EQ(engine::test::allocationCount(), before);
}

TEST(Gui, AScreenWithoutPixelsStillRunsItsPasses) {
  TestWorld t;
  screen(*t.world).setSize(0, 0);  // a minimised window
  t.world->createObject("Overlay").addComponent<GuiDrawer>([](Gui& gui) { gui.label("hidden"); });
  t.frames(3);
  screen(*t.world).setSize(Screen::kDefaultWidth, Screen::kDefaultHeight);
  t.frames(1);
  ASSERT_EQ(t.world->service<Gui>().drawn().size(), 1u);
  // Three frames without pixels and one at the default size: the label counts as drawn even when
  // there is nowhere to show it.
  EXPECT_EQ(t.world->service<Gui>().drawingPasses(), 4u);
}

TEST(GuiDeath, DrawingOutsideTheGuiPassIsRefused) {
  TestWorld t;
  Gui& gui = t.world->service<Gui>();
  // The statement runs in a child process, which must die with "onGui" in its error output; this
  // process and its world carry on.
  EXPECT_DEATH(gui.label("too early"), "onGui");
}
