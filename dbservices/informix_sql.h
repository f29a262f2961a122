#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "dbservices/statuses.h"
#include "dbservices/tokens.h"

namespace dbservices {

// A column as the SQLite schema declares it.
struct ColumnInfo {
  std::string name;
  std::string declared_type;  // "CHAR(50)", "DATE"; empty when none
};

// The columns of a table in table order; empty when there is no such table.
using ColumnLookup = std::function<std::vector<ColumnInfo>(std::string_view table)>;

// One column definition of an ALTER TABLE, written in SQLite's dialect.
struct ColumnDefinition {
  std::string name;
  std::string sqlite_text;          // "pre_load CHAR(50)"
  bool name_and_type_only = false;  // no constraint but a constant DEFAULT: SQLite can add it
};

struct AddedColumn {
  ColumnDefinition definition;
  std::optional<std::string> before;  // the existing column it goes in front of; none: the end
};

// alter table T add ( ... [before c] ... ) [, modify ( ... )], in the order written.
struct AlterRequest {
  std::string table;
  std::vector<AddedColumn> added;
  std::vector<ColumnDefinition> modified;
};

// "database NAME".
struct DatabaseRequest {
  std::string name;
};

// For each "?" of a statement in order, the width of the CHAR column it goes into, if any.
using ParameterWidths = std::vector<std::optional<std::size_t>>;

// A statement that SQLite runs as it stands; a text bound to a "?" with a width keeps only
// its first that many characters, as a CHAR column holds.
struct SqliteStatement {
  std::string text;
  ParameterWidths parameter_char_widths;
};

using Translation = std::variant<DatabaseRequest, AlterRequest, SqliteStatement>;
using TranslationResult = std::variant<Translation, StatusReport>;

// Turns one statement of the Informix dialect into what the run time does with it: double
// quotes become text constants, ALTER TABLE becomes a request, a value going into a DATE
// column (found through COLUMNS) is read as a date by the SQL function informix_date, and one
// going into a CHAR(n) column is cut to n characters.
TranslationResult translate_statement(std::string_view statement, const ColumnLookup& columns);

// "update T set c = N [, c = N]...": an update of every row that sets columns to numbers.
struct ConstantFill {
  std::string table;
  std::vector<std::pair<std::string, std::string>> values;  // a column and its number as SQL
};

// What an update of STATEMENT fills, when it is one of that form (no WHERE, only number
// constants, optionally signed); none for any other statement.
std::optional<ConstantFill> constant_fill(std::string_view statement);

// The first COUNT characters of the UTF-8 TEXT.
std::string first_characters(std::string_view text, std::size_t count);

// The name of the SQL function that reads a text given for a DATE column.
inline constexpr std::string_view date_function_name = "informix_date";

// A column definition written in the Informix dialect ("pre_load char ( 50 )") in SQLite's,
// with the type name in capitals ("pre_load CHAR(50)").
std::optional<ColumnDefinition> column_definition(const std::vector<Token>& tokens);

}  // namespace dbservices
