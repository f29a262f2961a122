#include "dbservices/catalogue.h"

#include <string>
#include <variant>

#include "dbservices/column_types.h"
#include "dbservices/sqlite_handles.h"

namespace dbservices {

namespace {

std::string declared_type_argument(sqlite3_value* value) {
  const unsigned char* text = sqlite3_value_text(value);
  return text == nullptr ? std::string() : std::string(reinterpret_cast<const char*>(text));
}

void informix_coltype(sqlite3_context* context, int, sqlite3_value** arguments) {
  sqlite3_result_int(context, column_type(declared_type_argument(arguments[0])).informix_code);
}

void informix_collength(sqlite3_context* context, int, sqlite3_value** arguments) {
  sqlite3_result_int(context, column_type(declared_type_argument(arguments[0])).informix_length);
}

// readable_column_count(name): how many columns the table or view NAME has, or NULL when its
// columns cannot be read (a view over a dropped table or column). It asks in a statement of
// its own, so that one broken view leaves the catalogue readable and simply is not in it.
void readable_column_count(sqlite3_context* context, int, sqlite3_value** arguments) {
  sqlite3* database = sqlite3_context_db_handle(context);
  auto prepared = PreparedStatement::prepare(database, "SELECT count(*) FROM pragma_table_info(?)");
  if (std::holds_alternative<StatusReport>(prepared)) {
    sqlite3_result_null(context);
    return;
  }
  sqlite3_stmt* statement = std::get<PreparedStatement>(prepared).handle();
  sqlite3_bind_value(statement, 1, arguments[0]);
  if (sqlite3_step(statement) == SQLITE_ROW) {
    sqlite3_result_int64(context, sqlite3_column_int64(statement, 0));
  } else {
    sqlite3_result_null(context);
  }
}

// Tabids count every table and view, readable or not, so that a broken view does not
// renumber the tables after it.
constexpr const char* systables_view = R"(
CREATE TEMP VIEW systables(tabname, owner, tabid, ncols, tabtype) AS
  SELECT 'systables', 'informix', 1, 5, 'T'
  UNION ALL SELECT 'syscolumns', 'informix', 2, 5, 'T'
  UNION ALL SELECT tabname, '', tabid, ncols, tabtype
    FROM (SELECT lower(objects.name) AS tabname,
              99 + row_number() OVER (ORDER BY objects.rowid) AS tabid,
              readable_column_count(objects.name) AS ncols,
              CASE objects.type WHEN 'view' THEN 'V' ELSE 'T' END AS tabtype
            FROM main.sqlite_schema AS objects
            WHERE objects.type IN ('table', 'view') AND objects.name NOT LIKE 'sqlite\_%' ESCAPE '\')
    WHERE ncols IS NOT NULL)";

constexpr const char* syscolumns_view = R"(
CREATE TEMP VIEW syscolumns(colname, tabid, colno, coltype, collength) AS
  SELECT lower(columns.name), tables.tabid, columns.cid + 1, informix_coltype(columns.type),
      informix_collength(columns.type)
    FROM systables AS tables, pragma_table_info(tables.tabname) AS columns)";

}  // namespace

StatusReport install_catalogue(sqlite3* database) {
  constexpr int flags = SQLITE_UTF8 | SQLITE_DETERMINISTIC | SQLITE_INNOCUOUS;
  if (sqlite3_create_function(database, "informix_coltype", 1, flags, nullptr, informix_coltype,
                              nullptr, nullptr) != SQLITE_OK ||
      sqlite3_create_function(database, "informix_collength", 1, flags, nullptr, informix_collength,
                              nullptr, nullptr) != SQLITE_OK ||
      sqlite3_create_function(database, "readable_column_count", 1, SQLITE_UTF8 | SQLITE_INNOCUOUS,
                              nullptr, readable_column_count, nullptr, nullptr) != SQLITE_OK) {
    return last_error(database);
  }
  StatusReport report = run_sql(database, systables_view);
  if (report.status != status::done) return report;
  return run_sql(database, syscolumns_view);
}

}  // namespace dbservices
