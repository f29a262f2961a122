/*
 * Prepares a temporary DOS machine for tests, kills a process in the middle of its work, and runs
 * or reads SQL against a database file. The script, select and schema helpers open their own
 * `FileServices` per call, so they share nothing but the file itself. `run_script` and
 * `select_texts` report database errors as returned text, which a test can compare or print.
 */
#include "dbservices/testing/test_support.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "dbservices/sqlite_services.h"
#include "dbservices/tokens.h"

namespace dbservices::testing {

dos::test_support::TemporaryMachine quorvane_machine() {
  return dos::test_support::TemporaryMachine(dos::test_support::TemporaryMachine::one_fixed_drive,
                                             {"c/QV"});
}

std::filesystem::path quorvane_file(const dos::test_support::TemporaryMachine& machine) {
  return machine.path("c/QV/QUORVANE.DBS");
}

dos::test_support::VariableChanges quorvane_environment(
    const dos::test_support::TemporaryMachine& machine) {
  // DOS_MACHINE holds a host path, while DBPATH holds a DOS path inside that machine: C:\QV is the
  // host directory c/QV.
  return {{"DOS_MACHINE", machine.directory().string()}, {"DBPATH", "C:\\QV"}};
}

bool kill_child_inside(const std::function<void(const std::function<void()>& stop_here)>& work) {
  int ready[2];
  if (pipe(ready) != 0) return false;
  const pid_t child = fork();
  if (child < 0) return false;
  if (child == 0) {
    close(ready[0]);
    work([&] {
      const char signal_byte = 1;
      // The byte tells the parent that the stopping point was reached. The loop after it keeps the
      // child there even if a handled signal makes `pause` return.
      if (write(ready[1], &signal_byte, 1) != 1) _exit(3);
      while (true) pause();
    });
    // `_exit` skips the exit handlers and buffered output that the child inherited from the
    // parent.
    _exit(2);  // the work never reached stop_here
  }
  // The parent must drop its own write end. Otherwise the read below would wait forever when the
  // child ends without sending a byte.
  close(ready[1]);
  char signal_byte = 0;
  // Blocks until the child sends its byte (true) or ends with the pipe unwritten, which reads as 0
  // bytes (false).
  const bool stopped = read(ready[0], &signal_byte, 1) == 1;
  close(ready[0]);
  kill(child, SIGKILL);
  int wait_status = 0;
  waitpid(child, &wait_status, 0);
  // Both parts are needed: a child whose work simply returned sent no byte, and the wait status
  // proves that SIGKILL is what ended the one that did.
  return stopped && WIFSIGNALED(wait_status) && WTERMSIG(wait_status) == SIGKILL;
}

namespace {

// Services on FILE for a test's own use, with no output anywhere.
class FileServices {
 public:
  explicit FileServices(const std::filesystem::path& file)
      : services_(RunTimeSetup{&sink_,
                               ScreenKind::plain,
                               25,
                               [](std::string_view) { return std::optional<std::string>(); },
                               [] {},
                               [](int) {},
                               {}}) {
    services_.open_database_file(file, Connection::Creation::create_if_missing);
  }
  SqliteServices& services() { return services_; }

 private:
  // Declared before `services_`, which is given its address: members are destroyed in reverse
  // order, so the stream outlives its user.
  std::ostringstream sink_;
  SqliteServices services_;
};

}  // namespace

std::string run_script(const std::filesystem::path& file, std::string_view script) {
  FileServices opened(file);
  SqliteServices& services = opened.services();
  if (services.status_code() != 0) return "cannot open " + file.string();
  // The whole script is split before anything runs, so an unclosed text on the last line keeps
  // even the first statement from executing.
  const std::optional<std::vector<ScriptStatement>> statements = split_script(script);
  if (!statements) return "the script has an unclosed text or comment";
  for (const ScriptStatement& statement : *statements) {
    services.execute_statement(statement.text);
    if (services.status_code() != 0) {
      // The line is where the failing statement starts. The statements before it have already run,
      // and nothing here undoes them.
      return "line " + std::to_string(statement.line) + ": status " +
             std::to_string(services.status_code()) + " " + services.status_detail();
    }
  }
  return "";
}

std::vector<std::string> select_texts(const std::filesystem::path& file,
                                      std::string_view statement) {
  FileServices opened(file);
  const SelectedRows selected = opened.services().select_rows(statement);
  std::vector<std::string> texts;
  // A failed select yields a single text beginning with "status ", in the place where the rows
  // would be.
  if (opened.services().status_code() != 0) {
    texts.push_back("status " + std::to_string(opened.services().status_code()) + " " +
                    opened.services().status_detail());
    return texts;
  }
  for (const auto& row : selected.rows) {
    std::string text;
    for (std::size_t column = 0; column < row.size(); ++column) {
      if (column > 0) text += '|';
      // NULL and an empty text look the same in the result: the values 1, NULL and a give "1||a".
      text += row[column].value_or("");
    }
    texts.push_back(std::move(text));
  }
  return texts;
}

std::string table_schema(const std::filesystem::path& file, std::string_view table) {
  FileServices opened(file);
  // The name is bound as a parameter and compared with regard to case, so "APP_DEF" does not find
  // a table created as app_def.
  const SelectedRows selected = opened.services().select_rows(
      "select sql from sqlite_schema where type = 'table' and name = ?", {std::string(table)});
  return selected.rows.empty() ? "" : selected.rows.front().front().value_or("");
}

}  // namespace dbservices::testing
