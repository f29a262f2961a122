#include "dbrevise/audit.h"

#include <gtest/gtest.h>

#include <sstream>

#include "dbservices/testing/recording_services.h"

namespace dbrevise {
namespace {

using dbservices::testing::Answer;
using dbservices::testing::Call;
using dbservices::testing::RecordingServices;

// The audit writer on a recording fake, with the console kept and the clock fixed at
// 7 March 1995, 13:07.
class AuditWriter : public ::testing::Test {
 protected:
  std::vector<Call> inserts() const {
    std::vector<Call> found;
    for (const Call& call : services_.calls) {
      if (call.operation == "execute_statement") found.push_back(call);
    }
    return found;
  }
  int key_waits() const { return static_cast<int>(services_.texts_of("wait_for_key").size()); }

  RecordingServices services_;
  std::ostringstream out_;
  std::ostringstream errors_;
  LocalDateTime now_{1995, 3, 7, 13, 7};
  AuditContext context_{services_, out_, errors_, [this] { return now_; }};
};

TEST_F(AuditWriter, TheLevelDecidesWhichIdsAreRecorded) {
  struct Case {
    std::int16_t level;
    std::string_view audit_id;
    bool recorded;
  };
  for (const Case& each :
       {Case{0, "EXITAPP", false}, Case{0, "ENTERAPP", false}, Case{-1, "EXITAPP", false},
        Case{1, "ENTERAPP", true}, Case{1, "EXITAPP", true}, Case{1, "PRINT", false},
        Case{2, "PRINT", true}, Case{2, "EXTRACT", true}, Case{32767, "DOWNLOAD", true}}) {
    services_.calls.clear();
    audit_event(context_, each.level, each.audit_id, 1, "NOTES", "detail");
    EXPECT_EQ(inserts().size(), each.recorded ? 1u : 0u) << each.level << " " << each.audit_id;
  }
  EXPECT_EQ(out_.str(), "");
  EXPECT_EQ(errors_.str(), "");
  EXPECT_EQ(key_waits(), 0);
}

TEST_F(AuditWriter, TheRowHoldsUserDateTimeIdApplicationAndDetail) {
  audit_event(context_, 1, "EXITAPP", 7, "DBREVISE", "Exit Program");
  const std::vector<Call> recorded = inserts();
  ASSERT_EQ(recorded.size(), 1u);
  const Call& insert = recorded.front();
  EXPECT_EQ(insert.text, "insert into audit_trail values ( ? , ? , ? , ? , ? , ? )");
  EXPECT_EQ(insert.inputs,
            (dbservices::InputValues{7, std::string("03/07/95"), std::string("01:07pm"),
                                     std::string("EXITAPP"), std::string("DBREVISE"),
                                     std::string("Exit Program")}));
}

TEST_F(AuditWriter, FromTheYear2000TheDateHasFourYearDigits) {
  now_ = LocalDateTime{2003, 11, 30, 0, 5};
  audit_event(context_, 1, "ENTERAPP", 1, "NOTES", "x");
  EXPECT_EQ(inserts().at(0).inputs[1], dbservices::InputValue(std::string("11/30/2003")));
  EXPECT_EQ(inserts().at(0).inputs[2], dbservices::InputValue(std::string("12:05am")));
}

TEST_F(AuditWriter, TheIdIsFoundWithoutBlanksAndInCapitals) {
  audit_event(context_, 2, " exitapp ", 1, "  NOTES  ", "  a detail  ");
  ASSERT_EQ(inserts().size(), 1u);
  EXPECT_EQ(inserts()[0].inputs[3], dbservices::InputValue(std::string("EXITAPP")));
  EXPECT_EQ(inserts()[0].inputs[4], dbservices::InputValue(std::string("NOTES")));
  EXPECT_EQ(inserts()[0].inputs[5], dbservices::InputValue(std::string("a detail")));
}

TEST_F(AuditWriter, TextsAreCutToTheirWidths) {
  audit_event(context_, 2, "PRINT", 1, "APPLICATIONNAME", "123456789012345678901234567890");
  ASSERT_EQ(inserts().size(), 1u);
  EXPECT_EQ(inserts()[0].inputs[4], dbservices::InputValue(std::string("APPLICATION")));
  EXPECT_EQ(inserts()[0].inputs[5], dbservices::InputValue(std::string("12345678901234567890")));
}

TEST_F(AuditWriter, AnUnknownIdIsReportedOnTheErrorStreamAndWaitsForAKey) {
  audit_event(context_, 2, "LOGIN", 1, "NOTES", "x");
  EXPECT_EQ(errors_.str(), "Invalid audit ID: 16\n");
  EXPECT_EQ(out_.str(), "");
  EXPECT_EQ(key_waits(), 1);
  EXPECT_TRUE(inserts().empty());
}

TEST_F(AuditWriter, AnotherCountOfValuesIsReportedWithTheStatusOfTheMoment) {
  services_.answer = [](const Call&) { return Answer{-206, {}}; };
  services_.execute_statement("drop table missing");
  services_.answer = nullptr;
  const std::vector<AuditValue> four{std::int32_t{2}, std::string("PRINT"), std::int32_t{1},
                                     std::string("NOTES")};
  audit_event(context_, four);
  EXPECT_EQ(out_.str(),
            "\n<Audit trail ERROR, not enough arguments: -206> Press space bar to "
            "continue.");
  EXPECT_EQ(key_waits(), 1);
  EXPECT_EQ(inserts().size(), 1u);  // only the test's own statement
}

TEST_F(AuditWriter, AFailedInsertIsReportedAndTheCallerGoesOn) {
  services_.answer = [](const Call& call) {
    return Answer{call.operation == "execute_statement" ? -206 : 0, {}};
  };
  audit_event(context_, 1, "EXITAPP", 0, "DBREVISE", "Exit Program");
  EXPECT_EQ(out_.str(), "<audit trail error: -206> Press space bar to continue");
  EXPECT_EQ(key_waits(), 1);
  EXPECT_TRUE(services_.texts_of("error_stop").empty());
}

TEST(AuditStripBlanks, RemovesTrailingThenLeadingBlanksOnly) {
  struct Case {
    std::string_view text;
    std::string_view stripped;
  };
  for (const Case& each : {Case{"  a b  ", "a b"}, Case{"a  ", "a"}, Case{"   ", ""}, Case{"", ""},
                           Case{"\ta ", "\ta"}, Case{" a\t", "a\t"}}) {
    std::string text(each.text);
    strip_blanks(text);
    EXPECT_EQ(text, each.stripped) << "'" << each.text << "'";
  }
}

TEST(AuditIds, AreSixteenWithIdsEqualToTheirPlaces) {
  const auto& ids = audit_ids();
  for (std::size_t place = 0; place < ids.size(); ++place) {
    EXPECT_EQ(ids[place].id, static_cast<std::int16_t>(place));
    EXPECT_EQ(ids[place].min_level, place < 2 ? 1 : 2) << ids[place].name;
  }
}

}  // namespace
}  // namespace dbrevise
