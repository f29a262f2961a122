#include "dbrevise/audit_texts.h"

#include <gtest/gtest.h>

#include <variant>

#include "dbservices/dates.h"

namespace dbrevise {
namespace {

TEST(AuditTextsTime, IsTheTwelveHourClockInSevenCharacters) {
  struct Case {
    int hour;
    int minute;
    std::string_view text;
  };
  for (const Case& each :
       {Case{0, 5, "12:05am"}, Case{1, 0, "01:00am"}, Case{11, 59, "11:59am"},
        Case{12, 30, "12:30pm"}, Case{13, 7, "01:07pm"}, Case{23, 59, "11:59pm"}}) {
    EXPECT_EQ(audit_time_text(LocalDateTime{1995, 3, 7, each.hour, each.minute}), each.text);
  }
}

TEST(AuditTextsDate, IsMonthDayAndYearsSince1900ThenTheFullYearFrom2000) {
  struct Case {
    LocalDateTime moment;
    std::string_view text;
  };
  for (const Case& each :
       {Case{{1995, 3, 7, 0, 0}, "03/07/95"}, Case{{1900, 1, 1, 0, 0}, "01/01/00"},
        Case{{1999, 12, 31, 0, 0}, "12/31/99"},
        // Years since 1900 would read 01/15/100 here.
        Case{{2000, 1, 15, 0, 0}, "01/15/2000"}, Case{{2024, 11, 2, 0, 0}, "11/02/2024"}}) {
    EXPECT_EQ(audit_date_text(each.moment), each.text);
  }
}

TEST(AuditTextsDate, IsReadAsMonthDayYearUnderTheDefaultAndTheInstalledDbdate) {
  const std::vector<LocalDateTime> moments{{1995, 3, 7, 0, 0},  {1999, 12, 31, 0, 0},
                                           {2000, 1, 15, 0, 0}, {2003, 11, 30, 0, 0},
                                           {2024, 2, 29, 0, 0}, {1900, 1, 1, 0, 0}};
  for (std::string_view dbdate : {"", "MDY4/", "MDY2/"}) {
    const dbservices::DateFormat format = dbservices::date_format_from_dbdate(dbdate);
    for (const LocalDateTime& moment : moments) {
      const std::string text = audit_date_text(moment);
      const auto read = dbservices::read_date(text, format);
      ASSERT_TRUE(std::holds_alternative<dbservices::Date>(read)) << dbdate << " " << text;
      const dbservices::Date date = std::get<dbservices::Date>(read);
      EXPECT_EQ(date.year, moment.year) << dbdate << " " << text;
      EXPECT_EQ(date.month, moment.month) << dbdate << " " << text;
      EXPECT_EQ(date.day, moment.day) << dbdate << " " << text;
    }
  }
}

}  // namespace
}  // namespace dbrevise
