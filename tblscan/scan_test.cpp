#include "tblscan/scan.h"

#include <gtest/gtest.h>

#include "dbservices/testing/recording_services.h"

namespace tblscan {
namespace {

using dbservices::testing::Answer;
using dbservices::testing::Call;
using dbservices::testing::RecordingServices;

TEST(ScanIsApplicationTableName, ThirdCharacterCDOrIThenTwoDigits) {
  struct Case {
    std::string_view name;
    bool application;
  };
  for (const Case& each :
       {Case{"abC01             ", true}, Case{"xyd99             ", true},
        Case{"zzI00             ", true}, Case{"99c12             ", true},
        Case{"C0123             ", false}, Case{"abX01             ", false},
        Case{"abC1              ", false}, Case{"abCD1             ", false},
        Case{"systables         ", false}, Case{"app_def           ", false}, Case{"ab", false}}) {
    EXPECT_EQ(is_application_table_name(each.name), each.application) << each.name;
  }
}

// A catalogue for the fake: the count it answers and the names that the fetches give.
struct Catalogue {
  std::int32_t count = 0;
  std::vector<Answer> fetches;
  int open_status = 0;
  int close_status = 0;
};

void answer_from(RecordingServices& services, Catalogue catalogue) {
  auto fetched = std::make_shared<std::size_t>(0);
  services.answer = [catalogue, fetched](const Call& call) {
    if (call.operation == "open_database") return Answer{catalogue.open_status, {}};
    if (call.operation == "select_one_row") {
      if (catalogue.open_status != 0) return Answer{-349, {}};
      return Answer{0, {catalogue.count}};
    }
    if (call.operation == "fetch_cursor") {
      if (*fetched < catalogue.fetches.size()) return catalogue.fetches[(*fetched)++];
      return Answer{100, {}};
    }
    if (call.operation == "close_cursor") return Answer{catalogue.close_status, {}};
    return Answer{};
  };
}

Answer row(std::string name) {
  return Answer{0, {std::move(name)}};
}

std::size_t fetch_count(const RecordingServices& services) {
  return services.texts_of("fetch_cursor").size();
}

TEST(ScanRunTblscan, IssuesItsCallsInOrder) {
  RecordingServices services;
  answer_from(services, Catalogue{1, {row("systables")}});
  EXPECT_EQ(run_tblscan(services), 0);
  std::vector<std::string> operations;
  for (const Call& call : services.calls) operations.push_back(call.operation + " " + call.text);
  EXPECT_EQ(operations,
            (std::vector<std::string>{
                "open_database quorvane", "declare_cursor acurs: select tabname from systables",
                "select_one_row select count ( * ) from systables", "open_cursor acurs",
                "fetch_cursor acurs", "close_cursor acurs"}));
}

TEST(ScanRunTblscan, EndsAtTheFirstApplicationTableWithoutClosing) {
  RecordingServices services;
  answer_from(services, Catalogue{3, {row("systables"), row("abC01"), row("xyd99")}});
  EXPECT_EQ(run_tblscan(services), 1);
  EXPECT_EQ(fetch_count(services), 2u);
  EXPECT_TRUE(services.texts_of("close_cursor").empty());
}

TEST(ScanRunTblscan, LooksAtNoMoreRowsThanItCounted) {
  RecordingServices services;
  answer_from(services, Catalogue{2, {row("systables"), row("syscolumns"), row("abC01")}});
  EXPECT_EQ(run_tblscan(services), 0);
  EXPECT_EQ(fetch_count(services), 2u);
}

TEST(ScanRunTblscan, AFailedFetchLooksAtThePreviousNameAgain) {
  RecordingServices services;
  answer_from(services, Catalogue{3, {row("systables"), Answer{-244, {}}, Answer{-244, {}}}});
  EXPECT_EQ(run_tblscan(services), 0);
  EXPECT_EQ(fetch_count(services), 3u);
}

TEST(ScanRunTblscan, ADatabaseThatCannotBeOpenedGivesZero) {
  RecordingServices services;
  answer_from(services, Catalogue{5, {}, -329});
  EXPECT_EQ(run_tblscan(services), 0);
  EXPECT_EQ(fetch_count(services), 0u);
}

TEST(ScanRunTblscan, AFailedCloseGivesTheLow8BitsOfItsStatus) {
  RecordingServices services;
  answer_from(services, Catalogue{0, {}, 0, -404});
  EXPECT_EQ(run_tblscan(services), -404 & 0xFF);
  EXPECT_NE(run_tblscan(services), 0);
}

}  // namespace
}  // namespace tblscan
