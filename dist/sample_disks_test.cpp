// The sample distribution as the build made it: floppies that hold it, and a check that finds
// nothing to stop its installations.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dist/testing/sample_distribution_testing.h"
#include "dos/testing/test_machine.h"
#include "dos/testing/test_run.h"

namespace {

namespace fs = std::filesystem;
using dos::test_support::built_program;
using dos::test_support::read_host_file;
using dos::test_support::run_host_program;
using sample_distribution::testing::built_sample_distribution;
using sample_distribution::testing::sample_check_options;

TEST(SampleDisksTest, FitTheirDeclaredFloppiesAndPassTheCheck) {
  const fs::path folder = built_sample_distribution();
  for (const char* disk : {"disk1", "disk2"}) {
    EXPECT_EQ(read_host_file(folder / disk / ".size"), "1.44M\n") << disk;
  }
  std::vector<std::string> arguments = {"check", folder.string()};
  for (const std::string& option : sample_check_options()) arguments.push_back(option);
  const dos::test_support::ProgramRun check = run_host_program(built_program("mkdist"), arguments);
  EXPECT_EQ(check.status(), 0) << check.standard_output << check.standard_error;
  EXPECT_NE(check.standard_output.find(": 2 disks, no problems"), std::string::npos)
      << check.standard_output;
}

}  // namespace
