#include "dbservices/informix_sql.h"

#include <gtest/gtest.h>

namespace dbservices {
namespace {

std::vector<ColumnInfo> audit_trail_columns(std::string_view table) {
  if (!same_name(table, "audit_trail")) return {};
  return {{"user_id", "INTEGER"}, {"adate", "DATE"},   {"atime", "CHAR(8)"},
          {"trans", "CHAR(15)"},  {"app", "CHAR(12)"}, {"akey", "CHAR(25)"}};
}

Translation translated(std::string_view statement) {
  TranslationResult result = translate_statement(statement, audit_trail_columns);
  EXPECT_TRUE(std::holds_alternative<Translation>(result)) << statement;
  return std::get<Translation>(result);
}

std::string sqlite_text(std::string_view statement) {
  Translation translation = translated(statement);
  EXPECT_TRUE(std::holds_alternative<SqliteStatement>(translation)) << statement;
  return std::get<SqliteStatement>(translation).text;
}

struct TextCase {
  std::string_view informix;
  std::string_view sqlite;
};

class InformixSqlSqliteText : public ::testing::TestWithParam<TextCase> {};

TEST_P(InformixSqlSqliteText, IsTheStatementInSqlitesDialect) {
  EXPECT_EQ(sqlite_text(GetParam().informix), GetParam().sqlite);
}

INSTANTIATE_TEST_SUITE_P(
    Statements, InformixSqlSqliteText,
    ::testing::Values(
        TextCase{
            R"(select tabname , colname from systables , syscolumns where systables.tabname = "app_def" and syscolumns.tabid = systables.tabid and syscolumns.colname = "pre_load")",
            "select tabname, colname from systables, syscolumns where systables.tabname = "
            "'app_def' and syscolumns.tabid = systables.tabid and syscolumns.colname = "
            "'pre_load'"},
        TextCase{R"(select count ( * ) from systables)", "select count(*) from systables"},
        TextCase{R"(update app_def set avg_compression = 1 , app_writes = 0)",
                 "update app_def set avg_compression = 1, app_writes = 0"},
        TextCase{R"(insert into t values ("it's", 'x'))", "insert into t values('it''s', 'x')"},
        // Types are written in capitals, as the engine names them.
        TextCase{"create table audit_trail ( user_id integer , adate date , atime char ( 8 ) , "
                 "trans char ( 15 ) , app char ( 12 ) , akey char ( 25 ) )",
                 "create table audit_trail(user_id INTEGER, adate DATE, atime CHAR(8), trans "
                 "CHAR(15), app CHAR(12), akey CHAR(25))"},
        TextCase{R"(create table t ( a decimal ( 4 , 2 ) default 1 not null , primary key ( a ) ))",
                 "create table t(a DECIMAL(4,2) default 1 not null, primary key(a))"},
        // A value that goes into a DATE column is read as a date.
        TextCase{"insert into audit_trail values ( ? , ? , ? , ? , ? , ? )",
                 "insert into audit_trail values(?, informix_date(?), ?, ?, ?, ?)"},
        TextCase{R"(insert into audit_trail (akey, adate) values ("k", "03/07/95"), ("l", ?))",
                 "insert into audit_trail(akey, adate) values('k', informix_date('03/07/95')), "
                 "('l', informix_date(?))"},
        TextCase{R"(update audit_trail set akey = "k", adate = ? where user_id = 1)",
                 "update audit_trail set akey = 'k', adate = informix_date(?) where user_id = 1"},
        // A value that goes into a CHAR(n) column keeps its first n characters.
        TextCase{R"(insert into audit_trail (atime, akey) values ("12:05pm and more", trim(?)))",
                 "insert into audit_trail(atime, akey) values('12:05pm ', substr(trim(?), 1, "
                 "25))"},
        TextCase{R"(update audit_trail set atime = "123456789", akey = null where user_id = 1)",
                 "update audit_trail set atime = '12345678', akey = null where user_id = 1"},
        TextCase{"drop table audit_trail", "drop table audit_trail"},
        TextCase{"begin work", "BEGIN IMMEDIATE"}, TextCase{"COMMIT WORK", "COMMIT"},
        TextCase{"rollback work", "ROLLBACK"}));

TEST(InformixSqlTranslate, ParametersForCharColumnsCarryTheirWidths) {
  struct WidthCase {
    std::string_view statement;
    ParameterWidths widths;
  };
  const std::vector<WidthCase> cases{
      {"insert into audit_trail values ( ? , ? , ? , ? , ? , ? )",
       {std::nullopt, std::nullopt, 8, 15, 12, 25}},
      {"insert into audit_trail ( akey , user_id ) values ( ? , ? ) , ( ? , ? )",
       {25, std::nullopt, 25}},
      {"update audit_trail set user_id = ? , trans = ? where akey = ?", {std::nullopt, 15}},
      {"select akey from audit_trail where akey = ?", {}},
  };
  for (const WidthCase& test : cases) {
    Translation translation = translated(test.statement);
    ASSERT_TRUE(std::holds_alternative<SqliteStatement>(translation)) << test.statement;
    EXPECT_EQ(std::get<SqliteStatement>(translation).parameter_char_widths, test.widths)
        << test.statement;
  }
}

TEST(InformixSqlFirstCharacters, CountsCharactersNotBytes) {
  EXPECT_EQ(first_characters("abcdef", 4), "abcd");
  EXPECT_EQ(first_characters("ab", 4), "ab");
  EXPECT_EQ(first_characters("\u00e9t\u00e9s", 2), "\u00e9t");
  EXPECT_EQ(first_characters("abc", 0), "");
}

TEST(InformixSqlTranslate, DatabaseStatementNamesTheDatabase) {
  Translation translation = translated("database quorvane");
  ASSERT_TRUE(std::holds_alternative<DatabaseRequest>(translation));
  EXPECT_EQ(std::get<DatabaseRequest>(translation).name, "quorvane");
}

TEST(InformixSqlTranslate, AlterTableAddsInTheOrderAskedWithTheirBeforeColumns) {
  Translation translation = translated(
      "alter table app_def add ( avg_compression decimal ( 4 , 2 ) before ncols , app_writes "
      "integer before ncols )");
  ASSERT_TRUE(std::holds_alternative<AlterRequest>(translation));
  const AlterRequest& request = std::get<AlterRequest>(translation);
  EXPECT_EQ(request.table, "app_def");
  ASSERT_EQ(request.added.size(), 2u);
  EXPECT_EQ(request.added[0].definition.name, "avg_compression");
  EXPECT_EQ(request.added[0].definition.sqlite_text, "avg_compression DECIMAL(4,2)");
  EXPECT_EQ(request.added[0].before, "ncols");
  EXPECT_EQ(request.added[1].definition.sqlite_text, "app_writes INTEGER");
  EXPECT_EQ(request.added[1].before, "ncols");
  EXPECT_TRUE(request.modified.empty());
}

TEST(InformixSqlTranslate, AlterTableTakesAddAndModifyTogether) {
  const AlterRequest request = std::get<AlterRequest>(translated(
      "alter table note_tail add ( suppress char ( 1 ) ) , modify ( note char ( 512 ) )"));
  ASSERT_EQ(request.added.size(), 1u);
  EXPECT_EQ(request.added[0].definition.sqlite_text, "suppress CHAR(1)");
  EXPECT_FALSE(request.added[0].before);
  ASSERT_EQ(request.modified.size(), 1u);
  EXPECT_EQ(request.modified[0].name, "note");
  EXPECT_EQ(request.modified[0].sqlite_text, "note CHAR(512)");
}

// Found by fuzzing: the type's parentheses were copied without the quotes of a text in them,
// so that the text's own content came out as SQL.
TEST(InformixSqlTranslate, TextsInATypeKeepTheirQuotes) {
  EXPECT_EQ(sqlite_text(R"(create table t ( a char ( '1)); drop table x; --' ) ))"),
            "create table t(a CHAR('1)); drop table x; --'))");
  const AlterRequest request =
      std::get<AlterRequest>(translated(R"(alter table t add ( a char ( "it's" ) ))"));
  EXPECT_EQ(request.added.at(0).definition.sqlite_text, "a CHAR('it''s')");
}

TEST(InformixSqlTranslate, OnlyPlainDefinitionsCanBeAddedBySqliteItself) {
  struct Case {
    std::string_view statement;
    bool plain;
  };
  for (const Case& each : {Case{"alter table t add ( a smallint )", true},
                           Case{"alter table t add a char(1) default \"N\"", true},
                           Case{"alter table t add ( a integer default -1 )", true},
                           Case{"alter table t add ( a integer not null )", false},
                           Case{"alter table t add ( a integer unique )", false}}) {
    const AlterRequest request = std::get<AlterRequest>(translated(each.statement));
    EXPECT_EQ(request.added.at(0).definition.name_and_type_only, each.plain) << each.statement;
  }
}

TEST(InformixSqlTranslate, RefusesMalformedStatementsAsSyntaxErrors) {
  for (std::string_view statement :
       {"", "select \"open", "database", "database a b", "alter table t add ( )",
        "alter table t add ( a int before b ) modify ( c int )",
        "alter table t modify ( a int before b )",
        "alter table t add ( constraint c unique ( a ) )", "alter table t add ( a int"}) {
    const TranslationResult result = translate_statement(statement, audit_trail_columns);
    ASSERT_TRUE(std::holds_alternative<StatusReport>(result)) << statement;
    EXPECT_EQ(std::get<StatusReport>(result).status, status::syntax_error) << statement;
  }
}

// Only an update of every row to plain numbers can stand in a copy's values.
TEST(InformixSqlConstantFill, ReadsAnUpdateOfEveryRowToNumbersAndNothingElse) {
  using Values = std::vector<std::pair<std::string, std::string>>;
  const std::optional<ConstantFill> fill =
      constant_fill("update app_def set avg_compression = 1.5 , app_writes = - 2");
  ASSERT_TRUE(fill);
  EXPECT_EQ(fill->table, "app_def");
  EXPECT_EQ(fill->values, (Values{{"avg_compression", "1.5"}, {"app_writes", "-2"}}));
  for (const char* other : {
           "update app_def set ncols = 1 where app_name = \"notes\"",
           "update app_def set app_name = \"notes\"",
           "update app_def set ncols = ncols + 1",
           "update app_def set ncols = ?",
           "update app_def set ncols = 1 ,",
           "update app_def set ncols",
           "delete from app_def",
           "update \"app_def\" set ncols = 1",
       }) {
    EXPECT_FALSE(constant_fill(other)) << other;
  }
}

}  // namespace
}  // namespace dbservices
