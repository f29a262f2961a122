#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace dbservices {

// How DBDATE writes a date: the order of month, day and year, the year's digits and the
// separator ('\0' for none). "MDY4/" is the default.
struct DateFormat {
  char order[3] = {'M', 'D', 'Y'};
  int year_digits = 4;
  char separator = '/';
};

// DBDATE's value as a format; an empty or malformed value gives the default.
DateFormat date_format_from_dbdate(std::string_view dbdate);

struct Date {
  int year = 1899;
  int month = 12;
  int day = 31;
};

// A text given for a DATE column: an ISO date (1995-03-07), or the fields in DBDATE's order
// separated by any one of "/-. " (or none, for a format without separator). A year of one or
// two digits is in the 1900s, as the system's programs wrote it before 2000; four digits stand
// as they are. The status on failure: -1204 year, -1205 month, -1206 day, -1218 not a date.
std::variant<Date, int> read_date(std::string_view text, const DateFormat& format);

// The ISO form in which dates are stored: "1995-03-07".
std::string iso_date_text(const Date& date);
std::optional<Date> from_iso_date_text(std::string_view text);

// DATE as DBDATE writes it: "03/07/1995" for MDY4/.
std::string formatted_date(const Date& date, const DateFormat& format);

// A date from the engine's day number (1 is 1900-01-01, 0 is 1899-12-31).
Date date_from_day_number(long long day_number);

}  // namespace dbservices
