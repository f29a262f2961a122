// The built dbrevise on real databases in temporary machines.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <sstream>
#include <utility>

#include "dbrevise/frame.h"
#include "dbrevise/testing/quorvane_fixture.h"
#include "dbservices/sqlite_services.h"
#include "dbservices/testing/test_support.h"
#include "dos/testing/test_kills.h"

namespace dbrevise {
namespace {

using dbservices::testing::built_program;
using dbservices::testing::quorvane_environment;
using dbservices::testing::quorvane_file;
using dbservices::testing::quorvane_machine;
using dbservices::testing::run_script;
using dbservices::testing::select_texts;
using dos::test_support::ProgramEnvironment;
using dos::test_support::ProgramRun;
using dos::test_support::run_host_program;
using dos::test_support::TemporaryMachine;

// The built dbrevise with ARGUMENTS on MACHINE, with nothing in its environment but what it
// needs to find quorvane there.
ProgramRun run_dbrevise_on(const TemporaryMachine& machine,
                           const std::vector<std::string>& arguments = {}) {
  return run_host_program(built_program("dbrevise"), arguments,
                          ProgramEnvironment::only(quorvane_environment(machine)));
}

const std::vector<std::string> adding_messages{
    "The pre_load column is being added to the app_def table.",
    "The avg_compression column is being added to the app_def table.",
    "The suppress column is being added to the note_tail table.",
    "The fullname column is being added to the sys_def table.",
    "The printlines column is being added to the print_def table.",
    "The app_seq column is being added to the user_app table.",
    "The attribs column is being added to the user_app table.",
    "The audit_trail table is being added to the database."};

const std::vector<std::string> present_messages{
    "The pre_load column is already in the app_def table.",
    "The avg_compression column is already in the app_def table.",
    "The suppress column is already in the note_tail table.",
    "The fullname column is already in the sys_def table.",
    "The printlines column is already in the print_def table.",
    "The app_seq column is already in the user_app table.",
    "The attribs column is already in the user_app table.",
    "The audit_trail table is already in the database."};

// The output of a run: the two opening lines, then the step messages given.
std::string output_of(const std::vector<std::string>& step_messages) {
  std::string text = "Making changes to the Quorvane database.\n \n";
  for (const std::string& message : step_messages) text += message + "\n";
  return text;
}

// The step messages: the first PRESENT_STEPS present, the others being added.
std::vector<std::string> messages_with_present(std::size_t present_steps) {
  std::vector<std::string> messages(present_messages.begin(),
                                    present_messages.begin() + static_cast<long>(present_steps));
  messages.insert(messages.end(), adding_messages.begin() + static_cast<long>(present_steps),
                  adding_messages.end());
  return messages;
}

// The schema and every row of every table of FILE: what a run may or may not change.
std::vector<std::string> everything_in(const std::filesystem::path& file) {
  std::vector<std::string> all =
      select_texts(file, "select type, name, sql from sqlite_schema order by name");
  for (const std::string& table :
       select_texts(file, "select name from sqlite_schema where type = 'table' order by name")) {
    for (const std::string& row : select_texts(file, "select * from " + table))
      all.push_back(table + ": " + row);
  }
  return all;
}

class DbreviseProgram : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(testing::make_old_database(quorvane_file(machine_)), ""); }

  ProgramRun run(const std::vector<std::string>& arguments = {}) {
    return run_dbrevise_on(machine_, arguments);
  }

  std::vector<std::string> rows(std::string_view statement) {
    return select_texts(quorvane_file(machine_), statement);
  }

  std::vector<std::string> columns(std::string_view table) {
    return rows("select name from pragma_table_info('" + std::string(table) + "')");
  }

  std::vector<std::string> everything() { return everything_in(quorvane_file(machine_)); }

  TemporaryMachine machine_ = quorvane_machine();
};

