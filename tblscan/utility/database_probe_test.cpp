#include "tblscan/utility/database_probe.h"

#include <gtest/gtest.h>

#include "dbservices/testing/recording_services.h"

namespace tblscan {
namespace {

using dbservices::testing::Answer;
using dbservices::testing::Call;
using dbservices::testing::RecordingServices;

TEST(DatabaseProbe, FoundOnlyWhenTheDatabaseOpensAndItsCatalogueCounts) {
  struct Case {
    int open_status;
    int count_status;
    int exit_status;
    std::size_t selects;
  };
  for (const Case& each :
       {Case{0, 0, probe_status::found, 1}, Case{-329, 0, probe_status::not_found, 0},
        Case{0, -206, probe_status::not_found, 1}}) {
    RecordingServices services;
    services.answer = [&each](const Call& call) {
      if (call.operation == "open_database") return Answer{each.open_status, {}};
      if (call.operation == "select_one_row") return Answer{each.count_status, {std::int32_t{3}}};
      return Answer{};
    };
    EXPECT_EQ(probe_database(services), each.exit_status) << each.open_status;
    EXPECT_EQ(services.texts_of("open_database"), std::vector<std::string>{"quorvane"});
    EXPECT_EQ(services.texts_of("select_one_row").size(), each.selects);
  }
}

}  // namespace
}  // namespace tblscan
