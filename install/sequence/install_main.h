#pragma once

#include "install/control/install_state.h"
#include "install/host/host.h"

namespace install {

// The installer from its first screen to its exit: drive dialogue and options, distribution
// data, the previous installation, the resource checks, the script loop, the debug stop, the
// boot files and the closing prompt. The operator's screen is saved first and restored last on
// every path. Ends the process: 0 when completed, cancelled or stopped, else through the halting
// routine or the host's io_error_stop.
[[noreturn]] void install_main(Host& host);

// With debug letter X, asks "Continue? (Y/N) " after the script loop; N puts the operator's
// screen back and ends the program with exit code 0.
void debug_stop(InstallState& state, Host& host);

}  // namespace install
