// "./run demo" away from a terminal: it says what it needs and stops before building anything.

#include <gtest/gtest.h>

#include <string>

#include "dist/testing/sample_distribution_testing.h"
#include "dos/testing/test_run.h"

namespace {

using dos::test_support::ProgramEnvironment;
using dos::test_support::run_host_program;

TEST(RunDemoTest, WithoutATerminalSaysItNeedsOneBeforeBuilding) {
  const auto run = run_host_program(
      "bash", {(sample_distribution::testing::source_folder() / "run").string(), "demo"},
      ProgramEnvironment::inherited({{"DOS_KEYS", std::nullopt}}));
  EXPECT_EQ(run.status(), 1);
  EXPECT_NE(run.standard_error.find("./run demo needs a terminal"), std::string::npos)
      << run.standard_error;
  EXPECT_NE(run.standard_error.find("set DOS_KEYS"), std::string::npos);
  EXPECT_EQ(run.standard_output, "");  // neither packages nor a build were started
}

}  // namespace
