#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "dos/testing/test_machine.h"
#include "dos/testing/test_run.h"

namespace dbservices::testing {

using dos::test_support::built_program;
using dos::test_support::TemporaryDirectory;

// A DOS machine with one fixed drive C (the host directory c) holding the directory C:\QV.
dos::test_support::TemporaryMachine quorvane_machine();
// The database file C:\QV\QUORVANE.DBS of MACHINE.
std::filesystem::path quorvane_file(const dos::test_support::TemporaryMachine& machine);
// The environment of a program that finds quorvane on MACHINE through DBPATH=C:\QV.
dos::test_support::VariableChanges quorvane_environment(
    const dos::test_support::TemporaryMachine& machine);

// Runs WORK in a forked child and kills that child (SIGKILL) as soon as it calls the
// `stop_here` it is given, which never returns: how tests end a process in the middle of a
// statement. Whether the child was stopped there and killed.
bool kill_child_inside(const std::function<void(const std::function<void()>& stop_here)>& work);

// Runs the statements of an Informix-dialect SCRIPT against the database FILE (made when
// missing); the text of the first failure, empty when all went through.
std::string run_script(const std::filesystem::path& file, std::string_view script);

// The rows of a select against FILE, one text per row, values separated by "|" (NULL empty).
std::vector<std::string> select_texts(const std::filesystem::path& file,
                                      std::string_view statement);

// The SQLite schema text of TABLE in FILE.
std::string table_schema(const std::filesystem::path& file, std::string_view table);

}  // namespace dbservices::testing