TEST_F(DbreviseProgram, AnOldDatabaseGetsEveryChangeWithItsRowsKeptAndFilled) {
  const std::vector<std::string> indexes_before =
      rows("select name, tbl_name from sqlite_schema where type = 'index' order by name");
  const ProgramRun run = this->run();
  EXPECT_EQ(run.exit_status, 0) << run.standard_output << run.standard_error;
  EXPECT_EQ(run.standard_output, output_of(adding_messages));
  EXPECT_EQ(run.standard_error, "");
  EXPECT_EQ(
      columns("app_def"),
      (std::vector<std::string>{"app_name", "app_title", "load_cmd", "pre_load", "post_load_cmd",
                                "avg_compression", "app_writes", "ncols", "nrows"}));
  EXPECT_EQ(columns("note_tail"),
            (std::vector<std::string>{"note_seq", "line_no", "note", "suppress"}));
  EXPECT_EQ(columns("users_def"),
            (std::vector<std::string>{"user_seq", "login", "fullname", "status", "home_app"}));
  EXPECT_EQ(columns("print_def"),
            (std::vector<std::string>{"printer", "port", "init_codes", "printlines"}));
  EXPECT_EQ(columns("user_app"),
            (std::vector<std::string>{"user_seq", "app_name", "app_seq", "attribs"}));
  EXPECT_EQ(columns("audit_trail"),
            (std::vector<std::string>{"user_id", "adate", "atime", "trans", "app", "akey"}));
  EXPECT_EQ(rows("select type from pragma_table_info('note_tail') where name = 'note'"),
            (std::vector<std::string>{"CHAR(512)"}));
  EXPECT_EQ(rows("select trim(app_name), trim(post_load_cmd), ncols, avg_compression, app_writes, "
                 "pre_load is null from app_def order by app_name"),
            (std::vector<std::string>{"mail||8|1.00|0|1", "notes|notepost.exe|12|1.00|0|1"}));
  EXPECT_EQ(rows("select trim(note), suppress is null from note_tail"),
            (std::vector<std::string>{"First line of a note|1"}));
  EXPECT_EQ(rows("select user_seq, trim(login), trim(status), fullname is null from users_def"),
            (std::vector<std::string>{"1|admin|A|1", "2|clerk|I|1"}));
  EXPECT_EQ(rows("select user_seq, app_seq, attribs is null from user_app order by user_seq"),
            (std::vector<std::string>{"1|0|1", "2|0|1"}));
  EXPECT_EQ(rows("select printlines is null from print_def"), (std::vector<std::string>{"1"}));
  EXPECT_EQ(rows("select name, tbl_name from sqlite_schema where type = 'index' order by name"),
            indexes_before);
  // The old audit_trail is dropped with its row; sys_def asks for a full audit, and still no
  // run writes an audit row.
  EXPECT_EQ(rows("select count(*) from audit_trail"), (std::vector<std::string>{"0"}));
  EXPECT_EQ(rows("pragma integrity_check"), (std::vector<std::string>{"ok"}));
}

TEST_F(DbreviseProgram, ARevisedDatabaseShowsThePresentMessagesAndIsNotChanged) {
  ASSERT_EQ(run().exit_status, 0);
  const std::vector<std::string> before = everything();
  const ProgramRun second = run();
  EXPECT_EQ(second.exit_status, 0);
  EXPECT_EQ(second.standard_output, output_of(present_messages));
  EXPECT_EQ(everything(), before);
}

TEST_F(DbreviseProgram, ArgumentsChangeNothing) {
  const ProgramRun run = this->run({"/U", "other"});
  EXPECT_EQ(run.exit_status, 0);
  EXPECT_EQ(run.standard_output, output_of(adding_messages));
}

TEST_F(DbreviseProgram, ARunStoppedAfterStep3CarriesOnFromStep4WhenRepeated) {
  ASSERT_EQ(run_script(quorvane_file(machine_), "drop table users_def"), "");
  const ProgramRun stopped = run();
  EXPECT_EQ(stopped.exit_status, 1);
  std::vector<std::string> shown(adding_messages.begin(), adding_messages.begin() + 4);
  EXPECT_EQ(stopped.standard_output,
            output_of(shown) +
                "Program dbrevise stopped at statement 119.\n"
                "Status -206: The table users_def is not in the database.\n");
  ASSERT_EQ(run_script(quorvane_file(machine_),
                       "create table users_def ( user_seq integer , login char ( 8 ) , status "
                       "char ( 1 ) , home_app char ( 12 ) )"),
            "");
  const ProgramRun repeated = run();
  EXPECT_EQ(repeated.exit_status, 0);
  EXPECT_EQ(repeated.standard_output, output_of(messages_with_present(3)));
  EXPECT_EQ(columns("app_def").size(), 9u);
}

