#pragma once

#include "install/control/install_state.h"
#include "install/control/text.h"
#include "install/host/host.h"

namespace install {

// The one way the installer stops on an error of its own: MESSAGE and the halting notice in
// the upper panel, one key, the operator's screen put back, the program ended with EXIT_CODE.
[[noreturn]] void halt_install(InstallState& state, Host& host, int exit_code, const Text& message);

}  // namespace install
