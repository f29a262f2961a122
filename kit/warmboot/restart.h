#pragma once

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

}  // namespace reboot
