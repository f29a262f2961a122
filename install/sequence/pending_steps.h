#pragma once

// Stand-ins for the steps that other folders provide, with their agreed signatures, until those
// folders are built: the previous installation keeps the preset script, a script run ends as
// through its Quit command, and the boot files are left alone.

#include "install/control/install_script.h"
#include "install/control/install_state.h"
#include "install/control/text.h"
#include "install/host/host.h"

namespace install {

inline void assess_previous_installation(InstallState&, Host&) {}
inline void load_script(InstallState&, Host&, const Text&, InstallScript&) {}
inline void dump_script(InstallState&, Host&, const InstallScript&) {}
inline void run_script(InstallState& state, Host&, const InstallScript&) {
  state.install_incomplete = false;
  state.quit = true;
}
inline void dispose_script(InstallState&, Host&, InstallScript&) {}
inline void configure_boot_files(InstallState& state, Host&) {
  state.quit = false;
}

}  // namespace install
