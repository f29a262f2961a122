// The built check-applications archive on temporary machines: unpacked by the kit's archive
// tool, its batch run by the kit's command interpreter against real databases, and the first
// line of the result file read as the installer reads it.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "dbrevise/testing/quorvane_fixture.h"
#include "dbservices/testing/test_support.h"
#include "dos/testing/test_machine.h"
#include "dos/testing/test_run.h"

namespace tblscan {
namespace {

namespace fs = std::filesystem;

using dos::test_support::built_program;
using dos::test_support::HostProgramRun;
using dos::test_support::run_on_machine;
using dos::test_support::TemporaryMachine;

class UtilityProgramCheck : public ::testing::Test {
 protected:
  UtilityProgramCheck() : machine_("[drives]\na = disks/one\nc = c\n") {
    fs::copy_file(built_program("tblscan.dvn"), machine_.path("disks/one/TBLSCAN.DVN"));
    fs::copy_file(built_program("pkunzip"), machine_.path("disks/one/PKUNZIP.EXE"));
    fs::copy_file(built_program("command"), machine_.path("c/COMMAND.COM"));
    fs::create_directories(machine_.path("c/QV"));
    fs::create_directories(machine_.path("c/INFORMIX"));
  }

  HostProgramRun command(std::string_view tail) {
    return run_on_machine(
        machine_.path("c/COMMAND.COM"), tail, machine_.directory(),
        {{"COMSPEC", "C:\\COMMAND.COM"}, {"DBPATH", "C:\\QV"}, {"INFORMIXDIR", "C:\\INFORMIX"}});
  }

  void unpack() {
    const HostProgramRun run = command("/cA:\\pkunzip -o A:\\tblscan.dvn C:\\QV > nul");
    ASSERT_EQ(run.exit_status, 0) << run.standard_output << run.standard_error;
  }

  // Runs the batch as the installer does: the destination drive current, in a directory of
  // its own there, output discarded. The result file's first line.
  std::string run_check() {
    EXPECT_EQ(command("/cCD \\INFORMIX").exit_status, 0);
    const HostProgramRun run = command("/cC:\\QV\\tblscanb.bat > nul");
    EXPECT_EQ(run.standard_output + run.standard_error, "");
    const std::string contents = machine_.read_file("c/QV/TBLSCAN.DAT");
    return contents.substr(0, contents.find("\r\n"));
  }

  fs::path quorvane() const { return machine_.path("c/QV/QUORVANE.DBS"); }

  TemporaryMachine machine_;
};

TEST_F(UtilityProgramCheck, EveryFileMatchesTheCleanUpPatternAndTheProgramsStayRunnable) {
  unpack();
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(machine_.path("c/QV"))) {
    names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"TBLSCAN.EXE", "TBLSCANB.BAT", "TBLSCAND.EXE"}));
  EXPECT_EQ(machine_.read_file("c/QV/TBLSCANB.BAT").substr(0, 11), "@ECHO OFF\r\n");
  const auto executable = [this](std::string_view name) {
    struct stat status {};
    return stat(machine_.path(name).c_str(), &status) == 0 && (status.st_mode & S_IXUSR) != 0;
  };
  EXPECT_TRUE(executable("c/QV/TBLSCAN.EXE"));
  EXPECT_TRUE(executable("c/QV/TBLSCAND.EXE"));
  EXPECT_FALSE(executable("c/QV/TBLSCANB.BAT"));
}

TEST_F(UtilityProgramCheck, OkOnlyForAFoundDatabaseWithoutSiteTables) {
  unpack();
  EXPECT_EQ(run_check(), "DATABASE QUORVANE NOT FOUND");

  ASSERT_EQ(dbrevise::testing::make_old_database(quorvane()), "");
  EXPECT_EQ(run_check(), "OK");

  ASSERT_EQ(dbservices::testing::run_script(quorvane(), "create table abC01 ( a integer )"), "");
  EXPECT_EQ(run_check(), "SITE APPLICATIONS FOUND");
}

TEST_F(UtilityProgramCheck, AScanThatCannotRunIsNoPass) {
  ASSERT_EQ(dbrevise::testing::make_old_database(quorvane()), "");
  unpack();
  fs::remove(machine_.path("c/QV/TBLSCAN.EXE"));
  EXPECT_EQ(run_check(), "APPLICATION CHECK FAILED");
  fs::remove(machine_.path("c/QV/TBLSCAND.EXE"));
  EXPECT_EQ(run_check(), "APPLICATION CHECK FAILED");
}

}  // namespace
}  // namespace tblscan
