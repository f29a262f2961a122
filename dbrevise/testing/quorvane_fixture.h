#pragma once

#include <filesystem>
#include <string_view>

namespace dbrevise::testing {

// The statements that make a Quorvane database of the version before the revision: the
// tables with some rows and indexes, sys_def asking for a full audit, and audit_trail in
// its old layout without akey.
std::string_view old_database_script();

// Makes the old database in FILE; the text of a failure, empty when it was made.
std::string make_old_database(const std::filesystem::path& file);

}  // namespace dbrevise::testing
