/*
 * Checks how clips start, restart, loop, queue and get refused, by counting simulated frames. The
 * fixture gives each test a fresh world stepping 0.25 s a frame and a player with two half-second
 * clips that end and a one-second clip that loops.
 */
#include <gtest/gtest.h>

#include <string>

#include "anim/ClipPlayer.h"
#include "tests/core/TestWorld.h"

using namespace engine;
using engine::test::TestWorld;

namespace {
class ClipPlayerTest : public ::testing::Test {
 protected:
  ClipPlayerTest() {
    p.addClip("open", 0.5f);
    p.addClip("idle", 1.0f, WrapMode::Loop);
    p.addClip("close", 0.5f);
  }
  std::string clip() const { return std::string(p.currentClipName()); }

  // Must stay declared before p, whose initialiser creates its object in t.world.
  TestWorld t{0.25};
  ClipPlayer& p = t.world->createObject("Chest").addComponent<ClipPlayer>();
};
}  // namespace

TEST_F(ClipPlayerTest, PlayRestartsFromTheStartAndOnceClipsEnd) {
  EXPECT_FALSE(p.isPlaying());
  EXPECT_TRUE(p.play("idle"));
  t.frames(1);
  EXPECT_TRUE(p.play("open"));  // replaces idle
  EXPECT_TRUE(p.isPlaying("open"));
  EXPECT_FALSE(p.isPlaying("idle"));
  EXPECT_FLOAT_EQ(p.currentClipSeconds(), 0.0f);
  t.frames(1);
  EXPECT_TRUE(p.play("open"));
  EXPECT_FLOAT_EQ(p.currentClipSeconds(), 0.0f);
  // Two frames give 0.5 s counted from the restart, exactly the clip's length.
  t.frames(2);
  EXPECT_FALSE(p.isPlaying());

  p.play("idle");
  // 6 x 0.25 s = 1.5 s, which wraps at 1 s and leaves 0.5 s.
  t.frames(6);  // loops
  EXPECT_TRUE(p.isPlaying("idle"));
  EXPECT_FLOAT_EQ(p.currentClipSeconds(), 0.5f);
  p.stop();
  EXPECT_FALSE(p.isPlaying());
}

TEST_F(ClipPlayerTest, QueueHoldsEachClipOnceAndPlaysInOrder) {
  p.play("open");
  // Queueing a clip that already waits still returns true but adds no entry.
  for (int i = 0; i < 5; ++i) EXPECT_TRUE(p.playQueued("close"));
  EXPECT_EQ(p.queuedCount(), 1u);
  p.playQueued("idle");
  p.playQueued("close");
  EXPECT_EQ(p.queuedCount(), 2u);

  t.frames(2);
  EXPECT_TRUE(p.isPlaying("close"));
  EXPECT_FLOAT_EQ(p.currentClipSeconds(), 0.0f);
  t.frames(2);
  EXPECT_TRUE(p.isPlaying("idle"));
  EXPECT_EQ(p.queuedCount(), 0u);

  // After a looping clip, a queued one starts at the end of the running cycle.
  t.frames(1);
  p.playQueued("close");
  // idle stood at 0.25 s when close was queued: two frames reach 0.75 s, the third completes the
  // cycle.
  t.frames(2);
  EXPECT_TRUE(p.isPlaying("idle"));
  t.frames(1);
  EXPECT_TRUE(p.isPlaying("close"));

  p.playQueued("open");
  p.play("idle");  // play drops the queue
  EXPECT_EQ(p.queuedCount(), 0u);
}

TEST_F(ClipPlayerTest, QueueingWithNothingPlayingStartsAtOnce) {
  EXPECT_TRUE(p.playQueued("close"));
  EXPECT_TRUE(p.isPlaying("close"));
  EXPECT_EQ(p.queuedCount(), 0u);
}

TEST_F(ClipPlayerTest, MissingClipIsRefusedWithOneWarningPerName) {
  p.play("idle");
  LogCapture log;
  for (int i = 0; i < 3; ++i) {
    EXPECT_FALSE(p.play("dance"));
    EXPECT_FALSE(p.playQueued("dance"));
  }
  EXPECT_FALSE(p.play("wave"));
  // Seven refusals, two warnings: play and playQueued share the one for "dance".
  EXPECT_EQ(log.count(LogLevel::Warning), 2u);
  EXPECT_TRUE(p.isPlaying("idle"));
  EXPECT_EQ(p.queuedCount(), 0u);
}
