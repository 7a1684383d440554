/*
 * Checks how WatchVideo turns instants into UTC text and back. One parameterized suite runs known
 * pairs of text and epoch seconds through both directions, and another feeds ParseText strings it
 * has to refuse. The two plain tests cover instants that the text cannot hold exactly, either
 * finer than a second or outside four-digit years.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <ostream>
#include <string>

#include "ads/WatchVideo.h"

using hunt::WatchVideo;
using namespace std::chrono;

namespace {

struct Instant {
  const char* text;
  long long epochSeconds;  // as `date -u +%s` gives it
};

// GoogleTest finds this by argument lookup and names the failing case by its text; without it the
// struct would be printed as raw bytes.
void PrintTo(const Instant& c, std::ostream* os) { *os << c.text; }

class DateTextRoundTrip : public testing::TestWithParam<Instant> {};

TEST_P(DateTextRoundTrip, WritesAndReadsBackToTheSecond) {
  const Instant& c = GetParam();
  WatchVideo::DateTime at{seconds{c.epochSeconds}};
  EXPECT_EQ(WatchVideo::ToText(at), c.text);
  // An assertion that ends the test, because the next line dereferences the optional.
  ASSERT_EQ(WatchVideo::ParseText(c.text), at);
  EXPECT_EQ(WatchVideo::ToText(*WatchVideo::ParseText(c.text)), c.text);
}

// Neighbouring seconds on both sides of a day, year or epoch boundary catch an error of one. The
// instant at -1 needs division that rounds down: rounding toward zero would put it on 1 January
// 1970. Years 0000 and 9999 are the ends of what four digits can write.
INSTANTIATE_TEST_SUITE_P(
    Calendar, DateTextRoundTrip,
    testing::Values(Instant{"1970-01-01T00:00:00Z", 0}, Instant{"1969-12-31T23:59:59Z", -1},
                    Instant{"1999-12-31T23:59:59Z", 946684799}, Instant{"2000-01-01T00:00:00Z", 946684800},
                    Instant{"2000-02-29T12:34:56Z", 951827696},  // century leap year
                    Instant{"2024-02-29T23:59:59Z", 1709251199},
                    Instant{"1900-03-01T00:00:00Z", -2203891200},  // 1900 had no 29th
                    Instant{"2100-02-28T23:59:59Z", 4107542399}, Instant{"2026-03-01T10:00:00Z", 1772359200},
                    Instant{"0000-01-01T00:00:00Z", -62167219200},
                    Instant{"9999-12-31T23:59:59Z", 253402300799}));

// Shared by the two lists below: texts of the wrong shape, and texts of the right shape that name
// no real instant.
class DateTextRejects : public testing::TestWithParam<const char*> {};

TEST_P(DateTextRejects, AnythingButTheExactForm) {
  EXPECT_EQ(WatchVideo::ParseText(GetParam()), std::nullopt);
}

// Most of these are one slip away from a valid text, such as a lower-case letter, a space in front
// or a missing digit. The sign in +026 would get past a number parser that accepts signs.
INSTANTIATE_TEST_SUITE_P(Malformed, DateTextRejects,
                         testing::Values("", "-", "yesterday", "2026-01-01 00:00:00", "2026-01-01T00:00:00",
                                         "2026-01-01t00:00:00Z", "2026-01-01T00:00:00z",
                                         "2026-01-01T00:00:00ZZ", " 2026-01-01T00:00:00Z",
                                         "2026-01-01T00:00:00.000Z", "2026-01-01T00:00:00+00:00",
                                         "2026-1-01T00:00:00Z", "+026-01-01T00:00:00Z",
                                         "2026-01-01T0a:00:00Z", "2026/01/01T00:00:00Z"));

// 1900 is no leap year, as a century must divide by 400. Hour 24 and second 60 are refused too,
// not carried over into the next day or minute.
INSTANTIATE_TEST_SUITE_P(OutOfRange, DateTextRejects,
                         testing::Values("2026-02-30T00:00:00Z", "2025-02-29T00:00:00Z",
                                         "1900-02-29T00:00:00Z", "2026-04-31T00:00:00Z",
                                         "2026-00-10T00:00:00Z", "2026-13-01T00:00:00Z",
                                         "2026-01-00T00:00:00Z", "2026-01-32T00:00:00Z",
                                         "2026-01-01T24:00:00Z", "2026-01-01T23:60:00Z",
                                         "2026-12-31T23:59:60Z"));

TEST(DateText, DropsFractionsTowardThePast) {
  sys_days day = 2026y / March / 1;
  EXPECT_EQ(WatchVideo::ToText(day + 10h + 700ms), "2026-03-01T10:00:00Z");
  // One nanosecond before ten already belongs to the second before.
  EXPECT_EQ(WatchVideo::ToText(day + 10h - 1ns), "2026-03-01T09:59:59Z");
  // Before 1970 the count is negative, so cutting toward zero would give midnight of 1 January
  // instead.
  EXPECT_EQ(WatchVideo::ToText(sys_days{1970y / January / 1} - 500ms), "1969-12-31T23:59:59Z");
}

TEST(DateText, WritesInstantsBeyondFourDigitYearsAsTheNearestItCanRead) {
  // One second past the last instant of the round-trip list. Holding it at the limit keeps the
  // text at four year digits, so ParseText can still read it.
  EXPECT_EQ(WatchVideo::ToText(WatchVideo::DateTime{seconds{253402300800}}), "9999-12-31T23:59:59Z");
  EXPECT_EQ(WatchVideo::ToText(WatchVideo::DateTime::max()), "9999-12-31T23:59:59Z");
  EXPECT_EQ(WatchVideo::ToText(WatchVideo::DateTime::min()), "0000-01-01T00:00:00Z");
}

}  // namespace
