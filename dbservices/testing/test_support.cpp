#include "dbservices/testing/test_support.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "dbservices/sqlite_services.h"
#include "dbservices/tokens.h"

namespace dbservices::testing {

TemporaryDirectory::TemporaryDirectory() {
  std::string pattern = (std::filesystem::temp_directory_path() / "dbservices-XXXXXX").string();
  if (mkdtemp(pattern.data()) == nullptr) std::abort();
  path_ = pattern;
}

TemporaryDirectory::~TemporaryDirectory() {
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

TestMachine::TestMachine() {
  std::filesystem::create_directories(qv_directory());
  std::ofstream(directory() / "machine.ini") << "[drives]\nc = c\n";
}

std::map<std::string, std::string> TestMachine::environment() const {
  return {{"DOS_MACHINE", directory().string()}, {"DBPATH", "C:\\QV"}};
}

namespace {

std::string file_text(const std::filesystem::path& file) {
  std::ifstream input(file, std::ios::binary);
  std::ostringstream text;
  text << input.rdbuf();
  return text.str();
}

}  // namespace

ProgramRun run_program(const std::filesystem::path& program,
                       const std::vector<std::string>& arguments,
                       const std::map<std::string, std::string>& environment) {
  const TemporaryDirectory outputs;
  const std::string out_file = (outputs.path() / "out").string();
  const std::string error_file = (outputs.path() / "errors").string();
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, out_file.c_str(),
                                   O_WRONLY | O_CREAT | O_TRUNC, 0600);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, error_file.c_str(),
                                   O_WRONLY | O_CREAT | O_TRUNC, 0600);
  std::vector<std::string> argument_texts{program.string()};
  argument_texts.insert(argument_texts.end(), arguments.begin(), arguments.end());
  std::vector<char*> argv;
  for (std::string& text : argument_texts) argv.push_back(text.data());
  argv.push_back(nullptr);
  std::vector<std::string> variable_texts;
  for (const auto& [name, value] : environment) variable_texts.push_back(name + "=" + value);
  // Sanitizer settings carry over, so that a sanitized build checks its programs too.
  for (const char* name : {"ASAN_OPTIONS", "UBSAN_OPTIONS", "LSAN_OPTIONS"}) {
    if (const char* value = std::getenv(name))
      variable_texts.push_back(std::string(name) + "=" + value);
  }
  std::vector<char*> envp;
  for (std::string& text : variable_texts) envp.push_back(text.data());
  envp.push_back(nullptr);
  pid_t child = 0;
  ProgramRun run;
  const int started =
      posix_spawn(&child, program.c_str(), &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  if (started != 0) return run;
  int wait_status = 0;
  while (waitpid(child, &wait_status, 0) < 0 && errno == EINTR) {
  }
  if (WIFEXITED(wait_status)) run.exit_status = WEXITSTATUS(wait_status);
  if (WIFSIGNALED(wait_status)) run.signal = WTERMSIG(wait_status);
  run.out = file_text(out_file);
  run.errors = file_text(error_file);
  return run;
}

std::filesystem::path built_program(std::string_view name) {
  const char* bin = std::getenv("SUITE_BIN");
  return std::filesystem::path(bin != nullptr ? bin : ".") / std::string(name);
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
  std::ostringstream sink_;
  SqliteServices services_;
};

}  // namespace

std::string run_script(const std::filesystem::path& file, std::string_view script) {
  FileServices opened(file);
  SqliteServices& services = opened.services();
  if (services.status_code() != 0) return "cannot open " + file.string();
  const std::optional<std::vector<ScriptStatement>> statements = split_script(script);
  if (!statements) return "the script has an unclosed text or comment";
  for (const ScriptStatement& statement : *statements) {
    services.execute_statement(statement.text);
    if (services.status_code() != 0) {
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
  if (opened.services().status_code() != 0) {
    texts.push_back("status " + std::to_string(opened.services().status_code()) + " " +
                    opened.services().status_detail());
    return texts;
  }
  for (const auto& row : selected.rows) {
    std::string text;
    for (std::size_t column = 0; column < row.size(); ++column) {
      if (column > 0) text += '|';
      text += row[column].value_or("");
    }
    texts.push_back(std::move(text));
  }
  return texts;
}

std::string table_schema(const std::filesystem::path& file, std::string_view table) {
  FileServices opened(file);
  const SelectedRows selected = opened.services().select_rows(
      "select sql from sqlite_schema where type = 'table' and name = ?", {std::string(table)});
  return selected.rows.empty() ? "" : selected.rows.front().front().value_or("");
}

}  // namespace dbservices::testing
