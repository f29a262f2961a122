// A fresh installation of the sample distribution with either database: the first disk's
// script (INSTALL.CMD or EMPTYDB.CMD) hands over to its own second half on the second disk,
// and the database that arrives there has the current revision's schema and the rows chosen.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dbservices/testing/test_support.h"
#include "dist/testing/sample_distribution_testing.h"
#include "install/sequence/testing/install_run.h"

namespace {

namespace fs = std::filesystem;
using install::program_test::InstallMachine;
using install::program_test::InstallRun;
using sample_distribution::testing::copy_sample_distribution;
using sample_distribution::testing::current_schema_columns;
using sample_distribution::testing::user_columns;

struct DatabaseChoice {
  const char* key;
  const char* second_script;  // the one that unpacks the database
  const char* archive;
  std::vector<std::string> logins;
};

class FreshInstallationTest : public ::testing::TestWithParam<DatabaseChoice> {};

TEST_P(FreshInstallationTest, TheChosenDatabaseArrivesWithTheCurrentSchema) {
  const DatabaseChoice& choice = GetParam();
  const InstallMachine machine;
  fs::remove_all(machine.directory() / "disks");
  copy_sample_distribution(machine.directory() / "disks");

  const InstallRun run =
      machine.run(std::string("acy") + choice.key +
                  "{swap A}{Enter}{Enter}{Enter}{Enter}m{Enter}{eject A}{Enter}");
  ASSERT_EQ(run.exit_status, 0) << run.standard_error;
  EXPECT_TRUE(
      run.transcript.shows(std::string("   Load        QVDISK2 A:\\") + choice.second_script));
  EXPECT_EQ(run.transcript
                .events_starting("@ run C:\\COMMAND.COM /cC:\\qv\\pkunzip -O A:\\" +
                                 std::string(choice.archive))
                .size(),
            1u);

  const fs::path database = machine.directory() / "c/QV/QUORVANE.DBS";
  EXPECT_EQ(user_columns(database), current_schema_columns());
  EXPECT_EQ(
      dbservices::testing::select_texts(database, "select login from users_def order by user_seq"),
      choice.logins);
  for (const char* program : {"WARMBOOT.EXE", "DBREVISE.EXE", "PSTARTSQ.EXE", "PE.EXE"}) {
    EXPECT_TRUE(fs::exists(machine.directory() / "c/QV/BIN" / program)) << program;
  }
  EXPECT_EQ(machine.files().read_file("c/QV/VERS.DAT"), "V4.0\r\n");
}

INSTANTIATE_TEST_SUITE_P(Databases, FreshInstallationTest,
                         ::testing::Values(DatabaseChoice{"s",
                                                          "SAMPLE.CMD",
                                                          "SAMPLE.DVN",
                                                          {"admin   ", "clerk   ", "guest   "}},
                                           DatabaseChoice{"e", "EMPTY.CMD", "EMPTY.DVN", {}}));

}  // namespace
