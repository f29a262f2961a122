#include "kit/warmboot/restart.h"

namespace reboot {

void start_afresh(dos::MachineState& state) {
  state.current_drive = 0;
  state.current_directories.clear();
}

void record_restart(dos::MachineState& state) {
  ++state.restarts;
  start_afresh(state);
}

std::string state_failure_message(std::string_view event,
                                  const std::filesystem::path& machine_directory, int dos_error) {
  return "The " + std::string(event) + " was not recorded: the state of the DOS machine in " +
         machine_directory.string() + " could not be written (DOS error " +
         std::to_string(dos_error) + ")";
}

}  // namespace reboot
