/*
 * Stands in for the database and the screen by turning nearly every operation into a `Call` that
 * goes through `record`, which appends it to `calls`, asks `answer` for a status and row, and
 * keeps the status for `status_code`. Selects and fetches hand the row on to `store`, which writes
 * through the caller's output pointers. A fetch finds its targets by cursor name, so values arrive
 * only for a cursor declared earlier on the same object. `error_stop` bypasses `record` and leaves
 * the last status as it was.
 */
#include "dbservices/testing/recording_services.h"

namespace dbservices::testing {

Answer RecordingServices::record(Call call) {
  calls.push_back(call);
  // The callback gets a reference into `calls`, which is valid only until the vector grows again.
  Answer given = answer ? answer(calls.back()) : Answer{};
  status_ = given.status;
  return given;
}

void RecordingServices::store(const Answer& given, const OutputVariables& outputs) {
  // A nonzero status leaves the outputs untouched, even when the answer carries a row.
  if (given.status != 0) return;
  // The shorter list sets the limit: with three outputs and a row of two values, the third output
  // keeps its old value.
  for (std::size_t index = 0; index < outputs.size() && index < given.row.size(); ++index) {
    // A value whose type does not match its output is skipped without a sign, in both directions.
    if (auto* const* number = std::get_if<std::int32_t*>(&outputs[index])) {
      if (const auto* value = std::get_if<std::int32_t>(&given.row[index])) **number = *value;
    } else if (const auto* text = std::get_if<std::string>(&given.row[index])) {
      TextVariable& variable = *std::get<TextVariable*>(outputs[index]);
      variable.text = *text;
      // Text is padded or cut to the variable's width: at width 5, "ab" gains three blanks and
      // "abcdefg" becomes "abcde".
      variable.text.resize(variable.width, ' ');
    }
  }
}

void RecordingServices::open_database(std::string_view name) {
  record({"open_database", std::string(name), {}, 0, 0});
}

void RecordingServices::execute_statement(std::string_view statement, const InputValues& inputs) {
  record({"execute_statement", std::string(statement), inputs, 0, 0});
}

void RecordingServices::select_one_row(std::string_view statement, const InputValues& inputs,
                                       const OutputVariables& outputs) {
  store(record({"select_one_row", std::string(statement), inputs, 0, 0}), outputs);
}

void RecordingServices::declare_cursor(std::string_view cursor, std::string_view statement,
                                       const OutputVariables& outputs) {
  // The outputs are pointers, so the variables must still exist at each later fetch. Declaring the
  // same name again replaces them, whatever status the answer gives.
  cursor_outputs_[std::string(cursor)] = outputs;
  record({"declare_cursor", std::string(cursor) + ": " + std::string(statement), {}, 0, 0});
}

void RecordingServices::open_cursor(std::string_view cursor) {
  record({"open_cursor", std::string(cursor), {}, 0, 0});
}

void RecordingServices::fetch_cursor(std::string_view cursor) {
  const Answer given = record({"fetch_cursor", std::string(cursor), {}, 0, 0});
  const auto outputs = cursor_outputs_.find(cursor);
  if (outputs != cursor_outputs_.end()) store(given, outputs->second);
}

int RecordingServices::close_cursor(std::string_view cursor) {
  return record({"close_cursor", std::string(cursor), {}, 0, 0}).status;
}

void RecordingServices::error_stop(std::string_view module, int statement_number, int status) {
  calls.push_back({"error_stop", std::string(module), {}, statement_number, status});
}

void RecordingServices::clear_screen() {
  record({"clear_screen", "", {}, 0, 0});
}

void RecordingServices::display_line(std::string_view text) {
  record({"display_line", std::string(text), {}, 0, 0});
}

void RecordingServices::end_screen_mode() {
  record({"end_screen_mode", "", {}, 0, 0});
}

void RecordingServices::place_cursor(int row, int column) {
  record({"place_cursor", "", {}, row, column});
}

void RecordingServices::wait_for_key() {
  record({"wait_for_key", "", {}, 0, 0});
}

std::vector<std::string> RecordingServices::texts_of(std::string_view operation) const {
  std::vector<std::string> texts;
  for (const Call& call : calls) {
    if (call.operation == operation) texts.push_back(call.text);
  }
  return texts;
}

}  // namespace dbservices::testing
