/*
 * Breaks SQL text into tokens, writes tokens back as SQLite text, and cuts scripts into
 * statements. `tokenize` alternates between `skip_space` and reading one token; the dialect
 * decides whether double quotes make a text or a name and whether braces are comments. Token texts
 * hold values without their quotes, so `render_sqlite` quotes them afresh, while `split_script`
 * uses the offsets to copy pieces of the original script unchanged. An unclosed text, name or
 * comment gives no result at all instead of a partial one.
 */
#include "dbservices/tokens.h"

#include <cctype>

namespace dbservices {

namespace {

bool is_name_start(char character) {
  // Bytes from 0x80 up count as letters, which keeps UTF-8 names in one piece. The cast is
  // required because passing a negative `char` to `isalpha` is undefined.
  return std::isalpha(static_cast<unsigned char>(character)) != 0 || character == '_' ||
         static_cast<unsigned char>(character) >= 0x80;
}

bool is_name_part(char character) {
  // Digits and "$" may continue a name but not start one: "t$1" is one word, while "$1" is the
  // symbol "$" followed by the number 1.
  return is_name_start(character) || std::isdigit(static_cast<unsigned char>(character)) != 0 ||
         character == '$';
}

bool is_digit(char character) {
  return std::isdigit(static_cast<unsigned char>(character)) != 0;
}

// Reads the quoted piece that starts at POSITION (a doubled quote stands for one).
// Returns the position after it, or none when the closing quote is missing.
std::optional<std::size_t> read_quoted(std::string_view statement, std::size_t position, char quote,
                                       std::string& value) {
  std::size_t index = position + 1;
  while (index < statement.size()) {
    if (statement[index] == quote) {
      // Two quotes in a row add one and are stepped over together. In 'it''s' the quotes at 3 and
      // 4 give a single one, the quote at 6 closes the text, and 7 is returned.
      if (index + 1 < statement.size() && statement[index + 1] == quote) {
        value += quote;
        index += 2;
        continue;
      }
      return index + 1;
    }
    value += statement[index];
    ++index;
  }
  return std::nullopt;
}

// Takes digits, then an optional fraction, then an optional exponent, and returns the position
// after them. A sign in front is not part of the number; `tokenize` makes it a symbol.
std::size_t read_number(std::string_view statement, std::size_t position) {
  std::size_t index = position;
  while (index < statement.size() && is_digit(statement[index])) ++index;
  if (index < statement.size() && statement[index] == '.') {
    ++index;
    while (index < statement.size() && is_digit(statement[index])) ++index;
  }
  if (index < statement.size() && (statement[index] == 'e' || statement[index] == 'E')) {
    std::size_t exponent = index + 1;
    if (exponent < statement.size() && (statement[exponent] == '+' || statement[exponent] == '-'))
      ++exponent;
    // The exponent counts only if a digit follows. "2e-3" is read whole, but "2e+" stops after the
    // 2 and leaves "e" and "+" as tokens of their own.
    if (exponent < statement.size() && is_digit(statement[exponent])) {
      index = exponent;
      while (index < statement.size() && is_digit(statement[index])) ++index;
    }
  }
  return index;
}

// Skips blanks and comments from POSITION; none when a comment is not closed.
std::optional<std::size_t> skip_space(std::string_view statement, std::size_t position,
                                      Quotes quotes) {
  std::size_t index = position;
  while (index < statement.size()) {
    const char character = statement[index];
    if (std::isspace(static_cast<unsigned char>(character)) != 0) {
      ++index;
    } else if (statement.substr(index, 2) == "--") {
      const std::size_t end = statement.find('\n', index);
      // A line comment may also end with the statement, so a missing newline is no error, unlike
      // an unclosed block comment.
      index = end == std::string_view::npos ? statement.size() : end + 1;
    } else if (statement.substr(index, 2) == "/*") {
      const std::size_t end = statement.find("*/", index + 2);
      if (end == std::string_view::npos) return std::nullopt;
      index = end + 2;
    } else if (character == '{' && quotes == Quotes::informix) {
      // Brace comments do not nest: the first "}" ends the comment.
      const std::size_t end = statement.find('}', index + 1);
      if (end == std::string_view::npos) return std::nullopt;
      index = end + 1;
    } else {
      break;
    }
  }
  return index;
}

constexpr std::string_view two_character_symbols[] = {"<=", ">=", "<>", "!=", "==", "||"};

}  // namespace

std::optional<std::vector<Token>> tokenize(std::string_view statement, Quotes quotes) {
  std::vector<Token> tokens;
  std::size_t index = 0;
  while (true) {
    const std::optional<std::size_t> start = skip_space(statement, index, quotes);
    if (!start) return std::nullopt;
    index = *start;
    // Tested after skipping, so trailing blanks or comments produce no empty token.
    if (index >= statement.size()) break;
    Token token;
    token.offset = index;
    const char character = statement[index];
    // This has to come before the next branch: an Informix double quote is taken here, so only
    // SQLite's reaches the branch for names.
    if (character == '\'' || (character == '"' && quotes == Quotes::informix)) {
      token.kind = TokenKind::text;
      const std::optional<std::size_t> end = read_quoted(statement, index, character, token.text);
      if (!end) return std::nullopt;
      index = *end;
    } else if (character == '"' || character == '`' || character == '[') {
      // Backquoted and bracketed names are accepted in both dialects.
      token.kind = TokenKind::word;
      token.quoted = true;
      if (character == '[') {
        // A bracketed name has no escape, so the first "]" closes it.
        const std::size_t end = statement.find(']', index);
        if (end == std::string_view::npos) return std::nullopt;
        token.text = std::string(statement.substr(index + 1, end - index - 1));
        index = end + 1;
      } else {
        const std::optional<std::size_t> end = read_quoted(statement, index, character, token.text);
        if (!end) return std::nullopt;
        index = *end;
      }
    } else if (is_name_start(character)) {
      std::size_t end = index;
      while (end < statement.size() && is_name_part(statement[end])) ++end;
      token.kind = TokenKind::word;
      token.text = std::string(statement.substr(index, end - index));
      index = end;
    } else if (is_digit(character) || (character == '.' && index + 1 < statement.size() &&
                                       is_digit(statement[index + 1]))) {
      const std::size_t end = read_number(statement, index);
      token.kind = TokenKind::number;
      token.text = std::string(statement.substr(index, end - index));
      index = end;
    } else if (character == '?') {
      token.kind = TokenKind::parameter;
      token.text = std::string(1, '?');  // not = "?": GCC 12 warns falsely (-Wrestrict)
      ++index;
    } else {
      token.kind = TokenKind::symbol;
      token.text = std::string(1, character);
      for (std::string_view symbol : two_character_symbols) {
        // `substr` stops at the end of the statement, so a final "<" matches no pair and stays a
        // single symbol. Elsewhere the pair wins, and "<=" is never split.
        if (statement.substr(index, 2) == symbol) token.text = std::string(symbol);
      }
      index += token.text.size();
    }
    // The length is measured in the source, not in the value: 'it''s' has length 7 but a text of 4
    // characters.
    token.length = index - token.offset;
    tokens.push_back(std::move(token));
  }
  return tokens;
}

bool same_name(std::string_view first, std::string_view second) {
  // Equal lengths let one index serve both names in the loop below.
  if (first.size() != second.size()) return false;
  for (std::size_t index = 0; index < first.size(); ++index) {
    if (std::tolower(static_cast<unsigned char>(first[index])) !=
        std::tolower(static_cast<unsigned char>(second[index])))
      return false;
  }
  return true;
}

bool is_keyword(const Token& token, std::string_view keyword) {
  return token.kind == TokenKind::word && !token.quoted && same_name(token.text, keyword);
}

bool is_symbol(const Token& token, std::string_view symbol) {
  return token.kind == TokenKind::symbol && token.text == symbol;
}

std::string sqlite_text_constant(std::string_view text) {
  std::string constant = "'";
  for (const char character : text) {
    if (character == '\'') constant += '\'';
    constant += character;
  }
  constant += '\'';
  return constant;
}

std::string sqlite_identifier(std::string_view name) {
  std::string identifier = "\"";
  for (const char character : name) {
    // A quote inside the name is doubled, so a"b is written as "a""b".
    if (character == '"') identifier += '"';
    identifier += character;
  }
  identifier += '"';
  return identifier;
}

// Quoting follows the token's kind, not the source's style: an Informix "x" comes out as 'x', and
// [odd name] as "odd name". Other tokens keep their spelling.
std::string token_as_sqlite(const Token& token) {
  if (token.kind == TokenKind::text) return sqlite_text_constant(token.text);
  if (token.kind == TokenKind::word && token.quoted) return sqlite_identifier(token.text);
  return token.text;
}

namespace {

// No blank after "(" or ".", none before ")", ",", "." or a "(" that follows a name.
bool needs_blank(const Token& previous, const Token& next) {
  if (is_symbol(previous, "(") || is_symbol(previous, ".")) return false;
  if (is_symbol(next, ")") || is_symbol(next, ",") || is_symbol(next, ".")) return false;
  // Keywords are words too, so "in (1)" becomes "in(1)", while "= (" keeps its blank.
  if (is_symbol(next, "(") && previous.kind == TokenKind::word) return false;
  return true;
}

}  // namespace

// Comments and the original spacing never became tokens, so they do not appear in the result.
std::string render_sqlite(const std::vector<Token>& tokens) {
  std::string text;
  for (std::size_t index = 0; index < tokens.size(); ++index) {
    if (index > 0 && needs_blank(tokens[index - 1], tokens[index])) text += ' ';
    text += token_as_sqlite(tokens[index]);
  }
  return text;
}

namespace {

// Whether the statement that begins at token FIRST is CREATE [TEMP] TRIGGER.
bool creates_trigger(const std::vector<Token>& tokens, std::size_t first) {
  if (first >= tokens.size() || !is_keyword(tokens[first], "create")) return false;
  std::size_t next = first + 1;
  if (next < tokens.size() &&
      (is_keyword(tokens[next], "temp") || is_keyword(tokens[next], "temporary"))) {
    ++next;
  }
  return next < tokens.size() && is_keyword(tokens[next], "trigger");
}

}  // namespace

std::optional<std::vector<ScriptStatement>> split_script(std::string_view script) {
  const std::optional<std::vector<Token>> tokens = tokenize(script, Quotes::informix);
  if (!tokens) return std::nullopt;
  std::vector<ScriptStatement> statements;
  std::size_t first = 0;       // index of the first token of the current statement
  std::size_t counted_to = 0;  // lines are counted once, from the start of the script on
  int line = 1;
  auto line_of = [&](std::size_t offset) {
    // Counting only moves forward, so offsets must be asked for in rising order. `finish` does so,
    // since it is called for the statements in script order.
    for (; counted_to < offset; ++counted_to) {
      if (script[counted_to] == '\n') ++line;
    }
    return line;
  };
  auto finish = [&](std::size_t end_token) {
    // No tokens since the last semicolon means a blank piece, as in ";;" or a piece holding only a
    // comment.
    if (end_token == first) return;
    const Token& start = (*tokens)[first];
    const Token& last = (*tokens)[end_token - 1];
    // Copying from first to last token keeps inner comments and the original quotes, and drops
    // what surrounds the statement.
    statements.push_back(
        {std::string(script.substr(start.offset, last.offset + last.length - start.offset)),
         line_of(start.offset)});
  };
  // Inside the BEGIN ... END of a CREATE TRIGGER the semicolons end the trigger's own
  // statements; CASE ... END pairs in there are counted so that their END is not taken for it.
  int body_depth = 0;
  for (std::size_t index = 0; index < tokens->size(); ++index) {
    const Token& token = (*tokens)[index];
    // BEGIN opens a body only inside CREATE TRIGGER or an already open body. A plain "begin;"
    // leaves the depth at 0 and ends at its semicolon.
    if (is_keyword(token, "begin") && (body_depth > 0 || creates_trigger(*tokens, first))) {
      ++body_depth;
    } else if (body_depth > 0 && is_keyword(token, "case")) {
      // For "begin ... case ... end; end;" the depth goes 1, 2, 1, 0, so only the last semicolon
      // splits.
      ++body_depth;
    } else if (body_depth > 0 && is_keyword(token, "end")) {
      --body_depth;
    } else if (body_depth == 0 && is_symbol(token, ";")) {
      finish(index);
      first = index + 1;
    }
  }
  // Delivers a last statement without a semicolon, and likewise whatever is left of a trigger body
  // that was never closed.
  finish(tokens->size());
  return statements;
}

}  // namespace dbservices
