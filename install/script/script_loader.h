#pragma once

#include "install/control/install_script.h"
#include "install/control/install_state.h"
#include "install/control/text.h"
#include "install/host/host.h"

namespace install {

// Reads the script file PATH into SCRIPT (empty on entry), one heap record per command line,
// with the drives of STATE put in for the placeholders. Debug letters 0 and A echo every
// normalised line. A file that cannot be opened and a heap that cannot hold the next line end
// the installer through the halting routine.
void load_script(InstallState& state, Host& host, const Text& path, InstallScript& script);

// The debug listing in the upper panel: each line's fields, one line per screen and a key to go
// on; then "Continue ? Y/N", where N sets quit.
void dump_script(InstallState& state, Host& host, const InstallScript& script);
// Whether the debug letter has the loaded script listed with dump_script before it runs.
bool lists_script_before_running(char debug_mode);

// Frees the lines from the last to the first, listing each with debug letters 1 and A.
void dispose_script(InstallState& state, Host& host, InstallScript& script);

}  // namespace install
