#pragma once

#include <sqlite3.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string_view>
#include <variant>

#include "dbservices/services.h"
#include "dbservices/statuses.h"

namespace dbservices {

// What the disk that holds a database file allows: a read-only file is opened for reading
// only, and a drive of limited capacity keeps the file and its rollback journal together from
// growing past size_limit_bytes.
struct FileLimits {
  bool read_only = false;
  std::optional<std::uint64_t> size_limit_bytes;
};

// An open SQLite database file; closes itself when dropped.
class Connection {
 public:
  enum class Creation { existing_only, create_if_missing };

  static std::variant<Connection, StatusReport> open(const std::filesystem::path& file,
                                                     Creation creation,
                                                     const FileLimits& limits = {});
  sqlite3* handle() const { return handle_.get(); }

 private:
  struct Closer {
    void operator()(sqlite3* handle) const { sqlite3_close_v2(handle); }
  };
  explicit Connection(sqlite3* handle) : handle_(handle) {}
  std::unique_ptr<sqlite3, Closer> handle_;
};

// A prepared statement; finalized when dropped.
class PreparedStatement {
 public:
  // Prepares the first statement of SQL; text after it is refused (-201).
  static std::variant<PreparedStatement, StatusReport> prepare(sqlite3* database,
                                                               std::string_view sql);
  sqlite3_stmt* handle() const { return handle_.get(); }
  // Binds one input per "?"; another count is -254.
  StatusReport bind(const InputValues& inputs) const;

 private:
  struct Finalizer {
    void operator()(sqlite3_stmt* handle) const { sqlite3_finalize(handle); }
  };
  explicit PreparedStatement(sqlite3_stmt* handle) : handle_(handle) {}
  std::unique_ptr<sqlite3_stmt, Finalizer> handle_;
};

// The status of the last failed call on DATABASE.
StatusReport last_error(sqlite3* database);

// Runs SQL (one statement, no inputs) to its end.
StatusReport run_sql(sqlite3* database, std::string_view sql);

// Runs a statement of one integer result; none when it fails or gives no row.
std::optional<long long> integer_query(sqlite3* database, std::string_view sql);

}  // namespace dbservices
