/*
 * Drives a toast through its text and icon forms and checks how far it has risen, how opaque it is
 * and on which frame it is hidden. Rise and fade are tweens, while the hide is a separate timed
 * step, so one can be cancelled while the other runs on. A new line cancels a pending hide of
 * either form, whereas an icon leaves pending hides in place. The rig's frames are 0.05 s long, so
 * a line, hidden after 1.05 s, lasts 21 frames.
 */
#include <gtest/gtest.h>

#include <vector>

#include "core/Log.h"
#include "tests/feedback/ToastRig.h"
#include "tween/Tweens.h"

using namespace hunt;
using engine::GameObject;
using engine::LogCapture;
using engine::LogLevel;
using hunt::test::ToastRig;

namespace {
bool tweening(const ToastRig& rig) {
  // The service lookup can give null, which counts as nothing moving.
  auto* tweens = rig.t.world->findService<engine::Tweens>();
  return tweens && tweens->activeCount() > 0;
}
}  // namespace

// ---- Timing ---------------------------------------------------------------------------------

// Both kinds rise 80 units with a cubic ease-in and fade linearly over their length, and are
// hidden on the first frame at or after length + 0.05 s, on the real clock.
TEST(BubbleToastTiming, RisesFadesAndHidesOnTheRealClock) {
  struct Case {
    const char* name;
    bool icon;
    float timeScale;
  };
  // The paused cases expect the same numbers as the running ones, which shows that rise, fade and
  // hide all ignore the time scale.
  const Case cases[] = {{"text", false, 1.0f},
                        {"icon", true, 1.0f},
                        {"text, paused", false, 0.0f},
                        {"icon, paused", true, 0.0f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ToastRig rig;
    rig.t.world->setTimeScale(c.timeScale);
    GameObject& shown = c.icon ? *rig.icons[0] : rig.line;
    // An icon fades through its canvas group, the line through its text colour. The lambda reads
    // the current value at each call.
    auto alpha = [&] { return c.icon ? rig.group(0).alpha : rig.text.colour.a; };
    const double length = c.icon ? 2.0 : 1.0;
    if (c.icon) {
      rig.toast.ShowTextAndIcon({3});
    } else {
      rig.toast.ShowText("hello");
    }
    EXPECT_TRUE(shown.activeSelf());
    EXPECT_EQ(ToastRig::rise(shown), 0.0f);
    EXPECT_EQ(alpha(), 1.0f);

    rig.seconds(length / 2);
    EXPECT_NEAR(ToastRig::rise(shown), 10.0f, 0.01f);  // 0.5^3 x 80
    EXPECT_NEAR(alpha(), 0.5f, 1e-3f);

    rig.seconds(length / 2);
    EXPECT_EQ(ToastRig::rise(shown), 80.0f);
    EXPECT_EQ(alpha(), 0.0f);
    // Fully transparent at the end of its length but still active, since the hide comes one frame
    // later.
    EXPECT_TRUE(shown.activeSelf());
    rig.t.frames(1);  // length + 0.05 s
    EXPECT_FALSE(shown.activeSelf());
  }
}

TEST(BubbleToastTiming, HidesOnTheSameFrameWhateverTheClockReadsAtTheStart) {
  ToastRig rig;
  // Gaps of 0, 1 and 2 frames follow the rounds in turn, so three rounds take 63 + 3 = 66 frames
  // and all 150 cover about 165 s of clock. The starts thus meet many different roundings, any of
  // which could shift a bare time comparison by a frame.
  for (int round = 0; round < 150; ++round) {
    rig.toast.ShowText("again");
    int frames = 0;
    // The limit of 30 ends the loop if the toast stays up, so the test fails instead of hanging.
    while (rig.line.activeSelf() && frames < 30) {
      rig.t.frames(1);
      ++frames;
    }
    ASSERT_EQ(frames, 21) << "shown at " << rig.t.world->realSeconds() - frames * ToastRig::kFrame << " s";
    rig.t.frames(round % 3);  // vary where in the clock's rounding the next one starts
  }
}

// ---- Text toasts ----------------------------------------------------------------------------

TEST(BubbleToastText, ASecondLineRestartsTheToastAndItsHide) {
  ToastRig rig;
  // Opacity starts at 0, as after a finished fade, so the 1 checked below has to come from
  // ShowText.
  rig.text.colour = {0.9f, 0.8f, 0.7f, 0.0f};
  rig.toast.ShowText("one");
  rig.seconds(0.5);
  rig.toast.ShowText("two");
  EXPECT_EQ(rig.text.text, "two");
  EXPECT_EQ(rig.toast.lastText(), "two");
  EXPECT_EQ(ToastRig::rise(rig.line), 0.0f);
  EXPECT_EQ(rig.text.colour.a, 1.0f);
  EXPECT_FLOAT_EQ(rig.text.colour.r, 0.9f);  // only the opacity is reset
  EXPECT_FLOAT_EQ(rig.text.colour.b, 0.7f);

  rig.seconds(0.5);
  EXPECT_NEAR(ToastRig::rise(rig.line), 10.0f, 0.01f) << "the new tweens start from the bottom";
  // This reaches 1.05 s, when the first line's hide was due. The second line began at 0.5 s, so
  // its own is due at 1.55 s.
  rig.seconds(0.05);
  EXPECT_TRUE(rig.line.activeSelf()) << "the first toast's hide was cancelled";
  rig.seconds(0.45);
  EXPECT_TRUE(rig.line.activeSelf());
  rig.t.frames(1);  // 1.05 s after the second line
  EXPECT_FALSE(rig.line.activeSelf());
}

TEST(BubbleToastText, ALineCancelsAPendingIconHide) {
  ToastRig rig;
  rig.toast.ShowTextAndIcon({0, 2});
  rig.seconds(0.5);
  rig.toast.ShowText("line");
  // Runs to 3.5 s, well past the icon's hide at 2.05 s. The icon stays active though invisible,
  // because the line cancelled its hide and not its tweens.
  rig.seconds(3.0);
  EXPECT_TRUE(rig.icons[1]->activeSelf());
  EXPECT_EQ(ToastRig::rise(*rig.icons[1]), 80.0f);  // its motion still ran to the end
  EXPECT_EQ(rig.group(1).alpha, 0.0f);
  EXPECT_FALSE(rig.line.activeSelf());
}

// ---- Icon toasts ----------------------------------------------------------------------------

TEST(BubbleToastIcon, ShowsTheFirstKindWithAPositiveCount) {
  struct Case {
    std::vector<int> coins;
    int shown;  // -1: none
    const char* text;
  };
  // Zero and negative counts are skipped and the first positive one wins: {0, 5, 3} shows kind 1
  // with "+5" and ignores the 3. With three icons, a 9 in fourth place shows nothing, and a list
  // shorter than three is accepted.
  const Case cases[] = {
      {{}, -1, ""},          {{0, 0, 0}, -1, ""},    {{0, 5, 3}, 1, "+5"},
      {{-2, 0, 7}, 2, "+7"}, {{0, 0, 0, 9}, -1, ""}, {{12}, 0, "+12"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "shown " << c.shown);
    ToastRig rig;
    rig.toast.ShowTextAndIcon(c.coins);
    for (int k = 0; k < 3; ++k) EXPECT_EQ(rig.icons[k]->activeSelf(), k == c.shown) << "icon " << k;
    EXPECT_FALSE(rig.line.activeSelf());
    if (c.shown < 0) {
      EXPECT_FALSE(tweening(rig));
      continue;
    }
    EXPECT_EQ(rig.count(c.shown).text, c.text);
    EXPECT_EQ(rig.group(c.shown).alpha, 1.0f);
    EXPECT_EQ(ToastRig::rise(*rig.icons[c.shown]), 0.0f);
  }
}

TEST(BubbleToastIcon, TheFirstHideOfTheSameKindStillFiresAtItsOwnEnd) {
  ToastRig rig;
  rig.toast.ShowTextAndIcon({1});
  rig.seconds(1.0);
  rig.toast.ShowTextAndIcon({4});
  EXPECT_EQ(rig.count(0).text, "+4");
  EXPECT_EQ(ToastRig::rise(*rig.icons[0]), 0.0f);
  EXPECT_EQ(rig.group(0).alpha, 1.0f);

  rig.seconds(1.0);
  EXPECT_TRUE(rig.icons[0]->activeSelf());
  // The second toast is 1.05 s into its 2 s here, so its rise is only about 0.525^3 x 80 = 11.6
  // units when the first hide switches the icon off.
  rig.t.frames(1);  // 2.05 s after the first
  EXPECT_FALSE(rig.icons[0]->activeSelf());
  EXPECT_LT(ToastRig::rise(*rig.icons[0]), 80.0f) << "hidden early, mid-way through the second";
}

TEST(BubbleToastIcon, AnIconLeavesAPendingLineHideAlone) {
  ToastRig rig;
  rig.toast.ShowText("line");
  rig.seconds(0.5);
  rig.toast.ShowTextAndIcon({1});
  rig.seconds(0.5);
  EXPECT_TRUE(rig.line.activeSelf());
  // Reaches 1.05 s, when the line's hide is due; the icon is then only 0.55 s into its 2 s.
  rig.t.frames(1);
  EXPECT_FALSE(rig.line.activeSelf());
  EXPECT_TRUE(rig.icons[0]->activeSelf());
}

// ---- Scene set-up errors --------------------------------------------------------------------

TEST(BubbleToastSetup, AMissingWidgetWarnsAndShowsNothing) {
  struct Case {
    const char* name;
    void (*breakIt)(ToastRig&);
    bool icon;
    const char* warning;
  };
  // Each entry breaks one link the toast depends on. The last string is a fragment the warning
  // must contain, not the whole message.
  const Case cases[] = {
      {"no m_Text", [](ToastRig& r) { r.toast.m_Text.reset(); }, false, "m_Text"},
      {"m_Text destroyed", [](ToastRig& r) { r.t.world->destroy(r.text); }, false, "m_Text"},
      {"icon without a canvas group", [](ToastRig& r) { r.t.world->destroy(r.group(0)); }, true,
       "canvas group"},
      {"icon without a text", [](ToastRig& r) { r.t.world->destroy(r.count(0)); }, true,
       "canvas group and a text"},
      {"icon object missing", [](ToastRig& r) { r.toast.m_TextAndIcons[0].reset(); }, true, "icon toast 0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ToastRig rig;
    c.breakIt(rig);
    rig.t.frames(1);
    // Capture starts after the frame that follows the breakage, so only what the toast itself logs
    // is counted.
    LogCapture log;
    if (c.icon) {
      rig.toast.ShowTextAndIcon({6});
    } else {
      rig.toast.ShowText("lost");
      // The line is recorded as the last text even though there is no widget to draw it.
      EXPECT_EQ(rig.toast.lastText(), "lost");
    }
    EXPECT_TRUE(log.contains(LogLevel::Warning, c.warning));
    EXPECT_FALSE(rig.line.activeSelf());
    EXPECT_FALSE(rig.icons[0]->activeSelf());
    EXPECT_FALSE(tweening(rig));
    // Outlasts both hide times, 1.05 s and 2.05 s, so a hide left pending would have had its
    // chance to add a second warning.
    rig.seconds(2.5);
    EXPECT_EQ(log.count(LogLevel::Warning), 1u);
  }
}

TEST(BubbleToastSetup, AToastOnAnInactiveObjectLeavesNothingBehindToHide) {
  ToastRig rig;
  rig.root.setActive(false);
  LogCapture log;
  rig.toast.ShowText("unseen");
  EXPECT_TRUE(log.contains(LogLevel::Warning, "not active"));
  EXPECT_FALSE(rig.line.activeSelf()) << "nothing would ever hide it";
  rig.root.setActive(true);
  // Longer than a line's 1.05 s, so the refused toast is also shown not to turn up late once its
  // object is active again.
  rig.seconds(2.0);
  EXPECT_FALSE(rig.line.activeSelf());
}
