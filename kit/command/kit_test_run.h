#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "dos/test_run.h"

namespace kit::test_support {

using dos::test_support::built_program;

// What a program run by a test left: its exit status and what it wrote on its output streams.
struct ProgramRun {
  int status = -1;  // the exit status; 128 + n when ended by signal n
  std::string output;
  std::string errors;
};

// Runs HOST_PROGRAM with its command tail as the one argument (none when empty), on the
// machine in MACHINE_DIRECTORY, with the test's environment changed by VARIABLES (none as a
// value removes one) and STANDARD_INPUT as its input. DOS_KEYS and DOS_TRANSCRIPT are removed
// unless VARIABLES sets them.
ProgramRun run_for_test(const std::filesystem::path& host_program, std::string_view tail,
                        const std::filesystem::path& machine_directory,
                        const dos::test_support::VariableChanges& variables = {},
                        std::string_view standard_input = {});

}  // namespace kit::test_support
