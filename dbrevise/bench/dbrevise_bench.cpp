// Times dbrevise on an old Quorvane database with many app_def rows against the same changes
// written by hand in SQLite with the fewest copies (SQLite's own ADD COLUMN where it serves, one
// rebuild per table where it does not, the new columns' values set in the copy). Each round
// revises a fresh copy of the old database both ways, the two taking turns to go first; the
// minimum and the median of each, and their ratios, are printed. Not a test: run it by hand on
// a Release build, as  bin/dbrevise_bench [app_def rows, default 1000000] [rounds, default 5].
#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "dbrevise/testing/quorvane_fixture.h"
#include "dbservices/testing/test_support.h"

namespace {

using Clock = std::chrono::steady_clock;

void fail(const std::string& why) {
  std::fprintf(stderr, "dbrevise_bench: %s\n", why.c_str());
  std::exit(2);
}

void run(sqlite3* database, const char* sql) {
  char* message = nullptr;
  if (sqlite3_exec(database, sql, nullptr, nullptr, &message) != SQLITE_OK) {
    const std::string why = message != nullptr ? message : "unknown";
    sqlite3_free(message);
    fail(std::string(sql) + ": " + why);
  }
}

sqlite3* open(const std::filesystem::path& file) {
  sqlite3* database = nullptr;
  if (sqlite3_open_v2(file.c_str(), &database, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
    fail("cannot open " + file.string());
  }
  return database;
}

// Adds ROWS rows to app_def in one transaction through one prepared statement.
void add_app_def_rows(const std::filesystem::path& file, long rows) {
  sqlite3* database = open(file);
  run(database, "BEGIN");
  sqlite3_stmt* insert = nullptr;
  sqlite3_prepare_v2(database,
                     "INSERT INTO app_def VALUES (?, 'An application of the benchmark', "
                     "'load.exe', 'post.exe', ?, 20)",
                     -1, &insert, nullptr);
  char name[32];
  for (long row = 0; row < rows; ++row) {
    std::snprintf(name, sizeof name, "app%08ld", row);
    sqlite3_bind_text(insert, 1, name, -1, SQLITE_STATIC);
    sqlite3_bind_int(insert, 2, static_cast<int>(row % 100));
    if (sqlite3_step(insert) != SQLITE_DONE) fail(sqlite3_errmsg(database));
    sqlite3_reset(insert);
  }
  sqlite3_finalize(insert);
  run(database, "COMMIT");
  sqlite3_close(database);
}

// The revision as one would write it in SQLite: each change one transaction.
void revise_by_hand(const std::filesystem::path& file) {
  sqlite3* database = open(file);
  run(database,
      "BEGIN;"
      "CREATE TABLE app_def_new(app_name CHAR(12), app_title CHAR(40), load_cmd CHAR(50), "
      "  pre_load CHAR(50), post_load_cmd CHAR(50), avg_compression DECIMAL(4,2), "
      "  app_writes INTEGER, ncols SMALLINT, nrows SMALLINT);"
      "INSERT INTO app_def_new SELECT app_name, app_title, load_cmd, NULL, post_load_cmd, 1, 0, "
      "  ncols, nrows FROM app_def;"
      "DROP TABLE app_def;"
      "ALTER TABLE app_def_new RENAME TO app_def;"
      "CREATE UNIQUE INDEX app_def_name ON app_def(app_name);"
      "COMMIT;");
  run(database,
      "BEGIN;"
      "CREATE TABLE note_tail_new(note_seq INTEGER, line_no SMALLINT, note CHAR(512), "
      "  suppress CHAR(1));"
      "INSERT INTO note_tail_new SELECT note_seq, line_no, note, NULL FROM note_tail;"
      "DROP TABLE note_tail;"
      "ALTER TABLE note_tail_new RENAME TO note_tail;"
      "CREATE INDEX note_tail_seq ON note_tail(note_seq, line_no);"
      "COMMIT;");
  run(database,
      "BEGIN;"
      "CREATE TABLE users_def_new(user_seq INTEGER, login CHAR(8), fullname CHAR(30), "
      "  status CHAR(1), home_app CHAR(12));"
      "INSERT INTO users_def_new SELECT user_seq, login, NULL, status, home_app FROM users_def;"
      "DROP TABLE users_def;"
      "ALTER TABLE users_def_new RENAME TO users_def;"
      "CREATE UNIQUE INDEX users_def_seq ON users_def(user_seq);"
      "COMMIT;");
  run(database, "ALTER TABLE print_def ADD COLUMN printlines SMALLINT");
  run(database,
      "BEGIN; ALTER TABLE user_app ADD COLUMN app_seq SMALLINT; UPDATE user_app SET app_seq = 0;"
      "COMMIT;");
  run(database, "ALTER TABLE user_app ADD COLUMN attribs CHAR(15)");
  run(database,
      "BEGIN; DROP TABLE audit_trail;"
      "CREATE TABLE audit_trail(user_id INTEGER, adate DATE, atime CHAR(8), trans CHAR(15), "
      "  app CHAR(12), akey CHAR(25));"
      "COMMIT;");
  sqlite3_close(database);
}

// Every table with its columns in order, to see that both ways made the same database.
std::string table_layouts(const std::filesystem::path& file) {
  sqlite3* database = open(file);
  sqlite3_stmt* query = nullptr;
  sqlite3_prepare_v2(database,
                     "SELECT m.name, group_concat(c.name || ' ' || c.type, ', ') FROM "
                     "sqlite_schema AS m, pragma_table_info(m.name) AS c WHERE m.type = 'table' "
                     "GROUP BY m.name ORDER BY m.name",
                     -1, &query, nullptr);
  std::string layouts;
  while (sqlite3_step(query) == SQLITE_ROW) {
    layouts += reinterpret_cast<const char*>(sqlite3_column_text(query, 0));
    layouts += ": ";
    layouts += reinterpret_cast<const char*>(sqlite3_column_text(query, 1));
    layouts += "\n";
  }
  sqlite3_finalize(query);
  sqlite3_close(database);
  return layouts;
}

double seconds_since(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

struct Spread {
  double minimum = 0;
  double median = 0;
};

Spread spread_of(std::vector<double> seconds) {
  std::sort(seconds.begin(), seconds.end());
  const std::size_t middle = seconds.size() / 2;
  const double median =
      seconds.size() % 2 == 1 ? seconds[middle] : (seconds[middle - 1] + seconds[middle]) / 2;
  return {seconds.front(), median};
}

}  // namespace

int main(int argument_count, char** arguments) {
  const long rows = argument_count > 1 ? std::atol(arguments[1]) : 1000000;
  const int rounds = argument_count > 2 ? std::atoi(arguments[2]) : 5;
  if (rows < 1) fail("the row count must be a positive number");
  if (rounds < 1) fail("the round count must be a positive number");
  const std::filesystem::path program =
      std::filesystem::absolute(arguments[0]).parent_path() / "dbrevise";
  const dos::test_support::TemporaryMachine machine = dbservices::testing::quorvane_machine();
  const std::filesystem::path quorvane = dbservices::testing::quorvane_file(machine);
  const std::string made = dbrevise::testing::make_old_database(quorvane);
  if (!made.empty()) fail(made);
  std::printf("making an old database with %ld app_def rows...\n", rows);
  std::fflush(stdout);
  add_app_def_rows(quorvane, rows);
  const std::filesystem::path old_database = machine.directory() / "old.dbs";
  const std::filesystem::path by_hand = machine.directory() / "by_hand.dbs";
  std::filesystem::copy_file(quorvane, old_database);

  const auto time_dbrevise = [&] {
    std::filesystem::copy_file(old_database, quorvane,
                               std::filesystem::copy_options::overwrite_existing);
    const Clock::time_point start = Clock::now();
    const dos::test_support::ProgramRun run = dos::test_support::run_host_program(
        program, {},
        dos::test_support::ProgramEnvironment::only(
            dbservices::testing::quorvane_environment(machine)));
    const double seconds = seconds_since(start);
    if (run.exit_status != 0) fail("dbrevise failed:\n" + run.standard_output + run.standard_error);
    return seconds;
  };
  const auto time_by_hand = [&] {
    std::filesystem::copy_file(old_database, by_hand,
                               std::filesystem::copy_options::overwrite_existing);
    const Clock::time_point start = Clock::now();
    revise_by_hand(by_hand);
    return seconds_since(start);
  };
  std::vector<double> dbrevise_seconds;
  std::vector<double> hand_seconds;
  for (int round = 0; round < rounds; ++round) {
    if (round % 2 == 0) {
      dbrevise_seconds.push_back(time_dbrevise());
      hand_seconds.push_back(time_by_hand());
    } else {
      hand_seconds.push_back(time_by_hand());
      dbrevise_seconds.push_back(time_dbrevise());
    }
    std::printf("round %d: dbrevise %.3f s, by hand %.3f s\n", round + 1, dbrevise_seconds.back(),
                hand_seconds.back());
    std::fflush(stdout);
  }
  const Spread dbrevise = spread_of(dbrevise_seconds);
  const Spread hand = spread_of(hand_seconds);
  std::printf("                 minimum   median\n");
  std::printf("dbrevise:        %7.3f s %7.3f s\n", dbrevise.minimum, dbrevise.median);
  std::printf("by hand, SQLite: %7.3f s %7.3f s\n", hand.minimum, hand.median);
  std::printf("ratio:           %7.2f   %7.2f   (goal: at most 1.2)\n",
              dbrevise.minimum / hand.minimum, dbrevise.median / hand.median);
  const bool same = table_layouts(quorvane) == table_layouts(by_hand);
  std::printf("same tables and columns: %s\n", same ? "yes" : "no");
  if (!same) return 1;
  return 0;
}
