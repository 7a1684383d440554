#include <gtest/gtest.h>

#include <string>

#include "anim/AnimationController.h"
#include "tests/core/TestWorld.h"

using namespace engine;
using engine::test::TestWorld;

namespace {
// Idle <-> Walk on "moving"; Idle or Walk -> Jump on "jump"; Jump -> Land -> Idle as each ends.
// Quarter-second frames keep the arithmetic exact.
class AnimControllerTest : public ::testing::Test {
 protected:
  AnimControllerTest() {
    c.addState("Idle", 1.0f, true);
    c.addState("Walk", 0.5f, true);
    c.addState("Jump", 0.5f, false);
    c.addState("Land", 0.25f, false);
    c.addIntegerTransition("Idle", "moving", 1, "Walk");
    c.addIntegerTransition("Walk", "moving", 0, "Idle");
    c.addTriggerTransition("Idle", "jump", "Jump");
    c.addTriggerTransition("Walk", "jump", "Jump");
    c.addExitTransition("Jump", "Land");
    c.addExitTransition("Land", "Idle");
  }
  std::string state() const { return std::string(c.currentStateName()); }

  TestWorld t{0.25};
  AnimationController& c = t.world->createObject("Hunter").addComponent<AnimationController>();
};
}  // namespace

TEST_F(AnimControllerTest, IntegerParameterSwitchesStates) {
  EXPECT_EQ(state(), "Idle");
  t.frames(2);
  EXPECT_EQ(state(), "Idle");

  c.setInteger("moving", 1);
  t.frames(1);
  EXPECT_EQ(state(), "Walk");
  EXPECT_FLOAT_EQ(c.currentStateNormalizedTime(), 0.0f);  // entered at its start
  EXPECT_FLOAT_EQ(c.currentStateLength(), 0.5f);
  t.frames(3);  // the condition still holds, but Walk has no way to itself
  EXPECT_EQ(state(), "Walk");

  c.setInteger(AnimationController::parameterId("moving"), 0);  // the id reaches the same parameter
  EXPECT_EQ(c.getInteger("moving"), 0);
  t.frames(1);
  EXPECT_EQ(state(), "Idle");
}

// A controller that has sat in a state with nothing to take still takes a transition added later.
TEST_F(AnimControllerTest, ASettledStateStillTakesATransitionAddedLater) {
  t.frames(4);
  ASSERT_EQ(state(), "Idle");
  c.addIntegerTransition("Idle", "moving", 0, "Land");  // holds at once: "moving" is 0
  t.frames(1);
  EXPECT_EQ(state(), "Land");
}

TEST_F(AnimControllerTest, TriggerIsConsumedByTheTransitionThatTakesIt) {
  c.setTrigger("jump");
  EXPECT_TRUE(c.isTriggerSet("jump"));
  t.frames(1);
  EXPECT_EQ(state(), "Jump");
  EXPECT_FALSE(c.isTriggerSet("jump"));

  // Set where nothing reads it, it waits; a reset withdraws it.
  c.setTrigger("jump");
  t.frames(1);
  EXPECT_EQ(state(), "Jump");
  EXPECT_TRUE(c.isTriggerSet("jump"));
  c.resetTrigger("jump");
  t.frames(10);
  EXPECT_EQ(state(), "Idle");
}

TEST_F(AnimControllerTest, ExitTransitionsFollowTheEndOfEachState) {
  c.play("Jump");
  t.frames(1);
  EXPECT_FLOAT_EQ(c.currentStateNormalizedTime(), 0.5f);
  t.frames(1);  // 0.5 s of 0.5 s
  EXPECT_EQ(state(), "Land");
  t.frames(1);
  EXPECT_EQ(state(), "Idle");  // one transition a frame, each at its own end

  // A looping state without an exit keeps counting its loops.
  t.frames(6);
  EXPECT_EQ(state(), "Idle");
  EXPECT_FLOAT_EQ(c.currentStateNormalizedTime(), 1.5f);
}

TEST_F(AnimControllerTest, SpeedScalesNormalisedTime) {
  const struct {
    float speed;
    float afterTwoFrames;  // in the 1 s Idle state
  } cases[] = {{0.0f, 0.0f}, {0.5f, 0.25f}, {1.0f, 0.5f}, {3.0f, 1.5f}};
  for (const auto& k : cases) {
    SCOPED_TRACE(k.speed);
    c.play("Idle");
    c.setSpeed(k.speed);
    t.frames(2);
    EXPECT_FLOAT_EQ(c.currentStateNormalizedTime(), k.afterTwoFrames);
  }
  c.setSpeed(2.0f);
  c.play("Jump");
  t.frames(1);  // 0.5 s of 0.5 s at double speed
  EXPECT_EQ(state(), "Land");
}

TEST_F(AnimControllerTest, ContentMistakesWarnOnceAndChangeNothing) {
  LogCapture log;
  c.addExitTransition("Idle", "Fly");
  EXPECT_FALSE(c.play("Fly"));
  EXPECT_EQ(log.count(LogLevel::Warning), 2u);
  t.frames(8);
  EXPECT_EQ(state(), "Idle");

  for (int i = 0; i < 3; ++i) c.setInteger("speed", 4);
  c.setInteger("jump", 1);  // a trigger, not an integer
  EXPECT_EQ(log.count(LogLevel::Warning), 4u);
  EXPECT_EQ(c.getInteger("speed"), 0);
  EXPECT_FALSE(c.isTriggerSet("jump"));
}
