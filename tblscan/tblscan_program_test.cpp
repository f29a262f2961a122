// The built tblscan on real databases in temporary machines.
#include <gtest/gtest.h>

#include "dbrevise/testing/quorvane_fixture.h"
#include "dbservices/testing/test_support.h"

namespace tblscan {
namespace {

using dbservices::testing::built_program;
using dbservices::testing::ProgramRun;
using dbservices::testing::run_program;
using dbservices::testing::run_script;
using dbservices::testing::TestMachine;

ProgramRun scan(const TestMachine& machine) {
  return run_program(built_program("tblscan"), {}, machine.environment());
}

TEST(Tblscan, ExitsWith1WhenAnApplicationTableIsThere) {
  for (std::string_view name : {"abC01", "xyd99", "zzI00"}) {
    TestMachine machine;
    ASSERT_EQ(dbrevise::testing::make_old_database(machine.quorvane_file()), "");
    ASSERT_EQ(
        run_script(machine.quorvane_file(), "create table " + std::string(name) + " ( a integer )"),
        "");
    const ProgramRun run = scan(machine);
    EXPECT_EQ(run.exit_status, 1) << name;
    EXPECT_EQ(run.out + run.errors, "") << name;
  }
}

TEST(Tblscan, ExitsWith0WhenNoNameHasTheForm) {
  TestMachine machine;
  ASSERT_EQ(run_script(machine.quorvane_file(),
                       "create table C0123 ( a integer ) ; create table abX01 ( a integer ) ;"
                       "create table abC1 ( a integer ) ; create table abCD1 ( a integer )"),
            "");
  const ProgramRun run = scan(machine);
  EXPECT_EQ(run.exit_status, 0);
  EXPECT_EQ(run.out + run.errors, "");
}

TEST(Tblscan, AQuorvaneDatabaseBeforeAndAfterTheRevisionHasNone) {
  TestMachine machine;
  ASSERT_EQ(dbrevise::testing::make_old_database(machine.quorvane_file()), "");
  EXPECT_EQ(scan(machine).exit_status, 0);
  ASSERT_EQ(run_program(built_program("dbrevise"), {}, machine.environment()).exit_status, 0);
  EXPECT_EQ(scan(machine).exit_status, 0);
}

TEST(Tblscan, AViewLeftBrokenByTheRevisionHidesNoTable) {
  TestMachine machine;
  ASSERT_EQ(dbrevise::testing::make_old_database(machine.quorvane_file()), "");
  // The revision drops the old audit_trail, and this view on it stays behind.
  ASSERT_EQ(run_script(machine.quorvane_file(),
                       "drop table audit_trail ;"
                       "create table audit_trail ( user_id integer , detail char ( 25 ) ) ;"
                       "create view audit_report as select user_id , detail from audit_trail ;"
                       "create table abD12 ( x integer )"),
            "");
  EXPECT_EQ(run_program(built_program("dbrevise"), {}, machine.environment()).exit_status, 0);
  const ProgramRun again = run_program(built_program("dbrevise"), {}, machine.environment());
  EXPECT_EQ(again.exit_status, 0) << again.out;
  EXPECT_NE(again.out.find("The audit_trail table is already in the database."), std::string::npos)
      << again.out;
  EXPECT_EQ(scan(machine).exit_status, 1);
}

TEST(Tblscan, ADatabaseThatCannotBeFoundGivesZero) {
  TestMachine machine;
  const ProgramRun run = scan(machine);
  EXPECT_EQ(run.exit_status, 0);
  EXPECT_EQ(run.out + run.errors, "");
}

}  // namespace
}  // namespace tblscan
