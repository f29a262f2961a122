#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "dbservices/informix_sql.h"
#include "dbservices/statuses.h"

namespace dbservices {

// One item between the parentheses of an SQLite CREATE TABLE: a column or a table constraint.
struct TableItem {
  std::string sqlite_text;                 // as the schema writes it
  std::optional<std::string> column_name;  // none for a table constraint
};

// An SQLite CREATE TABLE taken apart, so that a table can be made again with other columns.
struct TableDefinition {
  std::vector<TableItem> items;
  std::string tail;  // what follows the closing parenthesis, such as " WITHOUT ROWID"
};

// Reads the CREATE TABLE text that SQLite keeps in its schema; none when it is not one.
std::optional<TableDefinition> parse_table_definition(std::string_view create_table);

// "CREATE TABLE "NAME"(items)tail".
std::string create_table_text(std::string_view table_name, const TableDefinition& definition);

// The table as an ALTER TABLE leaves it, and the old columns whose values carry over.
struct RebuildPlan {
  TableDefinition definition;
  std::vector<std::string> kept_columns;
  // Added columns that the copy fills with a constant (SQL text such as "1") instead of NULL.
  std::vector<std::pair<std::string, std::string>> filled_columns;
};

// Places the added columns (each in front of its BEFORE column, in the order asked, else
// after the last column) and replaces the modified ones. Errors: -328 a column that exists,
// -217 a BEFORE or MODIFY column that does not.
std::variant<RebuildPlan, StatusReport> plan_rebuild(const TableDefinition& table,
                                                     const AlterRequest& request);

// True when SQLite's own ADD COLUMN does it all: columns added at the end, nothing modified.
bool adds_only_at_end(const AlterRequest& request);

}  // namespace dbservices
