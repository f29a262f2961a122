#include "kit/dbsql/dbsql.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sstream>

#include "dbservices/testing/test_support.h"

namespace dbsql {
namespace {

using dbservices::testing::quorvane_environment;
using dbservices::testing::quorvane_machine;
using dbservices::testing::TemporaryDirectory;
using dos::test_support::ProgramEnvironment;
using dos::test_support::ProgramRun;
using dos::test_support::run_host_program;
using dos::test_support::TemporaryMachine;
using dos::test_support::VariableChanges;

// One run of the tool in this process.
struct ToolRun {
  int exit_status = 0;
  std::string out;
  std::string errors;
};

ToolRun run(const std::vector<std::string>& arguments, const std::string& input,
            const VariableChanges& environment = {}) {
  std::istringstream in(input);
  std::ostringstream out;
  std::ostringstream errors;
  const int status = run_dbsql(arguments, in, out, errors,
                               [&](std::string_view name) -> std::optional<std::string> {
                                 const auto found = environment.find(std::string(name));
                                 if (found == environment.end()) return std::nullopt;
                                 return found->second;
                               });
  return {status, out.str(), errors.str()};
}

TEST(Dbsql, RunsStatementsAndWritesTheRowsOfSelects) {
  TemporaryDirectory directory;
  const std::string file = (directory.path() / "sample.dbs").string();
  const ToolRun made = run({"--create", file},
                           "create table app_def ( app_name char ( 8 ) , ncols smallint ) ;\n"
                           "insert into app_def values ( \"notes\" , 12 ) ;\n"
                           "insert into app_def values ( \"mail\" , null ) ;\n"
                           "select * from app_def order by ncols ;");
  EXPECT_EQ(made.exit_status, 0) << made.errors;
  EXPECT_EQ(made.out, "mail    |\nnotes   |12\n");
  const ToolRun headed =
      run({"--headings", file}, "select tabname, tabid from systables where tabid >= 100");
  EXPECT_EQ(headed.out, "tabname|tabid\napp_def|100\n");
}

TEST(Dbsql, RunsATriggerWithSeveralStatementsAsOne) {
  TemporaryDirectory directory;
  const std::string file = (directory.path() / "sample.dbs").string();
  const ToolRun made = run({"--create", file},
                           "create table t ( a char ( 4 ) , b integer ) ;\n"
                           "create table u ( a char ( 4 ) ) ;\n"
                           "create trigger tr after insert on u begin\n"
                           "  insert into t values ( new.a , 1 ) ;\n"
                           "  update t set b = b + 1 where a = \"zz\" ;\n"
                           "end ;\n"
                           "insert into u values ( \"zz\" ) ;\n"
                           "select a , b from t ;");
  EXPECT_EQ(made.exit_status, 0) << made.errors;
  EXPECT_EQ(made.out, "zz  |2\n");
}

TEST(Dbsql, StopsAtAFailingStatementAndNamesItsLine) {
  TemporaryDirectory directory;
  const std::string file = (directory.path() / "sample.dbs").string();
  const ToolRun failed =
      run({"--create", file},
          "create table t ( a integer ) ;\n\ninsert into missing values ( 1 ) ;\n"
          "create table u ( a integer )");
  EXPECT_EQ(failed.exit_status, 1);
  EXPECT_EQ(failed.errors,
            "dbsql: standard input line 3: status -206: The table missing is not in the "
            "database.\n");
  EXPECT_EQ(run({file}, "select tabname from systables where tabid >= 100").out, "t\n");
}

TEST(Dbsql, FindsANamedDatabaseAsTheProgramsDoAndCreatesOneInTheCurrentDosDirectory) {
  const TemporaryMachine machine = quorvane_machine();
  const VariableChanges environment = quorvane_environment(machine);
  EXPECT_EQ(run({"quorvane"}, "select 1", environment).exit_status, 1);
  EXPECT_EQ(run({"--create", "quorvane"}, "create table t ( a integer )", environment).exit_status,
            0);
  EXPECT_TRUE(std::filesystem::exists(machine.path("c/QUORVANE.DBS")));
  EXPECT_EQ(run({"quorvane"}, "select count ( * ) from t", environment).out, "0\n");
}

// Changes the process's current directory while it lives.
class CurrentDirectory {
 public:
  explicit CurrentDirectory(const std::filesystem::path& directory)
      : earlier_(std::filesystem::current_path()) {
    std::filesystem::current_path(directory);
  }
  ~CurrentDirectory() { std::filesystem::current_path(earlier_); }
  CurrentDirectory(const CurrentDirectory&) = delete;
  CurrentDirectory& operator=(const CurrentDirectory&) = delete;

 private:
  std::filesystem::path earlier_;
};

// A name is searched for as the programs search; any other text is a host file, with or
// without a folder in it.
TEST(Dbsql, TakesAHostFileThatIsNoDatabaseNameWithOrWithoutAFolder) {
  TemporaryDirectory directory;
  const CurrentDirectory inside(directory.path());
  for (const std::string file : {"TALLY.DBS", "./OTHER.DBS", "tally-2.dbs"}) {
    EXPECT_EQ(run({"--create", file}, "create table t ( a integer )").exit_status, 0) << file;
    const ToolRun counted = run({file}, "select count ( * ) from t");
    EXPECT_EQ(counted.exit_status, 0) << file << counted.errors;
    EXPECT_EQ(counted.out, "0\n") << file;
  }
  EXPECT_TRUE(std::filesystem::exists(directory.path() / "TALLY.DBS"));
  EXPECT_TRUE(std::filesystem::exists(directory.path() / "tally-2.dbs"));
}

TEST(Dbsql, HelpPrintsTheUsageAndSucceeds) {
  for (const std::string option : {"--help", "-h"}) {
    const ToolRun helped = run({option}, "");
    EXPECT_EQ(helped.exit_status, 0);
    EXPECT_TRUE(helped.out.starts_with("usage: dbsql")) << helped.out;
    EXPECT_EQ(helped.errors, "");
  }
}

TEST(Dbsql, RefusesAWrongCommandLine) {
  for (const std::vector<std::string>& arguments :
       {std::vector<std::string>{}, {"a", "b", "c"}, {"--unknown", "a"}, {"--help", "a"}}) {
    const ToolRun refused = run(arguments, "");
    EXPECT_EQ(refused.exit_status, 2);
    EXPECT_NE(refused.errors.find("usage: dbsql"), std::string::npos);
  }
}

TEST(DbsqlProgram, RunsAScriptFile) {
  TemporaryDirectory directory;
  const std::filesystem::path script = directory.path() / "make.sql";
  std::ofstream(script) << "create table t ( d date ) ; insert into t values ( \"1995/03/07\" ) ;"
                           "select d from t";
  const ProgramRun run =
      run_host_program(dbservices::testing::built_program("dbsql"),
                       {"--create", (directory.path() / "x.dbs").string(), script.string()},
                       ProgramEnvironment::only({{"DBDATE", "Y4MD-"}}));
  EXPECT_EQ(run.exit_status, 0) << run.standard_error;
  EXPECT_EQ(run.standard_output, "1995-03-07\n");
}

}  // namespace
}  // namespace dbsql
