// Translates statements of the Informix dialect into SQLite's. SQLite's own reading of the
// result is the judge: a statement without a semicolon of its own must come out as one
// SQLite statement, and so must each column definition that an ALTER TABLE request carries.

#include <sqlite3.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "fuzz_fault.h"
#include "dbservices/informix_sql.h"
#include "dbservices/tokens.h"

namespace {

using fuzzing::fault;

std::vector<dbservices::ColumnInfo> columns_of(std::string_view table) {
  if (!dbservices::same_name(table, "app_def")) return {};
  return {{"app_name", "CHAR(8)"},
          {"installed", "DATE"},
          {"pre_load", "CHAR(50)"},
          {"version", "SMALLINT"},
          {"price", "DECIMAL(4,2)"}};
}

// Whether SQL holds no statement for SQLite: blanks, comments and semicolons only.
bool blank_for_sqlite(sqlite3* database, const std::string& sql) {
  sqlite3_stmt* statement = nullptr;
  const int result = sqlite3_prepare_v2(database, sql.c_str(), -1, &statement, nullptr);
  sqlite3_finalize(statement);
  return result == SQLITE_OK && statement == nullptr;
}

// How many statements SQLite reads in SQL: the pieces between the semicolons that end a
// statement for its own lexer, blank pieces not counted.
std::size_t sqlite_statement_count(sqlite3* database, std::string_view sql) {
  const std::string text(sql.substr(0, sql.find('\0')));  // SQLite reads up to a NUL
  std::size_t count = 0;
  std::size_t start = 0;
  for (std::size_t semicolon = text.find(';'); semicolon != std::string::npos;
       semicolon = text.find(';', semicolon + 1)) {
    if (sqlite3_complete(text.substr(0, semicolon + 1).c_str()) == 0) continue;
    if (!blank_for_sqlite(database, text.substr(start, semicolon + 1 - start))) ++count;
    start = semicolon + 1;
  }
  if (!blank_for_sqlite(database, text.substr(start))) ++count;
  return count;
}

void check_one_statement(sqlite3* database, std::string_view statement, std::string_view sql) {
  if (sqlite_statement_count(database, sql) > 1) {
    fault("comes out as several SQLite statements", statement, sql);
  }
}

// A script's statements hold no semicolon outside texts and comments (but in a trigger's
// BEGIN ... END), and none is blank.
void check_script(std::string_view script) {
  const auto statements = dbservices::split_script(script);
  if (!statements) return;
  int line = 1;
  for (const dbservices::ScriptStatement& piece : *statements) {
    if (piece.line < line) fault("script lines go back", script, piece.text);
    line = piece.line;
    const auto tokens = dbservices::tokenize(piece.text, dbservices::Quotes::informix);
    if (!tokens || tokens->empty()) fault("a blank or broken script statement", script, piece.text);
    const bool has_body = std::any_of(tokens->begin(), tokens->end(), [](const auto& token) {
      return dbservices::is_keyword(token, "begin");
    });
    for (const dbservices::Token& token : *tokens) {
      if (!has_body && dbservices::is_symbol(token, ";")) {
        fault("a semicolon left", script, piece.text);
      }
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static sqlite3* const database = [] {
    sqlite3* opened = nullptr;
    if (sqlite3_open(":memory:", &opened) != SQLITE_OK) std::abort();
    return opened;
  }();
  const std::string_view statement(reinterpret_cast<const char*>(data), size);
  check_script(statement);
  const dbservices::TranslationResult result =
      dbservices::translate_statement(statement, columns_of);
  const auto* translation = std::get_if<dbservices::Translation>(&result);
  if (translation == nullptr) return 0;

  const auto tokens = dbservices::tokenize(statement, dbservices::Quotes::informix);
  if (!tokens) fault("translated although it does not tokenize", statement, "");
  const bool one_statement = std::none_of(tokens->begin(), tokens->end(), [](const auto& token) {
    return dbservices::is_symbol(token, ";");
  });
  if (!one_statement) return 0;

  if (const auto* sqlite = std::get_if<dbservices::SqliteStatement>(translation)) {
    check_one_statement(database, statement, sqlite->text);
    const auto parameters =
        static_cast<std::size_t>(std::count(sqlite->text.begin(), sqlite->text.end(), '?'));
    if (sqlite->parameter_char_widths.size() > parameters) {
      fault("more parameter widths than parameters", statement, sqlite->text);
    }
  } else if (const auto* alter = std::get_if<dbservices::AlterRequest>(translation)) {
    std::vector<const dbservices::ColumnDefinition*> definitions;
    for (const auto& added : alter->added) definitions.push_back(&added.definition);
    for (const auto& modified : alter->modified) definitions.push_back(&modified);
    for (const dbservices::ColumnDefinition* definition : definitions) {
      check_one_statement(database, statement,
                          "ALTER TABLE t ADD COLUMN " + definition->sqlite_text);
    }
  }
  return 0;
}
