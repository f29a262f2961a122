#pragma once

// What the tests of the sample distribution and the demo share: where the repository's own
// files are, the sample distribution built by mkdist, and a database's columns as a list.

#include <filesystem>
#include <string>
#include <vector>

#include "dos/testing/test_run.h"

namespace sample_distribution::testing {

// The repository's folder: SUITE_SOURCE when it is set, else the one this was built from.
std::filesystem::path source_folder();
// The description of the sample distribution and the SQL beside it.
std::filesystem::path sample_description();
std::filesystem::path sample_sql(std::string_view name);
// The statements of a database of the revision before the current one, which dbrevise's own
// tests revise too.
std::filesystem::path old_revision_sql();

// The sample distribution that the build made (target sample_distribution), which tests only
// read; and a copy of it as OUTPUT/disk1, OUTPUT/disk2 for a machine of a test's own.
std::filesystem::path built_sample_distribution();
void copy_sample_distribution(const std::filesystem::path& output);

// The options that "mkdist check" of the sample distribution needs in this build: none, or
// in a sanitizer build, whose instrumented programs overflow the declared floppies, a medium
// that holds them, so that everything else is still checked.
std::vector<std::string> sample_check_options();

// The columns of the user tables of DATABASE (a host file), as "table|column|type|length"
// in table and column order, read from the catalogue that the database services show.
std::vector<std::string> user_columns(const std::filesystem::path& database);

// The user columns of a database made from the current revision's schema.sql alone.
std::vector<std::string> current_schema_columns();

// A database made from SQL_FILES in FILE with the built dbsql; the run, for its status and
// messages.
dos::test_support::ProgramRun make_database(const std::filesystem::path& file,
                                            const std::vector<std::filesystem::path>& sql_files);

}  // namespace sample_distribution::testing
