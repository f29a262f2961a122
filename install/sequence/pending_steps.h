#pragma once

// Stand-ins for the steps that other folders provide, with their agreed signatures, until those
// folders are built: the previous installation keeps the preset script, and the boot files are
// left alone.

#include "install/control/install_script.h"
#include "install/control/install_state.h"
#include "install/control/text.h"
#include "install/host/host.h"

namespace install {

inline void assess_previous_installation(InstallState&, Host&) {}
inline void configure_boot_files(InstallState& state, Host&) {
  state.quit = false;
}

}  // namespace install