// The update of a step that adds columns is refused (by a trigger); the repeated run adds and
// fills them, where a run that kept the added columns would take the step for done.
TEST(DbreviseProgramStopped, AStepStoppedAfterItsFirstStatementIsDoneWholeByTheRepeatedRun) {
  for (const auto& [table, statement] :
       {std::pair<std::string, int>{"app_def", 91}, std::pair<std::string, int>{"user_app", 146}}) {
    TemporaryMachine machine = quorvane_machine();
    const std::filesystem::path file = quorvane_file(machine);
    ASSERT_EQ(testing::make_old_database(file), "");
    ASSERT_EQ(run_script(file, "create trigger refuse before update on " + table +
                                   " begin select raise(abort, 'refused'); end"),
              "");
    const ProgramRun stopped = run_dbrevise_on(machine);
    EXPECT_EQ(stopped.exit_status, 1) << table;
    EXPECT_NE(stopped.standard_output.find("stopped at statement " + std::to_string(statement)),
              std::string::npos)
        << stopped.standard_output;
    ASSERT_EQ(run_script(file, "drop trigger refuse"), "");
    const ProgramRun repeated = run_dbrevise_on(machine);
    EXPECT_EQ(repeated.exit_status, 0) << repeated.standard_output;
    EXPECT_EQ(select_texts(file,
                           "select count(*) from app_def where avg_compression is null or "
                           "app_writes is null"),
              (std::vector<std::string>{"0"}))
        << table;
    EXPECT_EQ(select_texts(file, "select count(*) from user_app where app_seq is null"),
              (std::vector<std::string>{"0"}))
        << table;
  }
}

TEST_F(DbreviseProgram, AMissingTableStopsTheRunAtItsFirstStatement) {
  ASSERT_EQ(run_script(quorvane_file(machine_), "drop table app_def"), "");
  const ProgramRun run = this->run();
  EXPECT_EQ(run.exit_status, 1);
  EXPECT_EQ(run.standard_output, output_of({adding_messages[0]}) +
                                     "Program dbrevise stopped at statement 76.\n"
                                     "Status -206: The table app_def is not in the database.\n");
  // Nothing after the failed step is tried.
  EXPECT_EQ(columns("note_tail"), (std::vector<std::string>{"note_seq", "line_no", "note"}));
}

TEST_F(DbreviseProgram, AnAuditTrailWithAkeyKeepsItsRows) {
  ASSERT_EQ(run().exit_status, 0);
  ASSERT_EQ(run_script(quorvane_file(machine_),
                       "insert into audit_trail values ( 1 , \"01/15/2000\" , \"09:15am\" , "
                       "\"ENTERAPP\" , \"NOTES\" , \"Enter\" )"),
            "");
  const ProgramRun run = this->run();
  EXPECT_EQ(run.standard_output, output_of(present_messages));
  EXPECT_EQ(rows("select adate || '', trim(akey) from audit_trail"),
            (std::vector<std::string>{"2000-01-15|Enter"}));
}

TEST_F(DbreviseProgram, AMissingAuditTrailIsMadeWithoutADrop) {
  ASSERT_EQ(run_script(quorvane_file(machine_), "drop table audit_trail"), "");
  const ProgramRun run = this->run();
  EXPECT_EQ(run.exit_status, 0);
  EXPECT_EQ(run.standard_output, output_of(adding_messages));
  EXPECT_EQ(columns("audit_trail").size(), 6u);
}

TEST(DbreviseProgramOnARefusingDisk, StopsAtTheFirstWriteAndChangesNothing) {
  struct Case {
    const char* name;
    bool read_only_file;
    bool full_drive;  // the drive's capacity leaves no room for the database to grow
  };
  for (const Case& test : {Case{"read-only file", true, false}, Case{"full drive", false, true}}) {
    const TemporaryMachine machine = quorvane_machine();
    ASSERT_EQ(testing::make_old_database(quorvane_file(machine)), "");
    const std::vector<std::string> before = everything_in(quorvane_file(machine));
    if (test.full_drive) {
      std::ofstream(machine.directory() / "machine.ini")
          << "[drives]\nc = c\n[capacity]\nc = "
          << std::filesystem::file_size(quorvane_file(machine)) << "\n";
    }
    if (test.read_only_file) {
      std::filesystem::permissions(quorvane_file(machine),
                                   std::filesystem::perms::owner_write |
                                       std::filesystem::perms::group_write |
                                       std::filesystem::perms::others_write,
                                   std::filesystem::perm_options::remove);
    }
    const ProgramRun run = run_dbrevise_on(machine);
    EXPECT_EQ(run.exit_status, 1) << test.name;
    EXPECT_NE(run.standard_output.find("Program dbrevise stopped at statement 76.\nStatus -271: "),
              std::string::npos)
        << test.name << ": " << run.standard_output;
    EXPECT_EQ(everything_in(quorvane_file(machine)), before) << test.name;
  }
}

