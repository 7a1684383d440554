/*
 * Checks which time UtcClock reports and how its offset is applied. A reading comes from the queue
 * first, then from the fixed time, and from the system clock when neither is set; the offset is
 * added in all three cases. The tests set these sources in different combinations and compare now
 * with exact instants, or bracket it between two system readings where the real clock is used.
 */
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

// GoogleTest builds a new fixture for each test, so no fixed time, queue or offset carries over.
struct UtcClockTest : testing::Test {
  UtcClock clock;
};

TEST_F(UtcClockTest, FixedTimeStandsStillAndTheOffsetShiftsIt) {
  clock.setFixed(kNoon);
  EXPECT_EQ(clock.now(), kNoon);
  EXPECT_EQ(clock.now(), kNoon);
  // 90061.25 seconds are 25 hours, 1 minute, 1 second and 250 ms. The quarter is exact in binary,
  // so equality can be asked for.
  clock.setOffsetSeconds(-90061.25);
  EXPECT_EQ(clock.now(), kNoon - 25h - 1min - 1s - 250ms);
  // A new offset replaces the old one; it is not added to it.
  clock.setOffsetSeconds(3600);
  EXPECT_EQ(clock.now(), kNoon + 1h);
  EXPECT_EQ(clock.offsetSeconds(), 3600.0);
}

TEST_F(UtcClockTest, WithoutAFixedTimeFollowsTheSystemClockPlusTheOffset) {
  // A fixed time far in the past would show in the reading if clearFixed left it in force.
  clock.setFixed(kNoon - 1000h);
  clock.clearFixed();
  clock.setOffsetSeconds(7200);
  auto before = system_clock::now();
  auto read = clock.now();
  auto after = system_clock::now();
  EXPECT_GE(read, before + 2h);
  EXPECT_LE(read, after + 2h);
}

TEST_F(UtcClockTest, QueuedReadingsComeFirstInOrderThenTheFixedTime) {
  clock.setFixed(kNoon);
  clock.setOffsetSeconds(60);
  ASSERT_TRUE(clock.queueReading(kNoon + 1h));
  ASSERT_TRUE(clock.queueReading(kNoon - 1h));
  // The queued time wins over the fixed one and still gets the offset of one minute. Each call
  // uses up one reading, even one that goes backwards.
  EXPECT_EQ(clock.now(), kNoon + 1h + 1min);
  EXPECT_EQ(clock.now(), kNoon - 1h + 1min);
  EXPECT_EQ(clock.now(), kNoon + 1min);
}

TEST_F(UtcClockTest, QueueHoldsAFewReadingsAndRefusesMore) {
  clock.setFixed(kNoon);
  for (std::size_t i = 0; i < UtcClock::kMaxQueued; ++i)
    ASSERT_TRUE(clock.queueReading(kNoon + hours(i + 1)));
  // The refused reading must not push out a queued one: the loop below still finds all of them in
  // order, and then the fixed time.
  EXPECT_FALSE(clock.queueReading(kNoon - 1h));
  for (std::size_t i = 0; i < UtcClock::kMaxQueued; ++i) EXPECT_EQ(clock.now(), kNoon + hours(i + 1));
  EXPECT_EQ(clock.now(), kNoon);
  EXPECT_TRUE(clock.queueReading(kNoon - 1h));  // room again once drained
  EXPECT_EQ(clock.now(), kNoon - 1h);
}

TEST_F(UtcClockTest, ResetDropsFixedTimeQueueAndOffset) {
  // All three settings pull the reading into the past, so any one that survives the reset fails
  // the lower bound below.
  clock.setFixed(kNoon - 1000h);
  clock.setOffsetSeconds(-3600);
  clock.queueReading(kNoon - 2000h);
  clock.reset();
  EXPECT_EQ(clock.offsetSeconds(), 0.0);
  auto before = system_clock::now();
  auto read = clock.now();
  EXPECT_GE(read, before);
  EXPECT_LE(read, system_clock::now());
}

// The offset asked for and the one the clock is expected to hold afterwards.
struct OffsetCase {
  double requested;
  double kept;
};

void PrintTo(const OffsetCase& c, std::ostream* os) { *os << c.requested; }

class UtcClockOffset : public testing::TestWithParam<OffsetCase> {};

TEST_P(UtcClockOffset, StaysWithinWhatTheClockCanHold) {
  UtcClock clock;
  clock.setFixed(kNoon);
  clock.setOffsetSeconds(GetParam().requested);
  EXPECT_EQ(clock.offsetSeconds(), GetParam().kept);
  // The expected instant is rounded to the clock's own tick, so now has to round as well and must
  // not overflow at the largest offset.
  EXPECT_EQ(clock.now(), kNoon + round<UtcClock::time_point::duration>(duration<double>(GetParam().kept)));
}

// Huge finite offsets are held at the limit, while infinity and NaN become 0. An ordinary fraction
// passes unchanged.
INSTANTIATE_TEST_SUITE_P(Extremes, UtcClockOffset,
                         testing::Values(OffsetCase{1e300, UtcClock::kMaxOffsetSeconds},
                                         OffsetCase{-1e300, -UtcClock::kMaxOffsetSeconds},
                                         OffsetCase{std::numeric_limits<double>::infinity(), 0.0},
                                         OffsetCase{std::nan(""), 0.0}, OffsetCase{-0.5, -0.5}));

}  // namespace
