#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace dbservices {

// A value for the next "?" of a statement: a 32-bit integer or a text.
using InputValue = std::variant<std::int32_t, std::string>;
using InputValues = std::vector<InputValue>;

// A text host variable: a selected value lands here cut or padded with blanks to `width`.
struct TextVariable {
  explicit TextVariable(std::size_t width_in_characters)
      : width(width_in_characters), text(width_in_characters, ' ') {}
  std::size_t width = 0;
  std::string text;
};

// Where one selected column goes, in select order. The variable belongs to the caller and must
// outlive the statement or cursor that it is given to.
using OutputVariable = std::variant<std::int32_t*, TextVariable*>;
using OutputVariables = std::vector<OutputVariable>;

// The database and screen run time of dbrevise and tblscan: one current database, statements
// in the Informix dialect, cursors, the fatal error stop and line-mode screen output. Every
// call first clears status_code() and then sets it: 0 done, 100 no row, negative an engine
// error number (statuses.h). One call at a time, on one thread.
class DatabaseServices {
 public:
  DatabaseServices() = default;
  DatabaseServices(const DatabaseServices&) = delete;
  DatabaseServices& operator=(const DatabaseServices&) = delete;
  virtual ~DatabaseServices() = default;

  virtual int status_code() const = 0;

  // "database NAME": makes the database NAME current, found along the search path.
  virtual void open_database(std::string_view name) = 0;
  // Runs one statement that returns no rows; each "?" takes the next input value.
  virtual void execute_statement(std::string_view statement, const InputValues& inputs = {}) = 0;
  // Runs a select: a row found sets the outputs (status 0); no row leaves them (status 100).
  virtual void select_one_row(std::string_view statement, const InputValues& inputs,
                              const OutputVariables& outputs) = 0;

  virtual void declare_cursor(std::string_view cursor, std::string_view statement,
                              const OutputVariables& outputs) = 0;
  virtual void open_cursor(std::string_view cursor) = 0;
  // The next row into the cursor's outputs; 100 after the last one.
  virtual void fetch_cursor(std::string_view cursor) = 0;
  // Returns the status; a cursor declared but never opened closes with 0.
  virtual int close_cursor(std::string_view cursor) = 0;

  // Reports MODULE and STATEMENT_NUMBER with the engine's message for STATUS on standard
  // output, closes the database and ends the program with exit status 1. The real run time
  // never returns from it; a fake does, and callers stop at once when it has.
  virtual void error_stop(std::string_view module, int statement_number, int status) = 0;

  // Enters full-screen mode and blanks the screen.
  virtual void clear_screen() = 0;
  // Leaves full-screen mode (cursor at the start of the bottom row), then writes TEXT and a
  // line end, so that lines scroll up from the bottom.
  virtual void display_line(std::string_view text) = 0;
  virtual void end_screen_mode() = 0;
  // Row and column counted from 0 on the 80x25 text screen.
  virtual void place_cursor(int row, int column) = 0;
  // One key press of any key, read without echo.
  virtual void wait_for_key() = 0;
};

}  // namespace dbservices
