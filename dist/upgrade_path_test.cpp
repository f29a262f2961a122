// The sample distribution's upgrade path, end to end on an earlier installation whose database
// is of the old revision: the installer unpacks and runs the real check-applications utility,
// then UPGRADE.CMD and, on the second disk, UPGRADE2.CMD, which runs dbrevise. Afterwards the
// database has the schema that a fresh installation gets, and its rows.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dbservices/testing/test_support.h"
#include "dist/testing/sample_distribution_testing.h"
#include "dos/testing/test_machine.h"
#include "install/sequence/testing/install_run.h"

namespace {

namespace fs = std::filesystem;
using dbservices::testing::select_texts;
using install::program_test::InstallMachine;
using install::program_test::InstallRun;
using sample_distribution::testing::copy_sample_distribution;
using sample_distribution::testing::current_schema_columns;
using sample_distribution::testing::make_database;
using sample_distribution::testing::old_revision_sql;
using sample_distribution::testing::user_columns;

// The earlier installation's environment, as its AUTOEXEC.BAT set it.
const dos::test_support::VariableChanges earlier_environment = {{"DBPATH", "C:\\QV"},
                                                                {"INFORMIXDIR", "C:\\INFORMIX"}};

// From A to C, the three screens about the earlier installation, and U)pgrade.
const std::string upgrade_chosen = "acy{Enter}{Enter}{Enter}u";
// The second disk for UPGRADE2.CMD, M)odify for the boot files, the floppy out, the reboot.
const std::string upgrade_completed =
    "{swap A}{Enter}{Enter}{Enter}{Enter}m{Enter}{eject A}{Enter}";

const std::string site_applications_found =
    "   Install has detected that you have applications not";

// A machine with the sample distribution in drive A and an earlier installation on C: its
// marks in C:\QV, a database of the old revision and the AUTOEXEC.BAT it was given.
class UpgradePathTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::remove_all(machine_.directory() / "disks");
    copy_sample_distribution(machine_.directory() / "disks");

    machine_.write_scrambled("c/QV/DVN.DAT", {"Quorvane ", "Site edition"});
    machine_.write_dos_lines("c/QV/VERS.DAT", {"V3.0"});
    fs::create_directories(machine_.directory() / "c/QV/BIN");
    const auto made = make_database(database(), {old_revision_sql()});
    ASSERT_EQ(made.exit_status, 0) << made.standard_error;
    machine_.write_dos_lines("c/AUTOEXEC.BAT",
                             {"@ECHO OFF", "PATH C:\\DOS;C:\\QV\\BIN;C:\\INFORMIX\\BIN",
                              "rem **** Start of Quorvane Configuration ****", "set QV_D=C",
                              "set informixdir=%QV_D%:\\informix", "set dbpath=%QV_D%:\\qv",
                              "rem **** End of Quorvane Configuration ****"});
  }

  fs::path database() const { return machine_.directory() / "c/QV/QUORVANE.DBS"; }

  bool utility_left_behind() const {
    for (const auto& entry : fs::directory_iterator(machine_.directory() / "c/QV")) {
      if (entry.path().filename().string().starts_with("TBLSCAN")) return true;
    }
    return false;
  }

  InstallMachine machine_;
};

