/*
 * Drives delayed calls on a component through a manual clock and compares the journal they leave.
 * Each entry carries the frame number, so a test fixes both the order of calls and the frame they
 * ran on. At 0.1 s a frame, frame n stands at n * 0.1 s of unscaled time.
 */
#include <gtest/gtest.h>

#include "tests/core/TestWorld.h"

using namespace engine;
using engine::test::TestWorld;
using Journal = std::vector<std::string>;

namespace {
class Caller : public Component {
 public:
  explicit Caller(TestWorld& t) : t(t) {}
  TestWorld& t;
  void a() { t.note("a@" + std::to_string(t.frame())); }
  void b() { t.note("b@" + std::to_string(t.frame())); }
  void chain() {
    t.note("chain@" + std::to_string(t.frame()));
    // Asks for a further call from inside a running one, with no delay.
    invoke(&Caller::a, 0.0f);
  }
};
}  // namespace

TEST(DelayedCalls, RunWhenDueInDueThenRequestOrder) {
  TestWorld t(0.1);
  auto& c = t.world->createObject("c").addComponent<Caller>(t);
  // Requested first but due last: 0.25 s falls between frames 2 and 3, so it runs on 3. The two
  // 0.15 s calls tie on frame 2 and keep request order.
  c.invoke(&Caller::b, 0.25f);
  c.invoke(&Caller::a, 0.15f);
  c.invoke(&Caller::b, 0.15f);
  EXPECT_TRUE(c.isInvoking(&Caller::a));
  t.frames(4);
  EXPECT_EQ(t.journal, (Journal{"a@2", "b@2", "b@3"}));
  EXPECT_FALSE(c.isInvoking());
}

TEST(DelayedCalls, ACallMadeByACallRunsOnALaterFrame) {
  TestWorld t(0.1);
  auto& c = t.world->createObject("c").addComponent<Caller>(t);
  c.invoke(&Caller::chain, 0.0f);
  t.frames(3);
  EXPECT_EQ(t.journal, (Journal{"chain@1", "a@2"}));
}

TEST(DelayedCalls, HoldWhileTheTimeScaleIsZero) {
  TestWorld t(0.1);
  auto& c = t.world->createObject("c").addComponent<Caller>(t);
  c.invoke(&Caller::a, 0.2f);
  t.world->setTimeScale(0.0f);
  t.frames(20);
  EXPECT_TRUE(t.journal.empty());
  EXPECT_TRUE(c.isInvoking(&Caller::a));
  t.world->setTimeScale(1.0f);
  t.frames(2);
  // The frame count went on to 20 while scaled time stood still, so the 0.2 s delay takes frames
  // 21 and 22.
  EXPECT_EQ(t.journal, (Journal{"a@22"}));
}

TEST(DelayedCalls, CancelByMethodOrAll) {
  TestWorld t(0.1);
  auto& c = t.world->createObject("c").addComponent<Caller>(t);
  c.invoke(&Caller::a, 0.1f);
  c.invoke(&Caller::b, 0.1f);
  c.cancelInvoke(&Caller::a);
  EXPECT_FALSE(c.isInvoking(&Caller::a));
  EXPECT_TRUE(c.isInvoking(&Caller::b));
  t.frames(2);
  EXPECT_EQ(t.journal, (Journal{"b@1"}));

  c.invoke(&Caller::a, 0.1f);
  c.invoke(&Caller::b, 0.1f);
  c.cancelInvoke();
  t.frames(2);
  EXPECT_EQ(t.journal, (Journal{"b@1"}));
}

TEST(DelayedCalls, DroppedWhenTheComponentGoesButNotOnDeactivation) {
  TestWorld t(0.1);
  GameObject& o = t.world->createObject("o");
  auto& c = o.addComponent<Caller>(t);
  c.invoke(&Caller::a, 0.1f);
  o.setActive(false);
  t.frames(2);
  EXPECT_EQ(t.journal, (Journal{"a@1"}));

  o.setActive(true);
  // Due at 0.2 + 0.3 = 0.5 s, frame 5; the run goes on to frame 7, well past it.
  c.invoke(&Caller::b, 0.3f);
  t.world->destroy(o);
  t.frames(5);
  EXPECT_EQ(t.journal, (Journal{"a@1"}));
  EXPECT_EQ(t.world->scheduler().pendingCallCount(), 0u);
}

TEST(DelayedCalls, PendingCallsAreListedByNameInDueOrder) {
  TestWorld t(0.1);
  auto& c = t.world->createObject("c").addComponent<Caller>(t);
  c.invoke(&Caller::b, 2.0f, "b");
  c.invoke(&Caller::a, 1.0f, "a");
  std::vector<Scheduler::PendingCall> pending;
  t.world->scheduler().pendingCalls(pending);
  ASSERT_EQ(pending.size(), 2u);
  EXPECT_STREQ(pending[0].name, "a");
  EXPECT_EQ(pending[0].owner, &c);
  // The due time is a point on the world's clock, equal to the delay here because no frame has
  // run.
  EXPECT_NEAR(pending[1].due, 2.0, 1e-9);
}
