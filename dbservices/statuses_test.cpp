#include "dbservices/statuses.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

namespace dbservices {
namespace {

TEST(StatusesFromSqlite, GivesTheEngineNumberAndWhatItIsAbout) {
  struct Case {
    int code;
    std::string_view message;
    int status;
    std::string_view detail;
  };
  for (const Case& each :
       {Case{SQLITE_ERROR, "no such table: main.app_def", status::no_such_table, "app_def"},
        Case{SQLITE_ERROR, "no such column: ncols", status::no_such_column, "ncols"},
        Case{SQLITE_ERROR, "table audit_trail already exists", status::table_exists, "audit_trail"},
        Case{SQLITE_ERROR, "duplicate column name: pre_load", status::column_exists, "pre_load"},
        Case{SQLITE_ERROR, "near \"selct\": syntax error", status::syntax_error,
             "near \"selct\": syntax error"},
        Case{SQLITE_CONSTRAINT_UNIQUE, "UNIQUE constraint failed: t.a",
             status::duplicate_in_unique_index, "t.a"},
        Case{SQLITE_CONSTRAINT_NOTNULL, "NOT NULL constraint failed: t.a",
             status::null_into_not_null, "t.a"},
        Case{SQLITE_BUSY, "database is locked", status::table_locked, ""},
        Case{SQLITE_FULL, "database or disk is full", status::write_failed,
             "database or disk is full"},
        Case{SQLITE_NOTADB, "file is not a database", status::database_not_found, ""}}) {
    const StatusReport report = status_from_sqlite(each.code, each.message);
    EXPECT_EQ(report.status, each.status) << each.message;
    EXPECT_EQ(report.detail, each.detail) << each.message;
  }
  // A database that cannot be opened names no database here: the engine's words are the
  // reason, which follows the message rather than standing where its name goes.
  for (const int code : {SQLITE_NOTADB, SQLITE_CANTOPEN}) {
    const StatusReport report = status_from_sqlite(code, "file is not a database");
    EXPECT_EQ(report.reason, "file is not a database") << code;
  }
}

TEST(StatusesEngineMessage, PutsTheDetailInItsPlace) {
  EXPECT_EQ(engine_message(status::no_such_table, "app_def"),
            "The table app_def is not in the database.");
  EXPECT_EQ(engine_message(status::no_such_table, ""), "The table is not in the database.");
  EXPECT_EQ(engine_message(-9999, ""), "The engine failed with status -9999.");
}

TEST(StatusesEngineMessage, PutsTheReasonAfterTheSentence) {
  EXPECT_EQ(engine_message(status::database_not_found, "quorvane", "file is not a database"),
            "The database quorvane cannot be found or opened. File is not a database.");
  EXPECT_EQ(engine_message(status::database_not_found, "", "unable to open database file"),
            "The database cannot be found or opened. Unable to open database file.");
  EXPECT_EQ(engine_message(status::database_not_found, "quorvane", "The disk is gone."),
            "The database quorvane cannot be found or opened. The disk is gone.");
  EXPECT_EQ(engine_message(status::database_not_found, "quorvane"),
            "The database quorvane cannot be found or opened.");
}

TEST(StatusesErrorStopReport, NamesModuleAndStatementThenTheMessage) {
  EXPECT_EQ(error_stop_report("dbrevise", 76, status::no_such_table, "app_def"),
            "Program dbrevise stopped at statement 76.\n"
            "Status -206: The table app_def is not in the database.\n");
}

}  // namespace
}  // namespace dbservices
