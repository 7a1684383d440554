/*
 * Runs the watch-a-video bonus in a small test world and checks its stored dates, its countdown
 * label and which of its two objects is shown. MenuRig builds the scene with a fixed clock; a test
 * then calls the component, moves the clock or edits the stored prefs, and steps a frame to see
 * the result. The next bonus time lives as text in the prefs, so clock and prefs together decide
 * between cooling down and available. The later tests cover stored texts that cannot be read, UTC
 * days, and how Instance picks a component in each world.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <ostream>
#include <string>

#include "ads/WatchVideo.h"
#include "core/Log.h"
#include "os/UtcClock.h"
#include "prefs/PrefsStore.h"
#include "tests/core/TestWorld.h"
#include "ui/Text.h"

using engine::UtcClock;
using hunt::WatchVideo;
using namespace std::chrono;

namespace {

constexpr sys_days kDay = 2026y / March / 1;
// The 700 ms are there on purpose. A watch now is due at 10:05:00.700 but is stored as 10:05:00,
// which leaves 299.3 seconds, so the first countdown reads 00:04:59 and not 00:05:00.
const UtcClock::time_point kWatchedAt = kDay + 10h + 700ms;

// The menu's bonus corner, built as a scene so that its settings are in place before creation: a
// countdown object holding a label, and an available marker that starts hidden, so that creation
// has both objects to turn round.
struct MenuRig {
  static constexpr int kMenu = 1;
  engine::test::TestWorld t;
  engine::GameObject* timeObj = nullptr;
  engine::GameObject* rewardObj = nullptr;
  engine::Text* label = nullptr;
  WatchVideo* video = nullptr;

  explicit MenuRig(float sceneMinutes = 60.0f) {
    // Set before the scene loads, so creation already sees the fixed time.
    clock().setFixed(kWatchedAt);
    // The builder keeps this pointer and fills the fields when the scene is built. The rig must
    // therefore stay where it is: a copy or move would leave the builder writing to the old one.
    t.world->scenes().add(kMenu, [this, sceneMinutes](engine::World& w) {
      timeObj = &w.createObject("time");
      label = &w.createObject("label", &timeObj->transform()).addComponent<engine::Text>("--");
      rewardObj = &w.createObject("reward");
      rewardObj->setActive(false);
      // The fields below are set right after the component is added, ahead of its creation step,
      // which is how values saved in a scene would reach it.
      video = &w.createObject("bonus").addComponent<WatchVideo>();
      video->timeObj = timeObj;
      video->rewardObj = rewardObj;
      video->MinutesTime = sceneMinutes;
    });
    t.world->loadScene(kMenu);
    t.frames(1);  // built, and created, at the end of this frame; no frame step yet
  }
  UtcClock& clock() { return engine::utcClock(*t.world); }

  engine::PrefsStore& prefs() { return engine::prefs(*t.world); }
  // The fallback text tells a missing key from one that holds an empty string.
  std::string stored(const char* key) { return prefs().getString(key, "<absent>"); }
  void frame() { t.frames(1); }
  // Looks at both objects, so a state with both shown or both hidden satisfies neither this nor
  // availableShown.
  bool coolingDownShown() const { return timeObj->activeSelf() && !rewardObj->activeSelf(); }
  bool availableShown() const { return !timeObj->activeSelf() && rewardObj->activeSelf(); }
};

// ---- Creation and the first run ----------------------------------------------------------------

class WatchVideoCreation : public testing::TestWithParam<float> {};

// The parameter is the minutes set in the scene. Whatever it is, creation puts 5 in its place, and
// the stored end shows that the new value is the one used.
TEST_P(WatchVideoCreation, OverrulesTheSceneWithFiveMinutesAndTheAvailableMarker) {
  MenuRig rig(GetParam());
  EXPECT_EQ(rig.video->MinutesTime, 5.0f);
  EXPECT_TRUE(rig.availableShown());
  EXPECT_EQ(WatchVideo::Instance(*rig.t.world), rig.video);

  rig.video->WatchSuccess();
  EXPECT_EQ(rig.stored(WatchVideo::kNextBonusKey), "2026-03-01T10:05:00Z");
}

// Zero and negative minutes are included, as they would make the bonus available at once if they
// were kept.
INSTANTIATE_TEST_SUITE_P(SceneMinutes, WatchVideoCreation, testing::Values(60.0f, 30.0f, 0.0f, -1.0f));

TEST(WatchVideoFirstRun, StoresTheCurrentTimeAndIsAvailableAtOnce) {
  MenuRig rig;
  // Creation alone writes nothing to the prefs; the first frame does.
  ASSERT_FALSE(rig.prefs().hasKey(WatchVideo::kNextBonusKey));
  rig.frame();
  // The fraction is dropped, so the stored time is already 700 ms past and the bonus is open in
  // the same frame.
  EXPECT_EQ(rig.stored(WatchVideo::kNextBonusKey), "2026-03-01T10:00:00Z");
  EXPECT_TRUE(rig.availableShown());
  EXPECT_EQ(rig.label->text, "--");
  EXPECT_TRUE(rig.video->CanWatchVideo());
}

// ---- Cool-down -----------------------------------------------------------------------------

TEST(WatchVideoCoolDown, WatchSuccessStoresTheEndAndTheDayAndCountsDown) {
  MenuRig rig;
  rig.video->WatchSuccess();
  EXPECT_EQ(rig.stored(WatchVideo::kNextBonusKey), "2026-03-01T10:05:00Z");
  // The day of the watch is kept as its midnight, without the time.
  EXPECT_EQ(rig.stored(WatchVideo::kLastWatchKey), "2026-03-01T00:00:00Z");
  EXPECT_EQ(rig.video->GetLastDateTime(), WatchVideo::DateTime{kDay});
  EXPECT_FALSE(rig.video->CanWatchVideo());

  rig.frame();
  EXPECT_EQ(rig.label->text, "00:04:59");
  EXPECT_TRUE(rig.coolingDownShown());
}

struct ClockCase {
  double offsetSeconds;   // the device clock moved after a watch at 10:00:00.700, due at 10:05:00
  const char* countdown;  // null: available
};

void PrintTo(const ClockCase& c, std::ostream* os) { *os << "offset " << c.offsetSeconds << " s"; }

class WatchVideoDeviceClock : public testing::TestWithParam<ClockCase> {};

// The clock moves after the watch, so the stored end stays at 10:05:00 and only the reading
// changes.
TEST_P(WatchVideoDeviceClock, DecidesFromTheClockAtEachFrame) {
  MenuRig rig;
  rig.video->WatchSuccess();
  rig.clock().setOffsetSeconds(GetParam().offsetSeconds);
  rig.frame();
  if (GetParam().countdown) {
    EXPECT_TRUE(rig.coolingDownShown());
    EXPECT_EQ(rig.label->text, GetParam().countdown);
    EXPECT_FALSE(rig.video->CanWatchVideo());
  } else {
    EXPECT_TRUE(rig.availableShown());
    EXPECT_EQ(rig.label->text, "--");
    EXPECT_TRUE(rig.video->CanWatchVideo());
  }
}

// With 298.3 the clock reads 10:04:59 and one second is left. With 299.3 it reads exactly
// 10:05:00, and reaching the end is enough to open the bonus. With -3600 it reads 09:00:00.700, so
// the end is more than five minutes ahead and is replaced by 09:05:00, again 299.3 seconds away.
INSTANTIATE_TEST_SUITE_P(
    ForwardAndBack, WatchVideoDeviceClock,
    testing::Values(ClockCase{0.0, "00:04:59"}, ClockCase{298.3, "00:00:01"},
                    ClockCase{299.299, "00:00:00"},  // a millisecond to go still counts down
                    ClockCase{299.3, nullptr}, ClockCase{86400.0, nullptr},
                    // put back after the watch: a stored end more than the cool-down ahead counts
                    // as now plus the cool-down, so the jump never locks the bonus for longer
                    ClockCase{-3600.0, "00:04:59"}, ClockCase{299.3 - 93784.5, "00:04:59"},
                    ClockCase{-365.0 * 86400.0, "00:04:59"}));

TEST(WatchVideoCoolDown, AvailableFramesLeaveTheLastCountdownAlone) {
  MenuRig rig;
  rig.video->WatchSuccess();
  rig.frame();
  // Ten minutes on is past the end, so the marker turns round, while the label keeps the last text
  // written during the countdown.
  rig.clock().setOffsetSeconds(600);
  rig.frame();
  EXPECT_TRUE(rig.availableShown());
  EXPECT_EQ(rig.label->text, "00:04:59");
  rig.clock().setOffsetSeconds(0);
  rig.video->WatchSuccess();
  rig.frame();
  EXPECT_TRUE(rig.coolingDownShown());
}

struct ReadingPair {
  UtcClock::time_point first, second;  // the two readings of one frame step; due at 10:05:00
  const char* countdown;
};

void PrintTo(const ReadingPair& c, std::ostream* os) {
  *os << WatchVideo::ToText(c.first) << " then " << WatchVideo::ToText(c.second);
}

class WatchVideoClockWentBack : public testing::TestWithParam<ReadingPair> {};

TEST_P(WatchVideoClockWentBack, BetweenTwoReadingsShowsMinutesAndSeconds) {
  MenuRig rig;
  // The watch reads the clock itself, so it has to come before the queueing or it would use up the
  // readings meant for the frame.
  rig.video->WatchSuccess();
  ASSERT_TRUE(rig.clock().queueReading(GetParam().first));
  ASSERT_TRUE(rig.clock().queueReading(GetParam().second));
  rig.frame();
  EXPECT_TRUE(rig.coolingDownShown());
  EXPECT_EQ(rig.label->text, GetParam().countdown);
}

// In the first pair the end has passed at the first reading and is 4:59 away at the second. In the
// second pair the first reading is exactly at the end and the second lies over two hours before
// it. Both show the countdown, without an hours part.
INSTANTIATE_TEST_SUITE_P(Readings, WatchVideoClockWentBack,
                         testing::Values(ReadingPair{kDay + 10h + 6min, kDay + 10h + 1s, "04:59"},
                                         ReadingPair{kDay + 10h + 5min, kDay + 8h, "05:00"}));

TEST(WatchVideoCoolDown, CountdownGoesToTheFirstTextEvenWhenItIsHidden) {
  MenuRig rig;
  auto& second =
      rig.t.world->createObject("second", &rig.timeObj->transform()).addComponent<engine::Text>("--");
  // Hides the label's own object only; its parent still turns on for the countdown. The hidden
  // text must still be found ahead of its visible sibling.
  rig.label->gameObject().setActive(false);
  rig.video->WatchSuccess();
  rig.frame();
  EXPECT_EQ(rig.label->text, "00:04:59");
  EXPECT_EQ(second.text, "--");
}

struct FarCase {
  const char* stored;
  const char* countdown;  // null: available
};

void PrintTo(const FarCase& c, std::ostream* os) { *os << c.stored; }

class WatchVideoFarDates : public testing::TestWithParam<FarCase> {};

TEST_P(WatchVideoFarDates, ComeOutOfTheStoreAsOrdinaryDates) {
  MenuRig rig;
  // Written before the first frame step, which then finds a value and has no reason to store the
  // current time.
  rig.prefs().setString(WatchVideo::kNextBonusKey, GetParam().stored);
  rig.frame();
  if (GetParam().countdown) {
    EXPECT_TRUE(rig.coolingDownShown());
    EXPECT_EQ(rig.label->text, GetParam().countdown);
  } else {
    EXPECT_TRUE(rig.availableShown());
  }
  // An end more than the cool-down ahead is stored again as now plus the cool-down.
  EXPECT_EQ(rig.stored(WatchVideo::kNextBonusKey),
            GetParam().countdown ? "2026-03-01T10:05:00Z" : GetParam().stored);
}

// Year 9999 lies further ahead than the cool-down, so it is cut to five minutes from now. Year
// 0000 is past, so the bonus opens and the text stays as it was.
INSTANTIATE_TEST_SUITE_P(Years, WatchVideoFarDates,
                         testing::Values(FarCase{"9999-12-31T23:59:59Z", "00:04:59"},
                                         FarCase{"0000-01-01T00:00:00Z", nullptr}));

TEST(WatchVideoCoolDown, AHugeCoolDownStoresTheLastWritableDate) {
  MenuRig rig;
  // Set after creation, which would otherwise put 5 back.
  rig.video->MinutesTime = 1e30f;
  rig.video->WatchSuccess();
  // The end is far beyond any date that can be written, so it is held at the last one and must not
  // overflow into the past.
  EXPECT_EQ(rig.stored(WatchVideo::kNextBonusKey), "9999-12-31T23:59:59Z");
  // The stored end is closer than this cool-down, so it is not cut back, and the bonus stays
  // locked.
  EXPECT_FALSE(rig.video->CanWatchVideo());
}

// ---- Button --------------------------------------------------------------------------------

struct ClickCase {
  // Chooses whether a watch is made before the click.
  bool coolingDown;
  // The awardId before the click and the one expected after it; 0 means unmarked.
  int before, after;
};

void PrintTo(const ClickCase& c, std::ostream* os) {
  *os << (c.coolingDown ? "cooling down" : "available") << ", awardId " << c.before;
}

class WatchVideoOnClick : public testing::TestWithParam<ClickCase> {};

TEST_P(WatchVideoOnClick, MarksTheAwardOnlyWhenAvailableAndUnmarked) {
  MenuRig rig;
  if (GetParam().coolingDown) rig.video->WatchSuccess();
  // Set after the optional watch, so the click starts from exactly this value.
  rig.video->awardId = GetParam().before;
  rig.video->OnClick();
  EXPECT_EQ(rig.video->awardId, GetParam().after);
}

// A click turns 0 into 1 when the bonus is open and does nothing during the cool-down. An awardId
// of 2 shows that a mark already there is not overwritten.
INSTANTIATE_TEST_SUITE_P(States, WatchVideoOnClick,
                         testing::Values(ClickCase{false, 0, 1}, ClickCase{true, 0, 0},
                                         ClickCase{false, 2, 2}));

// ---- Stored texts that do not read back ----------------------------------------------------------

class WatchVideoUnreadable : public testing::TestWithParam<const char*> {};

TEST_P(WatchVideoUnreadable, CountsAsAbsentAndIsReported) {
  MenuRig rig;
  rig.prefs().setString(WatchVideo::kNextBonusKey, GetParam());
  rig.prefs().setString(WatchVideo::kLastWatchKey, GetParam());
  // Opened once the rig is built and the texts are stored, so the counts below cover only what the
  // reads report.
  engine::LogCapture log;

  // The question alone replaces the unreadable text with the current time; no frame is needed.
  EXPECT_TRUE(rig.video->CanWatchVideo());
  EXPECT_EQ(rig.stored(WatchVideo::kNextBonusKey), "2026-03-01T10:00:00Z");
  EXPECT_TRUE(log.contains(engine::LogLevel::Warning, WatchVideo::kNextBonusKey));

  // Falls back on the same date as a missing key, two days before today.
  EXPECT_EQ(rig.video->GetLastDateTime(), WatchVideo::InitDateTime(rig.clock()));
  EXPECT_TRUE(log.contains(engine::LogLevel::Warning, WatchVideo::kLastWatchKey));
  // One warning for each key, so the replaced or defaulted value was not reported twice.
  EXPECT_EQ(log.count(engine::LogLevel::Warning), 2u);

  rig.frame();  // the replaced value reads back: no further warning
  EXPECT_TRUE(rig.availableShown());
  EXPECT_EQ(log.count(engine::LogLevel::Warning), 2u);
}

INSTANTIATE_TEST_SUITE_P(Texts, WatchVideoUnreadable,
                         testing::Values("yesterday", "2026-02-30T00:00:00Z", "", "2026-01-01 00:00:00"));

// A missing key is the normal state before the first watch, so unlike an unreadable text it is not
// reported.
TEST(WatchVideoLastDate, AbsentIsTwoDaysBeforeTodayWithoutAWarning) {
  MenuRig rig;
  engine::LogCapture log;
  EXPECT_EQ(rig.video->GetLastDateTime(), WatchVideo::DateTime{kDay - days{2}});
  EXPECT_EQ(log.count(engine::LogLevel::Warning), 0u);
}

// A clock reading, the midnight of its day, and the midnight two days earlier that stands in for a
// missing last watch.
struct TodayCase {
  UtcClock::time_point now;
  sys_days today, init;
};

void PrintTo(const TodayCase& c, std::ostream* os) { *os << WatchVideo::ToText(c.now); }

class WatchVideoToday : public testing::TestWithParam<TodayCase> {};

TEST_P(WatchVideoToday, IsTheUtcDateAtMidnight) {
  // These functions take the clock directly, so no world is needed.
  UtcClock clock;
  clock.setFixed(GetParam().now);
  EXPECT_EQ(WatchVideo::GetToday(clock), WatchVideo::DateTime{GetParam().today});
  EXPECT_EQ(WatchVideo::InitDateTime(clock), WatchVideo::DateTime{GetParam().init});
}

// Going back two days from 1 March gives 28 February in the leap year 2024 but 27 February in
// 2026. The last case is one nanosecond before midnight, which still counts as 1 January, and its
// start date falls in the year before.
INSTANTIATE_TEST_SUITE_P(Boundaries, WatchVideoToday,
                         testing::Values(TodayCase{kWatchedAt, kDay, 2026y / February / 27},
                                         TodayCase{sys_days{2024y / March / 1}, 2024y / March / 1,
                                                   2024y / February / 28},
                                         TodayCase{sys_days{2026y / January / 1} + 24h - 1ns,
                                                   2026y / January / 1, 2025y / December / 30}));

// ---- Instance --------------------------------------------------------------------------------

TEST(WatchVideoInstance, FallsBackOnAnActiveOneAndKeepsIt) {
  engine::test::TestWorld t;
  engine::utcClock(*t.world).setFixed(kWatchedAt);
  auto& hidden = t.world->createObject("hidden").addComponent<WatchVideo>();
  hidden.gameObject().setActive(false);
  auto& shown = t.world->createObject("shown").addComponent<WatchVideo>();
  auto& latest = t.world->createObject("latest").addComponent<WatchVideo>();
  // Each new component takes over as the instance, so the last one made is current.
  ASSERT_EQ(WatchVideo::Instance(*t.world), &latest);

  t.world->destroy(latest.gameObject());
  // The frame carries out the destruction; Instance is asked only after it.
  t.frames(1);
  // With the current one gone, an active component is looked up, and the hidden one is passed over
  // although it was made first.
  EXPECT_EQ(WatchVideo::Instance(*t.world), &shown);
  shown.gameObject().setActive(false);
  EXPECT_EQ(WatchVideo::Instance(*t.world), &shown);  // kept once taken

  t.world->destroy(shown.gameObject());
  t.frames(1);
  EXPECT_EQ(WatchVideo::Instance(*t.world), nullptr);
  // Asked twice because finding nothing must not be remembered: once the hidden one is active, the
  // next call has to find it.
  EXPECT_EQ(WatchVideo::Instance(*t.world), nullptr);
  hidden.gameObject().setActive(true);
  EXPECT_EQ(WatchVideo::Instance(*t.world), &hidden);
  EXPECT_EQ(WatchVideo::Instance(*t.world), &hidden);
}

TEST(WatchVideoInstance, EachGameHasItsOwn) {
  engine::test::TestWorld a, b;
  engine::utcClock(*a.world).setFixed(kWatchedAt);
  engine::utcClock(*b.world).setFixed(kWatchedAt);
  auto& inA = a.world->createObject("bonus").addComponent<WatchVideo>();
  // The second world has no component yet, and must not be given the one from the first. Having
  // answered null, it still finds its own later.
  EXPECT_EQ(WatchVideo::Instance(*b.world), nullptr);
  EXPECT_EQ(WatchVideo::Instance(*a.world), &inA);
  auto& inB = b.world->createObject("bonus").addComponent<WatchVideo>();
  EXPECT_EQ(WatchVideo::Instance(*a.world), &inA);
  EXPECT_EQ(WatchVideo::Instance(*b.world), &inB);
}

}  // namespace

// The clock put back by a year after a watch: the countdown starts from the cool-down and the
// bonus comes back when it runs out, not a year later.
TEST(WatchVideoCoolDown, AClockPutBackAfterAWatchLocksTheBonusForTheCoolDownOnly) {
  MenuRig rig;
  // The watch happens a year ahead, so the stored end is 10:05:00 on 1 March 2027.
  rig.clock().setOffsetSeconds(365.0 * 86400.0);
  rig.video->WatchSuccess();
  rig.clock().setOffsetSeconds(0.0);
  // With the clock back in 2026, this frame replaces the stored end with 10:05:00 today.
  rig.frame();
  EXPECT_EQ(rig.label->text, "00:04:59");
  // Now 10:05:01.700, just past the new end; with the old end the bonus would stay locked for
  // another year.
  rig.clock().setFixed(kWatchedAt + 301s);
  rig.frame();
  EXPECT_TRUE(rig.availableShown());
  EXPECT_TRUE(rig.video->CanWatchVideo());
}

// A steady frame neither re-reads the stored text nor rewrites the label while the shown second
// is the same; a change of the stored value is still seen.
TEST(WatchVideoCoolDown, TheCountdownIsRewrittenOnlyWhenItsTextChanges) {
  MenuRig rig;
  rig.video->WatchSuccess();
  rig.frame();
  ASSERT_EQ(rig.label->text, "00:04:59");
  // Text the countdown would never write, so any rewrite of the label shows. The clock is fixed,
  // so the next frame falls in the same second.
  rig.label->text = "marker";
  rig.frame();
  EXPECT_EQ(rig.label->text, "marker");
  // At 10:00:02.700 there are 297.3 seconds left, so the shown second changes and the label is
  // written again.
  rig.clock().setFixed(kWatchedAt + 2s);
  rig.frame();
  EXPECT_EQ(rig.label->text, "00:04:57");
  // Changes the prefs behind the component's back, to an end already past, so a remembered end
  // that is not checked against the store would keep counting down.
  rig.prefs().setString(WatchVideo::kNextBonusKey, "2026-03-01T10:00:00Z");
  rig.frame();
  EXPECT_TRUE(rig.availableShown());
}
