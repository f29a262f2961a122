#include "dbservices/sqlite_handles.h"

#include <algorithm>
#include <climits>
#include <string>

#include "dbservices/capacity_vfs.h"
#include "dbservices/tokens.h"

namespace dbservices {

namespace {
// How long a statement waits for another program's lock before it reports -289.
constexpr int busy_timeout_ms = 5000;

// Keeps the file within LIMIT bytes: a write that would take more pages fails (SQLITE_FULL)
// and its statement is rolled back. The file never shrinks below what it already holds.
StatusReport limit_file_size(sqlite3* database, std::uint64_t limit) {
  const std::optional<long long> page_size = integer_query(database, "PRAGMA page_size");
  if (!page_size || *page_size <= 0) return last_error(database);
  const std::uint64_t pages =
      std::max<std::uint64_t>(1, limit / static_cast<std::uint64_t>(*page_size));
  // The page count is a number of our own making, never outside text.
  if (!integer_query(database, "PRAGMA max_page_count = " + std::to_string(pages))) {
    return last_error(database);
  }
  return {};
}
}  // namespace

std::variant<Connection, StatusReport> Connection::open(const std::filesystem::path& file,
                                                        Creation creation,
                                                        const FileLimits& limits) {
  int flags = SQLITE_OPEN_NOMUTEX;
  if (limits.read_only) {
    flags |= SQLITE_OPEN_READONLY;
  } else {
    flags |= SQLITE_OPEN_READWRITE;
    if (creation == Creation::create_if_missing) flags |= SQLITE_OPEN_CREATE;
  }
  sqlite3* handle = nullptr;
  int result = SQLITE_OK;
  if (limits.size_limit_bytes) {
    // The journal lives on the same drive: the two are held to the limit together.
    std::error_code failure;
    const std::filesystem::path absolute = std::filesystem::absolute(file, failure);
    const std::string uri =
        capacity_limited_uri(failure ? file : absolute, *limits.size_limit_bytes);
    result = sqlite3_open_v2(uri.c_str(), &handle, flags | SQLITE_OPEN_URI, capacity_vfs_name());
  } else {
    result = sqlite3_open_v2(file.c_str(), &handle, flags, nullptr);
  }
  Connection connection(handle);
  if (result != SQLITE_OK) {
    const char* message = handle != nullptr ? sqlite3_errmsg(handle) : sqlite3_errstr(result);
    return StatusReport{status::database_not_found, file.string(), message};
  }
  // Double quotes are never texts in what reaches SQLite: the dialect has turned them into
  // text constants already, so what is left of them names columns and tables.
  sqlite3_db_config(handle, SQLITE_DBCONFIG_DQS_DML, 0, nullptr);
  sqlite3_db_config(handle, SQLITE_DBCONFIG_DQS_DDL, 0, nullptr);
  sqlite3_extended_result_codes(handle, 1);
  sqlite3_busy_timeout(handle, busy_timeout_ms);
  // Reading the schema finds out whether the file is a database at all.
  if (!integer_query(handle, "SELECT count(*) FROM sqlite_schema")) {
    return StatusReport{status::database_not_found, file.string(), sqlite3_errmsg(handle)};
  }
  if (limits.size_limit_bytes) {
    const StatusReport limited = limit_file_size(handle, *limits.size_limit_bytes);
    if (limited.status != status::done) {
      return StatusReport{status::database_not_found, file.string(),
                          limited.reason.empty() ? limited.detail : limited.reason};
    }
  }
  return connection;
}

std::variant<PreparedStatement, StatusReport> PreparedStatement::prepare(sqlite3* database,
                                                                         std::string_view sql) {
  sqlite3_stmt* handle = nullptr;
  const char* rest = nullptr;
  const int result =
      sqlite3_prepare_v2(database, sql.data(), static_cast<int>(sql.size()), &handle, &rest);
  PreparedStatement statement(handle);
  if (result != SQLITE_OK) return last_error(database);
  if (handle == nullptr) return StatusReport{status::syntax_error, "the statement is empty"};
  const std::string_view after(rest, static_cast<std::size_t>(sql.data() + sql.size() - rest));
  const std::optional<std::vector<Token>> trailing = tokenize(after, Quotes::sqlite);
  if (!trailing || !trailing->empty()) {
    return StatusReport{status::syntax_error, "one statement at a time"};
  }
  return statement;
}

StatusReport PreparedStatement::bind(const InputValues& inputs) const {
  sqlite3_stmt* statement = handle_.get();
  if (static_cast<std::size_t>(sqlite3_bind_parameter_count(statement)) != inputs.size()) {
    return StatusReport{status::host_variable_count,
                        std::to_string(sqlite3_bind_parameter_count(statement)) + " wanted, " +
                            std::to_string(inputs.size()) + " given"};
  }
  for (std::size_t index = 0; index < inputs.size(); ++index) {
    const int place = static_cast<int>(index) + 1;
    int result = SQLITE_OK;
    if (const auto* number = std::get_if<std::int32_t>(&inputs[index])) {
      result = sqlite3_bind_int64(statement, place, *number);
    } else {
      const std::string& text = std::get<std::string>(inputs[index]);
      result = sqlite3_bind_text(statement, place, text.data(), static_cast<int>(text.size()),
                                 SQLITE_TRANSIENT);
    }
    if (result != SQLITE_OK) return last_error(sqlite3_db_handle(statement));
  }
  return {};
}

StatusReport last_error(sqlite3* database) {
  return status_from_sqlite(sqlite3_extended_errcode(database), sqlite3_errmsg(database));
}

StatusReport run_sql(sqlite3* database, std::string_view sql) {
  auto prepared = PreparedStatement::prepare(database, sql);
  if (auto* failure = std::get_if<StatusReport>(&prepared)) return *failure;
  sqlite3_stmt* statement = std::get<PreparedStatement>(prepared).handle();
  int result = SQLITE_ROW;
  while (result == SQLITE_ROW) result = sqlite3_step(statement);
  if (result != SQLITE_DONE) return last_error(database);
  return {};
}

std::optional<long long> integer_query(sqlite3* database, std::string_view sql) {
  auto prepared = PreparedStatement::prepare(database, sql);
  if (std::holds_alternative<StatusReport>(prepared)) return std::nullopt;
  sqlite3_stmt* statement = std::get<PreparedStatement>(prepared).handle();
  if (sqlite3_step(statement) != SQLITE_ROW) return std::nullopt;
  return sqlite3_column_int64(statement, 0);
}

}  // namespace dbservices
