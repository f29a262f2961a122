/*
 * Converts the columns of a result row into a statement's integer and text outputs, and gives SQL
 * a function that turns values into ISO dates. assign_outputs joins two steps: output_values
 * converts the row, and store_outputs writes through the caller's pointers. For text outputs, the
 * column's declared type, read by column_type, decides between date format, fixed decimals,
 * padding and plain text. When informix_date refuses a value, it leaves the status and the text in
 * the DateReader given to install_date_function, because the SQL error itself carries only a
 * message.
 */
#include "dbservices/column_values.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>

#include "dbservices/column_types.h"

namespace dbservices {

namespace {

// The text is fetched before the byte count because fetching may convert the value. Using the
// count keeps any zero bytes inside the text, and NULL becomes empty text.
std::string text_of(sqlite3_value* value) {
  const unsigned char* text = sqlite3_value_text(value);
  return text == nullptr ? std::string()
                         : std::string(reinterpret_cast<const char*>(text),
                                       static_cast<std::size_t>(sqlite3_value_bytes(value)));
}

void informix_date(sqlite3_context* context, int, sqlite3_value** arguments) {
  auto* reader = static_cast<DateReader*>(sqlite3_user_data(context));
  sqlite3_value* value = arguments[0];
  switch (sqlite3_value_type(value)) {
    case SQLITE_NULL:
      sqlite3_result_null(context);
      return;
    case SQLITE_INTEGER: {
      const long long day_number = sqlite3_value_int64(value);
      // By these bounds day 0 is 1899-12-31 and day 1 is 1900-01-01. A number outside them leaves
      // the switch for the refusal at the end.
      if (day_number < -693594 || day_number > 2958464) break;  // 0001-01-01 to 9999-12-31
      const std::string iso = iso_date_text(date_from_day_number(day_number));
      // SQLITE_TRANSIENT makes SQLite copy the text, which is needed because iso is gone when the
      // function returns.
      sqlite3_result_text(context, iso.c_str(), static_cast<int>(iso.size()), SQLITE_TRANSIENT);
      return;
    }
    // Real numbers and blobs come here as well and are read as text.
    default: {
      const std::string text = text_of(value);
      const std::variant<Date, int> date = read_date(text, reader->format);
      if (const auto* found = std::get_if<Date>(&date)) {
        const std::string iso = iso_date_text(*found);
        sqlite3_result_text(context, iso.c_str(), static_cast<int>(iso.size()), SQLITE_TRANSIENT);
        return;
      }
      reader->refusal = {std::get<int>(date), text};
      sqlite3_result_error(context, "the text is not a valid date", -1);
      return;
    }
  }
  // Only an integer out of range gets here, as the other cases return inside the switch.
  reader->refusal = {status::not_a_date, text_of(value)};
  sqlite3_result_error(context, "the number is not a valid date", -1);
}

// Longer text comes back whole, and the width counts bytes.
std::string padded(std::string text, std::size_t width) {
  if (text.size() < width) text.append(width - text.size(), ' ');
  return text;
}

// The status of a value that cannot go into an integer output.
struct Refusal {
  int status;
};

// An integer output from a column value, or why it cannot be one.
std::variant<std::int32_t, Refusal> integer_of(sqlite3_stmt* statement, int column) {
  long long value = 0;
  switch (sqlite3_column_type(statement, column)) {
    case SQLITE_NULL:
      // NULL becomes 0, so an integer output cannot tell the two apart.
      return 0;
    case SQLITE_INTEGER:
      value = sqlite3_column_int64(statement, column);
      break;
    case SQLITE_FLOAT: {
      // The fraction is dropped towards zero: 2.9 gives 2 and -2.9 gives -2.
      const double number = std::trunc(sqlite3_column_double(statement, column));
      if (!(std::fabs(number) < 9.3e18)) return Refusal{status::integer_overflow};
      value = static_cast<long long>(number);
      break;
    }
    default: {
      const std::string text = text_of(sqlite3_column_value(statement, column));
      char* end = nullptr;
      // strtoll sets errno on overflow but does not clear it on success, so an old ERANGE would be
      // mistaken for a new one.
      errno = 0;
      value = std::strtoll(text.c_str(), &end, 10);
      while (end != nullptr && *end == ' ') ++end;
      // Blanks after the digits are accepted, as in padded CHAR text: "12  " gives 12, while "12a"
      // is refused.
      if (text.empty() || end == nullptr || *end != '\0') return Refusal{status::not_a_number};
      if (errno == ERANGE) return Refusal{status::integer_overflow};
      break;
    }
  }
  // The value is still 64 bits wide here, so 2147483648 is refused as an overflow and not wrapped
  // to a negative number.
  if (value < std::numeric_limits<std::int32_t>::min() ||
      value > std::numeric_limits<std::int32_t>::max()) {
    return Refusal{status::integer_overflow};
  }
  return static_cast<std::int32_t>(value);
}

}  // namespace

// The reader must outlive the function's use on this connection: SQLite keeps the bare pointer and
// is given no destructor for it.
StatusReport install_date_function(sqlite3* database, DateReader* reader) {
  if (sqlite3_create_function(database, "informix_date", 1, SQLITE_UTF8 | SQLITE_INNOCUOUS, reader,
                              informix_date, nullptr, nullptr) != SQLITE_OK) {
    return status_from_sqlite(sqlite3_extended_errcode(database), sqlite3_errmsg(database));
  }
  return {};
}

std::optional<std::string> column_text(sqlite3_stmt* statement, int column,
                                       const DateFormat& format) {
  // The storage class is asked first because SQLite leaves it undefined once the value has been
  // converted to text.
  const int storage = sqlite3_column_type(statement, column);
  if (storage == SQLITE_NULL) return std::nullopt;
  // An expression has no declared type, and the null pointer becomes an empty type, whose values
  // are returned as plain text.
  const char* declared = sqlite3_column_decltype(statement, column);
  const ColumnType type = column_type(declared == nullptr ? "" : declared);
  const std::string text = text_of(sqlite3_column_value(statement, column));
  if (type.is_date) {
    if (const std::optional<Date> date = from_iso_date_text(text)) {
      return formatted_date(*date, format);
    }
    // Text in a DATE column that is not an ISO date is returned as it is stored.
    return text;
  }
  // In a DECIMAL(4,2) column the number 3.5 becomes "3.50"; a value stored as text keeps its own
  // form.
  if (type.decimal_scale && (storage == SQLITE_INTEGER || storage == SQLITE_FLOAT)) {
    char number[64];
    std::snprintf(number, sizeof number, "%.*f", *type.decimal_scale,
                  sqlite3_column_double(statement, column));
    return std::string(number);
  }
  if (type.char_width) return padded(text, *type.char_width);
  return text;
}

std::variant<OutputValues, StatusReport> output_values(sqlite3_stmt* statement,
                                                       const OutputVariables& outputs,
                                                       const DateFormat& format) {
  // Fewer outputs than columns are accepted, and the columns left over are ignored.
  if (outputs.size() > static_cast<std::size_t>(sqlite3_column_count(statement))) {
    return StatusReport{status::host_variable_count,
                        std::to_string(outputs.size()) + " outputs for " +
                            std::to_string(sqlite3_column_count(statement)) + " columns"};
  }
  OutputValues values;
  for (std::size_t index = 0; index < outputs.size(); ++index) {
    const int column = static_cast<int>(index);
    if (std::holds_alternative<std::int32_t*>(outputs[index])) {
      const std::variant<std::int32_t, Refusal> number = integer_of(statement, column);
      if (const auto* failure = std::get_if<Refusal>(&number)) {
        return StatusReport{failure->status, text_of(sqlite3_column_value(statement, column))};
      }
      values.emplace_back(std::get<std::int32_t>(number));
    } else {
      // NULL becomes empty text here, which store_outputs then fills with blanks.
      values.emplace_back(column_text(statement, column, format).value_or(std::string()));
    }
  }
  return values;
}

// The values must come from output_values for the same outputs: each value's kind follows its
// output, and std::get throws when they differ.
void store_outputs(const OutputValues& values, const OutputVariables& outputs) {
  for (std::size_t index = 0; index < outputs.size() && index < values.size(); ++index) {
    if (auto* const* number = std::get_if<std::int32_t*>(&outputs[index])) {
      **number = std::get<std::int32_t>(values[index]);
    } else {
      TextVariable& variable = *std::get<TextVariable*>(outputs[index]);
      std::string text = std::get<std::string>(values[index]);
      // The text is made exactly as wide as the variable: with width 4, "abcdef" becomes "abcd"
      // and "ab" gets two blanks.
      text.resize(variable.width, ' ');
      variable.text = std::move(text);
    }
  }
}

// The statement must be standing on a row, since the column values are read from it.
StatusReport assign_outputs(sqlite3_stmt* statement, const OutputVariables& outputs,
                            const DateFormat& format) {
  // Every value is converted before any output changes, so that a refused row sets none.
  auto values = output_values(statement, outputs, format);
  if (auto* failure = std::get_if<StatusReport>(&values)) return *failure;
  store_outputs(std::get<OutputValues>(values), outputs);
  return {};
}

}  // namespace dbservices
