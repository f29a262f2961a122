#pragma once

#include "install/control/install_state.h"
#include "install/host/host.h"

namespace install {

// The last step of a completed installation: the operator chooses to modify AUTOEXEC.BAT and
// CONFIG.SYS of drive C (backed up first) or to have edited example copies written, and both
// are prepared for the product. Sets reboot_needed for Modify and leaves quit false. Ends the
// program only when a boot file cannot be opened.
void configure_boot_files(InstallState& state, Host& host);

}  // namespace install
