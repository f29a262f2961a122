#pragma once

#include "install/control/install_script.h"
#include "install/control/install_state.h"
#include "install/host/host.h"

namespace install {

// Carries out SCRIPT from its first line in the lower panel, echoing every line. The outcome
// is left in STATE: a Quit line clears install_incomplete and sets quit; a Load line that
// found its disk sets next_script_pending and script_path; a failure, Esc at the disk prompt
// or the end of the lines sets quit, and a failure or the end of the lines sets script_failed.
void run_script(InstallState& state, Host& host, const InstallScript& script);

}  // namespace install
