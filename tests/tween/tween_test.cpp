/*
 * Drives tweens frame by frame and compares positions and opacities with values worked out by
 * hand. Most tests start a tween on the rig's box or text, run whole frames of 0.05 s and read the
 * target back. Together they cover the curves, the two clocks, how a tween ends or is replaced,
 * targets that are destroyed, the limited pool and bad arguments. Several expectations rest on the
 * exact number of frames run, so changing kFrame means working them out again.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "tests/core/TestWorld.h"
#include "tests/support/AllocationCounter.h"
#include "tween/Tweens.h"
#include "ui/CanvasGroup.h"
#include "ui/Text.h"

using namespace engine;
using engine::test::TestWorld;

namespace {

constexpr double kFrame = 0.05;

// A world at 0.05 s per frame with one object that carries a text.
struct TweenRig {
  // The members below are taken from this world in declaration order, so t must come first and box
  // before text.
  TestWorld t{kFrame};
  Tweens& tweens = t.world->service<Tweens>();
  GameObject& box = t.world->createObject("box");
  Text& text = box.addComponent<Text>();

  Vec3 position() const { return box.transform().localPosition(); }
  // Adding 0.5 rounds to the nearest frame: 0.3 / 0.05 comes out just under 6 in double, and the
  // cast alone would give 5 frames.
  void seconds(double s) { t.frames(static_cast<int>(s / kFrame + 0.5)); }
};

// Starts a one-second move from its first frame step, i.e. inside a frame.
class StartsInUpdate : public Component {
 public:
  bool pending = true;

 protected:
  void onUpdate() override {
    // Only the first update starts the move; starting it again each frame would replace it and
    // keep it from getting anywhere.
    if (!pending) return;
    pending = false;
    world().service<Tweens>().moveLocal(transform(), {100, 0, 0}, 1.0f);
  }
};

}  // namespace

// ---- Curves ---------------------------------------------------------------------------------

TEST(TweenEase, MovesAlongTheHandComputedCurve) {
  struct Case {
    Ease ease;
    double at;       // seconds into a one-second move from 0 to 100
    float expected;  // 100 x ease(at)
  };
  // QuadIn is t², CubicIn t³, and the Out forms are one minus the same power of 1 - t. For
  // CubicOut at 0.25, 0.75³ is 0.421875, which leaves 0.578125, or 57.8125 of 100.
  const Case cases[] = {
      {Ease::Linear, 0.25, 25.0f},      {Ease::Linear, 0.75, 75.0f},   {Ease::QuadIn, 0.25, 6.25f},
      {Ease::QuadIn, 0.5, 25.0f},       {Ease::QuadOut, 0.25, 43.75f}, {Ease::QuadOut, 0.5, 75.0f},
      {Ease::CubicIn, 0.25, 1.5625f},   {Ease::CubicIn, 0.5, 12.5f},   {Ease::CubicIn, 0.75, 42.1875f},
      {Ease::CubicOut, 0.25, 57.8125f}, {Ease::CubicOut, 0.5, 87.5f},  {Ease::CubicOut, 0.75, 98.4375f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "ease " << static_cast<int>(c.ease) << " at " << c.at);
    TweenRig rig;
    // z starts at 7 and has 7 as its target, so it must hold still whatever the curve does to x.
    rig.box.transform().setLocalPosition({0, 0, 7});
    rig.tweens.moveLocal(rig.box.transform(), {100, 0, 7}, 1.0f, {c.ease});
    rig.seconds(c.at);
    EXPECT_NEAR(rig.position().x, c.expected, 0.01f);
    EXPECT_FLOAT_EQ(rig.position().z, 7.0f);
  }
}

TEST(TweenEase, FadesTextsAndCanvasGroupsAlongTheCurve) {
  TweenRig rig;
  auto& group = rig.box.addComponent<CanvasGroup>();
  group.alpha = 0.0f;
  rig.text.colour = {0.2f, 0.3f, 0.4f, 1.0f};
  rig.tweens.fade(rig.text, 0.0f, 1.0f, {Ease::CubicIn});
  rig.tweens.fade(group, 1.0f, 1.0f, {Ease::QuadOut});
  rig.seconds(0.5);
  // Halfway, CubicIn has covered 0.5³ = 0.125 of the way from 1 to 0, leaving 0.875; QuadOut has
  // covered 1 - 0.5² = 0.75 of the way from 0 to 1.
  EXPECT_NEAR(rig.text.colour.a, 0.875f, 1e-3f);
  EXPECT_NEAR(group.alpha, 0.75f, 1e-3f);
  EXPECT_FLOAT_EQ(rig.text.colour.r, 0.2f);  // only the opacity moves
  EXPECT_FLOAT_EQ(rig.text.colour.b, 0.4f);
}

// ---- Clocks ---------------------------------------------------------------------------------

TEST(TweenClock, GameTweensFollowTheTimeScaleRealTweensDoNot) {
  struct Case {
    TweenClock clock;
    float timeScale;
    float expected;  // after half a second of real time, linear 0 to 100 over 1 s
  };
  // At scale 0.5 half a real second is 0.25 s of game time, which gives 25. At scale 0 a Game
  // tween stands still, while a Real one still reaches 50.
  const Case cases[] = {
      {TweenClock::Game, 1.0f, 50.0f}, {TweenClock::Game, 0.5f, 25.0f}, {TweenClock::Game, 0.0f, 0.0f},
      {TweenClock::Real, 0.5f, 50.0f}, {TweenClock::Real, 0.0f, 50.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "clock " << static_cast<int>(c.clock) << " scale " << c.timeScale);
    TweenRig rig;
    rig.t.world->setTimeScale(c.timeScale);
    rig.tweens.moveLocal(rig.box.transform(), {100, 0, 0}, 1.0f, {Ease::Linear, c.clock});
    rig.seconds(0.5);
    EXPECT_NEAR(rig.position().x, c.expected, 0.01f);
  }
}

TEST(TweenClock, TheFrameATweenStartsInDoesNotCount) {
  TweenRig rig;
  GameObject& mover = rig.t.world->createObject("mover");
  mover.addComponent<StartsInUpdate>();
  rig.t.frames(1);  // starts, and starts the move in its first frame step
  // The move was started during this frame, so the frame's 0.05 s is not credited to it. The next
  // frame is its first step: 0.05 of the way to 100 is 5.
  EXPECT_EQ(mover.transform().localPosition().x, 0.0f);
  rig.t.frames(1);
  EXPECT_NEAR(mover.transform().localPosition().x, 5.0f, 0.01f);

  rig.tweens.moveLocal(rig.box.transform(), {100, 0, 0}, 1.0f);  // between frames: the next one counts
  rig.t.frames(1);
  EXPECT_NEAR(rig.position().x, 5.0f, 0.01f);
}

// ---- Ends -----------------------------------------------------------------------------------

TEST(TweenEnd, TheFirstFrameAtOrAfterTheDurationWritesTheTargetExactly) {
  const Vec3 target{0.1f, 80.3f, -7.7f};
  for (Ease ease : {Ease::Linear, Ease::QuadIn, Ease::QuadOut, Ease::CubicIn, Ease::CubicOut}) {
    SCOPED_TRACE(testing::Message() << "ease " << static_cast<int>(ease));
    TweenRig rig;
    rig.box.transform().setLocalPosition({3.3f, -1.1f, 2.2f});
    rig.text.colour.a = 0.9f;
    rig.tweens.moveLocal(rig.box.transform(), target, 0.33f, {ease});
    rig.tweens.fade(rig.text, 0.13f, 0.33f, {ease});
    // Six frames make 0.30 s, short of the 0.33 s duration; the seventh makes 0.35 s and passes
    // it.
    rig.seconds(0.3);
    EXPECT_NE(rig.position(), target);
    EXPECT_EQ(rig.tweens.activeCount(), 2u);
    rig.t.frames(1);  // 0.35 s
    // Compared exactly, without a tolerance: the last step must leave the target value itself, not
    // an interpolated one that may differ in the last bit.
    EXPECT_EQ(rig.position(), target);
    EXPECT_EQ(rig.text.colour.a, 0.13f);
    EXPECT_EQ(rig.tweens.activeCount(), 0u);
  }
}

TEST(TweenEnd, FloatRoundedFrameStepsDoNotCostAnExtraFrame) {
  TestWorld t{0.03};  // 0.03 rounds down as a float
  GameObject& box = t.world->createObject("box");
  // Ten float steps of 0.03 add up to slightly less than 0.3, so a strict comparison would need an
  // eleventh frame to finish.
  t.world->service<Tweens>().moveLocal(box.transform(), {1, 0, 0}, 0.3f);
  t.frames(10);
  EXPECT_EQ(box.transform().localPosition().x, 1.0f);
}

TEST(TweenEnd, ZeroDurationSetsTheValueAtOnceAndEndsARunningTween) {
  TweenRig rig;
  rig.tweens.moveLocal(rig.box.transform(), {100, 0, 0}, 1.0f);
  rig.seconds(0.5);
  // With a duration of zero the value is written during the call and no tween stays active. The
  // earlier move of the same transform ends too, or the second run below would carry the box on
  // towards 100.
  rig.tweens.moveLocal(rig.box.transform(), {-4, 0, 0}, 0.0f);
  rig.tweens.fade(rig.text, 0.25f, 0.0f);
  EXPECT_EQ(rig.position(), Vec3(-4, 0, 0));
  EXPECT_EQ(rig.text.colour.a, 0.25f);
  EXPECT_EQ(rig.tweens.activeCount(), 0u);
  rig.seconds(1.0);
  EXPECT_EQ(rig.position(), Vec3(-4, 0, 0));
}

// ---- Replacing and targets that go ---------------------------------------------------------

TEST(TweenReplace, ANewTweenOfTheSamePropertyTakesOverFromWhereTheOldOneLeftIt) {
  TweenRig rig;
  rig.tweens.moveLocal(rig.box.transform(), {100, 0, 0}, 1.0f);
  rig.tweens.fade(rig.text, 0.0f, 1.0f);
  rig.seconds(0.5);
  ASSERT_NEAR(rig.position().x, 50.0f, 0.01f);

  // The new move starts from the 50 reached so far, not from the old start or target, so half of
  // its second gives 25.
  rig.tweens.moveLocal(rig.box.transform(), {0, 0, 0}, 1.0f);
  EXPECT_EQ(rig.tweens.activeCount(), 2u) << "the move was replaced, the fade runs on";
  rig.seconds(0.5);
  EXPECT_NEAR(rig.position().x, 25.0f, 0.01f);
  EXPECT_NEAR(rig.text.colour.a, 0.0f, 1e-6f);  // the fade was not touched and has ended
  // This passes 1.0 s of the new move. Had the old move survived, it would have been pulling the
  // box towards 100.
  rig.seconds(0.6);
  EXPECT_EQ(rig.position(), Vec3(0, 0, 0)) << "the old move must never write again";
}

TEST(TweenLifetime, ATweenWhoseTargetIsDestroyedEndsQuietly) {
  TweenRig rig;
  GameObject& doomed = rig.t.world->createObject("doomed");
  GameObject& labelled = rig.t.world->createObject("labelled");
  auto& label = labelled.addComponent<Text>();
  rig.tweens.moveLocal(doomed.transform(), {100, 0, 0}, 1.0f);
  rig.tweens.fade(label, 0.0f, 1.0f);
  rig.tweens.moveLocal(rig.box.transform(), {10, 0, 0}, 1.0f);
  rig.seconds(0.2);

  LogCapture log;
  // Covers both ways a target can go: with its whole object, or as a single component whose object
  // lives on. After the next frames only the box's move is left.
  rig.t.world->destroy(doomed);
  rig.t.world->destroy(label);  // the widget goes, its object stays
  rig.seconds(0.2);
  EXPECT_EQ(rig.tweens.activeCount(), 1u);
  rig.seconds(1.0);
  EXPECT_EQ(rig.position(), Vec3(10, 0, 0));
  EXPECT_EQ(rig.tweens.activeCount(), 0u);
  EXPECT_EQ(log.count(LogLevel::Warning) + log.count(LogLevel::Error), 0u);
}

// ---- Budget ---------------------------------------------------------------------------------

TEST(TweenPool, StartsBeyondThePoolJumpToTheirEndWithAWarning) {
  TweenRig rig;
  const std::size_t capacity = rig.t.world->limits().tweens;
  std::vector<GameObject*> objects;
  // The <= makes one object more than the pool holds, so only the last start finds no room.
  for (std::size_t i = 0; i <= capacity; ++i) {
    objects.push_back(&rig.t.world->createObject("o" + std::to_string(i)));
  }
  LogCapture log;
  for (GameObject* o : objects) rig.tweens.moveLocal(o->transform(), {100, 0, 0}, 1.0f);
  EXPECT_EQ(rig.tweens.activeCount(), capacity);
  EXPECT_EQ(log.count(LogLevel::Warning), 1u);
  EXPECT_EQ(objects.back()->transform().localPosition(), Vec3(100, 0, 0));
  // No frame has run since the starts, so a pooled tween has not moved its object yet, while the
  // last object is already at its target.
  EXPECT_EQ(objects.front()->transform().localPosition(), Vec3(0, 0, 0));
}

TEST(TweenPool, SteadyPlayAllocatesNothing) {
  TweenRig rig;
  auto& group = rig.box.addComponent<CanvasGroup>();
  // One cycle lasts 0.85 s. The replacement starts at 0.25 s and ends by 0.75 s, and the fades end
  // at 0.5 s, so each cycle begins with no tween active and repeats the same load.
  auto cycle = [&] {
    rig.tweens.moveLocal(rig.box.transform(), {0, 80, 0}, 0.5f, {Ease::CubicIn, TweenClock::Real});
    rig.tweens.fade(rig.text, 0.0f, 0.5f);
    rig.tweens.fade(group, 0.0f, 0.5f, {Ease::QuadOut});
    rig.seconds(0.25);
    rig.tweens.moveLocal(rig.box.transform(), {0, 0, 0}, 0.5f);  // a replacement
    rig.seconds(0.6);
  };
  const std::size_t start = engine::test::allocationCount();
  // Without this probe, a counter that never moved would make the final check pass for nothing.
  auto probe = std::make_unique<int>(1);
  ASSERT_GT(engine::test::allocationCount(), start) << "the counting allocator is not in use";

  cycle();  // the world's own lists settle
  const std::size_t before = engine::test::allocationCount();
  for (int i = 0; i < 20; ++i) cycle();
  EXPECT_EQ(engine::test::allocationCount() - before, 0u);
}

// ---- Misuse ---------------------------------------------------------------------------------

TEST(TweenMisuseDeathTest, BadArgumentsStopWithAMessage) {
  TweenRig rig;
  // EXPECT_DEATH runs its statement in a child process, so the rig here is unchanged and can serve
  // the next check.
  EXPECT_DEATH(rig.tweens.moveLocal(rig.box.transform(), {1, 0, 0}, -1.0f), "duration must be finite");
  EXPECT_DEATH(rig.tweens.fade(rig.text, 1.5f, 1.0f), "opacity target must lie in 0..1");
  EXPECT_DEATH(rig.tweens.fade(FadeTarget{}, 0.0f, 1.0f), "needs a live text or canvas group");
}

TEST(TweenPool, TheWorldsLimitSetsThePoolAndItsProbeCountsEveryStartPastIt) {
  WorldLimits limits;
  limits.tweens = 2;
  // Built directly rather than through TestWorld so that the limits can be passed to the
  // constructor.
  World world(std::make_unique<ManualClock>(kFrame), nullptr, limits);
  Tweens& tweens = world.service<Tweens>();
  std::vector<GameObject*> objects;
  for (int i = 0; i < 5; ++i) objects.push_back(&world.createObject("o" + std::to_string(i)));
  LogCapture log;
  // The first two starts fill the pool and the other three jump to their end. The probe therefore
  // reads 3, while the warning is logged only for the first of them.
  for (GameObject* o : objects) tweens.moveLocal(o->transform(), {100, 0, 0}, 1.0f);
  EXPECT_EQ(tweens.activeCount(), 2u);
  EXPECT_EQ(objects[2]->transform().localPosition(), Vec3(100, 0, 0)) << "past the pool, at its end at once";
  EXPECT_EQ(world.limitHits()[static_cast<std::size_t>(Capacity::Tweens)], 3u);
  EXPECT_EQ(world.limitHits()[static_cast<std::size_t>(Capacity::NavAgents)], 0u);
  EXPECT_EQ(log.count(LogLevel::Warning), 1u) << "one warning for the capacity, however often it is reached";
}
