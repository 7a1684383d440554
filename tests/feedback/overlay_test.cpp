/*
 * Checks the debug overlay through the labels it hands to the Gui service: their text, order,
 * colour and size. While Open, a plain overlay draws its logList; with showEngine set it puts a
 * frame time line first and, below its own lines, the newest engine log lines that fit on the
 * screen. The tests set the overlay's fields, run at least one frame and then read drawn(), which
 * holds the labels of the latest frame. The last test counts heap allocations over steady frames.
 */
#include <gtest/gtest.h>

#include <span>
#include <string>

#include "core/GameObject.h"
#include "core/Log.h"
#include "feedback/CSF_DebugLog.h"
#include "os/Screen.h"
#include "tests/core/TestWorld.h"
#include "tests/support/AllocationCounter.h"
#include "ui/Gui.h"

using namespace engine;
using hunt::CSF_DebugLog;

TEST(DebugOverlay, DrawsItsLinesInRedAt26PixelsWhileOpen) {
  engine::test::TestWorld t;
  CSF_DebugLog& overlay = t.world->createObject("DebugLog").addComponent<CSF_DebugLog>();
  overlay.Open = true;
  t.frames(2);
  Gui& gui = t.world->service<Gui>();
  EXPECT_TRUE(gui.drawn().empty());  // an empty list draws no label

  // The list is filled directly because Log() adds nothing to it; the size check further down
  // confirms that it stays at two.
  overlay.logList = {"first", "second"};
  overlay.Log("ignored");  // records nothing
  t.frames(1);
  auto drawn = gui.drawn();
  ASSERT_EQ(drawn.size(), 2u);
  EXPECT_EQ(drawn[0].text, "first");
  EXPECT_EQ(drawn[1].text, "second");
  for (const GuiDrawn& d : drawn) {
    EXPECT_EQ(d.kind, GuiDrawn::Kind::Label);
    EXPECT_EQ(d.colour, (GuiColour{1.0f, 0.0f, 0.0f, 1.0f}));
    EXPECT_FLOAT_EQ(d.fontSize, 26.0f);
  }
  // Screen y grows downwards, so the smaller value means the first line stands above the second.
  EXPECT_LT(drawn[0].min.y, drawn[1].min.y);
  EXPECT_EQ(overlay.logList.size(), 2u);

  overlay.Open = false;
  // A frame has to run before the closed overlay's labels are gone.
  t.frames(1);
  EXPECT_TRUE(gui.drawn().empty());
}

TEST(DebugOverlay, InstanceIsTheNewestAndReadsEmptyOnceDestroyed) {
  engine::test::TestWorld t;
  EXPECT_EQ(CSF_DebugLog::Instance(*t.world), nullptr);
  GameObject& a = t.world->createObject("A");
  CSF_DebugLog& first = a.addComponent<CSF_DebugLog>();
  EXPECT_EQ(CSF_DebugLog::Instance(*t.world), &first);
  EXPECT_TRUE(a.survivesSceneLoad());
  GameObject& b = t.world->createObject("B");
  CSF_DebugLog& second = b.addComponent<CSF_DebugLog>();
  EXPECT_EQ(CSF_DebugLog::Instance(*t.world), &second);
  EXPECT_TRUE(b.survivesSceneLoad());
  t.world->destroy(b);
  t.frames(1);
  // The first overlay still exists, yet Instance does not fall back to it once the newest is
  // destroyed.
  EXPECT_EQ(CSF_DebugLog::Instance(*t.world), nullptr);
}

namespace {
// Writes one short line to the engine log every frame, as a running game does now and then.
class Chatter : public Component {
 protected:
  void onUpdate() override {
    // The cast matches the argument to %llu whatever integer type frameCount has.
    logInfo("frame %llu", static_cast<unsigned long long>(world().time().frameCount));
  }
};

// The game's overlay (with the engine's state) open over a 640 x 360 screen.
struct EngineOverlayRig {
  engine::test::TestWorld t;
  CSF_DebugLog& overlay = t.world->createObject("DebugLog").addComponent<CSF_DebugLog>();
  // Declared after the world whose log it uses, so the scope ends before that world is destroyed.
  LogScope game{engine::log(*t.world)};  // the test's own lines are the game's
  EngineOverlayRig() {
    screen(*t.world).setSize(640, 360);
    overlay.showEngine = true;
    overlay.Open = true;
  }
  std::span<const GuiDrawn> drawn() const { return t.world->service<Gui>().drawn(); }
};
}  // namespace

