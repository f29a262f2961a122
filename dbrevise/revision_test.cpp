#include "dbrevise/revision.h"

#include <gtest/gtest.h>

#include "dbrevise/revision_steps.h"
#include "dbservices/testing/recording_services.h"

namespace dbrevise {
namespace {

using dbservices::testing::Answer;
using dbservices::testing::Call;
using dbservices::testing::RecordingServices;

// What the catalogue holds for the fake: which columns are there, and whether audit_trail is.
struct Catalogue {
  std::vector<std::string> present_columns;  // "app_def.pre_load"
  bool audit_trail_table = false;
};

// Answers catalogue tests from CATALOGUE and fails call number FAILING (from 0) with -206.
void answer_from(RecordingServices& services, Catalogue catalogue, int failing = -1) {
  services.answer = [catalogue, failing, &services](const Call& call) {
    if (static_cast<int>(services.calls.size()) - 1 == failing) return Answer{-206, {}};
    if (call.operation != "select_one_row") return Answer{};
    if (call.text == audit_trail_step::table_test) {
      return Answer{catalogue.audit_trail_table ? 0 : 100, {}};
    }
    for (const std::string& column : catalogue.present_columns) {
      const std::string table = column.substr(0, column.find('.'));
      if (call.text == catalogue_test(table, column.substr(column.find('.') + 1))) return Answer{};
    }
    return Answer{100, {}};
  };
}

const std::vector<std::string> all_present = {
    "app_def.pre_load",     "app_def.avg_compression", "note_tail.suppress", "users_def.fullname",
    "print_def.printlines", "user_app.app_seq",        "user_app.attribs",   "audit_trail.akey"};

TEST(Revision, AnOldDatabaseGetsEveryAddingMessageAndEveryStatementOnceInStepOrder) {
  RecordingServices services;
  answer_from(services, Catalogue{});
  EXPECT_EQ(revise_schema(services), Flow::go_on);
  EXPECT_EQ(
      services.texts_of("display_line"),
      (std::vector<std::string>{"Making changes to the Quorvane database.", " ",
                                "The pre_load column is being added to the app_def table.",
                                "The avg_compression column is being added to the app_def table.",
                                "The suppress column is being added to the note_tail table.",
                                "The fullname column is being added to the sys_def table.",
                                "The printlines column is being added to the print_def table.",
                                "The app_seq column is being added to the user_app table.",
                                "The attribs column is being added to the user_app table.",
                                "The audit_trail table is being added to the database."}));
  EXPECT_EQ(
      services.texts_of("execute_statement"),
      (std::vector<std::string>{
          "alter table app_def add ( pre_load char ( 50 ) before post_load_cmd )",
          // A step of two statements is one transaction.
          "begin work",
          "alter table app_def add ( avg_compression decimal ( 4 , 2 ) before ncols , app_writes "
          "integer before ncols )",
          "update app_def set avg_compression = 1 , app_writes = 0", "commit work",
          "alter table note_tail add ( suppress char ( 1 ) ) , modify ( note char ( 512 ) )",
          "alter table users_def add ( fullname char ( 30 ) before status )",
          "alter table print_def add ( printlines smallint )", "begin work",
          "alter table user_app add ( app_seq smallint )", "update user_app set app_seq = 0",
          "commit work", "alter table user_app add ( attribs char ( 15 ) )",
          "create table audit_trail ( user_id integer , adate date , atime char ( 8 ) , trans "
          "char ( 15 ) , app char ( 12 ) , akey char ( 25 ) )"}));
  EXPECT_EQ(services.texts_of("select_one_row").front(),
            "select tabname , colname from systables , syscolumns where systables.tabname = "
            "\"app_def\" and syscolumns.tabid = systables.tabid and syscolumns.colname = "
            "\"pre_load\"");
}

TEST(Revision, ARevisedDatabaseGetsThePresentMessagesAndNoStatement) {
  RecordingServices services;
  answer_from(services, Catalogue{all_present, true});
  EXPECT_EQ(revise_schema(services), Flow::go_on);
  EXPECT_EQ(services.texts_of("display_line"),
            (std::vector<std::string>{"Making changes to the Quorvane database.", " ",
                                      "The pre_load column is already in the app_def table.",
                                      "The avg_compression column is already in the app_def table.",
                                      "The suppress column is already in the note_tail table.",
                                      "The fullname column is already in the sys_def table.",
                                      "The printlines column is already in the print_def table.",
                                      "The app_seq column is already in the user_app table.",
                                      "The attribs column is already in the user_app table.",
                                      "The audit_trail table is already in the database."}));
  EXPECT_TRUE(services.texts_of("execute_statement").empty());
}

// In one transaction, so that a stop between the two leaves the old table.
TEST(Revision, AnAuditTrailWithoutAkeyIsDroppedBeforeItIsMadeAnew) {
  RecordingServices services;
  answer_from(services, Catalogue{{all_present.begin(), all_present.end() - 1}, true});
  revise_schema(services);
  EXPECT_EQ(services.texts_of("execute_statement"),
            (std::vector<std::string>{"begin work", std::string(audit_trail_step::drop),
                                      std::string(audit_trail_step::create), "commit work"}));
}

// The statement number of every operation, in the order of a run on the given catalogue.
struct NumberingCase {
  std::string_view name;
  Catalogue catalogue;
  std::vector<int> numbers;
};

class RevisionStatementNumbers : public ::testing::TestWithParam<NumberingCase> {};

TEST_P(RevisionStatementNumbers, AFailureOfEachOperationStopsThereWithItsNumber) {
  const NumberingCase& each = GetParam();
  for (std::size_t failing = 0; failing < each.numbers.size(); ++failing) {
    RecordingServices services;
    answer_from(services, each.catalogue, static_cast<int>(failing));
    EXPECT_EQ(revise_schema(services), Flow::stopped);
    ASSERT_EQ(services.calls.size(), failing + 2) << "failing operation " << failing;
    const Call& stop = services.calls.back();
    EXPECT_EQ(stop.operation, "error_stop");
    EXPECT_EQ(stop.text, "dbrevise");
    EXPECT_EQ(stop.number, each.numbers[failing]) << "failing operation " << failing;
    EXPECT_EQ(stop.second_number, -206);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Runs, RevisionStatementNumbers,
    ::testing::Values(NumberingCase{"old_database",
                                    Catalogue{},
                                    // begin work and commit work carry the
                                    // numbers of the first and last statement of their step.
                                    {65,  69,  73,  75,  76,  86,  88,  90,  90,  91,  91,
                                     101, 103, 106, 116, 118, 119, 129, 131, 132, 142, 144,
                                     145, 145, 146, 146, 156, 158, 159, 169, 171, 175, 184}},
                      NumberingCase{"old_audit_trail",
                                    Catalogue{{all_present.begin(), all_present.end() - 1}, true},
                                    {65,  69,  73,  78,  86,  93,  101, 108, 116, 121, 129, 134,
                                     142, 148, 156, 161, 169, 171, 173, 173, 175, 184, 184}},
                      NumberingCase{"revised_database",
                                    Catalogue{all_present, true},
                                    {65, 69, 73, 78, 86, 93, 101, 108, 116, 121, 129, 134, 142, 148,
                                     156, 161, 169, 186}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Revision, AStepWhoseColumnIsThereIsNotTriedAgain) {
  // A run that stopped after step 3 is repeated: steps 1 to 3 are present, the rest is added.
  RecordingServices services;
  answer_from(
      services,
      Catalogue{{"app_def.pre_load", "app_def.avg_compression", "note_tail.suppress"}, false});
  revise_schema(services);
  const std::vector<std::string> lines = services.texts_of("display_line");
  ASSERT_EQ(lines.size(), 10u);
  EXPECT_EQ(lines[2], "The pre_load column is already in the app_def table.");
  EXPECT_EQ(lines[4], "The suppress column is already in the note_tail table.");
  EXPECT_EQ(lines[5], "The fullname column is being added to the sys_def table.");
  EXPECT_EQ(services.texts_of("execute_statement").front(),
            "alter table users_def add ( fullname char ( 30 ) before status )");
}

}  // namespace
}  // namespace dbrevise
