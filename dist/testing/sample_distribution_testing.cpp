#include "dist/testing/sample_distribution_testing.h"

#include <cstdlib>

#include "dbservices/testing/test_support.h"
#include "dos/testing/test_machine.h"

namespace sample_distribution::testing {

namespace fs = std::filesystem;
using dos::test_support::built_program;
using dos::test_support::ProgramRun;
using dos::test_support::run_host_program;

fs::path source_folder() {
  const char* folder = std::getenv("SUITE_SOURCE");
  return folder != nullptr && *folder != '\0' ? fs::path(folder) : fs::path(SUITE_SOURCE_FOLDER);
}

fs::path sample_description() {
  return source_folder() / "dist" / "sample" / "quorvane.dist";
}

fs::path sample_sql(std::string_view name) {
  return source_folder() / "dist" / "sample" / "sql" / name;
}

fs::path old_revision_sql() {
  return source_folder() / "dbrevise" / "testing" / "old_revision.sql";
}

fs::path built_sample_distribution() {
  return SAMPLE_DISTRIBUTION_FOLDER;
}

void copy_sample_distribution(const fs::path& output) {
  fs::copy(built_sample_distribution(), output, fs::copy_options::recursive);
}

std::vector<std::string> sample_check_options() {
#ifdef SAMPLE_DISKS_MAY_OVERFLOW
  return {"--medium", "1000000000"};
#else
  return {};
#endif
}

std::vector<std::string> user_columns(const fs::path& database) {
  return dbservices::testing::select_texts(
      database,
      "select systables.tabname , syscolumns.colname , syscolumns.coltype , "
      "syscolumns.collength from systables , syscolumns "
      "where systables.tabid = syscolumns.tabid and systables.tabid >= 100 "
      "order by systables.tabname , syscolumns.colno");
}

ProgramRun make_database(const fs::path& file, const std::vector<fs::path>& sql_files) {
  ProgramRun last;
  for (const fs::path& sql : sql_files) {
    last = run_host_program(built_program("dbsql"), {"--create", file.string(), sql.string()});
    if (last.exit_status != 0) return last;
  }
  return last;
}

std::vector<std::string> current_schema_columns() {
  const dos::test_support::TemporaryDirectory folder("current-schema");
  const fs::path fresh = folder.path() / "FRESH.DBS";
  const ProgramRun made = make_database(fresh, {sample_sql("schema.sql")});
  if (made.exit_status != 0) return {"schema.sql did not load: " + made.standard_error};
  return user_columns(fresh);
}

}  // namespace sample_distribution::testing
