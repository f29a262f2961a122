/*
 * Runs the old-version script into the given file and hands back the helper's failure text
 * unchanged.
 */
#include "dbrevise/testing/quorvane_fixture.h"

#include "dbservices/testing/test_support.h"

namespace dbrevise::testing {

std::string make_old_database(const std::filesystem::path& file) {
  return dbservices::testing::run_script(file, old_database_script());
}

}  // namespace dbrevise::testing
