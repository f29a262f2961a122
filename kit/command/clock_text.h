#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace shell {

// A calendar date and a time of day as DATE and TIME read and show them.
struct Date {
  int year = 1980;
  int month = 1;
  int day = 1;
  int weekday = 0;  // 0 Sunday; only shown
};
struct TimeOfDay {
  int hour = 0;
  int minute = 0;
  int second = 0;
  int hundredths = 0;
};

// "Tue 12-22-2026".
std::string format_date(const Date& date);
// " 7:04:09.52p": a 12-hour clock with "a" or "p" after it.
std::string format_time_of_day(const TimeOfDay& time);

// A date typed as mm-dd-yy or mm-dd-yyyy ("-", "/" or "." between the parts); two-digit years
// 80 to 99 are 19xx, the others 20xx. None for a date that does not exist or lies outside 1980
// to 2099.
std::optional<Date> parse_date(std::string_view text);
// A time typed as hh[:mm[:ss[.hh]]], in 24 hours or followed by "a" or "p". None when a part is
// out of its range.
std::optional<TimeOfDay> parse_time_of_day(std::string_view text);

}  // namespace shell
