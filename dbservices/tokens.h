#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace dbservices {

enum class TokenKind { word, number, text, parameter, symbol };

// One token of a statement. For a text constant `text` is its value without quotes; for a
// quoted identifier (SQLite's "name") it is the name, with `quoted` set.
struct Token {
  TokenKind kind = TokenKind::word;
  std::string text;
  bool quoted = false;
  std::size_t offset = 0;  // where the token starts in the statement
  std::size_t length = 0;  // its length there, quotes included
};

// What double quotes mean: a text constant in the Informix dialect, an identifier in SQLite's.
enum class Quotes { informix, sqlite };

// Splits STATEMENT into tokens, skipping blanks and comments ("--" to the line end, "/* */",
// and "{ }" in the Informix dialect). None for an unterminated text, identifier or comment.
std::optional<std::vector<Token>> tokenize(std::string_view statement, Quotes quotes);

// A word token equal to KEYWORD without regard to case (never a quoted identifier).
bool is_keyword(const Token& token, std::string_view keyword);
bool is_symbol(const Token& token, std::string_view symbol);
bool same_name(std::string_view first, std::string_view second);

// TEXT as an SQLite text constant: 'it''s'.
std::string sqlite_text_constant(std::string_view text);
// NAME as an SQLite identifier: "app_def".
std::string sqlite_identifier(std::string_view name);

// One token written as SQLite text: a text constant or a quoted identifier with its quotes.
std::string token_as_sqlite(const Token& token);

// The tokens written as SQLite text, one blank between them where one is needed.
std::string render_sqlite(const std::vector<Token>& tokens);

// Splits a script into its statements at the semicolons that lie outside texts and comments;
// each piece keeps its line number (from 1). Blank pieces are dropped.
struct ScriptStatement {
  std::string text;
  int line = 1;
};
std::optional<std::vector<ScriptStatement>> split_script(std::string_view script);

}  // namespace dbservices
