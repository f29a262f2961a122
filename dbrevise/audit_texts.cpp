#include "dbrevise/audit_texts.h"

#include <cstdio>

namespace dbrevise {

std::string audit_date_text(const LocalDateTime& moment) {
  const int years_since_1900 = moment.year - 1900;
  char text[32];
  if (years_since_1900 >= 0 && years_since_1900 <= 99) {
    std::snprintf(text, sizeof text, "%02d/%02d/%02d", moment.month, moment.day, years_since_1900);
  } else {
    std::snprintf(text, sizeof text, "%02d/%02d/%04d", moment.month, moment.day, moment.year);
  }
  return text;
}

std::string audit_time_text(const LocalDateTime& moment) {
  const int hour_of_half_day = moment.hour % 12 == 0 ? 12 : moment.hour % 12;
  char text[32];
  std::snprintf(text, sizeof text, "%02d:%02d%s", hour_of_half_day, moment.minute,
                moment.hour < 12 ? "am" : "pm");
  return text;
}

}  // namespace dbrevise
