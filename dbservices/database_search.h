#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "dbservices/sqlite_handles.h"
#include "dbservices/statuses.h"

namespace dbservices {

// Reads one environment variable; none when it is not set.
using EnvironmentLookup = std::function<std::optional<std::string>(std::string_view name)>;

// The process environment.
std::optional<std::string> process_environment(std::string_view name);

// A database name: a letter or "_", then letters, digits and "_"; anything else could lead
// the search out of its directories.
bool is_database_name(std::string_view name);

// DBPATH's entries, split at ";", blank ones left out.
std::vector<std::string> dbpath_entries(std::string_view dbpath);

// A database file found for a name, with what the disk that holds it allows.
struct FoundDatabase {
  std::filesystem::path file;
  FileLimits limits;
};

// Finds the file NAME.dbs: in the current DOS directory of the machine (DOS_MACHINE, else the
// current directory), then in the first DBPATH entry that holds it. An entry beginning with
// "/" is a host directory, any other a DOS path on the machine. Names are matched without
// regard to case. Not found: -329; a malformed name: -354.
std::variant<std::filesystem::path, StatusReport> find_database(
    std::string_view name, const EnvironmentLookup& environment);

// find_database with the machine's rules for the file: one without the owner write bit is
// read-only (DOS read-only, whoever runs the program), and on a drive with a [capacity] the
// file may grow by the drive's free space only. A host DBPATH directory sets no limits.
std::variant<FoundDatabase, StatusReport> locate_database(std::string_view name,
                                                          const EnvironmentLookup& environment);

// Where a new database NAME goes: NAME.DBS in the current DOS directory.
std::variant<std::filesystem::path, StatusReport> new_database_place(
    std::string_view name, const EnvironmentLookup& environment);

}  // namespace dbservices
