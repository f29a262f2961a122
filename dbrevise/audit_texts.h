#pragma once

#include <string>

namespace dbrevise {

// The local date and time as the audit writer reads them.
struct LocalDateTime {
  int year = 1995;  // the full year
  int month = 1;    // 1 to 12
  int day = 1;
  int hour = 0;  // 0 to 23
  int minute = 0;
};

// The date text for adate, month/day/year: "03/07/95" with the years since 1900 up to 1999,
// and from 2000 on the year in four digits ("01/15/2000"), which the engine reads without
// doubt where the years since 1900 would have three digits.
std::string audit_date_text(const LocalDateTime& moment);

// The time text for atime on the 12-hour clock, always 7 characters: "12:05am", "01:07pm".
std::string audit_time_text(const LocalDateTime& moment);

}  // namespace dbrevise
