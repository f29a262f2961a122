#include "dbservices/dates.h"

#include <gtest/gtest.h>

#include "dbservices/statuses.h"

namespace dbservices {
namespace {

struct ReadCase {
  std::string_view dbdate;
  std::string_view text;
  std::variant<std::string, int> expected;  // the ISO text, or the status
};

class DatesRead : public ::testing::TestWithParam<ReadCase> {};

TEST_P(DatesRead, ReadsTheTextByDbdate) {
  const ReadCase& each = GetParam();
  const std::variant<Date, int> date = read_date(each.text, date_format_from_dbdate(each.dbdate));
  if (const auto* iso = std::get_if<std::string>(&each.expected)) {
    ASSERT_TRUE(std::holds_alternative<Date>(date)) << each.text << " gave " << std::get<int>(date);
    EXPECT_EQ(iso_date_text(std::get<Date>(date)), *iso);
  } else {
    ASSERT_TRUE(std::holds_alternative<int>(date)) << each.text;
    EXPECT_EQ(std::get<int>(date), std::get<int>(each.expected)) << each.text;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Texts, DatesRead,
    ::testing::Values(
        // The audit writer's text of the 7th of March 1995: years since 1900 in two digits.
        ReadCase{"", "03/07/95", std::string("1995-03-07")},
        ReadCase{"MDY2/", "03/07/95", std::string("1995-03-07")},
        // From 2000 on the audit writer gives the year in four digits.
        ReadCase{"", "01/15/2000", std::string("2000-01-15")},
        ReadCase{"MDY2/", "02/29/2024", std::string("2024-02-29")},
        ReadCase{"", "3-7-1995", std::string("1995-03-07")},
        ReadCase{"DMY4.", "07.03.1995", std::string("1995-03-07")},
        ReadCase{"Y4MD-", "1995-03-07", std::string("1995-03-07")},
        ReadCase{"MDY40", "03071995", std::string("1995-03-07")},
        ReadCase{"DMY20", "070395", std::string("1995-03-07")},
        ReadCase{"MDY4/", " 1995-03-07 ", std::string("1995-03-07")},
        // A year of three digits (01/15/100) is not read as any year.
        ReadCase{"", "01/15/100", status::invalid_year},
        ReadCase{"", "01/15/0000", status::invalid_year},
        ReadCase{"", "13/01/1995", status::invalid_month},
        ReadCase{"", "00/01/1995", status::invalid_month},
        ReadCase{"", "02/29/1995", status::invalid_day},
        ReadCase{"", "04/31/1995", status::invalid_day},
        ReadCase{"", "1995-02-30", status::invalid_day},
        ReadCase{"", "March 7", status::not_a_date}, ReadCase{"", "03/07", status::not_a_date},
        ReadCase{"", "03//07/95", status::not_a_date}, ReadCase{"", "", status::not_a_date}));

TEST(DatesFormatFromDbdate, MalformedValuesGiveTheDefault) {
  for (std::string_view value : {"", "MDY", "MDY3/", "MMY4/", "MDY4//", "XYZ"}) {
    const DateFormat format = date_format_from_dbdate(value);
    EXPECT_EQ(formatted_date(Date{1995, 3, 7}, format), "03/07/1995") << value;
  }
}

TEST(DatesFormatted, WritesTheDateAsDbdateSays) {
  const Date date{2001, 12, 4};
  EXPECT_EQ(formatted_date(date, date_format_from_dbdate("MDY4/")), "12/04/2001");
  EXPECT_EQ(formatted_date(date, date_format_from_dbdate("MDY2/")), "12/04/01");
  EXPECT_EQ(formatted_date(date, date_format_from_dbdate("Y4MD-")), "2001-12-04");
  EXPECT_EQ(formatted_date(date, date_format_from_dbdate("DMY40")), "04122001");
}

TEST(DatesFromDayNumber, CountsFromTheLastDayOf1899) {
  EXPECT_EQ(iso_date_text(date_from_day_number(0)), "1899-12-31");
  EXPECT_EQ(iso_date_text(date_from_day_number(1)), "1900-01-01");
  EXPECT_EQ(iso_date_text(date_from_day_number(34764)), "1995-03-07");
  EXPECT_EQ(iso_date_text(date_from_day_number(-1)), "1899-12-30");
}

}  // namespace
}  // namespace dbservices
