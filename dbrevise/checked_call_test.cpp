#include "dbrevise/checked_call.h"

#include <gtest/gtest.h>

#include "dbservices/testing/recording_services.h"

namespace dbrevise {
namespace {

// The program tests the low 16 bits of the status only: this is kept on purpose.
TEST(CheckedCallIsFailure, LooksAtTheLow16BitsOnly) {
  struct Case {
    int status;
    bool failure;
  };
  for (const Case& each : {Case{0, false}, Case{100, false}, Case{-206, true}, Case{-1, true},
                           Case{32768, true}, Case{-65536, false}, Case{65536 - 329, true}}) {
    EXPECT_EQ(is_failure(each.status), each.failure) << each.status;
  }
}

TEST(CheckedCall, SendsAFailureToErrorStopWithTheStatementNumber) {
  dbservices::testing::RecordingServices services;
  services.answer = [](const auto&) { return dbservices::testing::Answer{-206, {}}; };
  services.execute_statement("drop table audit_trail");
  EXPECT_EQ(check(services, 173), Flow::stopped);
  ASSERT_EQ(services.calls.size(), 2u);
  EXPECT_EQ(services.calls[1].operation, "error_stop");
  EXPECT_EQ(services.calls[1].text, "dbrevise");
  EXPECT_EQ(services.calls[1].number, 173);
  EXPECT_EQ(services.calls[1].second_number, -206);
}

}  // namespace
}  // namespace dbrevise
