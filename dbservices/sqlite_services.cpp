#include "dbservices/sqlite_services.h"

#include <cstdlib>
#include <iostream>

#include "dbservices/catalogue.h"
#include "dbservices/informix_sql.h"
#include "dbservices/keyboard.h"

namespace dbservices {

namespace {

std::ostream& chosen_output(const RunTimeSetup& setup) {
  return setup.out != nullptr ? *setup.out : std::cout;
}

bool failed(const StatusReport& report) {
  return report.status != status::done;
}

// INPUTS with each text that goes into a CHAR column cut to the column's width.
InputValues cut_to_widths(const InputValues& inputs, const ParameterWidths& widths) {
  InputValues cut = inputs;
  for (std::size_t place = 0; place < cut.size() && place < widths.size(); ++place) {
    auto* text = std::get_if<std::string>(&cut[place]);
    if (text != nullptr && widths[place]) *text = first_characters(*text, *widths[place]);
  }
  return cut;
}

// The columns of TABLE as the schema declares them.
std::vector<ColumnInfo> table_columns(sqlite3* database, std::string_view table) {
  std::vector<ColumnInfo> columns;
  auto prepared =
      PreparedStatement::prepare(database, "SELECT name, type FROM pragma_table_info(?)");
  if (std::holds_alternative<StatusReport>(prepared)) return columns;
  const PreparedStatement& statement = std::get<PreparedStatement>(prepared);
  if (failed(statement.bind({std::string(table)}))) return columns;
  while (sqlite3_step(statement.handle()) == SQLITE_ROW) {
    const unsigned char* name = sqlite3_column_text(statement.handle(), 0);
    const unsigned char* type = sqlite3_column_text(statement.handle(), 1);
    columns.push_back({name == nullptr ? "" : reinterpret_cast<const char*>(name),
                       type == nullptr ? "" : reinterpret_cast<const char*>(type)});
  }
  return columns;
}

}  // namespace

SqliteServices::SqliteServices(RunTimeSetup setup)
    : setup_(std::move(setup)),
      out_(chosen_output(setup_)),
      screen_(out_, setup_.screen_kind, setup_.terminal_rows) {}

SqliteServices::~SqliteServices() = default;

void SqliteServices::begin_call() {
  status_ = status::done;
  detail_.clear();
  reason_.clear();
  date_reader_.refusal = {};
}

void SqliteServices::finish(const StatusReport& report) {
  status_ = report.status;
  detail_ = report.detail;
  reason_ = report.reason;
}

StatusReport SqliteServices::step_failure() {
  if (failed(date_reader_.refusal)) return date_reader_.refusal;
  return last_error(connection_->handle());
}

void SqliteServices::close_database() {
  for (auto& [name, cursor] : cursors_) cursor.prepared.reset();
  held_.reset();  // its transaction goes with the connection
  connection_.reset();
}

bool SqliteServices::carry_out_held() {
  if (!held_) return true;
  const StatusReport report = carry_out(connection_->handle(), held_, setup_.rebuild_observer);
  if (failed(report)) finish(report);
  return !failed(report);
}

void SqliteServices::open_database(std::string_view name) {
  begin_call();
  close_database();
  auto found = locate_database(name, setup_.environment);
  if (auto* failure = std::get_if<StatusReport>(&found)) return finish(*failure);
  const FoundDatabase& database = std::get<FoundDatabase>(found);
  open_database_file(database.file, Connection::Creation::existing_only, database.limits, name);
}

void SqliteServices::open_database_file(const std::filesystem::path& file,
                                        Connection::Creation creation, const FileLimits& limits,
                                        std::string_view name) {
  begin_call();
  close_database();
  // The database is named as the program knows it; the host's path of its file and the
  // engine's reason would mean nothing to the operator in the middle of the message.
  const std::string shown = name.empty() ? file.string() : std::string(name);
  auto opened = Connection::open(file, creation, limits);
  if (auto* failure = std::get_if<StatusReport>(&opened)) {
    return finish({failure->status, shown, failure->reason});
  }
  Connection connection = std::get<Connection>(std::move(opened));
  date_reader_.format = date_format_from_dbdate(setup_.environment("DBDATE").value_or(""));
  StatusReport report = install_catalogue(connection.handle());
  if (!failed(report)) report = install_date_function(connection.handle(), &date_reader_);
  if (failed(report)) {
    return finish(
        {status::database_not_found, shown, report.reason.empty() ? report.detail : report.reason});
  }
  connection_ = std::move(connection);
}

void SqliteServices::execute_statement(std::string_view statement, const InputValues& inputs) {
  begin_call();
  sqlite3* database = connection_ ? connection_->handle() : nullptr;
  const auto translated = [&] {
    return translate_statement(statement, [database](std::string_view table) {
      return database == nullptr ? std::vector<ColumnInfo>{} : table_columns(database, table);
    });
  };
  TranslationResult translation = translated();
  const auto* held_request = std::get_if<Translation>(&translation);
  if (held_ && !(held_request && std::holds_alternative<AlterRequest>(*held_request))) {
    const std::optional<ConstantFill> fill = constant_fill(statement);
    if (inputs.empty() && fill && hold_fill(database, *held_, *fill)) return;
    // The statement is translated again against the table as the rebuild leaves it.
    if (!carry_out_held()) return;
    translation = translated();
  }
  if (const auto* failure = std::get_if<StatusReport>(&translation)) return finish(*failure);
  const Translation& request = std::get<Translation>(translation);
  if (const auto* database_request = std::get_if<DatabaseRequest>(&request)) {
    if (!inputs.empty()) return finish({status::host_variable_count, "DATABASE takes no inputs"});
    return open_database(database_request->name);
  }
  if (database == nullptr) return finish({status::no_current_database, ""});
  if (const auto* alter = std::get_if<AlterRequest>(&request)) {
    if (!inputs.empty()) {
      return finish({status::host_variable_count, "ALTER TABLE takes no inputs"});
    }
    if (sqlite3_get_autocommit(database) == 0) {
      return finish(hold_alteration(database, held_, *alter, setup_.rebuild_observer));
    }
    return finish(alter_table(database, *alter, setup_.rebuild_observer));
  }
  const SqliteStatement& sqlite_statement = std::get<SqliteStatement>(request);
  auto prepared = PreparedStatement::prepare(database, sqlite_statement.text);
  if (auto* failure = std::get_if<StatusReport>(&prepared)) return finish(*failure);
  const PreparedStatement& query = std::get<PreparedStatement>(prepared);
  if (StatusReport report =
          query.bind(cut_to_widths(inputs, sqlite_statement.parameter_char_widths));
      failed(report)) {
    return finish(report);
  }
  int result = SQLITE_ROW;
  while (result == SQLITE_ROW) result = sqlite3_step(query.handle());
  if (result != SQLITE_DONE) return finish(step_failure());
}

std::optional<PreparedStatement> SqliteServices::prepared_query(std::string_view statement,
                                                                const InputValues& inputs) {
  if (!connection_) {
    finish({status::no_current_database, ""});
    return std::nullopt;
  }
  if (!carry_out_held()) return std::nullopt;
  sqlite3* database = connection_->handle();
  const TranslationResult translation = translate_statement(
      statement, [database](std::string_view table) { return table_columns(database, table); });
  if (const auto* failure = std::get_if<StatusReport>(&translation)) {
    finish(*failure);
    return std::nullopt;
  }
  const auto* query = std::get_if<SqliteStatement>(&std::get<Translation>(translation));
  if (query == nullptr) {
    finish({status::syntax_error, "the statement selects no rows"});
    return std::nullopt;
  }
  auto prepared = PreparedStatement::prepare(database, query->text);
  if (auto* failure = std::get_if<StatusReport>(&prepared)) {
    finish(*failure);
    return std::nullopt;
  }
  if (StatusReport report = std::get<PreparedStatement>(prepared).bind(inputs); failed(report)) {
    finish(report);
    return std::nullopt;
  }
  return std::get<PreparedStatement>(std::move(prepared));
}

void SqliteServices::select_one_row(std::string_view statement, const InputValues& inputs,
                                    const OutputVariables& outputs) {
  begin_call();
  const std::optional<PreparedStatement> query = prepared_query(statement, inputs);
  if (!query) return;
  const int first = sqlite3_step(query->handle());
  if (first == SQLITE_DONE) return finish({status::no_row, ""});
  if (first != SQLITE_ROW) return finish(step_failure());
  auto values = output_values(query->handle(), outputs, date_reader_.format);
  if (auto* failure = std::get_if<StatusReport>(&values)) return finish(*failure);
  const int second = sqlite3_step(query->handle());
  if (second == SQLITE_ROW) return finish({status::more_than_one_row, ""});
  if (second != SQLITE_DONE) return finish(step_failure());
  store_outputs(std::get<OutputValues>(values), outputs);
}

SqliteServices::Cursor* SqliteServices::cursor_named(std::string_view cursor) {
  const auto found = cursors_.find(cursor);
  if (found == cursors_.end()) {
    finish({status::cursor_not_declared, std::string(cursor)});
    return nullptr;
  }
  return &found->second;
}

void SqliteServices::declare_cursor(std::string_view cursor, std::string_view statement,
                                    const OutputVariables& outputs) {
  begin_call();
  Cursor& declared = cursors_[std::string(cursor)];
  declared.prepared.reset();
  declared.statement = std::string(statement);
  declared.outputs = outputs;
}

void SqliteServices::open_cursor(std::string_view cursor) {
  begin_call();
  Cursor* declared = cursor_named(cursor);
  if (declared == nullptr) return;
  declared->prepared.reset();
  declared->prepared = prepared_query(declared->statement, {});
}

void SqliteServices::fetch_cursor(std::string_view cursor) {
  begin_call();
  Cursor* declared = cursor_named(cursor);
  if (declared == nullptr) return;
  if (!declared->prepared) return finish({status::cursor_not_open, std::string(cursor)});
  const int result = sqlite3_step(declared->prepared->handle());
  if (result == SQLITE_DONE) return finish({status::no_row, ""});
  if (result != SQLITE_ROW) return finish(step_failure());
  finish(assign_outputs(declared->prepared->handle(), declared->outputs, date_reader_.format));
}

int SqliteServices::close_cursor(std::string_view cursor) {
  begin_call();
  Cursor* declared = cursor_named(cursor);
  if (declared != nullptr) declared->prepared.reset();
  return status_;
}

void SqliteServices::error_stop(std::string_view module, int statement_number, int status) {
  screen_.end_full_screen();
  const bool about_last = status == status_;
  out_ << error_stop_report(module, statement_number, status, about_last ? detail_ : std::string(),
                            about_last ? reason_ : std::string());
  out_.flush();
  close_database();
  if (setup_.end_program) {
    setup_.end_program(1);
  } else {
    std::exit(1);
  }
}

void SqliteServices::clear_screen() {
  begin_call();
  status_ = screen_.clear();
}

void SqliteServices::display_line(std::string_view text) {
  begin_call();
  status_ = screen_.display_line(text);
}

void SqliteServices::end_screen_mode() {
  begin_call();
  status_ = screen_.end_full_screen();
}

void SqliteServices::place_cursor(int row, int column) {
  begin_call();
  status_ = screen_.place_cursor(row, column);
}

void SqliteServices::wait_for_key() {
  begin_call();
  if (setup_.wait_for_key) {
    setup_.wait_for_key();
  } else {
    wait_for_key_press();
  }
}

SelectedRows SqliteServices::select_rows(std::string_view statement, const InputValues& inputs) {
  begin_call();
  SelectedRows selected;
  const std::optional<PreparedStatement> query = prepared_query(statement, inputs);
  if (!query) return selected;
  sqlite3_stmt* handle = query->handle();
  const int columns = sqlite3_column_count(handle);
  for (int column = 0; column < columns; ++column) {
    selected.column_names.emplace_back(sqlite3_column_name(handle, column));
  }
  int result = SQLITE_ROW;
  while ((result = sqlite3_step(handle)) == SQLITE_ROW) {
    std::vector<std::optional<std::string>> row;
    for (int column = 0; column < columns; ++column) {
      row.push_back(column_text(handle, column, date_reader_.format));
    }
    selected.rows.push_back(std::move(row));
  }
  if (result != SQLITE_DONE) finish(step_failure());
  return selected;
}

}  // namespace dbservices
