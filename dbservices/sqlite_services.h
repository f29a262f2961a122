#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "dbservices/column_values.h"
#include "dbservices/database_search.h"
#include "dbservices/screen.h"
#include "dbservices/services.h"
#include "dbservices/sqlite_handles.h"
#include "dbservices/table_rebuild.h"

namespace dbservices {

// What the run time takes from its surroundings; the defaults are the process's own.
struct RunTimeSetup {
  std::ostream* out = nullptr;  // standard output when none
  ScreenKind screen_kind = ScreenKind::plain;
  int terminal_rows = 25;
  EnvironmentLookup environment = process_environment;
  std::function<void()> wait_for_key;    // the keyboard when none
  std::function<void(int)> end_program;  // std::exit when none
  RebuildObserver rebuild_observer;      // tests only
};

// The rows of a select as texts, for tools that do not know its columns beforehand.
struct SelectedRows {
  std::vector<std::string> column_names;
  std::vector<std::vector<std::optional<std::string>>> rows;  // none for NULL
};

// The database services over SQLite: the current database is an SQLite file, statements of the
// Informix dialect are translated (informix_sql.h), every statement is one transaction. Inside
// a transaction that the program opens, a rebuild waits for the statements after it
// (HeldRebuild); any statement that could tell the difference carries it out first.
class SqliteServices final : public DatabaseServices {
 public:
  explicit SqliteServices(RunTimeSetup setup);
  ~SqliteServices() override;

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

  // Makes the database in the host FILE current, creating it when asked (kit tools), within
  // the LIMITS of the disk that holds it. A failure names it NAME, as the program knows it
  // ("quorvane"), or the file when NAME is empty.
  void open_database_file(const std::filesystem::path& file, Connection::Creation creation,
                          const FileLimits& limits = {}, std::string_view name = {});
  // What the last failure is about ("app_def" for -206); empty after success.
  const std::string& status_detail() const { return detail_; }
  // Why the last failure happened, where its message does not say; empty when it does.
  const std::string& status_reason() const { return reason_; }
  // Runs a select and returns all of its rows, every value as an output text receives it.
  SelectedRows select_rows(std::string_view statement, const InputValues& inputs = {});

 private:
  struct Cursor {
    std::string statement;
    OutputVariables outputs;
    std::optional<PreparedStatement> prepared;  // none until opened
  };

  void begin_call();
  void finish(const StatusReport& report);
  // The SQLite form of a statement that returns rows, prepared and bound.
  std::optional<PreparedStatement> prepared_query(std::string_view statement,
                                                  const InputValues& inputs);
  // The status of a failed step, with the date function's reason when it refused a value.
  StatusReport step_failure();
  void close_database();
  Cursor* cursor_named(std::string_view cursor);
  // Carries out a held rebuild before a statement that would see the table; false, with the
  // status set, when it fails.
  bool carry_out_held();

  RunTimeSetup setup_;
  std::ostream& out_;
  Screen screen_;
  DateReader date_reader_;
  std::optional<Connection> connection_;
  std::map<std::string, Cursor, std::less<>> cursors_;
  // The rebuild that the open transaction holds back (see hold_alteration).
  std::optional<HeldRebuild> held_;
  int status_ = status::done;
  std::string detail_;
  std::string reason_;
};

}  // namespace dbservices