// What dbrevise writes to a terminal of ROWS rows (a pseudo-terminal whose TERM is TERM), on
// MACHINE: the bytes as the terminal receives them, and the exit status.
std::pair<std::string, int> run_dbrevise_in_terminal(const TemporaryMachine& machine,
                                                     unsigned short rows, const char* term) {
  const int controller = posix_openpt(O_RDWR | O_NOCTTY);
  if (controller < 0 || grantpt(controller) != 0 || unlockpt(controller) != 0) return {"", -1};
  const std::string terminal_name = ptsname(controller);
  std::vector<std::string> variables{"TERM=" + std::string(term)};
  for (const auto& [name, value] : quorvane_environment(machine)) {
    if (value) variables.push_back(name + "=" + *value);
  }
  for (const char* name : {"ASAN_OPTIONS", "UBSAN_OPTIONS", "LSAN_OPTIONS"}) {
    if (const char* value = std::getenv(name)) variables.push_back(name + std::string("=") + value);
  }
  std::vector<char*> environment;
  for (std::string& variable : variables) environment.push_back(variable.data());
  environment.push_back(nullptr);
  const std::string program = built_program("dbrevise").string();
  const pid_t child = fork();
  if (child == 0) {
    setsid();
    const int terminal = open(terminal_name.c_str(), O_RDWR);
    winsize size{};
    size.ws_row = rows;
    size.ws_col = 80;
    ioctl(terminal, TIOCSWINSZ, &size);
    dup2(terminal, STDOUT_FILENO);
    char* const arguments[] = {const_cast<char*>(program.c_str()), nullptr};
    execve(program.c_str(), arguments, environment.data());
    _exit(127);
  }
  // This side holds the terminal open too, so that what the child wrote stays readable after
  // it has ended; reading stops once it has ended and nothing is left.
  const int held = open(terminal_name.c_str(), O_RDWR | O_NOCTTY);
  fcntl(controller, F_SETFL, O_NONBLOCK);
  std::string output;
  int status = 0;
  for (bool ended = false;;) {
    pollfd readable{controller, POLLIN, 0};
    poll(&readable, 1, 100);
    char block[4096];
    for (ssize_t count; (count = read(controller, block, sizeof block)) > 0;) {
      output.append(block, static_cast<std::size_t>(count));
    }
    if (ended) break;
    ended = waitpid(child, &status, WNOHANG) == child;
  }
  close(held);
  close(controller);
  return {output, WIFEXITED(status) ? WEXITSTATUS(status) : -1};
}

// On a terminal the screen is cleared first and the lines scroll up from its bottom row, where
// the cursor is left at the end; a terminal that cannot place the cursor gets the lines alone.
TEST(DbreviseProgramInATerminal, ClearsTheScreenAndWritesFromTheBottomRow) {
  struct Case {
    unsigned short rows;
    const char* term;
    std::string before_lines;  // what comes before the first line
    std::string after_lines;   // and after the last
  };
  const Case cases[] = {
      {30, "xterm", "\x1b[H\x1b[2J\x1b[30;1H", "\x1b[30;1H"},
      {25, "vt100", "\x1b[H\x1b[2J\x1b[25;1H", "\x1b[25;1H"},
      {20, "xterm", "\x1b[H\x1b[2J\x1b[20;1H", "\x1b[20;1H"},  // the last row it has
      {30, "dumb", "", ""},
  };
  for (const Case& test : cases) {
    const TemporaryMachine machine = quorvane_machine();
    ASSERT_EQ(testing::make_old_database(quorvane_file(machine)), "");
    const auto [output, exit_status] = run_dbrevise_in_terminal(machine, test.rows, test.term);
    EXPECT_EQ(exit_status, 0) << test.term << " " << test.rows;
    // The terminal turns each line end into CR LF.
    std::string lines = output_of(adding_messages);
    for (std::size_t at = 0; (at = lines.find('\n', at)) != std::string::npos; at += 2) {
      lines.insert(at, "\r");
    }
    EXPECT_EQ(output, test.before_lines + lines + test.after_lines)
        << test.term << " " << test.rows;
  }
}

