#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace kit::test_support {

// What a program run by a test left: its exit status and everything it wrote on its standard
// output.
struct ProgramRun {
  int status = -1;  // the exit status; 128 + n when ended by signal n
  std::string output;
};

// Runs HOST_PROGRAM with its command tail as the one argument (none when empty), on the
// machine in MACHINE_DIRECTORY, with the test's environment changed by VARIABLES (none as a
// value removes one) and STANDARD_INPUT as its input. DOS_KEYS and DOS_TRANSCRIPT are removed
// unless VARIABLES sets them.
ProgramRun run_for_test(const std::filesystem::path& host_program, std::string_view tail,
                        const std::filesystem::path& machine_directory,
                        const std::map<std::string, std::optional<std::string>>& variables = {},
                        std::string_view standard_input = {});

// A program of the suite's build: SUITE_BIN/NAME.
std::filesystem::path built_program(std::string_view name);

}  // namespace kit::test_support
