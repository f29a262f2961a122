#pragma once

#include "install/control/install_state.h"
#include "install/host/host.h"

namespace install {

// Loads, lists, runs and frees scripts, from STATE's script_path on, until one ends the run: a
// Load line leaves quit clear and names the next script. A Load back to a script that this
// chain has loaded from the same disk would repeat it for ever, so it halts the installer as
// a script that cannot be read does.
void run_script_chain(InstallState& state, Host& host);

}  // namespace install
