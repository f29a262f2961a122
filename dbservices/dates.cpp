/*
 * Converts dates between text, the Date fields and the engine's day number. A DBDATE value is
 * first parsed into a DateFormat, which then steers both read_date and formatted_date, while the
 * ISO form is read the same way whatever the format. Reading splits the text into digit fields and
 * passes them to checked, which returns either a real calendar date or the status of the first bad
 * field. Nothing is kept between calls.
 */
#include "dbservices/dates.h"

#include <cctype>
#include <cstdio>
#include <vector>

#include "dbservices/statuses.h"

namespace dbservices {

namespace {

// Century years are leap years only when divisible by 400: 1900 is not one, 2000 is.
bool is_leap_year(int year) {
  return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

// The month must already be known to be 1 to 12, since it indexes the table.
int days_in_month(int year, int month) {
  constexpr int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (month == 2 && is_leap_year(year)) return 29;
  return days[month - 1];
}

bool is_digit(char character) {
  return std::isdigit(static_cast<unsigned char>(character)) != 0;
}

// Expects digits only and does not guard against overflow; the callers pass at most four. An empty
// text gives 0.
int number_of(std::string_view digits) {
  int value = 0;
  for (const char digit : digits) value = value * 10 + (digit - '0');
  return value;
}

// Checks the fields in the order year, month, day, as the engine reports them.
std::variant<Date, int> checked(int year, int month, int day) {
  // The order is also needed for the lookup: days_in_month may be called only once the month is in
  // range. 1900-02-29 passes the first two tests and fails the third, as that February has 28
  // days.
  if (year < 1 || year > 9999) return status::invalid_year;
  if (month < 1 || month > 12) return status::invalid_month;
  if (day < 1 || day > days_in_month(year, month)) return status::invalid_day;
  return Date{year, month, day};
}

// "1995-03-07" taken apart; none when the text does not have that shape.
std::optional<std::variant<Date, int>> read_iso(std::string_view text) {
  // None means "not ISO, try another form", whereas a text of ISO shape with a bad field is final:
  // "1995-13-01" gives invalid_month.
  if (text.size() != 10 || text[4] != '-' || text[7] != '-') return std::nullopt;
  for (const std::size_t place : {0, 1, 2, 3, 5, 6, 8, 9}) {
    if (!is_digit(text[place])) return std::nullopt;
  }
  return checked(number_of(text.substr(0, 4)), number_of(text.substr(5, 2)),
                 number_of(text.substr(8, 2)));
}

// The digit groups of TEXT split at single separators; none when anything else is in it.
std::optional<std::vector<std::string_view>> digit_groups(std::string_view text) {
  std::vector<std::string_view> groups;
  std::size_t start = 0;
  // The loop runs one step past the end so that the last group is closed as if a separator
  // followed. "3/7/95" gives "3", "7" and "95".
  for (std::size_t index = 0; index <= text.size(); ++index) {
    if (index < text.size() && is_digit(text[index])) continue;
    // Separators may be mixed, and the one in the format is not insisted on: "3-7/95" splits as
    // well.
    if (index < text.size() && std::string_view("/-. ").find(text[index]) == std::string_view::npos)
      return std::nullopt;
    if (index == start) return std::nullopt;  // two separators together, or one at an end
    groups.push_back(text.substr(start, index - start));
    start = index + 1;
  }
  return groups;
}

// The three fields of a date written without separators: two digits each, the year two or four.
std::optional<std::vector<std::string_view>> fixed_groups(std::string_view text,
                                                          const DateFormat& format) {
  if (text.size() != 6 && text.size() != 8) return std::nullopt;
  for (const char character : text) {
    if (!is_digit(character)) return std::nullopt;
  }
  // The text's length decides the year's width, not the format's year_digits. In the order M, D,
  // Y, "030795" gives "03", "07", "95" and "03071995" gives "03", "07", "1995".
  const std::size_t year_length = text.size() - 4;
  std::vector<std::string_view> groups;
  std::size_t place = 0;
  for (const char field : format.order) {
    const std::size_t length = field == 'Y' ? year_length : 2;
    groups.push_back(text.substr(place, length));
    place += length;
  }
  return groups;
}

std::string_view trimmed(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  return text;
}

}  // namespace

// Expects M, D and Y once each in any order, a 2 or 4 right after the Y, then exactly one
// separator character. Any departure gives the default format as a whole, never a half-filled one.
DateFormat date_format_from_dbdate(std::string_view dbdate) {
  DateFormat format;
  int fields = 0;
  bool seen[3] = {false, false, false};  // M, D, Y
  std::size_t index = 0;
  for (; index < dbdate.size() && fields < 3; ++index) {
    const char field = static_cast<char>(std::toupper(static_cast<unsigned char>(dbdate[index])));
    const std::size_t slot = std::string_view("MDY").find(field);
    if (slot == std::string_view::npos || seen[slot]) return DateFormat{};
    seen[slot] = true;
    format.order[fields++] = field;
    if (field == 'Y') {
      if (index + 1 >= dbdate.size() || (dbdate[index + 1] != '2' && dbdate[index + 1] != '4'))
        return DateFormat{};
      // Stepping over the digit here lets the loop continue at the next letter. In "Y4MD-" the Y
      // is at 0 and its digit at 1, M and D follow at 2 and 3, and the loop ends with index 4 on
      // the separator.
      format.year_digits = dbdate[++index] - '0';
    }
  }
  if (fields != 3 || index + 1 != dbdate.size()) return DateFormat{};
  const char separator = dbdate[index];
  // A '0' in DBDATE means no separator, kept as a null character, which sends read_date to
  // fixed_groups.
  format.separator = separator == '0' ? '\0' : separator;
  return format;
}

std::variant<Date, int> read_date(std::string_view text, const DateFormat& format) {
  text = trimmed(text);
  if (const std::optional<std::variant<Date, int>> iso = read_iso(text)) return *iso;
  std::optional<std::vector<std::string_view>> groups =
      format.separator == '\0' ? fixed_groups(text, format) : digit_groups(text);
  if (!groups || groups->size() != 3) return status::not_a_date;
  int year = 0;
  int month = 0;
  int day = 0;
  for (std::size_t field = 0; field < 3; ++field) {
    const std::string_view digits = (*groups)[field];
    // Field lengths are judged in the format's order, before any range: with D first, "123/13/95"
    // gives invalid_day although the month is wrong too.
    switch (format.order[field]) {
      case 'Y':
        if (digits.size() == 3 || digits.size() > 4) return status::invalid_year;
        year = number_of(digits);
        // The number of digits decides, not the value: "95" becomes 1995 and "05" becomes 1905,
        // while "0095" stays the year 95.
        if (digits.size() <= 2) year += 1900;
        break;
      case 'M':
        if (digits.size() > 2) return status::invalid_month;
        month = number_of(digits);
        break;
      default:
        if (digits.size() > 2) return status::invalid_day;
        day = number_of(digits);
        break;
    }
  }
  return checked(year, month, day);
}

std::string iso_date_text(const Date& date) {
  // Zero padding gives ten characters for years 1 to 9999, the exact length read_iso demands.
  char text[16];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d", date.year, date.month, date.day);
  return text;
}

// Stricter than read_date: blanks are not trimmed and no DBDATE form is tried. An impossible date
// gives none, without its status.
std::optional<Date> from_iso_date_text(std::string_view text) {
  const std::optional<std::variant<Date, int>> iso = read_iso(text);
  if (!iso || !std::holds_alternative<Date>(*iso)) return std::nullopt;
  return std::get<Date>(*iso);
}

std::string formatted_date(const Date& date, const DateFormat& format) {
  std::string text;
  for (std::size_t field = 0; field < 3; ++field) {
    if (field > 0 && format.separator != '\0') text += format.separator;
    char digits[8];
    switch (format.order[field]) {
      case 'Y':
        // Two digits lose the century: 2005 is written "05", which read_date would take as 1905.
        if (format.year_digits == 2) {
          std::snprintf(digits, sizeof digits, "%02d", date.year % 100);
        } else {
          std::snprintf(digits, sizeof digits, "%04d", date.year);
        }
        break;
      case 'M':
        std::snprintf(digits, sizeof digits, "%02d", date.month);
        break;
      default:
        std::snprintf(digits, sizeof digits, "%02d", date.day);
        break;
    }
    text += digits;
  }
  return text;
}

Date date_from_day_number(long long day_number) {
  // Days from 1970-01-01 to the civil date (H. Hinnant's algorithm); the engine counts from
  // 1899-12-31, 25568 days earlier.
  long long days = day_number - 25568;
  // Moves the origin to 0000-03-01. Years that begin in March have the leap day at their end, so
  // it does not disturb the month arithmetic.
  days += 719468;
  // An era is 400 years, 146097 days. The adjustment makes the division round down for negative
  // counts: -1 falls in era -1, not 0.
  const long long era = (days >= 0 ? days : days - 146096) / 146097;
  const long long day_of_era = days - era * 146097;
  const long long year_of_era =
      (day_of_era - day_of_era / 1460 + day_of_era / 36524 - day_of_era / 146096) / 365;
  const long long day_of_year =
      day_of_era - (365 * year_of_era + year_of_era / 4 - year_of_era / 100);
  // Month 0 is March. Day number 1 gives days 693901, era 4, day_of_era 109513, year_of_era 299
  // and day_of_year 306, hence month_index 10 and day 1.
  const long long month_index = (5 * day_of_year + 2) / 153;
  const int day = static_cast<int>(day_of_year - (153 * month_index + 2) / 5 + 1);
  const int month = static_cast<int>(month_index < 10 ? month_index + 3 : month_index - 9);
  // January and February close the year that began the March before, so they take one more: 299 +
  // 1600 + 1 makes 1900-01-01 of day number 1.
  const int year = static_cast<int>(year_of_era + era * 400 + (month <= 2 ? 1 : 0));
  return Date{year, month, day};
}

}  // namespace dbservices
