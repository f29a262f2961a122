#include "dbservices/table_rebuild.h"

#include <gtest/gtest.h>

#include <functional>
#include <sstream>

#include "dbservices/sqlite_services.h"
#include "dbservices/testing/test_support.h"

namespace dbservices {
namespace {

using testing::select_texts;
using testing::table_schema;
using testing::TemporaryDirectory;

RunTimeSetup quiet_setup(std::ostream& out, RebuildObserver observer = {}) {
  return RunTimeSetup{&out,
                      ScreenKind::plain,
                      25,
                      [](std::string_view) { return std::optional<std::string>(); },
                      [] {},
                      [](int) {},
                      std::move(observer)};
}

class TableRebuild : public ::testing::Test {
 protected:
  TableRebuild() { services_.open_database_file(file_, Connection::Creation::create_if_missing); }

  void execute(std::string_view statement) {
    services_.execute_statement(statement);
    ASSERT_EQ(services_.status_code(), 0) << statement << ": " << services_.status_detail();
  }

  std::vector<std::string> rows(std::string_view statement) {
    return select_texts(file_, statement);
  }

  std::string root_page(std::string_view table) {
    return rows("select rootpage from sqlite_schema where name = '" + std::string(table) + "'")
        .at(0);
  }

  TemporaryDirectory directory_;
  std::filesystem::path file_ = directory_.path() / "test.dbs";
  std::ostringstream out_;
  SqliteServices services_{quiet_setup(out_)};
};

TEST_F(TableRebuild, ColumnsAtTheEndAreAddedBySqliteWithoutCopyingTheTable) {
  execute("create table user_app ( user_seq integer , app_name char ( 12 ) )");
  execute("insert into user_app values ( 1 , \"notes\" )");
  const std::string page = root_page("user_app");
  execute("alter table user_app add ( app_seq smallint , attribs char ( 15 ) default \"-\" )");
  EXPECT_EQ(root_page("user_app"), page);
  EXPECT_EQ(table_schema(file_, "user_app"),
            "CREATE TABLE user_app(user_seq INTEGER, app_name CHAR(12), app_seq SMALLINT, "
            "attribs CHAR(15) default '-')");
  EXPECT_EQ(rows("select * from user_app"),
            (std::vector<std::string>{"1|notes       ||-              "}));
}

TEST_F(TableRebuild, ARebuildKeepsRowsIndexesTriggersAndViews) {
  execute(
      "create table app_def ( app_name char ( 12 ) , post_load_cmd char ( 50 ) , ncols "
      "smallint , unique ( app_name ) )");
  execute("create index app_def_ncols on app_def ( ncols )");
  execute("create table changes ( app_name char ( 12 ) )");
  execute(
      "create trigger app_def_added after insert on app_def begin insert into changes "
      "values ( new.app_name ) ; end");
  execute("create view wide_apps as select app_name from app_def where ncols > 10");
  execute("insert into app_def values ( \"notes\" , \"post\" , 12 )");
  execute("insert into app_def values ( \"mail\" , null , 3 )");
  const std::string page = root_page("app_def");
  execute("alter table app_def add ( pre_load char ( 50 ) before post_load_cmd )");
  execute(
      "alter table app_def add ( avg_compression decimal ( 4 , 2 ) before ncols , "
      "app_writes integer before ncols )");
  EXPECT_NE(root_page("app_def"), page);
  EXPECT_EQ(rows("select name from pragma_table_info('app_def')"),
            (std::vector<std::string>{"app_name", "pre_load", "post_load_cmd", "avg_compression",
                                      "app_writes", "ncols"}));
  EXPECT_EQ(rows("select app_name, post_load_cmd, ncols, pre_load is null from app_def "
                 "order by ncols"),
            (std::vector<std::string>{
                "mail        ||3|1",
                "notes       |post                                              |12|1"}));
  EXPECT_EQ(rows("select name from sqlite_schema where tbl_name = 'app_def' order by name"),
            (std::vector<std::string>{"app_def", "app_def_added", "app_def_ncols",
                                      "sqlite_autoindex_app_def_1"}));
  EXPECT_EQ(rows("select app_name from wide_apps"), (std::vector<std::string>{"notes       "}));
  execute("insert into app_def ( app_name , ncols ) values ( \"fax\" , 1 )");
  EXPECT_EQ(rows("select app_name from changes"),
            (std::vector<std::string>{"notes       ", "mail        ", "fax         "}));
  services_.execute_statement("insert into app_def ( app_name ) values ( \"fax\" )");
  EXPECT_EQ(services_.status_code(), status::duplicate_in_unique_index);
  EXPECT_EQ(rows("select count(*) from sqlite_schema where name like '%rebuilt%'"),
            (std::vector<std::string>{"0"}));
  EXPECT_EQ(rows("pragma integrity_check"), (std::vector<std::string>{"ok"}));
}

TEST_F(TableRebuild, ModifyWidensAColumnInItsPlaceAndKeepsItsValues) {
  execute("create table note_tail ( note_seq integer , note char ( 255 ) )");
  execute("insert into note_tail values ( 1 , \"a note\" )");
  execute("alter table note_tail add ( suppress char ( 1 ) ) , modify ( note char ( 512 ) )");
  EXPECT_EQ(table_schema(file_, "note_tail"),
            "CREATE TABLE \"note_tail\"(note_seq INTEGER, note CHAR(512), suppress CHAR(1))");
  EXPECT_EQ(rows("select note_seq, trim(note), suppress is null from note_tail"),
            (std::vector<std::string>{"1|a note|1"}));
}

TEST_F(TableRebuild, ForeignKeysAreSwitchedOffAroundARebuildAndOnAgainAfter) {
  execute("pragma foreign_keys = on");
  execute("create table parent ( id integer primary key , name char ( 8 ) )");
  execute("create table child ( parent_id integer references parent ( id ) on delete cascade )");
  execute("insert into parent values ( 1 , \"one\" )");
  execute("insert into child values ( 1 )");
  execute("alter table parent add ( code char ( 2 ) before name )");
  // Dropping the old table with foreign keys on would have deleted the child row.
  EXPECT_EQ(rows("select parent_id from child"), (std::vector<std::string>{"1"}));
  std::int32_t on = 0;
  services_.select_one_row("pragma foreign_keys", {}, {&on});
  EXPECT_EQ(on, 1);
  services_.execute_statement("insert into child values ( 2 )");
  EXPECT_EQ(services_.status_code(), status::foreign_key_failed);
}

TEST_F(TableRebuild, TheAutoincrementCounterCarriesOver) {
  execute("create table t ( id integer primary key autoincrement , a integer )");
  execute("insert into t ( a ) values ( 1 )");
  execute("insert into t ( a ) values ( 2 )");
  execute("delete from t where id = 2");
  execute("alter table t add ( b integer before a )");
  execute("insert into t ( a ) values ( 3 )");
  EXPECT_EQ(rows("select id from t order by id"), (std::vector<std::string>{"1", "3"}));
}

// The child rebuilds the table and is killed inside the rebuild's transaction.
// Inside a transaction a rebuild waits: alterations of one table in a row and an update that
// fills what they add with numbers come to one copy of the table, which holds the values.
class TableRebuildHeld : public ::testing::Test {
 protected:
  TableRebuildHeld() {
    services_.open_database_file(file_, Connection::Creation::create_if_missing);
    execute(
        "create table app_def ( app_name char ( 12 ) , post_load_cmd char ( 50 ) , ncols "
        "smallint )");
    execute("create unique index app_def_name on app_def ( app_name )");
    execute("insert into app_def values ( \"notes\" , \"post\" , 12 )");
    execute("insert into app_def values ( \"mail\" , null , 3 )");
  }

