#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <string>
#include <variant>
#include <vector>

#include "dbservices/services.h"

namespace dbservices::testing {

// One call as the fake saw it.
struct Call {
  std::string operation;  // "execute_statement", "display_line", ...
  std::string text;       // the statement, the cursor, the displayed text, the database name
  InputValues inputs;
  int number = 0;         // error_stop's statement number, place_cursor's row
  int second_number = 0;  // error_stop's status, place_cursor's column
};

// What the fake answers: a status and, for a row, its values in select order.
struct Answer {
  int status = 0;
  std::vector<std::variant<std::int32_t, std::string>> row;
};

// A recording fake of the database services: every call is kept in order, and the test's
// `answer` decides each call's status and row (status 0 and no row when it is not set).
// error_stop is recorded and returns.
class RecordingServices final : public DatabaseServices {
 public:
  std::vector<Call> calls;
  std::function<Answer(const Call&)> answer;

  int status_code() const override { return status_; }
  void open_database(std::string_view name) override;
  void execute_statement(std::string_view statement, const InputValues& inputs = {}) override;
  void select_one_row(std::string_view statement, const InputValues& inputs,
                      const OutputVariables& outputs) override;
  void declare_cursor(std::string_view cursor, std::string_view statement,
                      const OutputVariables& outputs) override;
  void open_cursor(std::string_view cursor) override;
  void fetch_cursor(std::string_view cursor) override;
  int close_cursor(std::string_view cursor) override;
  void error_stop(std::string_view module, int statement_number, int status) override;
  void clear_screen() override;
  void display_line(std::string_view text) override;
  void end_screen_mode() override;
  void place_cursor(int row, int column) override;
  void wait_for_key() override;

  // The calls of one operation, in order; their texts only.
  std::vector<std::string> texts_of(std::string_view operation) const;

 private:
  Answer record(Call call);
  static void store(const Answer& answer, const OutputVariables& outputs);

  int status_ = 0;
  std::map<std::string, OutputVariables, std::less<>> cursor_outputs_;
};

}  // namespace dbservices::testing
