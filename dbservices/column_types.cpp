/*
 * Turns the declared type of a column into the engine's type code, its length and the form of its
 * output. type_parts splits the text into an upper-case name and its numbers, whole_number reads
 * each number, and column_type picks a branch by the name. Text that cannot be split and names
 * without a branch give the default ColumnType, so callers have no failure to handle.
 */
#include "dbservices/column_types.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <string>
#include <system_error>
#include <vector>

#include "dbservices/tokens.h"

namespace dbservices {

namespace {

// The type name and its numbers: "DECIMAL(4,2)" gives DECIMAL, {4, 2}.
struct TypeParts {
  std::string name;
  std::vector<std::optional<int>> numbers;  // none where a number is not a whole number
};

// The widest CHAR column and the largest number a type takes; larger ones are cut to it.
constexpr int largest_type_number = 32767;

// A number of a declared type: decimal digits only ("5", not ".5" or "1e3"), at most
// largest_type_number; none for anything else.
std::optional<int> whole_number(std::string_view text) {
  long long value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // The whole text must be used up: "1e3" stops at the e and gives none. This test comes before
  // the overflow test, so only pure digits can be cut to the largest number.
  if (end != text.data() + text.size() || text.empty() || text.front() == '-') return std::nullopt;
  if (error == std::errc::result_out_of_range) return largest_type_number;
  if (error != std::errc()) return std::nullopt;
  return static_cast<int>(std::min<long long>(value, largest_type_number));
}

std::optional<TypeParts> type_parts(std::string_view declared_type) {
  const std::optional<std::vector<Token>> tokens = tokenize(declared_type, Quotes::sqlite);
  if (!tokens || tokens->empty() || tokens->front().kind != TokenKind::word) return std::nullopt;
  TypeParts parts;
  for (const char character : tokens->front().text) {
    // toupper is undefined for negative values other than EOF, hence the cast to unsigned char.
    parts.name += static_cast<char>(std::toupper(static_cast<unsigned char>(character)));
  }
  for (const Token& token : *tokens) {
    // A number that is not whole keeps its place as none, so the 2 in DECIMAL(4.5,2) is still the
    // second number.
    if (token.kind == TokenKind::number) parts.numbers.push_back(whole_number(token.text));
  }
  return parts;
}

// The fallback serves both a number that was not given and one that was not whole.
int number_or(const std::vector<std::optional<int>>& numbers, std::size_t place, int fallback) {
  return place < numbers.size() ? numbers[place].value_or(fallback) : fallback;
}

}  // namespace

ColumnType column_type(std::string_view declared_type) {
  ColumnType type;
  const std::optional<TypeParts> parts = type_parts(declared_type);
  if (!parts) return type;
  const std::string& name = parts->name;
  const std::vector<std::optional<int>>& numbers = parts->numbers;
  if (name == "CHAR" || name == "CHARACTER" || name == "NCHAR") {
    type.informix_code = 0;
    // CHAR without a number and CHAR(0) both become one character wide.
    type.informix_length = std::max(number_or(numbers, 0, 1), 1);
    type.char_width = static_cast<std::size_t>(type.informix_length);
  } else if (name == "SMALLINT") {
    // The braces fill code, length, char width, decimal scale and the date flag, in that order.
    type = {1, 2, std::nullopt, std::nullopt, false};
  } else if (name == "INTEGER" || name == "INT") {
    type = {2, 4, std::nullopt, std::nullopt, false};
  } else if (name == "FLOAT" || name == "DOUBLE") {
    type = {3, 8, std::nullopt, std::nullopt, false};
  } else if (name == "SMALLFLOAT" || name == "REAL") {
    type = {4, 4, std::nullopt, std::nullopt, false};
  } else if (name == "DECIMAL" || name == "DEC" || name == "NUMERIC" || name == "MONEY") {
    const bool money = name == "MONEY";
    const int precision = number_or(numbers, 0, 16);
    // A scale of 255 marks a decimal without a fixed scale. MONEY has 2 when none is given.
    const int scale = number_or(numbers, 1, money ? 2 : 255);
    type.informix_code = money ? 8 : 5;
    // DECIMAL(4,2) gives 4 * 256 + 2 = 1026, and DECIMAL(8) gives 8 * 256 + 255 = 2303.
    type.informix_length = precision * 256 + scale;
    if (scale != 255) type.decimal_scale = scale;
  } else if (name == "SERIAL") {
    type = {6, 4, std::nullopt, std::nullopt, false};
  } else if (name == "DATE") {
    type = {7, 4, std::nullopt, std::nullopt, true};
  } else if (name == "DATETIME") {
    type = {10, 0, std::nullopt, std::nullopt, false};
  } else if (name == "VARCHAR" || name == "NVARCHAR") {
    // The declared length goes only into informix_length; char_width stays empty, so VARCHAR
    // outputs are not padded.
    type = {13, number_or(numbers, 0, 1), std::nullopt, std::nullopt, false};
  }
  return type;
}

}  // namespace dbservices