TEST(DbreviseProgramWithoutDatabase, StopsAtStatement16AndShowsNothingBefore) {
  const TemporaryMachine machine = quorvane_machine();
  const ProgramRun run = run_dbrevise_on(machine);
  EXPECT_EQ(run.exit_status, 1);
  EXPECT_EQ(run.standard_output,
            "Program dbrevise stopped at statement 16.\n"
            "Status -329: The database quorvane cannot be found or opened.\n");
  EXPECT_FALSE(std::filesystem::exists(quorvane_file(machine)));
}

// The operator knows the database as quorvane: the message names it so, never by the host's
// path of its file, and the engine's reason follows the message.
TEST(DbreviseProgramOnAFileThatIsNoDatabase, NamesTheDatabaseAndThenTheReason) {
  const TemporaryMachine machine = quorvane_machine();
  machine.write_file("c/QV/QUORVANE.DBS", "this is not a database file, it is text");
  const ProgramRun run = run_dbrevise_on(machine);
  EXPECT_EQ(run.exit_status, 1);
  EXPECT_EQ(run.standard_output,
            "Program dbrevise stopped at statement 16.\n"
            "Status -329: The database quorvane cannot be found or opened. "
            "File is not a database.\n");
  EXPECT_EQ(machine.read_file("c/QV/QUORVANE.DBS"), "this is not a database file, it is text");
}

// The revision runs in a child that is killed inside the rebuild of note_tail (step 3).
TEST_F(DbreviseProgram, AKillInsideARebuildLosesNothingAndARepeatedRunCompletes) {
  const std::string note_tail_before =
      dbservices::testing::table_schema(quorvane_file(machine_), "note_tail");
  ASSERT_TRUE(dbservices::testing::kill_child_inside([&](const std::function<void()>& stop_here) {
    std::ostringstream out;
    const dos::test_support::VariableChanges environment = quorvane_environment(machine_);
    dbservices::RunTimeSetup setup;
    setup.out = &out;
    setup.environment = [&](std::string_view name) -> std::optional<std::string> {
      const auto found = environment.find(std::string(name));
      if (found == environment.end()) return std::nullopt;
      return found->second;
    };
    setup.rebuild_observer = [&](std::string_view table) {
      if (table == "note_tail") stop_here();
    };
    dbservices::SqliteServices services(std::move(setup));
    std::ostringstream errors;
    run_dbrevise(services, out, errors, [] { return LocalDateTime{}; });
  }));

  EXPECT_EQ(dbservices::testing::table_schema(quorvane_file(machine_), "note_tail"),
            note_tail_before);
  EXPECT_EQ(rows("select trim(note) from note_tail"),
            (std::vector<std::string>{"First line of a note"}));
  EXPECT_EQ(columns("app_def").size(), 9u);
  EXPECT_EQ(rows("select count(*) from sqlite_schema where name like '%rebuilt%'"),
            (std::vector<std::string>{"0"}));
  EXPECT_EQ(rows("pragma integrity_check"), (std::vector<std::string>{"ok"}));

  const ProgramRun repeated = run();
  EXPECT_EQ(repeated.exit_status, 0);
  EXPECT_EQ(repeated.standard_output, output_of(messages_with_present(2)));
  const TemporaryMachine fresh = quorvane_machine();
  ASSERT_EQ(testing::make_old_database(quorvane_file(fresh)), "");
  ASSERT_EQ(run_dbrevise_on(fresh).exit_status, 0);
  EXPECT_EQ(rows("select type, name, sql from sqlite_schema order by name"),
            select_texts(quorvane_file(fresh),
                         "select type, name, sql from sqlite_schema order by name"));
}

// The columns of TABLE in FILE, in their order.
std::vector<std::string> columns_in(const std::filesystem::path& file, const std::string& table) {
  return select_texts(file, "select name from pragma_table_info('" + table + "')");
}

// The rows of TABLE in FILE on COLUMNS, sorted, each value trimmed: the revision widens CHAR
// columns, whose values are padded to the width.
std::vector<std::string> values_in(const std::filesystem::path& file, const std::string& table,
                                   const std::vector<std::string>& columns) {
  std::string list;
  for (const std::string& column : columns) {
    list += (list.empty() ? "trim(" : ", trim(") + column + ")";
  }
  std::vector<std::string> rows = select_texts(file, "select " + list + " from " + table);
  std::sort(rows.begin(), rows.end());
  return rows;
}