TEST(DebugOverlay, TheGamesOverlayShowsTheFrameTimeThenTheNewestLogLinesThatFitOnTheScreen) {
  EngineOverlayRig rig;
  rig.overlay.logList = {"own line"};
  // A hundred lines at 26 pixels would need 2600 pixels on a screen 360 high, so the older ones
  // must be dropped.
  for (int i = 0; i < 100; ++i) logInfo("line %d", i);
  rig.t.frames(2);
  const auto drawn = rig.drawn();
  ASSERT_GE(drawn.size(), 4u);
  EXPECT_EQ(drawn[0].text, "16.7 ms, 60 fps");
  EXPECT_EQ(drawn[1].text, "own line");
  const std::size_t engineLines = drawn.size() - 2;
  for (std::size_t i = 0; i < engineLines; ++i) {
    EXPECT_EQ(drawn[2 + i].text, "line " + std::to_string(100 - engineLines + i)) << "newest last";
  }
  for (const GuiDrawn& d : drawn) {
    EXPECT_EQ(d.kind, GuiDrawn::Kind::Label);
    EXPECT_EQ(d.colour, (GuiColour{1.0f, 0.0f, 0.0f, 1.0f}));
    EXPECT_FLOAT_EQ(d.fontSize, 26.0f);
  }
  // One screen: the last line ends on it, and one more would not.
  const GuiDrawn& last = drawn.back();
  // The distance between two rows is measured from the labels, so the check for one more row does
  // not depend on a fixed spacing.
  const float row = drawn[1].min.y - drawn[0].min.y;
  EXPECT_LE(last.min.y + last.size.y, 360.0f);
  EXPECT_GT(last.min.y + row + last.size.y, 360.0f);

  // Fewer lines than fit: all of them.
  engine::log(*rig.t.world).clearRecent();
  logWarning("only this");
  rig.t.frames(1);
  // The frame line, the overlay's own line and the one warning left after the log was cleared.
  ASSERT_EQ(rig.drawn().size(), 3u);
  EXPECT_EQ(rig.drawn()[2].text, "only this");
}

TEST(DebugOverlay, TheFrameLineAveragesTheRealFrameTime) {
  struct Case {
    double frameSeconds;
    const char* shown;
  };
  for (Case c : {Case{1.0 / 60.0, "16.7 ms, 60 fps"}, Case{1.0 / 30.0, "33.3 ms, 30 fps"},
                 Case{0.25, "250.0 ms, 4 fps"}}) {
    EngineOverlayRig rig;
    rig.t.clock->setFrameSeconds(c.frameSeconds);
    // A hundred frames of equal length bring the average to that length: 0.25 s gives 250.0 ms and
    // 1 / 0.25 = 4 fps.
    rig.t.frames(100);
    ASSERT_FALSE(rig.drawn().empty());
    EXPECT_EQ(rig.drawn()[0].text, c.shown);
  }
}

TEST(DebugOverlay, AnOpenOverlayOverAChattyLogAllocatesNothingInSteadyPlay) {
  EngineOverlayRig rig;
  rig.t.world->createObject("Chatter").addComponent<Chatter>();
  // Growth of buffers belongs to this warm-up; the count starts after it, so the 120 frames that
  // follow must manage with the memory already held.
  rig.t.frames(2 * static_cast<int>(Log::kRecentCapacity));  // the ring taken round twice
  const std::size_t before = engine::test::heapAllocationCount();
  rig.t.frames(120);
  EXPECT_EQ(engine::test::heapAllocationCount() - before, 0u);
  // The newest line was written in the very frame that drew it, so the overlay reads the log after
  // the updates. This string is built after the count was compared.
  EXPECT_EQ(rig.drawn().back().text, "frame " + std::to_string(rig.t.frame()));
}