  void execute(std::string_view statement) {
    services_.execute_statement(statement);
    ASSERT_EQ(services_.status_code(), 0) << statement << ": " << services_.status_detail();
  }

  std::vector<std::string> rows(std::string_view statement) {
    return select_texts(file_, statement);
  }

  void add_two_columns() {
    execute("begin work");
    execute("alter table app_def add ( pre_load char ( 50 ) before post_load_cmd )");
    execute(
        "alter table app_def add ( avg_compression decimal ( 4 , 2 ) before ncols , "
        "app_writes integer before ncols )");
  }

  TemporaryDirectory directory_;
  std::filesystem::path file_ = directory_.path() / "test.dbs";
  std::ostringstream out_;
  int rebuilds_ = 0;
  SqliteServices services_{quiet_setup(out_, [this](std::string_view) { ++rebuilds_; })};
};

TEST_F(TableRebuildHeld, AlterationsAndAFillingUpdateInOneTransactionCopyTheTableOnce) {
  add_two_columns();
  execute("update app_def set avg_compression = 1 , app_writes = -2");
  EXPECT_EQ(rebuilds_, 0);  // nothing is written before the commit
  execute("commit work");
  EXPECT_EQ(rebuilds_, 1);
  EXPECT_EQ(table_schema(file_, "app_def"),
            "CREATE TABLE \"app_def\"(app_name CHAR(12), pre_load CHAR(50), post_load_cmd "
            "CHAR(50), avg_compression DECIMAL(4,2), app_writes INTEGER, ncols SMALLINT)");
  EXPECT_EQ(rows("select app_name, pre_load is null, avg_compression, app_writes, ncols from "
                 "app_def order by app_name"),
            (std::vector<std::string>{"mail        |1|1.00|-2|3", "notes       |1|1.00|-2|12"}));
  EXPECT_EQ(rows("select name from sqlite_schema where type = 'index'"),
            (std::vector<std::string>{"app_def_name"}));
}

// Whatever could tell that the table has not been copied yet has it copied first, and an
// update that a copy could not stand in for runs as an update.
TEST_F(TableRebuildHeld, AStatementThatWouldSeeTheTableHasTheCopyMadeFirst) {
  const struct {
    const char* name;
    std::vector<std::string> statements;
    const char* query;
    std::vector<std::string> expected;
  } cases[] = {
      {"a select",
       {"select count ( * ) from app_def where avg_compression is null"},
       "select count(*) from app_def where app_writes is null",
       {"2"}},
      {"an update of an old column",
       {"update app_def set ncols = 7"},
       "select ncols from app_def",
       {"7", "7"}},
      {"an update with a condition",
       {"update app_def set app_writes = 4 where ncols = 3"},
       "select ifnull(app_writes, '-') from app_def order by app_name",
       {"4", "-"}},
      {"an update of a CHAR column",
       {"update app_def set pre_load = 123456"},
       "select trim(pre_load) from app_def",
       {"123456", "123456"}},
      {"an insert",
       {"insert into app_def ( app_name , avg_compression ) values ( \"x\" , 2 )"},
       "select count(*) from app_def where avg_compression = 2",
       {"1"}},
  };
  for (const auto& test : cases) {
    SCOPED_TRACE(test.name);
    add_two_columns();
    for (const std::string& statement : test.statements) execute(statement);
    EXPECT_EQ(rebuilds_, 1);
    execute("commit work");
    EXPECT_EQ(rows(test.query), test.expected);
    execute("alter table app_def drop column pre_load");  // back to the starting layout
    execute("alter table app_def drop column avg_compression");
    execute("alter table app_def drop column app_writes");
    execute("delete from app_def where app_name = \"x\"");
    execute("update app_def set ncols = 12 where app_name = \"notes\"");
    execute("update app_def set ncols = 3 where app_name = \"mail\"");
    rebuilds_ = 0;
  }
}

TEST_F(TableRebuildHeld, AnUpdateThatATriggerWatchesRunsAsAnUpdate) {
  execute("create table changes ( app_name char ( 12 ) )");
  execute(
      "create trigger app_def_changed after update on app_def begin insert into changes "
      "values ( new.app_name ) ; end");
  add_two_columns();
  execute("update app_def set app_writes = 0");
  execute("commit work");
  EXPECT_EQ(rows("select count(*) from changes"), (std::vector<std::string>{"2"}));
  EXPECT_EQ(rows("select app_writes from app_def"), (std::vector<std::string>{"0", "0"}));
}

TEST_F(TableRebuildHeld, AnAlterationIsCheckedAtOnceAndARollbackDropsTheCopy) {
  execute("begin work");
  services_.execute_statement("alter table app_def add ( x smallint before no_such_column )");
  EXPECT_EQ(services_.status_code(), status::no_such_column);
  execute("alter table app_def add ( pre_load char ( 50 ) before post_load_cmd )");
  services_.execute_statement("alter table app_def add ( pre_load smallint before ncols )");
  EXPECT_EQ(services_.status_code(), status::column_exists);  // added by the held alteration
  execute("rollback work");
  EXPECT_EQ(table_schema(file_, "app_def"),
            "CREATE TABLE app_def(app_name CHAR(12), post_load_cmd CHAR(50), ncols SMALLINT)");
  execute("select count ( * ) from app_def");
  EXPECT_EQ(rows("select count(*) from app_def"), (std::vector<std::string>{"2"}));
}

TEST(TableRebuildKilled, AProcessKilledInARebuildLeavesTheTableAsItWas) {
  TemporaryDirectory directory;
  const std::filesystem::path file = directory.path() / "test.dbs";
  ASSERT_EQ(testing::run_script(file,
                                "create table app_def ( app_name char ( 12 ) , ncols smallint );"
                                "create index app_def_name on app_def ( app_name );"
                                "insert into app_def values ( \"notes\" , 3 );"
                                "insert into app_def values ( \"mail\" , 4 );"),
            "");
  const std::string schema_before = table_schema(file, "app_def");
  ASSERT_TRUE(testing::kill_child_inside([&](const std::function<void()>& stop_here) {
    std::ostringstream out;
    SqliteServices services(quiet_setup(out, [&](std::string_view) { stop_here(); }));
    services.open_database_file(file, Connection::Creation::existing_only);
    services.execute_statement("alter table app_def add ( pre_load char ( 50 ) before ncols )");
  }));

  EXPECT_EQ(table_schema(file, "app_def"), schema_before);
  EXPECT_EQ(select_texts(file, "select trim(app_name), ncols from app_def order by ncols"),
            (std::vector<std::string>{"notes|3", "mail|4"}));
  EXPECT_EQ(select_texts(file, "select name from sqlite_schema order by name"),
            (std::vector<std::string>{"app_def", "app_def_name"}));
  EXPECT_EQ(select_texts(file, "pragma integrity_check"), (std::vector<std::string>{"ok"}));
  EXPECT_EQ(
      testing::run_script(file, "alter table app_def add ( pre_load char ( 50 ) before ncols )"),
      "");
  EXPECT_EQ(select_texts(file, "select name from pragma_table_info('app_def')"),
            (std::vector<std::string>{"app_name", "pre_load", "ncols"}));
}

}  // namespace
}  // namespace dbservices
