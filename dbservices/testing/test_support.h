#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "dos/test_machine.h"
#include "dos/test_run.h"

namespace dbservices::testing {

using dos::test_support::built_program;
using dos::test_support::TemporaryDirectory;

// A DOS machine with one fixed drive C (the host directory c) holding the directory C:\QV.
class TestMachine {
 public:
  TestMachine();
  const std::filesystem::path& directory() const { return directory_.path(); }
  std::filesystem::path drive_c() const { return directory() / "c"; }
  std::filesystem::path qv_directory() const { return drive_c() / "QV"; }
  // The database file C:\QV\QUORVANE.DBS.
  std::filesystem::path quorvane_file() const { return qv_directory() / "QUORVANE.DBS"; }
  // The environment of a program that finds quorvane through DBPATH=C:\QV.
  std::map<std::string, std::string> environment() const;

 private:
  TemporaryDirectory directory_;
};

// What a program run left: its exit status (or the signal that ended it) and its output.
struct ProgramRun {
  int exit_status = -1;
  int signal = 0;
  std::string out;
  std::string errors;
};

// Runs WORK in a forked child and kills that child (SIGKILL) as soon as it calls the
// `stop_here` it is given, which never returns: how tests end a process in the middle of a
// statement. Whether the child was stopped there and killed.
bool kill_child_inside(const std::function<void(const std::function<void()>& stop_here)>& work);

// Runs PROGRAM with ARGUMENTS and only the variables of ENVIRONMENT (and the sanitizer
// settings of the test), standard input empty.
ProgramRun run_program(const std::filesystem::path& program,
                       const std::vector<std::string>& arguments,
                       const std::map<std::string, std::string>& environment);

// Runs the statements of an Informix-dialect SCRIPT against the database FILE (made when
// missing); the text of the first failure, empty when all went through.
std::string run_script(const std::filesystem::path& file, std::string_view script);

// The rows of a select against FILE, one text per row, values separated by "|" (NULL empty).
std::vector<std::string> select_texts(const std::filesystem::path& file,
                                      std::string_view statement);

// The SQLite schema text of TABLE in FILE.
std::string table_schema(const std::filesystem::path& file, std::string_view table);

}  // namespace dbservices::testing
