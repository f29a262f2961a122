#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "dos/machine.h"

namespace reboot {

// The state of a machine that has just started: every drive at its root, the first fixed
// drive current. The disks stay in their drives.
void start_afresh(dos::MachineState& state);

// What a restart does to the machine's shared state: it is counted, and the machine is as
// after its start.
void record_restart(dos::MachineState& state);

// The one line that the reboot utility says.
inline constexpr std::string_view restart_message = "Restarting the DOS machine...";

// The one line said when the machine in MACHINE_DIRECTORY could not store its state (DOS error
// code DOS_ERROR) for an EVENT ("restart", "start"): the event did not happen.
std::string state_failure_message(std::string_view event,
                                  const std::filesystem::path& machine_directory, int dos_error);

}  // namespace reboot
