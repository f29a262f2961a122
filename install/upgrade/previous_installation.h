#pragma once

#include "install/control/install_state.h"
#include "install/host/host.h"

namespace install {

// Tells a fresh installation from an earlier one on the destination drive and leaves the
// script to run in script_path (<s>:\INSTALL.CMD, EMPTYDB.CMD or UPGRADE.CMD), or sets quit:
// the operator cancelled, or the database environment does not allow an upgrade. Some
// failures of the application check end the installer at once.
void assess_previous_installation(InstallState& state, Host& host);

}  // namespace install
