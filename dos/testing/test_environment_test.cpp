// Every test the build discovers is run with the suite's variables: the folder of the built
// programs and the source tree. A list of them that the build splits loses all but the first.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

namespace fs = std::filesystem;

std::string variable(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr ? value : "";
}

TEST(TestEnvironment, NamesTheBuiltProgramsAndTheSourceTree) {
  const std::string programs = variable("SUITE_BIN");
  const std::string source = variable("SUITE_SOURCE");
  std::printf("SUITE_BIN=%s\nSUITE_SOURCE=%s\n", programs.c_str(), source.c_str());
  EXPECT_TRUE(!programs.empty() && fs::is_directory(programs)) << "SUITE_BIN=" << programs;
  EXPECT_TRUE(!source.empty() &&
              fs::is_regular_file(fs::path(source) / "dos" / "testing" / "test_run.h"))
      << "SUITE_SOURCE=" << source;
}

}  // namespace
