// Civil date-times: ISO parsing, day arithmetic, days between.
#include "engine/core/DateTime.h"

#include <gtest/gtest.h>

namespace easel {
namespace {

TEST(DateTimeTest, ParsingAndArithmetic) {
    // 2026 is not a leap year, while 2028 below is.
    EXPECT_FALSE(DateTime::ParseIso("2026-02-29T00:00:00"));
    EXPECT_FALSE(DateTime::ParseIso("2026-01-01T24:00:00"));
    EXPECT_FALSE(DateTime::ParseIso("2026-01-01 10:00:00"));
    EXPECT_TRUE(DateTime::ParseIso("2028-02-29T23:59:59"));
    const DateTime d = *DateTime::ParseIso("2019-11-07T21:30:15");
    EXPECT_EQ(d.Date().ToIsoString(), "2019-11-07T00:00:00");
    EXPECT_EQ(d.AddDays(30).ToIsoString(), "2019-12-07T21:30:15");
    EXPECT_EQ(d.dayOfWeek(), 4);  // a Thursday
    // From 7 November, 23 days reach the 30th, 31 more reach 31 December and one more reaches 1
    // January, which makes 55. The earlier clock time on the second date does not lower the count.
    EXPECT_EQ(DateTime::DaysBetween(d, *DateTime::ParseIso("2020-01-01T00:00:01")), 55);
    EXPECT_EQ(DateTime::DaysBetween(d, d.AddHours(2)), 0);
    EXPECT_EQ(DateTime::DaysBetween(d, d.AddHours(3)), 1);  // crosses midnight
}

}  // namespace
}  // namespace easel
