// The built tblscan on real databases in temporary machines.
#include <gtest/gtest.h>

#include "dbrevise/testing/quorvane_fixture.h"
#include "dbservices/testing/test_support.h"

namespace tblscan {
namespace {

using dbservices::testing::built_program;
using dbservices::testing::quorvane_environment;
using dbservices::testing::quorvane_file;
using dbservices::testing::quorvane_machine;
using dbservices::testing::run_script;
using dos::test_support::ProgramEnvironment;
using dos::test_support::ProgramRun;
using dos::test_support::run_host_program;
using dos::test_support::TemporaryMachine;

// The built PROGRAM on MACHINE, with nothing in its environment but what it needs to find
// quorvane there.
ProgramRun run_on(const TemporaryMachine& machine, const char* program) {
  return run_host_program(built_program(program), {},
                          ProgramEnvironment::only(quorvane_environment(machine)));
}

ProgramRun scan(const TemporaryMachine& machine) {
  return run_on(machine, "tblscan");
}

TEST(TblscanProgram, ExitsWith1WhenAnApplicationTableIsThere) {
  for (std::string_view name : {"abC01", "xyd99", "zzI00"}) {
    const TemporaryMachine machine = quorvane_machine();
    ASSERT_EQ(dbrevise::testing::make_old_database(quorvane_file(machine)), "");
    ASSERT_EQ(
        run_script(quorvane_file(machine), "create table " + std::string(name) + " ( a integer )"),
        "");
    const ProgramRun run = scan(machine);
    EXPECT_EQ(run.exit_status, 1) << name;
    EXPECT_EQ(run.standard_output + run.standard_error, "") << name;
  }
}

TEST(TblscanProgram, ExitsWith0WhenNoNameHasTheForm) {
  const TemporaryMachine machine = quorvane_machine();
  ASSERT_EQ(run_script(quorvane_file(machine),
                       "create table C0123 ( a integer ) ; create table abX01 ( a integer ) ;"
                       "create table abC1 ( a integer ) ; create table abCD1 ( a integer )"),
            "");
  const ProgramRun run = scan(machine);
  EXPECT_EQ(run.exit_status, 0);
  EXPECT_EQ(run.standard_output + run.standard_error, "");
}

TEST(TblscanProgram, AQuorvaneDatabaseBeforeAndAfterTheRevisionHasNone) {
  const TemporaryMachine machine = quorvane_machine();
  ASSERT_EQ(dbrevise::testing::make_old_database(quorvane_file(machine)), "");
  EXPECT_EQ(scan(machine).exit_status, 0);
  ASSERT_EQ(run_on(machine, "dbrevise").exit_status, 0);
  EXPECT_EQ(scan(machine).exit_status, 0);
}

TEST(TblscanProgram, AViewLeftBrokenByTheRevisionHidesNoTable) {
  const TemporaryMachine machine = quorvane_machine();
  ASSERT_EQ(dbrevise::testing::make_old_database(quorvane_file(machine)), "");
  // The revision drops the old audit_trail, and this view on it stays behind.
  ASSERT_EQ(run_script(quorvane_file(machine),
                       "drop table audit_trail ;"
                       "create table audit_trail ( user_id integer , detail char ( 25 ) ) ;"
                       "create view audit_report as select user_id , detail from audit_trail ;"
                       "create table abD12 ( x integer )"),
            "");
  EXPECT_EQ(run_on(machine, "dbrevise").exit_status, 0);
  const ProgramRun again = run_on(machine, "dbrevise");
  EXPECT_EQ(again.exit_status, 0) << again.standard_output;
  EXPECT_NE(again.standard_output.find("The audit_trail table is already in the database."),
            std::string::npos)
      << again.standard_output;
  EXPECT_EQ(scan(machine).exit_status, 1);
}

TEST(TblscanProgram, ADatabaseThatCannotBeFoundGivesZero) {
  const TemporaryMachine machine = quorvane_machine();
  const ProgramRun run = scan(machine);
  EXPECT_EQ(run.exit_status, 0);
  EXPECT_EQ(run.standard_output + run.standard_error, "");
}

}  // namespace
}  // namespace tblscan
