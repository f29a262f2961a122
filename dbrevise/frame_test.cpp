#include "dbrevise/frame.h"

#include <gtest/gtest.h>

#include <sstream>

#include "dbservices/testing/recording_services.h"

namespace dbrevise {
namespace {

using dbservices::testing::Answer;
using dbservices::testing::Call;
using dbservices::testing::RecordingServices;

LocalDateTime fixed_clock() {
  return LocalDateTime{1995, 3, 7, 13, 7};
}

std::vector<std::string> operations(const RecordingServices& services) {
  std::vector<std::string> names;
  for (const Call& call : services.calls) names.push_back(call.operation);
  return names;
}

TEST(FrameRunDbrevise, OpensClearsRevisesAndEndsAtTheBottomRowWithoutAnAuditRow) {
  RecordingServices services;
  services.answer = [](const Call&) { return Answer{}; };  // everything is present
  std::ostringstream out;
  std::ostringstream errors;
  EXPECT_EQ(run_dbrevise(services, out, errors, fixed_clock), 0);
  const std::vector<std::string> names = operations(services);
  ASSERT_GE(names.size(), 4u);
  EXPECT_EQ(services.calls[0].operation, "open_database");
  EXPECT_EQ(services.calls[0].text, "quorvane");
  EXPECT_EQ(names[1], "clear_screen");
  EXPECT_EQ(names[names.size() - 2], "end_screen_mode");
  const Call& last = services.calls.back();
  EXPECT_EQ(last.operation, "place_cursor");
  EXPECT_EQ(last.number, 24);
  EXPECT_EQ(last.second_number, 0);
  EXPECT_TRUE(services.texts_of("execute_statement").empty());
  EXPECT_TRUE(services.texts_of("wait_for_key").empty());
  EXPECT_EQ(out.str(), "");
  EXPECT_EQ(errors.str(), "");
}

TEST(FrameRunDbrevise, ADatabaseThatCannotBeOpenedStopsAt16BeforeTheScreenIsCleared) {
  RecordingServices services;
  services.answer = [](const Call&) { return Answer{-329, {}}; };
  std::ostringstream out;
  std::ostringstream errors;
  EXPECT_EQ(run_dbrevise(services, out, errors, fixed_clock), 1);
  EXPECT_EQ(operations(services), (std::vector<std::string>{"open_database", "error_stop"}));
  EXPECT_EQ(services.calls[1].number, 16);
  EXPECT_EQ(services.calls[1].second_number, -329);
}

TEST(FrameRunDbrevise, AScreenThatCannotBeClearedStopsAt19) {
  RecordingServices services;
  services.answer = [](const Call& call) {
    return Answer{call.operation == "clear_screen" ? -1 : 0, {}};
  };
  std::ostringstream out;
  std::ostringstream errors;
  EXPECT_EQ(run_dbrevise(services, out, errors, fixed_clock), 1);
  EXPECT_EQ(operations(services),
            (std::vector<std::string>{"open_database", "clear_screen", "error_stop"}));
  EXPECT_EQ(services.calls[2].number, 19);
}

}  // namespace
}  // namespace dbrevise