// What a killed run left in KILLED against the database as it was (BEFORE) and as a whole run
// leaves it (AFTER): each step is done or not, so a table has its old columns and some of the
// new ones, with the rows of one or the other on them, and its indexes; nothing else is
// there. One line for each fault, empty when there is none.
std::string half_revised(const std::filesystem::path& before, const std::filesystem::path& after,
                         const std::filesystem::path& killed) {
  const std::string tables = "select name from sqlite_schema where type = 'table' order by name";
  const std::string indexes =
      "select name, tbl_name, sql from sqlite_schema where type = 'index' "
      "order by name";
  std::string faults;
  if (select_texts(killed, tables) != select_texts(after, tables)) faults += "other tables\n";
  if (select_texts(killed, indexes) != select_texts(after, indexes)) faults += "other indexes\n";
  for (const std::string& table : select_texts(after, tables)) {
    const std::vector<std::string> old_columns = columns_in(before, table);
    const std::vector<std::string> new_columns = columns_in(after, table);
    const std::vector<std::string> columns = columns_in(killed, table);
    for (const std::string& column : columns) {
      if (std::find(new_columns.begin(), new_columns.end(), column) == new_columns.end()) {
        faults += table + "." + column + " is not a column of the revised table\n";
      }
    }
    for (const std::string& column : old_columns) {
      if (std::find(columns.begin(), columns.end(), column) == columns.end()) {
        faults += table + "." + column + " is lost\n";
      }
    }
    const std::vector<std::string> rows = values_in(killed, table, columns);
    if (rows != values_in(after, table, columns) &&
        (columns != old_columns || rows != values_in(before, table, columns))) {
      faults += table + ": rows neither as they were nor revised\n";
    }
  }
  return faults;
}

// Killed at seeded moments on a database of some thousands of rows, a run leaves each step
// done or not, with every row kept; the repeated run completes the revision as a run that was
// never stopped.
TEST(DbreviseProgramKilled, EachStepIsDoneOrNotAndARepeatedRunCompletes) {
  // The rows of the old database doubled this many times in the first round, once more in
  // each next one.
  constexpr int first_doublings = 11;
  const auto set_up = [](const TemporaryMachine& machine, int doublings) {
    std::string script(testing::old_database_script());
    for (int doubling = 1; doubling <= doublings; ++doubling) {
      script += "insert into app_def select printf('app%08d', rowid + 10000 * " +
                std::to_string(doubling) +
                "), app_title, load_cmd, post_load_cmd, ncols, nrows from app_def;\n"
                "insert into note_tail select note_seq, line_no + 1, note from note_tail;\n"
                "insert into user_app select user_seq + 2, app_name from user_app;\n";
    }
    EXPECT_EQ(run_script(quorvane_file(machine), script), "");
  };
  const TemporaryMachine before = quorvane_machine();
  const TemporaryMachine after = quorvane_machine();
  dos::test_support::KillRounds rounds;
  rounds.seed = 5;
  rounds.span_of = [&](int doublings) {
    std::filesystem::remove(quorvane_file(before));
    set_up(before, first_doublings + doublings);
    std::chrono::microseconds span = std::chrono::microseconds::max();
    for (int whole_run = 0; whole_run < 3; ++whole_run) {
      std::filesystem::copy_file(quorvane_file(before), quorvane_file(after),
                                 std::filesystem::copy_options::overwrite_existing);
      span = std::min(span, dos::test_support::quickest_time_of(
                                1, [&] { ASSERT_EQ(run_dbrevise_on(after).exit_status, 0); }));
    }
    return span;
  };
  rounds.killed_run = [&](const dos::test_support::Kill& kill) {
    SCOPED_TRACE(kill.text());
    const TemporaryMachine machine = quorvane_machine();
    std::filesystem::copy_file(quorvane_file(before), quorvane_file(machine));
    const ProgramRun killed =
        run_host_program(built_program("dbrevise"), {},
                         ProgramEnvironment::only(quorvane_environment(machine)), {}, kill.moment);
    EXPECT_EQ(half_revised(quorvane_file(before), quorvane_file(after), quorvane_file(machine)),
              "");
    EXPECT_EQ(select_texts(quorvane_file(machine), "pragma integrity_check"),
              (std::vector<std::string>{"ok"}));

    const ProgramRun repeated = run_dbrevise_on(machine);
    EXPECT_EQ(repeated.exit_status, 0) << repeated.standard_output;
    EXPECT_TRUE(everything_in(quorvane_file(machine)) == everything_in(quorvane_file(after)));
    return killed.signal == SIGKILL;
  };
  EXPECT_GT(dos::test_support::kill_in_rounds(rounds), 0);
}

}  // namespace
}  // namespace dbrevise
