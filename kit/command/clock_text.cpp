/*
 * Turns a date or a time of day into the text shown to the user, and typed text back into values.
 * Both parsers hand the text to one splitter that yields bare numbers, then place these by
 * position and check their ranges, so what they return exists on the calendar or the clock. A
 * parsed date keeps its default weekday, because nothing here works the weekday out.
 */
#include "kit/command/clock_text.h"

#include <cctype>
#include <cstdio>
#include <vector>

namespace shell {
namespace {

constexpr int first_year = 1980;
constexpr int last_year = 2099;

bool is_leap(int year) {
  return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

// The month indexes the table, so it must be 1 to 12; parse_date checks it before calling.
int days_in_month(int year, int month) {
  static constexpr int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return month == 2 && is_leap(year) ? 29 : days[month - 1];
}

// The numbers of TEXT that SEPARATORS part; none when anything else stands in it or a part is
// empty or longer than MAX_DIGITS.
std::optional<std::vector<int>> numbers(std::string_view text, std::string_view separators,
                                        std::size_t max_digits) {
  std::vector<int> parts;
  std::size_t position = 0;
  while (true) {
    std::size_t digits = 0;
    int value = 0;
    while (position < text.size() && std::isdigit(static_cast<unsigned char>(text[position]))) {
      value = value * 10 + (text[position++] - '0');
      ++digits;
    }
    // The digits are limited, not the value: with a limit of 2, "007" is refused though it means
    // 7. The empty middle of "12--25" ends here too.
    if (digits == 0 || digits > max_digits) return std::nullopt;
    parts.push_back(value);
    if (position == text.size()) return parts;
    if (separators.find(text[position]) == std::string_view::npos) return std::nullopt;
    // A separator at the very end leads to an empty part on the next turn, so "12:" is refused.
    ++position;
  }
}

}  // namespace

std::string format_date(const Date& date) {
  static constexpr const char* days[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
  char text[32];
  std::snprintf(text, sizeof text, "%s %02d-%02d-%04d", days[date.weekday % 7], date.month,
                date.day, date.year);
  return text;
}

std::string format_time_of_day(const TimeOfDay& time) {
  // Hours 0 and 12 both show as 12, told apart by the letter; 23 shows as 11 with "p".
  const int hour = time.hour % 12 == 0 ? 12 : time.hour % 12;
  char text[32];
  std::snprintf(text, sizeof text, "%2d:%02d:%02d.%02d%c", hour, time.minute, time.second,
                time.hundredths, time.hour < 12 ? 'a' : 'p');
  return text;
}

std::optional<Date> parse_date(std::string_view text) {
  const std::optional<std::vector<int>> parts = numbers(text, "-/.", 4);
  if (!parts || parts->size() != 3) return std::nullopt;
  Date date;
  date.month = (*parts)[0];
  date.day = (*parts)[1];
  date.year = (*parts)[2];
  // This comes before the range check, so 80 becomes 1980 and 79 becomes 2079, while a typed 100
  // stays as it is and is refused.
  if (date.year < 100) date.year += date.year >= 80 ? 1900 : 2000;
  if (date.year < first_year || date.year > last_year) return std::nullopt;
  if (date.month < 1 || date.month > 12) return std::nullopt;
  if (date.day < 1 || date.day > days_in_month(date.year, date.month)) return std::nullopt;
  return date;
}

std::optional<TimeOfDay> parse_time_of_day(std::string_view text) {
  std::optional<char> half;
  if (!text.empty()) {
    const char last = static_cast<char>(std::tolower(static_cast<unsigned char>(text.back())));
    if (last == 'a' || last == 'p') {
      half = last;
      text.remove_suffix(1);
    }
  }
  // At most two digits a part keeps the hundredths within 99, which is why they have no check
  // below.
  const std::optional<std::vector<int>> parts = numbers(text, ":.", 2);
  if (!parts || parts->size() > 4) return std::nullopt;
  TimeOfDay time;
  int* fields[] = {&time.hour, &time.minute, &time.second, &time.hundredths};
  for (std::size_t index = 0; index < parts->size(); ++index) *fields[index] = (*parts)[index];
  if (half) {
    if (time.hour < 1 || time.hour > 12) return std::nullopt;
    // The remainder turns 12 into 0 before the half day is added: "12:05a" gives hour 0, "12p"
    // gives 12 and "11:30p" gives 23.
    time.hour = time.hour % 12 + (*half == 'p' ? 12 : 0);
  }
  if (time.hour > 23 || time.minute > 59 || time.second > 59) return std::nullopt;
  return time;
}

}  // namespace shell
