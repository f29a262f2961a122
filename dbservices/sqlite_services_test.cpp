#include "dbservices/sqlite_services.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sstream>

#include "dbservices/testing/test_support.h"

namespace dbservices {
namespace {

using testing::select_texts;
using testing::TemporaryDirectory;

// Services on a fresh database file, with their output, environment and end kept by the test.
class SqliteServicesOnFile : public ::testing::Test {
 protected:
  SqliteServicesOnFile() {
    services_.open_database_file(file_, Connection::Creation::create_if_missing);
  }

  void execute(std::string_view statement, const InputValues& inputs = {}) {
    services_.execute_statement(statement, inputs);
    ASSERT_EQ(services_.status_code(), 0) << statement << ": " << services_.status_detail();
  }

  std::vector<std::string> rows(std::string_view statement) {
    return select_texts(file_, statement);
  }

  TemporaryDirectory directory_;
  std::filesystem::path file_ = directory_.path() / "test.dbs";
  std::ostringstream out_;
  std::map<std::string, std::string, std::less<>> environment_{{"DBDATE", "MDY4/"}};
  std::vector<int> ended_with_;
  SqliteServices services_{
      RunTimeSetup{&out_,
                   ScreenKind::plain,
                   25,
                   [this](std::string_view name) -> std::optional<std::string> {
                     const auto found = environment_.find(name);
                     if (found == environment_.end()) return std::nullopt;
                     return found->second;
                   },
                   [] {},
                   [this](int status) { ended_with_.push_back(status); },
                   {}}};
};

TEST_F(SqliteServicesOnFile, CatalogueIsDerivedFromTheSchemaWithUserTablesFrom100) {
  execute(
      "create table app_def ( app_name char ( 12 ) , ncols smallint , rate decimal ( 4 , 2 ) )");
  execute("create table user_app ( user_seq integer )");
  execute("create view app_names as select app_name from app_def");
  EXPECT_EQ(rows("select tabname, tabid, ncols, tabtype from systables order by tabid"),
            (std::vector<std::string>{"systables|1|5|T", "syscolumns|2|5|T", "app_def|100|3|T",
                                      "user_app|101|1|T", "app_names|102|1|V"}));
  EXPECT_EQ(rows("select colname, colno, coltype, collength from syscolumns where tabid = 100 "
                 "order by colno"),
            (std::vector<std::string>{"app_name|1|0|12", "ncols|2|1|2", "rate|3|5|1026"}));
  // Nothing of the catalogue is stored in the file.
  EXPECT_EQ(rows("select count(*) from sqlite_schema where name like 'sys%'"),
            (std::vector<std::string>{"0"}));
}

TEST_F(SqliteServicesOnFile, CatalogueTestFindsAColumnOrNoRow) {
  execute("create table app_def ( app_name char ( 12 ) , pre_load char ( 50 ) )");
  const auto test_for = [&](std::string_view table, std::string_view column) {
    services_.select_one_row(
        "select tabname , colname from systables , syscolumns where systables.tabname = \"" +
            std::string(table) +
            "\" and syscolumns.tabid = systables.tabid and "
            "syscolumns.colname = \"" +
            std::string(column) + "\"",
        {}, {});
    return services_.status_code();
  };
  EXPECT_EQ(test_for("app_def", "pre_load"), 0);
  EXPECT_EQ(test_for("app_def", "ncols"), 100);
  EXPECT_EQ(test_for("no_table", "pre_load"), 100);
  execute("alter table app_def add ( ncols smallint )");
  EXPECT_EQ(test_for("app_def", "ncols"), 0);
}

TEST_F(SqliteServicesOnFile, AViewWhoseColumnsCannotBeReadIsLeftOutOfTheCatalogue) {
  execute("create table audit_trail ( user_id integer , detail char ( 25 ) )");
  execute("create view audit_report as select user_id , detail from audit_trail");
  execute("create table abd12 ( x integer )");
  execute("drop table audit_trail");
  // Another tool may store a view whose double quotes only it reads as texts.
  {
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(file_.c_str(), &other), SQLITE_OK);
    sqlite3_db_config(other, SQLITE_DBCONFIG_DQS_DDL, 1, nullptr);
    sqlite3_db_config(other, SQLITE_DBCONFIG_DQS_DML, 1, nullptr);
    EXPECT_EQ(sqlite3_exec(other, "CREATE VIEW quoted AS SELECT * FROM abd12 WHERE x = \"y\"",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(other);
  }
  const std::vector<std::string> expected{"systables|1", "syscolumns|2", "abd12|101"};
  // Right after the drop, in the same connection, and in a new one.
  const SelectedRows same = services_.select_rows("select tabname, tabid from systables");
  ASSERT_EQ(services_.status_code(), 0) << services_.status_detail();
  std::vector<std::string> same_texts;
  for (const auto& row : same.rows) same_texts.push_back(*row.at(0) + "|" + *row.at(1));
  EXPECT_EQ(same_texts, expected);
  EXPECT_EQ(rows("select tabname, tabid from systables"), expected);
  EXPECT_EQ(rows("select count(*) from systables"), (std::vector<std::string>{"3"}));
  EXPECT_EQ(rows("select colname, tabid from syscolumns where tabid > 2"),
            (std::vector<std::string>{"x|101"}));
  // Creating the table again makes the view readable again.
  execute("create table audit_trail ( user_id integer , detail char ( 25 ) )");
  EXPECT_EQ(rows("select tabname from systables where tabid > 2 order by tabid"),
            (std::vector<std::string>{"audit_report", "abd12", "audit_trail"}));
}

TEST_F(SqliteServicesOnFile, TextOutputsArePaddedToTheirWidth) {
  execute("create table t ( name char ( 8 ) , rate decimal ( 4 , 2 ) )");
  execute("insert into t values ( ? , ? )", {std::string("ab"), 1});
  TextVariable name(18);
  TextVariable rate(6);
  services_.select_one_row("select name , rate from t", {}, {&name, &rate});
  EXPECT_EQ(services_.status_code(), 0);
  EXPECT_EQ(name.text, "ab                ");
  EXPECT_EQ(rate.text, "1.00  ");
  EXPECT_EQ(services_.select_rows("select name from t").rows.at(0).at(0), "ab      ");
}

TEST_F(SqliteServicesOnFile, CharValuesAreCutToTheirWidth) {
  execute("create table t ( k integer , name char ( 4 ) , note char ( 3 ) )");
  execute("insert into t values ( ? , ? , ? )", {1, std::string("abcdefgh"), std::string("xy")});
  execute("insert into t ( k , name , note ) values ( 2 , \"lmnopq\" , \"rs\" || \"tuv\" )");
  execute("update t set note = ? where k = ?", {std::string("1234567"), 1});
  EXPECT_EQ(rows("select k, name, note from t order by k"),
            (std::vector<std::string>{"1|abcd|123", "2|lmno|rst"}));
}

TEST_F(SqliteServicesOnFile, DateTextsAreReadByDbdateAndStoredAsIso) {
  execute("create table audit_trail ( user_id integer , adate date )");
  execute("insert into audit_trail values ( ? , ? )", {1, std::string("03/07/95")});
  execute("insert into audit_trail values ( ? , ? )", {2, std::string("01/15/2000")});
  EXPECT_EQ(rows("select user_id, adate || '' from audit_trail order by user_id"),
            (std::vector<std::string>{"1|1995-03-07", "2|2000-01-15"}));
  // Selected into a text, a date is written as DBDATE says.
  EXPECT_EQ(rows("select adate from audit_trail where user_id = 1"),
            (std::vector<std::string>{"03/07/1995"}));
  services_.execute_statement("insert into audit_trail values ( 3 , \"02/30/1995\" )");
  EXPECT_EQ(services_.status_code(), status::invalid_day);
  EXPECT_EQ(services_.status_detail(), "02/30/1995");
  services_.execute_statement("update audit_trail set adate = ? where user_id = 1",
                              {std::string("13/01/1995")});
  EXPECT_EQ(services_.status_code(), status::invalid_month);
  EXPECT_EQ(rows("select count(*) from audit_trail where adate = '1995-03-07'"),
            (std::vector<std::string>{"1"}));
}

TEST_F(SqliteServicesOnFile, SelectOneRowLeavesOutputsAloneWithoutExactlyOneRow) {
  execute("create table t ( n integer )");
  std::int32_t number = 42;
  services_.select_one_row("select n from t", {}, {&number});
  EXPECT_EQ(services_.status_code(), status::no_row);
  EXPECT_EQ(number, 42);
  execute("insert into t values ( 7 )");
  execute("insert into t values ( 8 )");
  services_.select_one_row("select n from t where n = ?", {8}, {&number});
  EXPECT_EQ(services_.status_code(), 0);
  EXPECT_EQ(number, 8);
  services_.select_one_row("select n from t", {}, {&number});
  EXPECT_EQ(services_.status_code(), status::more_than_one_row);
  EXPECT_EQ(number, 8);
  services_.select_one_row("select n from t where n = 7", {}, {&number, &number});
  EXPECT_EQ(services_.status_code(), status::host_variable_count);
  services_.select_one_row("select n from t where n = ?", {}, {&number});
  EXPECT_EQ(services_.status_code(), status::host_variable_count);
  services_.select_one_row("select count ( * ) from t", {}, {&number});
  EXPECT_EQ(number, 2);
}

TEST_F(SqliteServicesOnFile, IntegerOutputsRefuseWhatDoesNotFit) {
  std::int32_t number = 0;
  services_.select_one_row("select 4294967296", {}, {&number});
  EXPECT_EQ(services_.status_code(), status::integer_overflow);
  services_.select_one_row("select \"12x\"", {}, {&number});
  EXPECT_EQ(services_.status_code(), status::not_a_number);
  EXPECT_EQ(number, 0);
}

TEST_F(SqliteServicesOnFile, CursorsFetchEveryRowThenNoRow) {
  execute("create table t ( name char ( 4 ) )");
  execute("insert into t values ( \"a\" )");
  execute("insert into t values ( \"b\" )");
  TextVariable name(4);
  services_.declare_cursor("c", "select name from t order by name", {&name});
  EXPECT_EQ(services_.status_code(), 0);
  services_.fetch_cursor("c");
  EXPECT_EQ(services_.status_code(), status::cursor_not_open);
  services_.open_cursor("c");
  services_.fetch_cursor("c");
  EXPECT_EQ(name.text, "a   ");
  services_.fetch_cursor("c");
  EXPECT_EQ(name.text, "b   ");
  services_.fetch_cursor("c");
  EXPECT_EQ(services_.status_code(), status::no_row);
  EXPECT_EQ(name.text, "b   ");
  EXPECT_EQ(services_.close_cursor("c"), 0);
  services_.open_cursor("missing");
  EXPECT_EQ(services_.status_code(), status::cursor_not_declared);
  EXPECT_EQ(services_.close_cursor("missing"), status::cursor_not_declared);
}

TEST_F(SqliteServicesOnFile, ACursorDeclaredButNeverOpenedClosesWithZero) {
  TextVariable name(18);
  services_.declare_cursor("acurs", "select tabname from systables", {&name});
  EXPECT_EQ(services_.close_cursor("acurs"), 0);
}

TEST_F(SqliteServicesOnFile, EngineRefusalsGiveTheEngineNumbers) {
  execute("create table t ( a integer )");
  struct Case {
    std::string_view statement;
    int status;
  };
  for (const Case& each :
       {Case{"drop table missing", status::no_such_table},
        Case{"create table t ( a integer )", status::table_exists},
        Case{"alter table t add ( a integer )", status::column_exists},
        Case{"alter table missing add ( a integer )", status::no_such_table},
        Case{"alter table t add ( b integer before c )", status::no_such_column},
        Case{"select b from t", status::no_such_column}, Case{"selct 1", status::syntax_error},
        Case{"select 1; select 2", status::syntax_error},
        Case{"insert into t values ( 1 , 2 )", status::values_do_not_match_columns}}) {
    services_.execute_statement(each.statement);
    EXPECT_EQ(services_.status_code(), each.status) << each.statement;
  }
}

TEST_F(SqliteServicesOnFile, AStatementTakesFullEffectOrNone) {
  execute("create table t ( a integer unique )");
  services_.execute_statement("insert into t values ( 1 ) , ( 2 ) , ( 1 )");
  EXPECT_EQ(services_.status_code(), status::duplicate_in_unique_index);
  EXPECT_EQ(rows("select count(*) from t"), (std::vector<std::string>{"0"}));
  // A rebuild that fails on the third row leaves the table as it was.
  execute("create table n ( a integer , b integer )");
  execute("insert into n values ( 1 , 1 ) , ( 2 , 2 ) , ( 3 , null )");
  services_.execute_statement(
      "alter table n add ( c integer before a ) , modify ( b integer not null )");
  EXPECT_EQ(services_.status_code(), status::null_into_not_null);
  EXPECT_EQ(testing::table_schema(file_, "n"), "CREATE TABLE n(a INTEGER, b INTEGER)");
  EXPECT_EQ(rows("select * from n"), (std::vector<std::string>{"1|1", "2|2", "3|"}));
}

TEST_F(SqliteServicesOnFile, StatementsNeedACurrentDatabase) {
  SqliteServices without{RunTimeSetup{&out_,
                                      ScreenKind::plain,
                                      25,
                                      [](std::string_view) { return std::optional<std::string>(); },
                                      [] {},
                                      [](int) {},
                                      {}}};
  without.execute_statement("create table t ( a integer )");
  EXPECT_EQ(without.status_code(), status::no_current_database);
  std::int32_t count = 0;
  without.select_one_row("select count ( * ) from systables", {}, {&count});
  EXPECT_EQ(without.status_code(), status::no_current_database);
}

TEST_F(SqliteServicesOnFile, ErrorStopReportsClosesTheDatabaseAndEndsWithStatusOne) {
  services_.execute_statement("drop table app_def");
  services_.error_stop("dbrevise", 76, services_.status_code());
  EXPECT_EQ(out_.str(),
            "Program dbrevise stopped at statement 76.\n"
            "Status -206: The table app_def is not in the database.\n");
  EXPECT_EQ(ended_with_, (std::vector<int>{1}));
  services_.execute_statement("create table t ( a integer )");
  EXPECT_EQ(services_.status_code(), status::no_current_database);
}

TEST_F(SqliteServicesOnFile, DisplayedLinesGoToThePlainOutput) {
  services_.clear_screen();
  services_.display_line("Making changes to the Quorvane database.");
  services_.end_screen_mode();
  services_.place_cursor(24, 0);
  EXPECT_EQ(services_.status_code(), 0);
  EXPECT_EQ(out_.str(), "Making changes to the Quorvane database.\n");
}

// A database on a drive of limited capacity, opened through the machine as the programs open
// it: room for about half of it again, less than a statement that changes every page needs for
// its rollback journal.
TEST(SqliteServicesOnAFullDrive, TheJournalCountsAgainstTheDrive) {
  const dos::test_support::TemporaryMachine machine = testing::quorvane_machine();
  const std::filesystem::path file = testing::quorvane_file(machine);
  std::string script = "create table t ( a char(900) );\ninsert into t values ";
  for (int row = 1; row <= 200; ++row) {
    script +=
        (row > 1 ? ", " : "") + std::string("( printf('%900d', ") + std::to_string(row) + ") )";
  }
  script += ";\n";
  ASSERT_EQ(testing::run_script(file, script), "");
  const std::uintmax_t size = std::filesystem::file_size(file);
  std::ofstream(machine.directory() / "machine.ini")
      << "[drives]\nc = c\n[capacity]\nc = " << size + size / 2 << "\n";
  const std::vector<std::string> before = select_texts(file, "select a from t");

  {  // the services close the database when they are dropped
    std::ostringstream out;
    const dos::test_support::VariableChanges environment = testing::quorvane_environment(machine);
    SqliteServices services{RunTimeSetup{&out,
                                         ScreenKind::plain,
                                         25,
                                         [&](std::string_view name) -> std::optional<std::string> {
                                           const auto found = environment.find(std::string(name));
                                           if (found == environment.end()) return std::nullopt;
                                           return found->second;
                                         },
                                         [] {},
                                         [](int) {},
                                         {}}};
    services.open_database("quorvane");
    ASSERT_EQ(services.status_code(), 0) << services.status_detail();

    services.execute_statement("update t set a = replace(a, ' ', '-')");
    EXPECT_EQ(services.status_code(), status::write_failed);
    services.execute_statement("update t set a = 'x' where rowid = 1");
    EXPECT_EQ(services.status_code(), 0) << services.status_detail();
    // Growth that leaves room for its small journal fits.
    services.execute_statement("insert into t select a from t where rowid < 60");
    EXPECT_EQ(services.status_code(), 0) << services.status_detail();
  }

  std::vector<std::string> after = select_texts(file, "select a from t");
  ASSERT_EQ(after.size(), before.size() + 59);
  EXPECT_EQ(after.front(), "x" + std::string(899, ' '));  // CHAR is padded to its width
  after.front() = before.front();
  after.resize(before.size());
  EXPECT_TRUE(after == before);
  EXPECT_FALSE(std::filesystem::exists(file.string() + "-journal"));
  EXPECT_LE(std::filesystem::file_size(file), size + size / 2);
}

TEST(SqliteServicesConnection, DoubleQuotesNeverFallBackToTexts) {
  TemporaryDirectory directory;
  auto opened =
      Connection::open(directory.path() / "x.dbs", Connection::Creation::create_if_missing);
  ASSERT_TRUE(std::holds_alternative<Connection>(opened));
  const StatusReport report =
      run_sql(std::get<Connection>(opened).handle(), "SELECT \"no_such_column\"");
  EXPECT_EQ(report.status, status::no_such_column);
}

TEST(SqliteServicesConnection, AFileThatIsNoDatabaseIsNotFound) {
  TemporaryDirectory directory;
  std::ofstream(directory.path() / "x.dbs") << "this is not a database file, it is text";
  auto opened = Connection::open(directory.path() / "x.dbs", Connection::Creation::existing_only);
  ASSERT_TRUE(std::holds_alternative<StatusReport>(opened));
  EXPECT_EQ(std::get<StatusReport>(opened).status, status::database_not_found);
  EXPECT_EQ(std::get<StatusReport>(opened).reason, "file is not a database");
  auto missing = Connection::open(directory.path() / "y.dbs", Connection::Creation::existing_only);
  EXPECT_TRUE(std::holds_alternative<StatusReport>(missing));
  EXPECT_FALSE(std::filesystem::exists(directory.path() / "y.dbs"));
}

}  // namespace
}  // namespace dbservices
