#include "kit/command/kit_test_run.h"

namespace kit::test_support {

ProgramRun run_for_test(const std::filesystem::path& host_program, std::string_view tail,
                        const std::filesystem::path& machine_directory,
                        const dos::test_support::VariableChanges& variables,
                        std::string_view standard_input) {
  const dos::test_support::HostProgramRun finished = dos::test_support::run_on_machine(
      host_program, tail, machine_directory, variables, standard_input);
  ProgramRun run;
  run.status = finished.signal != 0 ? 128 + finished.signal : finished.exit_status;
  run.output = finished.standard_output;
  run.errors = finished.standard_error;
  return run;
}

}  // namespace kit::test_support
