/*
 * Checks the clock texts in both directions: exact output for chosen values, and tables of typed
 * text with the value each must give or a mark that it is refused. The marks are numbers no
 * accepted value can have, year 0 and hour -1.
 */
#include "kit/command/clock_text.h"

#include <gtest/gtest.h>

namespace shell {
namespace {

TEST(ClockTextTest, ShowsTheDateAndATwelveHourTime) {
  // The weekday is passed in as 2 and shown as "Tue"; the formatter does not derive it from the
  // date.
  EXPECT_EQ(format_date(Date{2026, 12, 22, 2}), "Tue 12-22-2026");
  EXPECT_EQ(format_time_of_day(TimeOfDay{7, 4, 9, 52}), " 7:04:09.52a");
  EXPECT_EQ(format_time_of_day(TimeOfDay{0, 0, 0, 0}), "12:00:00.00a");
  EXPECT_EQ(format_time_of_day(TimeOfDay{23, 59, 1, 5}), "11:59:01.05p");
}

// "02-29-2100" falls to the year limit of 2099 before the leap rule is asked, while "02-29-2023"
// passes that limit and fails on the length of February.
TEST(ClockTextTest, ReadsDatesThatExist) {
  struct DateCase {
    const char* text;
    int year;  // 0: refused
    int month;
    int day;
  };
  for (const DateCase& expected :
       {DateCase{"12-25-2026", 2026, 12, 25}, DateCase{"1/2/80", 1980, 1, 2},
        DateCase{"2.29.2024", 2024, 2, 29}, DateCase{"02-29-2100", 0, 0, 0},
        DateCase{"02-29-2023", 0, 0, 0}, DateCase{"13-01-2026", 0, 0, 0},
        DateCase{"12-25", 0, 0, 0}, DateCase{"12-25-1979", 0, 0, 0}, DateCase{"a-b-c", 0, 0, 0},
        DateCase{"12--25-26", 0, 0, 0}}) {
    const std::optional<Date> date = parse_date(expected.text);
    ASSERT_EQ(date.has_value(), expected.year != 0) << expected.text;
    if (!date) continue;
    EXPECT_EQ(date->year, expected.year) << expected.text;
    EXPECT_EQ(date->month, expected.month) << expected.text;
    EXPECT_EQ(date->day, expected.day) << expected.text;
  }
}

// "24:00" fails the 24-hour range, "13p" the stricter 1 to 12 that a half-day letter brings.
TEST(ClockTextTest, ReadsTimesInTwentyFourOrTwelveHours) {
  struct TimeCase {
    const char* text;
    int hour;  // -1: refused
    int minute;
  };
  for (const TimeCase& expected :
       {TimeCase{"7", 7, 0}, TimeCase{"23:59:59.99", 23, 59}, TimeCase{"11:30p", 23, 30},
        TimeCase{"12:05a", 0, 5}, TimeCase{"12p", 12, 0}, TimeCase{"24:00", -1, 0},
        TimeCase{"13p", -1, 0}, TimeCase{"10:60", -1, 0}, TimeCase{"", -1, 0},
        TimeCase{"1:2:3:4:5", -1, 0}}) {
    const std::optional<TimeOfDay> time = parse_time_of_day(expected.text);
    ASSERT_EQ(time.has_value(), expected.hour >= 0) << expected.text;
    if (!time) continue;
    EXPECT_EQ(time->hour, expected.hour) << expected.text;
    EXPECT_EQ(time->minute, expected.minute) << expected.text;
  }
}

}  // namespace
}  // namespace shell
