#include "dbservices/informix_sql.h"

#include <algorithm>
#include <array>
#include <cctype>

#include "dbservices/column_types.h"

namespace dbservices {

namespace {

using Tokens = std::vector<Token>;

StatusReport syntax_error(std::string_view why) {
  return {status::syntax_error, std::string(why)};
}

// Words that end the type of a column definition and begin its constraints.
constexpr std::array<std::string_view, 13> constraint_words{
    "not",     "null",      "default", "primary",    "unique",   "check", "references",
    "collate", "generated", "as",      "constraint", "distinct", "before"};

// Words that begin a table constraint rather than a column.
constexpr std::array<std::string_view, 5> table_constraint_words{"constraint", "primary", "unique",
                                                                 "check", "foreign"};

template <std::size_t count>
bool is_one_of(const Token& token, const std::array<std::string_view, count>& words) {
  return std::any_of(words.begin(), words.end(),
                     [&](std::string_view word) { return is_keyword(token, word); });
}

// The index of the ")" that closes the "(" at OPEN, or none.
std::optional<std::size_t> closing_parenthesis(const Tokens& tokens, std::size_t open) {
  int depth = 0;
  for (std::size_t index = open; index < tokens.size(); ++index) {
    if (is_symbol(tokens[index], "(")) ++depth;
    if (is_symbol(tokens[index], ")") && --depth == 0) return index;
  }
  return std::nullopt;
}

// The index of the next comma outside parentheses from FIRST on, or LAST.
std::size_t next_top_level_comma(const Tokens& tokens, std::size_t first, std::size_t last) {
  int depth = 0;
  for (std::size_t index = first; index < last; ++index) {
    if (is_symbol(tokens[index], "(")) ++depth;
    if (is_symbol(tokens[index], ")")) --depth;
    if (depth == 0 && is_symbol(tokens[index], ",")) return index;
  }
  return last;
}

// Tokens [FIRST, LAST) split at the commas outside parentheses.
std::vector<Tokens> split_at_commas(const Tokens& tokens, std::size_t first, std::size_t last) {
  std::vector<Tokens> pieces;
  std::size_t start = first;
  while (start <= last) {
    const std::size_t end = next_top_level_comma(tokens, start, last);
    pieces.emplace_back(tokens.begin() + static_cast<std::ptrdiff_t>(start),
                        tokens.begin() + static_cast<std::ptrdiff_t>(end));
    start = end + 1;
  }
  return pieces;
}

Token upper_case(Token token) {
  for (char& character : token.text) {
    character = static_cast<char>(std::toupper(static_cast<unsigned char>(character)));
  }
  return token;
}

bool is_constant(const Token& token) {
  return token.kind == TokenKind::number || token.kind == TokenKind::text ||
         is_keyword(token, "null");
}

// Nothing after the type, or only DEFAULT with a constant: SQLite's ADD COLUMN takes it.
bool only_constant_default(const Tokens& rest) {
  if (rest.empty()) return true;
  if (!is_keyword(rest[0], "default")) return false;
  if (rest.size() == 2) return is_constant(rest[1]);
  return rest.size() == 3 && (is_symbol(rest[1], "-") || is_symbol(rest[1], "+")) &&
         rest[2].kind == TokenKind::number;
}

Token word(std::string_view text) {
  Token token;
  token.kind = TokenKind::word;
  token.text = std::string(text);
  return token;
}

Token symbol(std::string_view text) {
  Token token;
  token.kind = TokenKind::symbol;
  token.text = std::string(text);
  return token;
}

Token number(std::size_t value) {
  Token token;
  token.kind = TokenKind::number;
  token.text = std::to_string(value);
  return token;
}

std::string joined(const std::vector<std::string>& pieces) {
  std::string text;
  for (const std::string& piece : pieces) {
    if (!text.empty()) text += ", ";
    text += piece;
  }
  return text;
}

// "add ( a int before b , c int )" or "add a int before b" from INDEX on; appends to REQUEST.
// Returns the index after the clause, or the status of what is wrong with it.
std::variant<std::size_t, StatusReport> read_clause(const Tokens& tokens, std::size_t index,
                                                    AlterRequest& request) {
  const bool adding = is_keyword(tokens[index], "add");
  ++index;
  if (adding && index < tokens.size() && is_keyword(tokens[index], "column")) ++index;
  std::vector<Tokens> items;
  if (index < tokens.size() && is_symbol(tokens[index], "(")) {
    const std::optional<std::size_t> close = closing_parenthesis(tokens, index);
    if (!close) return syntax_error("a parenthesis is not closed");
    items = split_at_commas(tokens, index + 1, *close);
    index = *close + 1;
  } else {
    const std::size_t end = next_top_level_comma(tokens, index, tokens.size());
    items = split_at_commas(tokens, index, end);
    index = end;
  }
  for (Tokens& item : items) {
    if (item.empty() || is_one_of(item.front(), table_constraint_words)) {
      return syntax_error("ALTER TABLE takes column definitions here");
    }
    std::optional<std::string> before;
    if (item.size() >= 3 && is_keyword(item[item.size() - 2], "before") &&
        item.back().kind == TokenKind::word) {
      if (!adding) return syntax_error("BEFORE belongs to ADD");
      before = item.back().text;
      item.resize(item.size() - 2);
    }
    std::optional<ColumnDefinition> definition = column_definition(item);
    if (!definition) return syntax_error("a column definition is malformed");
    if (adding) {
      request.added.push_back({std::move(*definition), std::move(before)});
    } else {
      request.modified.push_back(std::move(*definition));
    }
  }
  return index;
}

// alter table NAME add (...) [, modify (...)]; other forms of ALTER TABLE go to SQLite.
TranslationResult translate_alter(const Tokens& tokens) {
  if (tokens.size() < 4 || tokens[2].kind != TokenKind::word) {
    return syntax_error("ALTER TABLE needs a table name");
  }
  if (!is_keyword(tokens[3], "add") && !is_keyword(tokens[3], "modify")) {
    return Translation{SqliteStatement{render_sqlite(tokens), {}}};
  }
  AlterRequest request;
  request.table = tokens[2].text;
  std::size_t index = 3;
  while (true) {
    if (index >= tokens.size() ||
        !(is_keyword(tokens[index], "add") || is_keyword(tokens[index], "modify"))) {
      return syntax_error("ALTER TABLE takes ADD and MODIFY clauses");
    }
    auto clause_end = read_clause(tokens, index, request);
    if (auto* failure = std::get_if<StatusReport>(&clause_end)) return *failure;
    index = std::get<std::size_t>(clause_end);
    if (index == tokens.size()) break;
    if (!is_symbol(tokens[index], ",")) return syntax_error("clauses are separated by commas");
    ++index;
  }
  return Translation{std::move(request)};
}

// create [temp] table NAME ( columns and constraints ) [...], the types in capitals.
TranslationResult translate_create_table(const Tokens& tokens) {
  std::size_t open = 0;
  while (open < tokens.size() && !is_symbol(tokens[open], "(")) ++open;
  if (open == tokens.size()) return Translation{SqliteStatement{render_sqlite(tokens), {}}};
  const std::optional<std::size_t> close = closing_parenthesis(tokens, open);
  if (!close) return syntax_error("a parenthesis is not closed");
  std::vector<std::string> items;
  for (const Tokens& item : split_at_commas(tokens, open + 1, *close)) {
    if (item.empty()) return syntax_error("an empty column definition");
    if (is_one_of(item.front(), table_constraint_words)) {
      items.push_back(render_sqlite(item));
      continue;
    }
    const std::optional<ColumnDefinition> definition = column_definition(item);
    if (!definition) return syntax_error("a column definition is malformed");
    items.push_back(definition->sqlite_text);
  }
  const Tokens head(tokens.begin(), tokens.begin() + static_cast<std::ptrdiff_t>(open));
  const Tokens tail(tokens.begin() + static_cast<std::ptrdiff_t>(*close) + 1, tokens.end());
  std::string text = render_sqlite(head);
  text += '(';
  text += joined(items);
  text += ')';
  if (!tail.empty()) {
    text += ' ';
    text += render_sqlite(tail);
  }
  return Translation{SqliteStatement{std::move(text), {}}};
}

// How a value going into a column is converted on its way in: a DATE column reads a text as
// a date, a CHAR(n) column keeps the first n characters, as the engine does.
struct ValueConversion {
  bool as_date = false;
  std::optional<std::size_t> char_width;
  bool any() const { return as_date || char_width.has_value(); }
};

ValueConversion conversion_for(const std::vector<ColumnInfo>& columns, std::string_view name) {
  for (const ColumnInfo& column : columns) {
    if (!same_name(column.name, name)) continue;
    const ColumnType type = column_type(column.declared_type);
    return ValueConversion{type.is_date, type.char_width};
  }
  return {};
}

bool has_converted_column(const std::vector<ColumnInfo>& columns) {
  return std::any_of(columns.begin(), columns.end(), [&](const ColumnInfo& column) {
    return conversion_for(columns, column.name).any();
  });
}

std::size_t parameters_in(const Tokens& tokens) {
  return static_cast<std::size_t>(std::count_if(
      tokens.begin(), tokens.end(), [](const Token& t) { return t.kind == TokenKind::parameter; }));
}

// Whether EXPRESSION already fits a CHAR column of WIDTH as it stands: a text constant or a
// number no longer than WIDTH, or NULL.
bool fits_char_width(const Tokens& expression, std::size_t width) {
  if (expression.size() != 1) return false;
  const Token& value = expression.front();
  if (value.kind == TokenKind::text || value.kind == TokenKind::number) {
    return first_characters(value.text, width).size() == value.text.size();
  }
  return is_keyword(value, "null");
}

// EXPRESSION converted for its column: a DATE column gets informix_date(EXPRESSION); for a
// CHAR(n) column a text constant is cut here, a lone "?" is cut when its value is bound (its
// width goes to PARAMETER_WIDTHS), anything else becomes substr(EXPRESSION, 1, n).
void append_converted_value(Tokens& output, const Tokens& expression,
                            const ValueConversion& conversion, ParameterWidths& parameter_widths) {
  if (conversion.char_width && !conversion.as_date) {
    const std::size_t width = *conversion.char_width;
    if (expression.size() == 1 && expression.front().kind == TokenKind::parameter) {
      const std::size_t place = parameters_in(output);
      if (parameter_widths.size() <= place) parameter_widths.resize(place + 1);
      parameter_widths[place] = width;
      output.push_back(expression.front());
      return;
    }
    if (expression.size() == 1 && expression.front().kind == TokenKind::text) {
      Token cut = expression.front();
      cut.text = first_characters(cut.text, width);
      output.push_back(std::move(cut));
      return;
    }
    if (fits_char_width(expression, width)) {
      output.insert(output.end(), expression.begin(), expression.end());
      return;
    }
    output.push_back(word("substr"));
    output.push_back(symbol("("));
    output.insert(output.end(), expression.begin(), expression.end());
    output.push_back(symbol(","));
    output.push_back(number(1));
    output.push_back(symbol(","));
    output.push_back(number(width));
    output.push_back(symbol(")"));
    return;
  }
  if (!conversion.as_date) {
    output.insert(output.end(), expression.begin(), expression.end());
    return;
  }
  output.push_back(word(date_function_name));
  output.push_back(symbol("("));
  output.insert(output.end(), expression.begin(), expression.end());
  output.push_back(symbol(")"));
}

// Appends PIECES to OUTPUT with commas between them, each converted for its column.
void append_pieces(Tokens& output, const std::vector<Tokens>& pieces,
                   const std::vector<ValueConversion>& conversions,
                   ParameterWidths& parameter_widths) {
  for (std::size_t piece = 0; piece < pieces.size(); ++piece) {
    if (piece > 0) output.push_back(symbol(","));
    append_converted_value(output, pieces[piece], conversions[piece], parameter_widths);
  }
}

// insert into T [(columns)] values (...) [, (...)]: values are converted for their columns.
Tokens with_insert_conversions(const Tokens& tokens, const ColumnLookup& lookup,
                               ParameterWidths& parameter_widths) {
  if (tokens.size() < 4 || !is_keyword(tokens[1], "into") || tokens[2].kind != TokenKind::word) {
    return tokens;
  }
  const std::vector<ColumnInfo> columns = lookup(tokens[2].text);
  if (!has_converted_column(columns)) return tokens;
  std::size_t index = 3;
  std::vector<std::string> targets;
  if (is_symbol(tokens[index], "(")) {
    const std::optional<std::size_t> close = closing_parenthesis(tokens, index);
    if (!close) return tokens;
    for (const Tokens& name : split_at_commas(tokens, index + 1, *close)) {
      targets.push_back(name.size() == 1 ? name.front().text : std::string());
    }
    index = *close + 1;
  } else {
    for (const ColumnInfo& column : columns) targets.push_back(column.name);
  }
  if (index >= tokens.size() || !is_keyword(tokens[index], "values")) return tokens;
  Tokens output(tokens.begin(), tokens.begin() + static_cast<std::ptrdiff_t>(index) + 1);
  ++index;
  while (index < tokens.size() && is_symbol(tokens[index], "(")) {
    const std::optional<std::size_t> close = closing_parenthesis(tokens, index);
    if (!close) return tokens;
    const std::vector<Tokens> values = split_at_commas(tokens, index + 1, *close);
    std::vector<ValueConversion> conversions(values.size());
    for (std::size_t value = 0; value < values.size() && value < targets.size(); ++value) {
      conversions[value] = conversion_for(columns, targets[value]);
    }
    output.push_back(symbol("("));
    append_pieces(output, values, conversions, parameter_widths);
    output.push_back(symbol(")"));
    index = *close + 1;
    if (index < tokens.size() && is_symbol(tokens[index], ",")) {
      output.push_back(tokens[index]);
      ++index;
    }
  }
  output.insert(output.end(), tokens.begin() + static_cast<std::ptrdiff_t>(index), tokens.end());
  return output;
}

// update T set c = v , ... [where ...]: values are converted for their columns.
Tokens with_update_conversions(const Tokens& tokens, const ColumnLookup& lookup,
                               ParameterWidths& parameter_widths) {
  if (tokens.size() < 5 || tokens[1].kind != TokenKind::word || !is_keyword(tokens[2], "set")) {
    return tokens;
  }
  const std::vector<ColumnInfo> columns = lookup(tokens[1].text);
  std::size_t end = 3;
  int depth = 0;
  for (; end < tokens.size(); ++end) {
    if (is_symbol(tokens[end], "(")) ++depth;
    if (is_symbol(tokens[end], ")")) --depth;
    if (depth == 0 && (is_keyword(tokens[end], "where") || is_keyword(tokens[end], "from") ||
                       is_keyword(tokens[end], "returning")))
      break;
  }
  Tokens output(tokens.begin(), tokens.begin() + 3);
  const std::vector<Tokens> assignments = split_at_commas(tokens, 3, end);
  for (std::size_t piece = 0; piece < assignments.size(); ++piece) {
    const Tokens& assignment = assignments[piece];
    if (piece > 0) output.push_back(symbol(","));
    if (assignment.size() >= 3 && assignment[0].kind == TokenKind::word &&
        is_symbol(assignment[1], "=")) {
      output.insert(output.end(), assignment.begin(), assignment.begin() + 2);
      append_converted_value(output, Tokens(assignment.begin() + 2, assignment.end()),
                             conversion_for(columns, assignment[0].text), parameter_widths);
    } else {
      output.insert(output.end(), assignment.begin(), assignment.end());
    }
  }
  output.insert(output.end(), tokens.begin() + static_cast<std::ptrdiff_t>(end), tokens.end());
  return output;
}

}  // namespace

std::string first_characters(std::string_view text, std::size_t count) {
  std::size_t end = 0;
  for (std::size_t characters = 0; end < text.size() && characters < count; ++characters) {
    ++end;
    // Continuation bytes of a UTF-8 character belong to the character before them.
    while (end < text.size() && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) ++end;
  }
  return std::string(text.substr(0, end));
}

std::optional<ColumnDefinition> column_definition(const std::vector<Token>& tokens) {
  if (tokens.empty() || tokens.front().kind != TokenKind::word) return std::nullopt;
  // The type becomes one word in capitals, its numbers without blanks: DECIMAL(4,2).
  std::string type;
  std::size_t index = 1;
  while (index < tokens.size() && tokens[index].kind == TokenKind::word && !tokens[index].quoted &&
         !is_one_of(tokens[index], constraint_words)) {
    if (!type.empty()) type += ' ';
    type += upper_case(tokens[index]).text;
    ++index;
  }
  if (index < tokens.size() && is_symbol(tokens[index], "(") && !type.empty()) {
    const std::optional<std::size_t> close = closing_parenthesis(tokens, index);
    if (!close) return std::nullopt;
    // A text in there keeps its quotes: without them it would be read as SQL of its own.
    for (std::size_t part = index; part <= *close; ++part) type += token_as_sqlite(tokens[part]);
    index = *close + 1;
  }
  Tokens written{tokens.front()};
  if (!type.empty()) written.push_back(word(type));
  const Tokens rest(tokens.begin() + static_cast<std::ptrdiff_t>(index), tokens.end());
  written.insert(written.end(), rest.begin(), rest.end());
  ColumnDefinition definition;
  definition.name = tokens.front().text;
  definition.sqlite_text = render_sqlite(written);
  definition.name_and_type_only = only_constant_default(rest);
  return definition;
}

std::optional<ConstantFill> constant_fill(std::string_view statement) {
  const std::optional<Tokens> tokens = tokenize(statement, Quotes::informix);
  if (!tokens || tokens->size() < 6 || !is_keyword((*tokens)[0], "update") ||
      (*tokens)[1].kind != TokenKind::word || (*tokens)[1].quoted ||
      !is_keyword((*tokens)[2], "set")) {
    return std::nullopt;
  }
  const Tokens& words = *tokens;
  ConstantFill fill{words[1].text, {}};
  std::size_t index = 3;
  while (true) {
    if (index + 2 >= words.size() || words[index].kind != TokenKind::word || words[index].quoted ||
        !is_symbol(words[index + 1], "=")) {
      return std::nullopt;
    }
    std::string column = words[index].text;
    index += 2;
    std::string sign;
    if (is_symbol(words[index], "-") || is_symbol(words[index], "+")) {
      sign = words[index].text;
      if (++index >= words.size()) return std::nullopt;
    }
    if (words[index].kind != TokenKind::number) return std::nullopt;
    fill.values.emplace_back(std::move(column), sign + words[index].text);
    if (++index == words.size()) return fill;
    if (!is_symbol(words[index], ",")) return std::nullopt;
    ++index;
  }
}

TranslationResult translate_statement(std::string_view statement, const ColumnLookup& columns) {
  const std::optional<Tokens> tokens = tokenize(statement, Quotes::informix);
  if (!tokens) return syntax_error("a text or comment is not closed");
  if (tokens->empty()) return syntax_error("the statement is empty");
  const Tokens& words = *tokens;
  if (is_keyword(words[0], "database")) {
    if (words.size() < 2 || words[1].kind != TokenKind::word ||
        (words.size() > 2 && !(words.size() == 3 && is_keyword(words[2], "exclusive")))) {
      return syntax_error("DATABASE takes one name");
    }
    return Translation{DatabaseRequest{words[1].text}};
  }
  if (words.size() >= 2 && is_keyword(words[0], "alter") && is_keyword(words[1], "table")) {
    return translate_alter(words);
  }
  // A transaction: BEGIN WORK takes the write lock at once, as the engine locks for a logged
  // database, so that a statement inside never waits half way for another program.
  if (words.size() == 2 && is_keyword(words[1], "work")) {
    if (is_keyword(words[0], "begin")) return Translation{SqliteStatement{"BEGIN IMMEDIATE", {}}};
    if (is_keyword(words[0], "commit")) return Translation{SqliteStatement{"COMMIT", {}}};
    if (is_keyword(words[0], "rollback")) return Translation{SqliteStatement{"ROLLBACK", {}}};
  }
  if (is_keyword(words[0], "create")) {
    const std::size_t table_word =
        words.size() > 2 && (is_keyword(words[1], "temp") || is_keyword(words[1], "temporary")) ? 2
                                                                                                : 1;
    if (words.size() > table_word && is_keyword(words[table_word], "table")) {
      return translate_create_table(words);
    }
  }
  if (is_keyword(words[0], "insert") || is_keyword(words[0], "update")) {
    SqliteStatement converted;
    const Tokens output =
        is_keyword(words[0], "insert")
            ? with_insert_conversions(words, columns, converted.parameter_char_widths)
            : with_update_conversions(words, columns, converted.parameter_char_widths);
    converted.text = render_sqlite(output);
    return Translation{std::move(converted)};
  }
  return Translation{SqliteStatement{render_sqlite(words), {}}};
}

}  // namespace dbservices
