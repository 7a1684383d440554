#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <limits>
#include <ostream>

#include "os/UtcClock.h"

using engine::UtcClock;
using namespace std::chrono;

namespace {

const UtcClock::time_point kNoon = sys_days{2026y / March / 1} + 12h;

struct UtcClockTest : testing::Test {
  UtcClockTest() { UtcClock::reset(); }
  ~UtcClockTest() override { UtcClock::reset(); }
};

TEST_F(UtcClockTest, FixedTimeStandsStillAndTheOffsetShiftsIt) {
  UtcClock::setFixed(kNoon);
  EXPECT_EQ(UtcClock::now(), kNoon);
  EXPECT_EQ(UtcClock::now(), kNoon);
  UtcClock::setOffsetSeconds(-90061.25);
  EXPECT_EQ(UtcClock::now(), kNoon - 25h - 1min - 1s - 250ms);
  UtcClock::setOffsetSeconds(3600);
  EXPECT_EQ(UtcClock::now(), kNoon + 1h);
  EXPECT_EQ(UtcClock::offsetSeconds(), 3600.0);
}

TEST_F(UtcClockTest, WithoutAFixedTimeFollowsTheSystemClockPlusTheOffset) {
  UtcClock::setFixed(kNoon - 1000h);
  UtcClock::clearFixed();
  UtcClock::setOffsetSeconds(7200);
  auto before = system_clock::now();
  auto read = UtcClock::now();
  auto after = system_clock::now();
  EXPECT_GE(read, before + 2h);
  EXPECT_LE(read, after + 2h);
}

TEST_F(UtcClockTest, QueuedReadingsComeFirstInOrderThenTheFixedTime) {
  UtcClock::setFixed(kNoon);
  UtcClock::setOffsetSeconds(60);
  ASSERT_TRUE(UtcClock::queueReading(kNoon + 1h));
  ASSERT_TRUE(UtcClock::queueReading(kNoon - 1h));
  EXPECT_EQ(UtcClock::now(), kNoon + 1h + 1min);
  EXPECT_EQ(UtcClock::now(), kNoon - 1h + 1min);
  EXPECT_EQ(UtcClock::now(), kNoon + 1min);
}

TEST_F(UtcClockTest, QueueHoldsAFewReadingsAndRefusesMore) {
  UtcClock::setFixed(kNoon);
  for (std::size_t i = 0; i < UtcClock::kMaxQueued; ++i)
    ASSERT_TRUE(UtcClock::queueReading(kNoon + hours(i + 1)));
  EXPECT_FALSE(UtcClock::queueReading(kNoon - 1h));
  for (std::size_t i = 0; i < UtcClock::kMaxQueued; ++i) EXPECT_EQ(UtcClock::now(), kNoon + hours(i + 1));
  EXPECT_EQ(UtcClock::now(), kNoon);
  EXPECT_TRUE(UtcClock::queueReading(kNoon - 1h));  // room again once drained
  EXPECT_EQ(UtcClock::now(), kNoon - 1h);
}

TEST_F(UtcClockTest, ResetDropsFixedTimeQueueAndOffset) {
  UtcClock::setFixed(kNoon - 1000h);
  UtcClock::setOffsetSeconds(-3600);
  UtcClock::queueReading(kNoon - 2000h);
  UtcClock::reset();
  EXPECT_EQ(UtcClock::offsetSeconds(), 0.0);
  auto before = system_clock::now();
  auto read = UtcClock::now();
  EXPECT_GE(read, before);
  EXPECT_LE(read, system_clock::now());
}

struct OffsetCase {
  double requested;
  double kept;
};

void PrintTo(const OffsetCase& c, std::ostream* os) { *os << c.requested; }

class UtcClockOffset : public testing::TestWithParam<OffsetCase> {};

TEST_P(UtcClockOffset, StaysWithinWhatTheClockCanHold) {
  UtcClock::reset();
  UtcClock::setFixed(kNoon);
  UtcClock::setOffsetSeconds(GetParam().requested);
  EXPECT_EQ(UtcClock::offsetSeconds(), GetParam().kept);
  EXPECT_EQ(UtcClock::now(),
            kNoon + round<UtcClock::time_point::duration>(duration<double>(GetParam().kept)));
  UtcClock::reset();
}

INSTANTIATE_TEST_SUITE_P(Extremes, UtcClockOffset,
                         testing::Values(OffsetCase{1e300, UtcClock::kMaxOffsetSeconds},
                                         OffsetCase{-1e300, -UtcClock::kMaxOffsetSeconds},
                                         OffsetCase{std::numeric_limits<double>::infinity(), 0.0},
                                         OffsetCase{std::nan(""), 0.0}, OffsetCase{-0.5, -0.5}));

}  // namespace
