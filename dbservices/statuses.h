#pragma once

#include <string>
#include <string_view>

namespace dbservices {

// The status numbers of the run time, following the engine's own numbering.
namespace status {
inline constexpr int done = 0;
inline constexpr int no_row = 100;
inline constexpr int operation_failed = -1;  // no engine number of its own; the detail says why
inline constexpr int syntax_error = -201;
inline constexpr int no_such_table = -206;
inline constexpr int no_such_column = -217;
inline constexpr int values_do_not_match_columns = -236;
inline constexpr int duplicate_in_unique_index = -239;
inline constexpr int host_variable_count = -254;
inline constexpr int write_failed = -271;
inline constexpr int more_than_one_row = -284;
inline constexpr int table_locked = -289;
inline constexpr int table_exists = -310;
inline constexpr int index_exists = -316;
inline constexpr int no_such_index = -319;
inline constexpr int column_exists = -328;
inline constexpr int database_not_found = -329;
inline constexpr int no_current_database = -349;
inline constexpr int bad_database_name = -354;
inline constexpr int null_into_not_null = -391;
inline constexpr int cursor_not_open = -400;
inline constexpr int cursor_not_declared = -404;
inline constexpr int check_constraint_failed = -530;
inline constexpr int foreign_key_failed = -691;
inline constexpr int invalid_year = -1204;
inline constexpr int invalid_month = -1205;
inline constexpr int invalid_day = -1206;
inline constexpr int not_a_number = -1213;
inline constexpr int integer_overflow = -1215;
inline constexpr int not_a_date = -1218;
}  // namespace status

// A status with the name or text that it is about ("app_def" for -206), empty when none, and
// the reason behind it where the message itself does not say ("file is not a database" for a
// -329 about quorvane).
struct StatusReport {
  int status = status::done;
  std::string detail;
  std::string reason = {};
};

// The engine's message for STATUS; DETAIL names the table, column or cause where the
// message has a place for it. A REASON follows the message as a sentence of its own, so that
// no outside text lands in the middle of the engine's sentence.
std::string engine_message(int status, std::string_view detail, std::string_view reason = {});

// What error_stop writes: the module and the statement number, then the engine's message.
std::string error_stop_report(std::string_view module, int statement_number, int status,
                              std::string_view detail, std::string_view reason = {});

// Turns an SQLite result code (extended) and its message into the engine's status.
StatusReport status_from_sqlite(int result_code, std::string_view message);

}  // namespace dbservices
