#pragma once

#include <chrono>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace dos::test_support {

// Changes to an environment by name: a value sets the variable, std::nullopt takes it out.
using VariableChanges = std::map<std::string, std::optional<std::string>>;

// The environment that a test gives a program: the test's own or an empty one, then changes.
// An empty one still carries the sanitizer settings (ASAN_OPTIONS, UBSAN_OPTIONS,
// LSAN_OPTIONS) unless the changes name them, so that a sanitized build checks its programs
// as it checks itself.
struct ProgramEnvironment {
  enum class Base { this_test, empty };

  static ProgramEnvironment inherited(VariableChanges changes = {}) {
    return {Base::this_test, std::move(changes)};
  }
  static ProgramEnvironment only(VariableChanges variables) {
    return {Base::empty, std::move(variables)};
  }

  Base base = Base::this_test;
  VariableChanges changes;
};

// What a program that a test ran left behind. The one record of a program run for the tests
// of every folder.
struct ProgramRun {
  int exit_status = -1;  // -1 when the program could not start or a signal ended it
  int signal = 0;        // the signal that ended it; 0 when it exited
  std::string standard_output;
  std::string standard_error;

  // The status as a shell reports it: the exit status, or 128 + n when signal n ended it.
  int status() const { return signal != 0 ? 128 + signal : exit_status; }
};
using HostProgramRun = ProgramRun;

// How long a program may run before the test kills it (SIGKILL), as a kill at a moment of the
// test's choice; none: it runs to its end.
using KillAfter = std::optional<std::chrono::microseconds>;

// Runs the host program PROGRAM (looked up in PATH when the name has no "/") with ARGUMENTS,
// waits for it, and captures its output streams. STANDARD_INPUT is all that it can read.
ProgramRun run_host_program(const std::filesystem::path& program,
                            const std::vector<std::string>& arguments,
                            const ProgramEnvironment& environment = {},
                            std::string_view standard_input = {}, KillAfter kill_after = {});

// Runs the host file of a DOS program on the machine in MACHINE_DIRECTORY with its command tail
// as the one argument (none when empty), in the test's environment less its DOS_KEYS and
// DOS_TRANSCRIPT (they belong to the test's own program), changed by VARIABLES.
ProgramRun run_on_machine(const std::filesystem::path& program, std::string_view tail,
                          const std::filesystem::path& machine_directory,
                          const VariableChanges& variables = {},
                          std::string_view standard_input = {}, KillAfter kill_after = {});

// Powers the machine in MACHINE_DIRECTORY on with the suite's running PC, headless: KEYS are
// everything typed from the power-on to the power-off, and TRANSCRIPT (replaced) receives the
// session's one transcript.
ProgramRun power_on_machine(const std::filesystem::path& machine_directory, std::string_view keys,
                            const std::filesystem::path& transcript);

// A program of the suite's build: SUITE_BIN/NAME (./NAME when SUITE_BIN is unset).
std::filesystem::path built_program(std::string_view name);

// Where the suite's programs are for a program run by hand beside them (a benchmark):
// SUITE_BIN when set, else the running program's own folder; empty when neither can be told.
std::filesystem::path suite_programs_folder();

}  // namespace dos::test_support