TEST_F(UpgradePathTest, BringsTheOldDatabaseToTheCurrentSchemaAndKeepsItsRows) {
  const InstallRun run = machine_.run(upgrade_chosen + upgrade_completed, {}, earlier_environment);
  ASSERT_EQ(run.exit_status, 0) << run.standard_error;

  // The check ran and found nothing of the site's own, and its files are gone again.
  EXPECT_EQ(run.transcript.events_starting("@ run C:\\COMMAND.COM /cC:\\QV\\tblscanb.bat").size(),
            1u);
  EXPECT_FALSE(run.transcript.shows(site_applications_found));
  EXPECT_FALSE(utility_left_behind());

  // UPGRADE.CMD on the first disk, UPGRADE2.CMD on the second, which ran dbrevise in C:\QV.
  EXPECT_TRUE(run.transcript.shows("   Enter disk labeled [ QVDISK2 ]"));
  EXPECT_EQ(run.transcript.events_starting("@ run C:\\COMMAND.COM /cC:\\QV\\BIN\\DBREVISE").size(),
            1u);
  EXPECT_EQ(machine_.files().read_file("c/QV/VERS.DAT"), "V4.0\r\n");
  EXPECT_FALSE(machine_.files().exists("c/QV/VERS.NEW"));

  EXPECT_EQ(user_columns(database()), current_schema_columns());
  EXPECT_EQ(select_texts(database(), "select login from users_def order by user_seq"),
            (std::vector<std::string>{"admin   ", "clerk   "}));
  EXPECT_EQ(select_texts(database(),
                         "select app_name , avg_compression , app_writes from app_def "
                         "order by app_name"),
            (std::vector<std::string>{"mail        |1.00|0", "notes       |1.00|0"}));
  EXPECT_EQ(select_texts(database(), "select app_seq from user_app"),
            (std::vector<std::string>{"0", "0"}));

  // The earlier configuration block gave way to the new one, and the machine rebooted.
  const std::string autoexec = machine_.files().read_file("c/AUTOEXEC.BAT");
  EXPECT_EQ(autoexec.find("Start of Quorvane Configuration"),
            autoexec.rfind("Start of Quorvane Configuration"))
      << autoexec;
  EXPECT_NE(autoexec.find("\r\npstartsq qv_menu\r\n"), std::string::npos) << autoexec;
  EXPECT_EQ(machine_.files().machine().state().restarts, 1u);
}

TEST_F(UpgradePathTest, ASiteApplicationTableStopsTheUpgradeWhenTheOperatorQuits) {
  const auto added = dbservices::testing::run_script(
      database(), "create table ssc01 ( item char ( 10 ) ); insert into ssc01 values ( \"own\" );");
  ASSERT_EQ(added, "");
  const std::vector<std::string> before = user_columns(database());

  const InstallRun run = machine_.run(upgrade_chosen + "{Enter}" + "q", {}, earlier_environment);
  ASSERT_EQ(run.exit_status, 0) << run.standard_error;
  EXPECT_TRUE(run.transcript.shows(site_applications_found));
  EXPECT_TRUE(run.transcript.shows("   Do you wish to Q)uit or C)ontinue ? > "));
  EXPECT_FALSE(utility_left_behind());
  // No script ran: the database, the programs and the version are those of before.
  EXPECT_EQ(user_columns(database()), before);
  EXPECT_FALSE(fs::exists(machine_.directory() / "c/QV/BIN/DBREVISE.EXE"));
  EXPECT_EQ(machine_.files().read_file("c/QV/VERS.DAT"), "V3.0\r\n");
}

// dbrevise that cannot revise the database stops the upgrade: the installation keeps its old
// version mark and boot files, and the installer's exit status says that it failed.
TEST_F(UpgradePathTest, ADbreviseThatFailsLeavesTheInstallationAtItsOldVersion) {
  const std::string autoexec_before = machine_.files().read_file("c/AUTOEXEC.BAT");
  fs::permissions(database(),
                  fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                  fs::perm_options::remove);
  const InstallRun run =
      machine_.run(upgrade_chosen + "{swap A}{Enter}" + "{Enter}", {}, earlier_environment);
  EXPECT_EQ(run.exit_status, 1) << run.standard_error;
  EXPECT_EQ(run.transcript.events_starting("@ run C:\\COMMAND.COM /cC:\\QV\\BIN\\DBREVISE").size(),
            1u);
  EXPECT_TRUE(run.transcript.shows("   Execute Failed... INSTALL Halting"));
  EXPECT_EQ(machine_.files().read_file("c/QV/VERS.DAT"), "V3.0\r\n");
  EXPECT_EQ(machine_.files().read_file("c/AUTOEXEC.BAT"), autoexec_before);
  EXPECT_FALSE(run.transcript.shows("You have the option of having the install"));
}

}  // namespace
