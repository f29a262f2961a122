// install --help from a host shell: how the installer is run, and nothing done to a machine.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "dos/testing/test_machine.h"
#include "dos/testing/test_run.h"

namespace install {
namespace {

namespace fs = std::filesystem;

std::vector<std::string> listing(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::recursive_directory_iterator(folder)) {
    names.push_back(entry.path().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

TEST(InstallHelpTest, PrintsHowToRunTheInstallerAndTouchesNoMachine) {
  const dos::test_support::TemporaryMachine machine("[drives]\na = disks/one\nc = c\n");
  const std::vector<std::string> before = listing(machine.directory());
  for (const std::string option : {"--help", "-h"}) {
    const dos::test_support::ProgramRun run = dos::test_support::run_host_program(
        dos::test_support::built_program("install"), {option},
        dos::test_support::ProgramEnvironment::only(
            {{"DOS_MACHINE", machine.directory().string()}}));
    EXPECT_EQ(run.status(), 0) << run.standard_error;
    EXPECT_TRUE(run.standard_output.starts_with("usage: install [/U] [/Dx]"))
        << run.standard_output;
    for (const char* part : {"DOS_MACHINE", "/U presets the upgrade script", "/DX", "COMSPEC"}) {
      EXPECT_NE(run.standard_output.find(part), std::string::npos) << part;
    }
    EXPECT_EQ(run.standard_error, "");
  }
  EXPECT_EQ(listing(machine.directory()), before);
}

}  // namespace
}  // namespace install
