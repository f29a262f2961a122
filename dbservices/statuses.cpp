/*
 * Translates SQLite results into the engine's status numbers, and those numbers into sentences for
 * people. On the way in, status_from_sqlite judges by the result code and reads the message text
 * only for the general error code, which covers many different mistakes. The name or text it
 * extracts travels in the report as the detail. On the way out, engine_message looks up the
 * sentence for a number, puts the detail into it and adds the reason, and error_stop_report wraps
 * that in the lines shown when a program stops. No state is kept between calls.
 */
#include "dbservices/statuses.h"

#include <sqlite3.h>

#include <array>

namespace dbservices {

namespace {

// A message with "%s" where the detail goes, and the words used when there is none.
struct MessageText {
  int status;
  std::string_view with_detail;
  // Used when the detail is empty, so that no sentence shows a gap where a name belongs.
  std::string_view without_detail;
};

// Searched from the top, and the first entry with the status wins. Where both texts are the same
// there is no "%s", so a detail given for that status is not shown.
constexpr std::array<MessageText, 31> messages{{
    {status::done, "No error.", "No error."},
    {status::no_row, "No row was found.", "No row was found."},
    {status::operation_failed, "%s", "The operation failed."},
    {status::syntax_error, "A syntax error has occurred: %s", "A syntax error has occurred."},
    {status::no_such_table, "The table %s is not in the database.",
     "The table is not in the database."},
    {status::no_such_column, "The column %s is not in any table of the statement.",
     "A column is not in any table of the statement."},
    {status::values_do_not_match_columns,
     "The number of values does not match the number of columns: %s",
     "The number of values does not match the number of columns."},
    {status::duplicate_in_unique_index, "The row has a duplicate value in a unique index: %s",
     "The row has a duplicate value in a unique index."},
    {status::host_variable_count, "Too many or too few host variables were given: %s",
     "Too many or too few host variables were given."},
    {status::write_failed, "The database could not be written: %s",
     "The database could not be written."},
    {status::more_than_one_row, "The select returned more than one row.",
     "The select returned more than one row."},
    {status::table_locked, "The database is locked by another program.",
     "The database is locked by another program."},
    {status::table_exists, "The table %s already exists in the database.",
     "The table already exists in the database."},
    {status::index_exists, "The index %s already exists in the database.",
     "The index already exists in the database."},
    {status::no_such_index, "The index %s is not in the database.",
     "The index is not in the database."},
    {status::column_exists, "The column %s already exists in the table.",
     "The column already exists in the table."},
    {status::database_not_found, "The database %s cannot be found or opened.",
     "The database cannot be found or opened."},
    {status::no_current_database, "No database is current.", "No database is current."},
    {status::bad_database_name, "The database name %s is not valid.",
     "The database name is not valid."},
    {status::null_into_not_null, "A null value cannot go into the column %s.",
     "A null value cannot go into the column."},
    {status::cursor_not_open, "The cursor %s is not open.", "The cursor is not open."},
    {status::cursor_not_declared, "The cursor %s has not been declared.",
     "The cursor has not been declared."},
    {status::check_constraint_failed, "A check constraint failed: %s",
     "A check constraint failed."},
    {status::foreign_key_failed, "A referential constraint failed: %s",
     "A referential constraint failed."},
    {status::invalid_year, "The year of the date %s is invalid.",
     "The year of the date is invalid."},
    {status::invalid_month, "The month of the date %s is invalid.",
     "The month of the date is invalid."},
    {status::invalid_day, "The day of the date %s is invalid.", "The day of the date is invalid."},
    {status::not_a_number, "The text %s is not a number.", "A text is not a number."},
    {status::integer_overflow, "The value %s exceeds the range of an integer.",
     "A value exceeds the range of an integer."},
    {status::not_a_date, "The text %s is not a date.", "A text is not a date."},
}};

// substr stops at the end of the text, so a text shorter than the prefix simply compares as
// different.
bool starts_with(std::string_view text, std::string_view prefix) {
  return text.substr(0, prefix.size()) == prefix;
}

bool contains(std::string_view text, std::string_view part) {
  return text.find(part) != std::string_view::npos;
}

// "main.app_def" names the table app_def.
std::string without_schema(std::string_view name) {
  // Five is the length of "main."; names with another schema in front keep it.
  if (starts_with(name, "main.")) name.remove_prefix(5);
  return std::string(name);
}

// The name after PREFIX, as in "no such table: main.app_def".
std::string name_after(std::string_view message, std::string_view prefix) {
  // The caller has already checked that the message starts with the prefix; without that check the
  // cut would fall at a random place.
  return without_schema(message.substr(prefix.size()));
}

// The name between "table " and " already exists".
std::string name_before_exists(std::string_view message, std::string_view kind) {
  // KIND includes its trailing blank, so "table t already exists" leaves "t already exists" here
  // and then "t".
  std::string_view rest = message.substr(kind.size());
  const std::size_t end = rest.find(" already exists");
  return without_schema(rest.substr(0, end));
}

// SQLite reports all of these mistakes under one general code, so the wording is all that tells
// them apart. The tests for a fixed beginning run before the looser searches, which could
// otherwise match words inside a name. A change in SQLite's wording would send a message to the
// last line, as a plain failed operation.
StatusReport from_error_message(std::string_view message) {
  if (starts_with(message, "no such table: ")) {
    return {status::no_such_table, name_after(message, "no such table: ")};
  }
  if (starts_with(message, "no such column: ")) {
    return {status::no_such_column, name_after(message, "no such column: ")};
  }
  if (starts_with(message, "duplicate column name: ")) {
    return {status::column_exists, name_after(message, "duplicate column name: ")};
  }
  if (starts_with(message, "no such index: ")) {
    return {status::no_such_index, name_after(message, "no such index: ")};
  }
  // Both conditions are needed: "table t has 1 columns but 2 values were supplied" also begins
  // with "table " and has to reach the test for values below.
  if (starts_with(message, "table ") && contains(message, " already exists")) {
    return {status::table_exists, name_before_exists(message, "table ")};
  }
  if (starts_with(message, "index ") && contains(message, " already exists")) {
    return {status::index_exists, name_before_exists(message, "index ")};
  }
  // The whole message is kept as the detail, since it tells where the trouble lies. An unknown
  // function is counted as a syntax error too.
  if (contains(message, "syntax error") || contains(message, "incomplete input") ||
      contains(message, "unrecognized token") || starts_with(message, "no such function")) {
    return {status::syntax_error, std::string(message)};
  }
  // Two wordings exist: "table t has 1 columns but 2 values were supplied" for a plain insert, and
  // "1 values for 2 columns" when the insert lists its columns.
  if (contains(message, "values were supplied") || contains(message, "values for ")) {
    return {status::values_do_not_match_columns, std::string(message)};
  }
  return {status::operation_failed, std::string(message)};
}

// "NOT NULL constraint failed: t.c" names the column t.c.
std::string constraint_subject(std::string_view message) {
  // A message without a colon, such as "FOREIGN KEY constraint failed", has no subject and is
  // returned whole.
  const std::size_t colon = message.find(": ");
  return colon == std::string_view::npos ? std::string(message)
                                         : std::string(message.substr(colon + 2));
}

// The engine's own sentence for STATUS_NUMBER about DETAIL.
std::string message_for(int status_number, std::string_view detail) {
  for (const MessageText& message : messages) {
    if (message.status != status_number) continue;
    if (detail.empty()) return std::string(message.without_detail);
    std::string text(message.with_detail);
    // Only the first "%s" of the table's own text is replaced, and the detail is inserted as it
    // stands, so percent signs in it have no effect.
    const std::size_t place = text.find("%s");
    if (place != std::string::npos) text.replace(place, 2, detail);
    return text;
  }
  // Reached for a status the table does not list: the detail alone is the best text there is, and
  // the number serves when that is empty too.
  if (!detail.empty()) return std::string(detail);
  return "The engine failed with status " + std::to_string(status_number) + ".";
}

// "file is not a database" as a sentence: "File is not a database."
std::string as_sentence(std::string_view reason) {
  // REASON must not be empty, because front and back need a character; engine_message checks this
  // before the call. Only the letters a to z are raised.
  std::string sentence(reason);
  if (sentence.front() >= 'a' && sentence.front() <= 'z') {
    sentence.front() = static_cast<char>(sentence.front() - 'a' + 'A');
  }
  if (sentence.back() != '.') sentence += '.';
  return sentence;
}

}  // namespace

// For database_not_found with "quorvane" and "file is not a database" the result is "The database
// quorvane cannot be found or opened. File is not a database."
std::string engine_message(int status_number, std::string_view detail, std::string_view reason) {
  std::string text = message_for(status_number, detail);
  if (!reason.empty()) {
    text += ' ';
    text += as_sentence(reason);
  }
  return text;
}

// Builds two lines, each with its newline: where the program stopped, then the number with its
// sentence.
std::string error_stop_report(std::string_view module, int statement_number, int status_number,
                              std::string_view detail, std::string_view reason) {
  return "Program " + std::string(module) + " stopped at statement " +
         std::to_string(statement_number) + ".\nStatus " + std::to_string(status_number) + ": " +
         engine_message(status_number, detail, reason) + "\n";
}

// Works in two passes. The first compares the full extended code, since the kinds of constraint
// differ only there; the second compares the primary code. The connection must therefore report
// extended codes, or a duplicate would arrive as a bare constraint error and end as
// operation_failed.
StatusReport status_from_sqlite(int result_code, std::string_view message) {
  switch (result_code) {
    case SQLITE_OK:
    case SQLITE_DONE:
    case SQLITE_ROW:
      return {status::done, ""};
    case SQLITE_CONSTRAINT_UNIQUE:
    case SQLITE_CONSTRAINT_PRIMARYKEY:
      return {status::duplicate_in_unique_index, constraint_subject(message)};
    case SQLITE_CONSTRAINT_NOTNULL:
      return {status::null_into_not_null, constraint_subject(message)};
    case SQLITE_CONSTRAINT_CHECK:
      return {status::check_constraint_failed, constraint_subject(message)};
    case SQLITE_CONSTRAINT_FOREIGNKEY:
      return {status::foreign_key_failed, constraint_subject(message)};
    default:
      break;
  }
  // The low byte of an extended code is its primary code: SQLITE_IOERR_WRITE is 778, or 3 * 256 +
  // 10, and 10 is SQLITE_IOERR. All variants of an input or output error are thus caught by one
  // case.
  switch (result_code & 0xFF) {
    case SQLITE_ERROR:
      return from_error_message(message);
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
      // The sentence for a lock has no place for a detail, so the message is dropped.
      return {status::table_locked, ""};
    case SQLITE_FULL:
    case SQLITE_IOERR:
    case SQLITE_READONLY:
      return {status::write_failed, std::string(message)};
    case SQLITE_RANGE:
      // SQLite gives this code when a value is bound to a parameter number that the statement does
      // not have.
      return {status::host_variable_count, std::string(message)};
    case SQLITE_CANTOPEN:
    case SQLITE_NOTADB:
      // The message goes into the reason and the detail stays empty, because the detail of this
      // status is the database's name, which is not known here.
      return {status::database_not_found, "", std::string(message)};
    default:
      return {status::operation_failed, std::string(message)};
  }
}

}  // namespace dbservices
