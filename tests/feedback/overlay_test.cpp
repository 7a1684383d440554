#include <gtest/gtest.h>

#include "feedback/CSF_DebugLog.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Gui.h"
#include "tests/core/TestWorld.h"

using namespace engine;
using hunt::CSF_DebugLog;

TEST(DebugOverlay, DrawsItsLinesInRedAt26PixelsWhileOpen) {
  engine::test::TestWorld t;
  CSF_DebugLog& overlay = t.world->createObject("DebugLog").addComponent<CSF_DebugLog>();
  overlay.Open = true;
  t.frames(2);
  Gui& gui = t.world->service<Gui>();
  EXPECT_TRUE(gui.drawn().empty());  // an empty list draws no label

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
  EXPECT_LT(drawn[0].min.y, drawn[1].min.y);
  EXPECT_EQ(overlay.logList.size(), 2u);

  overlay.Open = false;
  t.frames(1);
  EXPECT_TRUE(gui.drawn().empty());
}

TEST(DebugOverlay, InstanceIsTheNewestAndReadsEmptyOnceDestroyed) {
  engine::test::TestWorld t;
  EXPECT_FALSE(CSF_DebugLog::instance);
  GameObject& a = t.world->createObject("A");
  CSF_DebugLog& first = a.addComponent<CSF_DebugLog>();
  EXPECT_EQ(CSF_DebugLog::instance.get(), &first);
  EXPECT_TRUE(a.survivesSceneLoad());
  GameObject& b = t.world->createObject("B");
  CSF_DebugLog& second = b.addComponent<CSF_DebugLog>();
  EXPECT_EQ(CSF_DebugLog::instance.get(), &second);
  EXPECT_TRUE(b.survivesSceneLoad());
  t.world->destroy(b);
  t.frames(1);
  EXPECT_FALSE(CSF_DebugLog::instance);
}
